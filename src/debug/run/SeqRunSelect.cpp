/*
 * Thirty text rows edit one settings record, which is then handed to the game and the link. The
 * constructor clears the game, starts the link and empties the file cache; Run then repeats Step
 * until decide is pressed. Step moves the row cursor and passes the row to HandleRow, which
 * changes the value, while Draw only reads the record. Row numbers tie kLabels, Skipped, HandleRow
 * and Draw together, so a row that is added or moved must change in all four. The game gets the
 * choices only when the destructor runs, so the thread must be gone before a race is built from
 * them.
 */
#include "debug/run/SeqRunSelect.h"

#include <cstdio>
#include <string>

#include "common/Config.h"
#include "common/FileCacheManager.h"
#include "debug/DebugScreen.h"
#include "game/CarParts.h"
#include "game/Game.h"
#include "network/Net.h"
#include "system/AppSystem.h"
#include "system/Application.h"

namespace {

stRunSelectSettings s_settings;

// Row r is drawn at y = 80 + 20 * r, so the last row, 29, stands at 660.
constexpr float kLabelX = 80, kValueX = 200, kCursorX = 50, kTopY = 80, kRowStep = 20;
const char* const kBlank = "                ";

// Indexed by row number. An entry left out would be a null pointer, which Print cannot turn into a
// string, so rows without a setting still need a text.
const char* const kLabels[clSeqRunSelectThread::kRowNum] = {
    "PLAY MODE      :", "COURSE         :", "CAR            :", "AT or MT       :", "DEFAULT TRAIL  :",
    "REVERSE RUN    :", "PLAY VIEW      :", "PLAY BGM       :", "PLAYER ONLY    :", "FRAME RATE     :",
    kBlank,             "COLOR NUMBER   :", "AERO           :", "FIN            :", "WING           :",
    "BONNET         :", "VINYL          :", "WHEEL          :", "NITRO          :", "  [Rival]       ",
    "RIVAL CAR PARTS:", "CAR            :", "COLOR NUMBER   :", "AERO           :", "FIN            :",
    "WING           :", "BONNET         :", "VINYL          :", "WHEEL          :", "NITRO          :",
};

// Also false while there is no config; the frame rate row is then blank and the rate is not
// written back.
bool SyncControl() {
    const clConfig* c = clConfig::getInstance();
    return c && c->USE_SYNC_CONTROL;
}

// Rows the cursor may not rest on: the blank one, the rival heading, and the frame rate without
// sync control. Step loops until this is false, so some row must stay selectable.
bool Skipped(int row) { return row == 10 || row == 19 || (row == 9 && !SyncControl()); }

// One step left or right within lo..hi, wrapping.
void StepWrap(int& v, int lo, int hi, int dir) {
    // With 1..8, a step right from 8 gives 1 and a step left from 1 gives 8.
    v += dir;
    if (v < lo) v = hi;
    if (v > hi) v = lo;
}

// Every mode except battle counts as single on the link. Called at entry, from the mode row and at
// exit, so the link follows the setting.
void ApplyLinkMode(int mode) {
    clNet* net = clNet::getInstance();
    if (!net) return;
    net->setSingle(mode != GAME_MODE_BATTLE);
    net->setBattleEntry(mode == GAME_MODE_BATTLE);
}

void Print(float x, float y, const std::string& text, int font = 0, int datum = 0) {
    clGame::DrawPrint(x, y, text.c_str(), font, datum);
}

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

std::string Colour(int v) {
    // Sixteen bytes hold any int with its sign and terminator.
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

}  // namespace

stRunSelectSettings& RunSelectSettings() { return s_settings; }

bool IsRunSingleAutoRunPlay() { return false; }

clSeqRunSelectThread::clSeqRunSelectThread() {
    clGame* game = clGame::getInstance();
    // Puts the game on fixed defaults; the remembered mode and course replace them only in the
    // destructor.
    game->ClearAll(GAME_MODE_SINGLE, GAME_COURSE_CHICAGO);
    game->m_scene = static_cast<enGameScene>(6);
    game->m_battlePcbBits = 0;
    game->ClearEntryCar(true);
    if (clNet* net = clNet::getInstance()) {
        // The mode remembered from the last visit is given to the link before it starts.
        ApplyLinkMode(s_settings.mode);
        net->start();
        net->setPlay(true);
        net->setJoinState(6);
        net->setBattlePcbBit(0);
    }
    // Unlike the other choices this one is not in the settings record, so it is off again at each
    // visit.
    m_default_trail = 0;
    // The row starts from the rate the system runs at, not the remembered one, so leaving it alone
    // writes the same rate back.
    if (const clAppSystem* sys = clAppSystem::getInstance()) s_settings.frame = sys->getFrameRate();
    if (clFileCacheManager* cache = clFileCacheManager::getInstance()) {
        cache->cancelWait(-1);
        cache->freeConvert(255, -1);
        cache->freeAll();
    }
}

clSeqRunSelectThread::~clSeqRunSelectThread() {
    stRunSelectSettings& s = s_settings;
    clGame* game = clGame::getInstance();
    // The rows keep to their ranges, but the record can also be written through RunSelectSettings.
    // A value outside 1..4 is not cast to the enum, and the game keeps what ClearAll set.
    if (s.mode >= 1 && s.mode <= 4) game->m_mode = static_cast<enGameMode>(s.mode);
    if (s.course >= 1 && s.course <= 4) game->m_course = static_cast<enGameCourseId>(s.course);
    const int own = game->m_pcbId;
    stCarParts parts;
    parts.m_bodyColor = s.color;
    parts.m_vinyl = s.vinyl;
    parts.m_aero = s.aero;
    parts.m_fin = s.fin;
    parts.m_wing = s.wing;
    parts.m_bonnet = s.bonnet;
    parts.m_wheel = s.wheel;
    // Guards the index into m_player. With an id out of range the player's car, parts and
    // transmission are not written, and the link below reads entry 0 instead.
    if (own >= 0 && own < clGame::kPlayerNum) {
        stGamePlayer* p = &game->m_player[own];
        clGame::SetStGamePlayerCarId(p, static_cast<enGameCarId>(s.car));
        clGame::SetStGamePlayerParts(p, parts);
        clGame::SetStGamePlayerTransmission(p, static_cast<enGameTransmission>(s.tm));
    }
    game->m_testReverse = s.reverse != 0;
    // The record counts views from 0, the game from 1: the first-person 0 becomes 1, the
    // third-person 1 becomes 2.
    game->m_testView = s.view + 1;
    game->m_testBgm = s.bgm != 0;
    game->m_testNitro = s.use_nitro != 0;
    const clApplication* app = clApplication::getInstance();
    // A pending next sequence means the screen was not left by decide. The other choices are still
    // written then, but player-only and the rival parts are forced off. Without an application the
    // screen counts as confirmed.
    const bool confirmed = !app || app->m_next_seq == 0;
    game->m_testOnly = confirmed && s.only != 0;
    game->m_testRivalParts = confirmed && s.rival_car_parts != 0;
    if (game->m_testRivalParts) {
        stCarParts rival;
        rival.m_bodyColor = s.rival_color;
        rival.m_vinyl = s.rival_vinyl;
        rival.m_aero = s.rival_aero;
        rival.m_fin = s.rival_fin;
        rival.m_wing = s.rival_wing;
        rival.m_bonnet = s.rival_bonnet;
        rival.m_wheel = s.rival_wheel;
        // All entries from the ghost to the last get the same car and parts.
        for (int e = GAME_ENTRY_GHOST; e < clGame::kPlayerNum; ++e) {
            clGame::SetStGamePlayerCarId(&game->m_player[e], static_cast<enGameCarId>(s.rival_car));
            clGame::SetStGamePlayerParts(&game->m_player[e], rival);
        }
    }
    // Trails 1 to 7 all count as on.
    game->m_recordRun = m_default_trail != 0;
    if (clNet* net = clNet::getInstance()) {
        ApplyLinkMode(s.mode);
        net->setCourse(s.course);
        const int entry = own >= 0 && own < clGame::kPlayerNum ? own : 0;
        // The car id is read back from the player entry, so the link announces the car the game
        // holds; the parts come straight from the settings.
        net->setJoinCarId(clGame::GetStGamePlayerCarId(&game->m_player[entry]));
        net->setJoinBodyColorId(s.color);
        net->setJoinVinylId(s.vinyl);
        net->setJoinAeroId(s.aero);
        net->setJoinFinId(s.fin);
        net->setJoinWingId(s.wing);
        net->setJoinBonnetId(s.bonnet);
        net->setJoinWheelId(s.wheel);
    }
    if (SyncControl())
        if (clAppSystem* sys = clAppSystem::getInstance()) sys->setFrameRate(s.frame);
}

void clSeqRunSelectThread::Run(void*) {
    while (!Step()) Yield();
}

bool clSeqRunSelectThread::Step() {
    using namespace nsDebugScreen;
    // Tested first, so the frame that confirms neither moves the cursor nor changes a value.
    if (Trigger(BUTTON_DECIDE)) {
        SetResultZero();
        return true;
    }
    int& row = s_settings.select;
    int dir = 0;
    if (Trigger(BUTTON_UP)) dir = -1;
    if (Trigger(BUTTON_DOWN)) dir = 1;
    // From row 8 without sync control, down passes 9 and 10 and stops at 11; from row 0, up wraps
    // to 29.
    if (dir != 0) {
        // Over the rows without a setting, in the direction just moved.
        do StepWrap(row, 0, kRowNum - 1, dir);
        while (Skipped(row));
    }
    // Gets the row after the move, so left or right pressed in the same frame acts on the row just
    // entered.
    HandleRow(row);
    return false;
}

void clSeqRunSelectThread::HandleRow(int row) {
    using namespace nsDebugScreen;
    stRunSelectSettings& s = s_settings;
    // Left wins when both are pressed. With neither, dir is 0 and both helpers below do nothing,
    // which lets the switch run every frame.
    const int dir = Trigger(BUTTON_LEFT) ? -1 : Trigger(BUTTON_RIGHT) ? 1 : 0;
    auto toggle = [dir](unsigned char& v) {
        if (dir != 0) v = v ? 0 : 1;
    };
    auto step = [dir](int& v, int lo, int hi) {
        if (dir != 0) StepWrap(v, lo, hi, dir);
    };
    const bool battle = s.mode == GAME_MODE_BATTLE;
    switch (row) {
        case 0:
            step(s.mode, 1, 2);
            // Not tied to a press: it runs on every frame the cursor stands on this row.
            ApplyLinkMode(s.mode);
            break;
        case 1:
            // On game type 0 the course cannot be changed here.
            if (clGame::getInstance()->m_type != 0) step(s.course, 1, 4);
            break;
        case 2: step(s.car, 1, 8); break;
        case 3: step(s.tm, 1, 2); break;
        case 4:
            // A trail and a reverse run exclude each other: choosing a trail clears reverse, and
            // the next row ignores presses until the trail is back at 0.
            step(m_default_trail, 0, 7);
            if (m_default_trail != 0) s.reverse = 0;
            break;
        case 5:
            if (m_default_trail == 0) toggle(s.reverse);
            break;
        case 6:
            if (dir != 0) s.view = s.view ? 0 : 1;
            break;
        case 7: toggle(s.bgm); break;
        case 8: toggle(s.only); break;
        case 9:
            // The cursor row is remembered between visits, so it can stand here although Skipped
            // would pass over it. The rate stops at 20 and 120 instead of wrapping.
            if (!SyncControl()) break;
            // A press counts at once, a held key by the repeat.
            if ((dir < 0 || Repeat(BUTTON_LEFT)) && s.frame > 20) --s.frame;
            if ((dir > 0 || Repeat(BUTTON_RIGHT)) && s.frame < 120) ++s.frame;
            break;
        case 11: step(s.color, 1, 8); break;
        case 12: step(s.aero, 1, 2); break;
        case 13: step(s.fin, 1, 2); break;
        case 14: step(s.wing, 1, 3); break;
        case 15: step(s.bonnet, 1, 5); break;
        case 16: step(s.vinyl, 1, 17); break;
        case 17: step(s.wheel, 1, 13); break;
        case 18: toggle(s.use_nitro); break;
        case 20: toggle(s.rival_car_parts); break;
        case 21: step(s.rival_car, 1, 8); break;
        case 22:
            // In battle mode the rival's colour is locked, while its other parts stay adjustable.
            if (!battle) step(s.rival_color, 1, 8);
            break;
        case 23: step(s.rival_aero, 1, 2); break;
        case 24: step(s.rival_fin, 1, 2); break;
        case 25: step(s.rival_wing, 1, 3); break;
        case 26: step(s.rival_bonnet, 1, 5); break;
        case 27: step(s.rival_vinyl, 1, 17); break;
        case 28: step(s.rival_wheel, 1, 13); break;
        case 29: toggle(s.rival_use_nitro); break;
        default: break;
    }
}

void clSeqRunSelectThread::Draw() {
    const stRunSelectSettings& s = s_settings;
    const clGame* game = clGame::getInstance();
    Print(30, 30, "run", 6, 3);
    Print(82, 30, game->GetTypeName(), 6, 3);
    Print(kCursorX, kTopY + kRowStep * s.select, "->");
    const bool sync = SyncControl();
    for (int row = 0; row < kRowNum; ++row) {
        const float y = kTopY + kRowStep * row;
        Print(kLabelX, y, row == 9 && !sync ? kBlank : kLabels[row]);
        // Starts empty for each row, so rows without a value print only their label.
        std::string v;
        switch (row) {
            case 0: v = game->GetModeName(static_cast<enGameMode>(s.mode)); break;
            case 1: v = game->GetCourseName(static_cast<enGameCourseId>(s.course)); break;
            case 2: v = clGame::GetCarIdName(static_cast<enGameCarId>(s.car)); break;
            case 3: v = clGame::GetTransmissionName(static_cast<enGameTransmission>(s.tm)); break;
            // The run file's name is shown for every trail, whatever its number.
            case 4: v = m_default_trail == 0 ? "OFF" : game->m_runFile; break;
            case 5: v = m_default_trail != 0 ? "OFF (irrevocably)" : OnOff(s.reverse); break;
            case 6: v = s.view == 0 ? "1st" : "3rd"; break;
            case 7: v = OnOff(s.bgm); break;
            case 8: v = OnOff(s.only); break;
            case 9:
                if (sync) v = nsDebugScreen::Format("%2d", s.frame);
                break;
            case 11: v = Colour(s.color); break;
            case 12: v = CarParts::GetAeroIdName(s.aero); break;
            case 13: v = CarParts::GetFinIdName(s.fin); break;
            case 14: v = CarParts::GetWingIdName(s.wing); break;
            case 15: v = CarParts::GetBonnetIdName(s.bonnet); break;
            case 16: v = CarParts::GetVinylIdName(s.vinyl); break;
            case 17: v = CarParts::GetWheelIdName(s.wheel); break;
            case 18: v = OnOff(s.use_nitro); break;
            case 20: v = OnOff(s.rival_car_parts); break;
            case 21: v = clGame::GetCarIdName(static_cast<enGameCarId>(s.rival_car)); break;
            case 22: v = Colour(s.rival_color); break;
            case 23: v = CarParts::GetAeroIdName(s.rival_aero); break;
            case 24: v = CarParts::GetFinIdName(s.rival_fin); break;
            case 25: v = CarParts::GetWingIdName(s.rival_wing); break;
            case 26: v = CarParts::GetBonnetIdName(s.rival_bonnet); break;
            case 27: v = CarParts::GetVinylIdName(s.rival_vinyl); break;
            case 28: v = CarParts::GetWheelIdName(s.rival_wheel); break;
            case 29: v = OnOff(s.rival_use_nitro); break;
            default: break;
        }
        if (!v.empty()) Print(kValueX, y, v);
    }
}

int SeqRunSelect() { return nsDebugScreen::Start<clSeqRunSelectThread>(); }
