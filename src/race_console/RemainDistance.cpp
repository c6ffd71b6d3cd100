/*
 * Turns the distance left into a four-digit countdown and into brief mile and kilometre
 * announcements. The countdown recomputes its number on each Update, while the two mark displays
 * are started from outside or by a crossed kilometre, then loop for about three seconds and close
 * by themselves. Timing counts Update calls at a sixtieth of a second each, so they expect one
 * call per frame.
 */
#include "race_console/RemainDistance.h"

#include <algorithm>

#include "race_console/ConsoleCommon.h"
#include "race_console/ConsoleSound.h"
#include "game/Game.h"

using nsRaceConsole::stReplace;

namespace {

const int kFeetFile = 32, kMarkFile = 33, kAtlas = 71;
const int kFeetUnit = 825;
const int kPlural = 559, kSingular = 558;

const stReplace REMAINING_FEAT_REPLACE_TABLE[] = {
    {496, 98},   {577, 100},  {570, 101},  {574, 102}, {569, 103}, {572, 104}, {576, 105}, {571, 106},
    {1033, 99},  {497, 84},   {498, 85},   {499, 86},  {500, 87},  {573, 94},  {1031, 262}, {1938, 264},
    {1667, 263}, {674, 223},  {675, 224},  {676, 225}, {677, 226}, {825, 233},
};
const int feet_digit[4] = {674, 675, 676, 677};
const int feet_dig_uv[10] = {223, 224, 225, 226, 227, 228, 229, 230, 231, 232};

const stReplace REMAINING_MILE_REPLACE_TABLE[] = {
    {577, 100}, {570, 101}, {574, 102}, {569, 103}, {572, 104},  {576, 105},  {571, 106},
    {1033, 99}, {410, 74},  {411, 75},  {417, 65},  {418, 66},   {829, 95},   {575, 96},
    {501, 97},  {1938, 264}, {1667, 263}, {558, 246}, {559, 247}, {565, 237}, {566, 238},
    {1032, 245}, {826, 256}, {679, 257}, {493, 258},
};
const int mark_dig_uv[10] = {246, 247, 248, 249, 250, 251, 252, 253, 254, 255};

int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

bool InDemo() {
    const clGame* g = clGame::getInstance();
    return g && g->m_attractDemo;
}

// Shared by the mile and kilometre displays. Each call loads the atlas once, and the destructor of
// the class that keeps the result frees it once.
std::unique_ptr<clSpriteAnime> MarkAnime() {
    std::unique_ptr<clSpriteAnime> a = nsRaceConsole::NewAnime(kMarkFile, 2, 0, 0);
    nsRaceConsole::ApplyUV(*a, REMAINING_MILE_REPLACE_TABLE);
    nsRaceConsole::LoadImage(kAtlas);
    a->loadSprite();
    a->setPosition(0, 20);
    return a;
}

}  // namespace

clRemainFt::clRemainFt() : value(nsRaceConsole::Trunc(nsRaceConsole::MetresLeft())) {
    anime = nsRaceConsole::NewAnime(kFeetFile, 2, 0, 0);
    nsRaceConsole::ApplyUV(*anime, REMAINING_FEAT_REPLACE_TABLE);
    nsRaceConsole::LoadImage(kAtlas);
    anime->loadSprite();
    // Has to follow ApplyUV, whose table gives the unit image 233; this puts 234 there for
    // kilometre users.
    if (nsRaceConsole::UseKilometres()) anime->setImageReplaceUV(kFeetUnit, 234);
}

clRemainFt::~clRemainFt() {
    anime->freeSprite();
    nsRaceConsole::FreeImage(kAtlas);
}

// Returns true once, on the first call after the animation ends, then false until SetRestartFlag
// arms it again.
bool clRemainFt::CheckAppearAnimeEnd() {
    if (appearDone || !anime->isBound()) return false;
    appearDone = true;
    return true;
}

void clRemainFt::Goal() {
    appearDone = true;
    // Only a countdown that has reached 0 plays its closing animation; one stopped with distance
    // left simply disappears.
    if (value <= 0)
        anime->setAnime(5, 270, 20, 1);
    else
        hidden = true;
}

