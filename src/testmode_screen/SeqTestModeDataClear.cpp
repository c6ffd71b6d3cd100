/*
 * Clears one group of data at a time and reports the result beside the chosen row. Control goes
 * from the list to a NO/YES question, after YES through the clearing code for that row to a timed
 * message, and back to the list; NO goes straight back. Run calls the current handler once per
 * frame, and flags in the private state tell Draw whether to show the question, the progress text
 * or the result. A missing store counts as a failure; other missing objects are skipped.
 */
#include "testmode_screen/SeqTestModeDataClear.h"

#include <cstdio>

#include "audio/SNDApi.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "network/Net.h"
#include "system/Coin.h"
#include "testmode/TestMode.h"
#include "testmode_screen/SeqTestModeScreens.h"
#include "testmode_screen/TestModeLayout.h"

using namespace nsTestMode;

namespace {
constexpr int kItems = 5, kExit = 4, kWaitFrames = 60;
// Optional hook called by InitAllMemory; while it is null the call is skipped.
void (*l_clearMergeSetting)() = nullptr;

// Warns, in Japanese, that PROFILE DATA INITIALIZE loses all player information recorded on the
// cabinet and cannot be undone. Draw prints it whatever row is selected.
const char kWarning[] =
    "【注意】\n"
    "PROFILE DATA INITIALIZEを選択、実行すると、この筐体に記録されている\n"
    "プレイヤー情報が全て失われます。\n"
    "失われたプレイヤー情報は元には戻せませんのでご注意ください。\n"
    "詳細は取扱説明書を参照してください。\n";
}  // namespace

void nsTestMode::SetClearMergeSetting(void (*clear)()) { l_clearMergeSetting = clear; }

struct clSeqTestModeDataClearThread::stPimpl {
    int cursor = kExit;
    stBlink blink;
    int countdown = 0;
    int answer = 0;  // 0 NO, 1 YES
    int answerBlink = 0;
    int highlight = COLOR_WHITE;
    int item[kItems] = {};
    int answerColour[2] = {COLOR_WHITE, COLOR_WHITE};
    // True from the first frame of the question until the list handler next runs, so it also
    // covers decide; Run blinks the row label only while this is false.
    bool question = false;
    // Set only for rows 2 and 3, before their wait; decide takes it back when its count runs out.
    bool running = false;
    bool complete = false;
    bool failed = false;
    stRepeat list;
    stRepeat answerRepeat;
};

clSeqTestModeDataClearThread::clSeqTestModeDataClearThread()
    : m_p(new stPimpl), m_state(&clSeqTestModeDataClearThread::selectMain) {
    for (int& c : m_p->item) c = COLOR_WHITE;
}

clSeqTestModeDataClearThread::~clSeqTestModeDataClearThread() = default;

// Resets the counters, then makes the saves one by one. Each later save stands to the left of "&&
// ok" so that it runs even after an earlier one failed; with the operands swapped, one failure
// would skip the saves behind it.
bool clSeqTestModeDataClearThread::InitBookkeeping() {
    clTestMode* store = clTestMode::getInstance();
    if (!store) return false;
    store->InitBookKeeping();
    bool ok = store->SaveParamBK1();
    ok = store->SaveParamBK2() && ok;
    ok = store->SaveParamBK3() && ok;
    ok = store->SaveParamBK4() && ok;
    ok = store->SaveParamBK5() && ok;
    ok = store->SaveParamBK6() && ok;
    ok = store->SavePowerTime() && ok;
    // The totals are taken back from the coin file at the next load: it is
    // rewritten too, or the cleared totals return after a power cycle.
    ok = store->SaveCoin() && ok;
    if (const clApplication* app = clApplication::getInstance()) {
        store->m_powerOnMark = app->GetDate();
        store->m_powerTimeMark = app->GetDate();
    }
    ok = store->InitPowerOnTimes() && ok;
    return ok;
}

