/*
 * Feeds the speed dial and its needle from the game's meter data. The constructor links the needle
 * to the dial's sprite and sets the gear, unit and transmission labels; Update then copies speed,
 * revs and rev lamp from clGame into the two sprites, and Draw shows them. Without a game instance
 * Update skips the copy but still advances both sprites.
 */
#include "race_console/TachoMeter.h"

#include <algorithm>

#include "game/Game.h"
#include "race_console/ConsoleCommon.h"

using nsRaceConsole::stReplace;

namespace {

const int kMeterFile = 23, kNeedleFile = 24, kAtlas = 71;
const int kNeedleSpot = 80;  // where the dial carries the needle
const int kGear = 552, kLabel = 219, kTransmission = 177;

const stReplace METER_REPLACE_TABLE[] = {
    {65, 216}, {177, 214}, {552, 218}, {553, 201}, {554, 202}, {555, 203}, {219, 211}, {667, 222},
};
// Slot 0 is never read, because ChangeGear clamps the gear to 1..4.
const int shift_id[5] = {0, 218, 219, 220, 221};
const int dig_uv[10] = {201, 202, 203, 204, 205, 206, 207, 208, 209, 210};
const int digit[3] = {553, 554, 555};

// Keeps the index inside dig_uv: 1234 splits into 12, 3 and 4 and shows as 934, while a negative
// speed shows zeros.
int Digit(int v) { return std::min(std::max(v, 0), 9); }

}  // namespace

clTachoMeter::clTachoMeter(int gear) {
    meterAnime = nsRaceConsole::NewAnime(kMeterFile, 4, 0, 50);
    nsRaceConsole::ApplyUV(*meterAnime, METER_REPLACE_TABLE);
    needleAnime = nsRaceConsole::NewAnime(kNeedleFile, 6, 0, 0);
    needleAnime->setImageReplaceUV(291, 215);
    needleAnime->loadSprite();
    needleAnime->setLayer(nsSpriteLayer::LAYER_CENTER);
    nsRaceConsole::LoadImage(kAtlas);
    meterAnime->loadSprite();
    meterAnime->setLayer(nsSpriteLayer::LAYER_CENTER);
    meterAnime->setImageReplace(kNeedleSpot, needleAnime.get());
    ChangeGear(gear);
    if (nsRaceConsole::UseKilometres()) meterAnime->setImageReplaceUV(kLabel, 212);
    const clGame* g = clGame::getInstance();
    if (g && clGame::GetStGamePlayerTransmission(&g->m_player[nsRaceConsole::OwnEntry()]) == 2)
        meterAnime->setImageReplaceUV(kTransmission, 213);
}

clTachoMeter::~clTachoMeter() {
    needleAnime->freeSprite();
    meterAnime->freeSprite();
    nsRaceConsole::FreeImage(kAtlas);
    meterAnime.reset();
}

void clTachoMeter::ChangeGear(int gear) { meterAnime->setImageReplaceUV(kGear, shift_id[std::min(std::max(gear, 1), 4)]); }

void clTachoMeter::Goal() {
    meterAnime->setAnime(5, 120, 30, 1);
    goal = true;
}

void clTachoMeter::Update() {
    const clGame* g = clGame::getInstance();
    if (g) {
        const ek::S2DInfoMeter& m = g->m_info2DMeter;
        // Acts only when the lamp flips, so a running animation is not set again on each call.
        // After Goal the lamp is ignored, which leaves the finish animation in place.
        if (!goal && m.bRevLamp != revLampOn) {
            revLampOn = m.bRevLamp;
            if (revLampOn)
                meterAnime->setAnime(6, 60, 60, 1);
            else
                meterAnime->setAnime(1, 50, 1, 1);
        }
        const int v = nsRaceConsole::Trunc(nsRaceConsole::UseKilometres() ? m.fKmh : m.fMph);
        const int places[3] = {v / 100, (v % 100) / 10, v % 10};
        for (int i = 0; i < 3; ++i) meterAnime->setImageReplaceUV(digit[i], dig_uv[Digit(places[i])]);
        // A tacho value of 0 points to -127 degrees and 8000 to about 44; setRotate gets the angle
        // in radians.
        const float degrees = nsRaceConsole::Finite(g->GetTacho()) * 0.0214f - 127.0f;
        needleAnime->setRotate(float(degrees * 0.017453292519943295));
    }
    needleAnime->update();
    meterAnime->update();
}

void clTachoMeter::Draw() {
    meterAnime->draw(false);
    needleAnime->draw(false);
}