void clRemainFt::Update() {
    // Splits the value kept from the previous Update, so 1234 gives 1, 2, 3, 4; the new distance
    // reaches the digits on the next call.
    const int places[4] = {Clamp(value / 1000, 0, 9), Clamp((value % 1000) / 100, 0, 9),
                           Clamp((value % 100) / 10, 0, 9), Clamp(value % 10, 0, 9)};
    const float metres = nsRaceConsole::MetresLeft();
    const int c = nsRaceConsole::UseKilometres() ? nsRaceConsole::Trunc(metres)
                                                 : nsRaceConsole::Trunc(metres * 3.28084f);
    // 500 metres become 1640 feet, four digits, so digit is 0. A negative distance counts as one
    // digit and is stored as 0.
    digit = c < 10 ? 3 : (c <= 99 ? 2 : (c <= 999 ? 1 : 0));
    value = Clamp(c, 0, 9999);
    for (int i = 0; i < 4; ++i) anime->setImageReplaceUV(feet_digit[i], feet_dig_uv[places[i]]);
    anime->update();
}

clRemainMile::clRemainMile() : anime(MarkAnime()) {}

clRemainMile::~clRemainMile() {
    anime->freeSprite();
    nsRaceConsole::FreeImage(kAtlas);
}

void clRemainMile::SetAnime(ANM mode, int start, int count_, int n) {
    const int m = Clamp(n, 0, 9);
    // The singular layout serves 0 and 1 and ignores start and count_, using its own fixed
    // stretch.
    if (m >= 2) {
        anime->setAnime(mode, start, count_, 1);
        anime->setImageReplaceUV(kPlural, mark_dig_uv[m]);
    } else {
        anime->setAnime(mode, 500, 10, 1);
        anime->setImageReplaceUV(kSingular, mark_dig_uv[m]);
    }
    miles = m;
    showing = true;
    count = 0;
}

void clRemainMile::CancelAnime() {
    showing = false;
    anime->setAnime(2, 0, 1, 1);
    count = 0;
}

void clRemainMile::Update() {
    if (showing) {
        seconds += 0.016667f;
        const bool plural = miles >= 2;
        if (anime->isBound()) anime->setAnime(6, plural ? 390 : 510, 60, 1);
        // Tested after the loop restart above, so the closing animation wins when both apply in
        // the same call. count rises about every 60 calls.
        if (count >= 3) {
            anime->setAnime(4, plural ? 450 : 570, 20, 1);
            showing = false;
        }
        if (int(seconds) != 0) ++count, seconds = 0;
    }
    anime->update();
}

clRemainKiloMeter::clRemainKiloMeter()
    : anime(MarkAnime()), kilometres(nsRaceConsole::Trunc(nsRaceConsole::MetresLeft() * 0.001f)) {}

clRemainKiloMeter::~clRemainKiloMeter() {
    anime->freeSprite();
    nsRaceConsole::FreeImage(kAtlas);
}

void clRemainKiloMeter::UpdateReady() { kilometres = nsRaceConsole::Trunc(nsRaceConsole::MetresLeft() * 0.001f); }

void clRemainKiloMeter::UpdateKilo(bool show) {
    const int now = std::max(nsRaceConsole::Trunc(nsRaceConsole::MetresLeft() * 0.001f), 0);
    const int p = std::max(kilometres, 0);
    // While an announcement runs the old kilometre is kept, so a mark passed meanwhile is noticed
    // afterwards. Once it is 0, nothing more is announced.
    if (p == 0 || showing) {
        kilometres = p;
        return;
    }
    if (p == now) return;
    if (p < now) {
        kilometres = now;
        return;
    }
    // The mark announced is the one just left behind: going from 3 to 2 whole kilometres shows 3,
    // as tens 0 and units 3. Marks above 5, and 4, only hide the display.
    if (show && p <= 5 && p != 4) {
        visible = true;
        if (!InDemo()) nsRaceConsoleSound::OneshotPlay(38);
        anime->setAnime(4, 740, 10, 1);
        anime->setImageReplaceUV(kSingular, mark_dig_uv[(p / 10) % 10]);
        anime->setImageReplaceUV(kPlural, mark_dig_uv[p % 10]);
        showing = true;
    } else {
        visible = false;
    }
    kilometres = now;
}

void clRemainKiloMeter::SetAnime(ANM, int, int, int v) {
    kilometres = v;
    showing = true;
    count = 0;
}

void clRemainKiloMeter::Update() {
    if (showing) {
        seconds += 0.016667f;
        if (anime->isBound()) anime->setAnime(6, 750, 60, 1);
        if (count >= 3) {
            anime->setAnime(4, 810, 20, 1);
            showing = false;
            // UpdateKilo does not clear count when it starts an announcement; without this reset
            // the next one would close on its first Update.
            count = 0;
        }
        if (int(seconds) != 0) ++count, seconds = 0;
    }
    anime->update();
}