// Restores the default settings and saves them, then passes values from the store on to the sound,
// coin and network objects, which are set through their own calls. SetDefaultParam has to stay
// first, as the saves and those calls follow from what it leaves in the store.
bool clSeqTestModeDataClearThread::InitBackupMemory() {
    clTestMode* store = clTestMode::getInstance();
    if (!store) return false;
    store->SetDefaultParam();
    bool ok = store->SaveCoinParam();
    ok = store->SaveCamSetParam() && ok;
    ok = store->saveGameOptionsParam(false) && ok;
    ok = store->SaveSoundParam() && ok;
    ok = store->SaveCamErrorFlag() && ok;
    ok = store->saveIFInitParam(false) && ok;
    const int* v = store->m_volume;
    nsAudio::SNDSetBgmVolume(v[clTestMode::VOLUME_BGM]);
    nsAudio::SNDSetSeVolume(v[clTestMode::VOLUME_SE]);
    nsAudio::SNDSetEngineVolume(v[clTestMode::VOLUME_ENGINE]);
    nsAudio::SNDSetVoiceVolume(v[clTestMode::VOLUME_VOICE]);
    nsAudio::SNDSetMasterVolume(v[clTestMode::VOLUME_GAME], true);
    nsAudio::SNDSetAttractVolume(v[clTestMode::VOLUME_ATTRACT], true);
    if (clCoin* coin = clCoin::getInstance()) {
        coin->setCost(COIN_COST_GAME, store->m_gameCost);
        coin->setCost(COIN_COST_CONTINUE, store->m_continueCost);
        coin->setFreePlay(store->m_freePlay != 0);
    }
    store->m_units = 1;
    store->m_regionIndex = 0;
    ok = store->SaveOtherModeParam() && ok;
    if (clNet* net = clNet::getInstance()) {
        net->setGroup(store->m_netGroup);
        net->setInterfaceAddress();
    }
    return ok;
}

// Clears the ghost manager, then calls the registered hook if there is one. The result is true in
// every case, so this row does not show FAILED.
bool clSeqTestModeDataClearThread::InitAllMemory() {
    if (clGhostManager* ghosts = clGhostManager::getInstance()) ghosts->clear();
    if (l_clearMergeSetting) l_clearMergeSetting();
    return true;
}

void clSeqTestModeDataClearThread::selectMain() {
    stPimpl& p = *m_p;
    // The list repeats sooner here: the hold counts two per frame.
    if (Held(BUTTON_DOWN) || Held(BUTTON_UP)) ++p.list.hold;
    const int old = p.cursor;
    p.question = false;
    if (MoveCursor(&p.cursor, kItems, p.list.step(20))) {
        p.item[old] = COLOR_WHITE;
        p.item[p.cursor] = COLOR_RED;
        p.blink.count = 0;
    }
    // The question opens on NO: answer starts at 0, is still 0 when NO is confirmed and is put
    // back to 0 after YES.
    if (Pressed(BUTTON_ENTER) && p.cursor < kExit) m_state = &clSeqTestModeDataClearThread::selectYesNo;
}

void clSeqTestModeDataClearThread::selectYesNo() {
    stPimpl& p = *m_p;
    p.question = true;
    // ENTER is handled before the SELECT buttons, so it acts on the answer left by the previous
    // frame and not on one changed in the same frame.
    if (Pressed(BUTTON_ENTER)) {
        p.answerColour[1] = COLOR_WHITE;
        p.answerBlink = 0;
        if (p.answer == 1) {
            bool ok = true;
            // The cursor does not move while the question is open, so it still names the row that
            // was asked about. Rows 0 and 1 are cleared within this call; rows 2 and 3 wait 60
            // frames first.
            switch (p.cursor) {
                case 0:
                    ok = InitBookkeeping();
                    break;
                case 1:
                    ok = InitBackupMemory();
                    break;
                case 2:
                case 3:
                    // A TEST switch during this wait ends the screen before
                    // anything is deleted.
                    p.running = true;
                    // Yield is called inside the handler, so Run's loop stands still for these
                    // frames and m_state is still selectYesNo; Draw needs both that and running to
                    // show INITIALIZING.
                    for (int i = 0; i < kWaitFrames; ++i) Yield();
                    if (p.cursor == 2) {
                        if (clGhostManager* ghosts = clGhostManager::getInstance()) ghosts->removeAllPhoto();
                    } else {
                        ok = InitAllMemory();
                    }
                    break;
                default:
                    break;
            }
            p.failed = !ok;
            if (!ok) std::fprintf(stderr, "test mode: %s failed to save\n", DCMenu[p.cursor].text);
            p.countdown = kWaitFrames;
            p.answer = 0;
            p.answerColour[0] = p.answerColour[1] = COLOR_WHITE;
            m_state = &clSeqTestModeDataClearThread::decide;
        } else {
            p.answerColour[0] = COLOR_WHITE;
            m_state = &clSeqTestModeDataClearThread::selectMain;
        }
        return;
    }
    const int old = p.answer;
    int a = p.answer;
    if (p.answerRepeat.step(20) != stRepeat::NONE) a = 1 - a;
    if (a > 1) a = 0;
    if (a < 0) a = 1;
    if (Pressed(BUTTON_UP))
        if (--a < 0) a = 1;
    if (Pressed(BUTTON_DOWN))
        if (++a > 1) a = 0;
    p.answer = a;
    if (a != old) {
        p.answerBlink = 0;
        // Only the selected answer is recoloured below, so the one just left has to be turned
        // white here.
        p.answerColour[old] = COLOR_WHITE;
    }
    // A cycle of 61 frames: red for counts 0 to 30, white for 31 to 60.
    if (++p.answerBlink > 60) p.answerBlink = 0;
    if (p.answerBlink <= 30) {
        p.highlight = COLOR_RED;
        p.answerColour[a] = p.highlight;
    } else {
        p.answerColour[a] = COLOR_WHITE;
    }
}

// Turns the result message on and holds the list back. The count starts at 60 and reaches 0 on the
// 60th call; the 61st takes it below zero and returns to the list.
void clSeqTestModeDataClearThread::decide() {
    stPimpl& p = *m_p;
    p.complete = true;
    if (--p.countdown < 0) {
        p.countdown = 0;
        p.running = false;
        m_state = &clSeqTestModeDataClearThread::selectMain;
    }
}

void clSeqTestModeDataClearThread::Run(void*) {
    StartScreenLoad();
    // Pending merge records go into the store before anything is cleared.
    if (clGame* game = clGame::getInstance()) game->UpdateMergeGhostManager(true);
    stPimpl& p = *m_p;
    for (;;) {
        // Once the list is back, the message stays until a button is pressed. It is cleared before
        // the handler runs because Draw places it beside the cursor's row, and the same press may
        // move the cursor.
        if (p.complete && (Pressed(BUTTON_ENTER) || Pressed(BUTTON_UP) || Pressed(BUTTON_DOWN))) {
            p.complete = false;
            p.failed = false;
        }
        // During a question and its message the cursor is below kExit, so ENTER there cannot leave
        // the screen.
        if (p.cursor == kExit && Pressed(BUTTON_ENTER)) break;
        (this->*m_state)();
        if (!p.question) {
            p.blink.advance();
            for (int& c : p.item) c = COLOR_WHITE;
            p.item[p.cursor] = p.blink.on() ? COLOR_RED : COLOR_WHITE;
        } else {
            p.item[p.cursor] = COLOR_WHITE;
        }
        Yield();
    }
    EndScreen();
}

void clSeqTestModeDataClearThread::Draw() {
    const stPimpl& p = *m_p;
    DrawTitle("DATA CLEAR");
    DrawHelp();
    for (int i = 0; i < kItems; ++i)
        DrawFont(clPoint2f(DCMenu[i].x, DCMenu[i].y), DCMenu[i].text, p.item[i], DCMenu[i].anchor, 5);
    DrawFont(clPoint2f(DCMenu[3].x, DCMenu[3].y + 100), kWarning, COLOR_WHITE, DCMenu[3].anchor, 5);
    const float px = DCMenu[p.cursor].x + 330, py = DCMenu[p.cursor].y;
    if (m_state == &clSeqTestModeDataClearThread::selectYesNo) {
        if (!p.running) {
            DrawFont(clPoint2f(px, py), "?", COLOR_WHITE, 4, 5);
            DrawFont(clPoint2f(px + 30, py), "NO", p.answerColour[0], 4, 5);
            DrawFont(clPoint2f(px + 30, py + 30), "YES", p.answerColour[1], 4, 5);
        } else if (p.cursor == 2 || p.cursor == 3) {
            DrawFont(clPoint2f(px + 60, py), "INITIALIZING", COLOR_RED, 4, 5);
        }
    }
    if (p.complete) {
        if (p.failed)
            DrawFont(clPoint2f(px + 60, py), "FAILED", COLOR_RED, 4, 5);
        else
            DrawFont(clPoint2f(px + 60, py), "COMPLETE !", COLOR_GREEN, 4, 5);
    }
}

int SeqTestModeDataClear() { return RunScreen<clSeqTestModeDataClearThread>("clSeqTestModeDataClearThread"); }
