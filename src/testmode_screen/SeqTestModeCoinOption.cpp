/*
 * Edits two credit costs and the free play switch on working copies, and passes them to both the
 * coin unit and the store through SaveCoin. Run calls the current handler once per frame, then
 * flips its own editing flag on the same ENTER press, so handler and colours change together. The
 * list handler opens an editor by cursor row, and ENTER in an editor saves and returns to the
 * list. The cost editors wrap between 1 and 19 and move the other cost along when the continue
 * cost would pass the game cost.
 */
#include "testmode_screen/SeqTestModeCoinOption.h"

#include "system/Coin.h"
#include "testmode/TestMode.h"
#include "testmode_screen/SeqTestModeScreens.h"
#include "testmode_screen/TestModeLayout.h"

using namespace nsTestMode;

namespace {
constexpr int kItems = 4, kExit = 3, kMaxCost = 19, kDefaultCost = 2;
int CostColour(int cost) { return cost == kDefaultCost ? COLOR_GREEN : COLOR_YELLOW; }
}  // namespace

struct clSeqTestModeCoinOptionThread::stPimpl {
    int cursor = kExit;
    stBlink blink;
    int item[kItems] = {};
    // Colours of the two costs and of ON/OFF. While an editor is open Run refreshes only the
    // edited one, so an editor that changes the other cost must recolour it itself.
    int value[3] = {COLOR_YELLOW, COLOR_YELLOW, COLOR_YELLOW};
    int gameCost = kDefaultCost, continueCost = kDefaultCost;
    bool freePlay = false;
    bool editing = false;
    // The editors' repeat is worked out in ChangeNum, a const member.
    mutable stRepeat editor;
    stRepeat list;
    stPowerCount power;
};

clSeqTestModeCoinOptionThread::clSeqTestModeCoinOptionThread()
    : m_p(new stPimpl), m_state(&clSeqTestModeCoinOptionThread::selectMain) {
    for (int& c : m_p->item) c = COLOR_WHITE;
    // Without a store the copies stay at 2, 2 and free play off, and SaveCoin still gives those to
    // the coin unit.
    if (const clTestMode* store = clTestMode::getInstance()) {
        m_p->gameCost = store->m_gameCost;
        m_p->continueCost = store->m_continueCost;
        m_p->freePlay = store->m_freePlay != 0;
    }
}

// Also when the TEST switch ends the test mode in an editor.
clSeqTestModeCoinOptionThread::~clSeqTestModeCoinOptionThread() { SaveCoin(); }

int clSeqTestModeCoinOptionThread::gameCost() const { return m_p->gameCost; }
int clSeqTestModeCoinOptionThread::continueCost() const { return m_p->continueCost; }
bool clSeqTestModeCoinOptionThread::freePlay() const { return m_p->freePlay; }

// Each half is skipped when its object does not exist. It runs on ENTER in an editor, after the
// loop in Run and from the destructor, so more than once per visit.
void clSeqTestModeCoinOptionThread::SaveCoin() {
    stPimpl& p = *m_p;
    if (clCoin* coin = clCoin::getInstance()) {
        coin->setCost(COIN_COST_GAME, p.gameCost);
        coin->setCost(COIN_COST_CONTINUE, p.continueCost);
        coin->setFreePlay(p.freePlay);
    }
    if (clTestMode* store = clTestMode::getInstance()) {
        store->m_gameCost = p.gameCost;
        store->m_continueCost = p.continueCost;
        store->m_freePlay = p.freePlay ? 1 : 0;
        store->SaveCoinParam();
    }
}

void clSeqTestModeCoinOptionThread::selectMain() {
    stPimpl& p = *m_p;
    const int old = p.cursor;
    if (MoveCursor(&p.cursor, kItems, p.list.step(20))) {
        p.item[old] = COLOR_WHITE;
        p.item[p.cursor] = COLOR_RED;
        p.blink.count = 0;
    }
    // This test and the one in Run both read the cursor after it has moved, so they agree on the
    // row. ENTER on the exit row changes no handler here; Run leaves the loop.
    if (Pressed(BUTTON_ENTER)) {
        if (p.cursor == 0) m_state = &clSeqTestModeCoinOptionThread::selectNum;
        if (p.cursor == 1) m_state = &clSeqTestModeCoinOptionThread::selectContinueCost;
        if (p.cursor == 2) m_state = &clSeqTestModeCoinOptionThread::selectFreeFlag;
    }
}

// The editors hold a SELECT button 30 frames before repeating; SELECT down
// repeats downwards.
int clSeqTestModeCoinOptionThread::ChangeNum() const { return m_p->editor.step(30); }

namespace {
// stRepeat names list directions: NEXT, from SELECT down, moves down a list but lowers a value
// here.
constexpr int kDown = stRepeat::NEXT, kUp = stRepeat::PREVIOUS;
}  // namespace

// Applies a repeat step, then a fresh press, and wraps after each: 19 up gives 20, then 1; 1 down
// gives 0, then 19.
void clSeqTestModeCoinOptionThread::selectNum() {
    stPimpl& p = *m_p;
    const int step = ChangeNum();
    if (step == kDown) --p.gameCost;
    if (step == kUp) ++p.gameCost;
    if (p.gameCost > kMaxCost) p.gameCost = 1;
    if (p.gameCost <= 0) p.gameCost = kMaxCost;
    if (Pressed(BUTTON_UP)) {
        if (++p.gameCost > kMaxCost) p.gameCost = 1;
    } else if (Pressed(BUTTON_DOWN)) {
        if (--p.gameCost < 1) p.gameCost = kMaxCost;
    }
    // The continue cost follows the game cost down but not back up: with both at 19, one step up
    // wraps the game cost to 1 and takes the continue cost to 1 as well.
    if (p.gameCost < p.continueCost) {
        p.continueCost = p.gameCost;
        p.value[1] = CostColour(p.continueCost);
    }
    if (Pressed(BUTTON_ENTER)) {
        // The three editors share one repeat state, so it is cleared on the way out and not handed
        // on to the next editor.
        p.editor.clear();
        SaveCoin();
        m_state = &clSeqTestModeCoinOptionThread::selectMain;
    }
}

void clSeqTestModeCoinOptionThread::selectContinueCost() {
    stPimpl& p = *m_p;
    const int step = ChangeNum();
    if (step == kDown) {
        // Below 1 the repeat wraps to 19 first, and the next line cuts that to the game cost: with
        // a game cost of 3, the value goes from 1 to 0, 19 and then 3.
        if (--p.continueCost <= 0) p.continueCost = kMaxCost;
        if (p.continueCost > p.gameCost) p.continueCost = p.gameCost;
    } else if (step == kUp) {
        if (++p.continueCost > kMaxCost) p.continueCost = 1;
        if (p.continueCost > p.gameCost) p.gameCost = p.continueCost;
    }
    if (step != stRepeat::NONE) {
        if (p.gameCost > kMaxCost) p.gameCost = kMaxCost;
        p.value[0] = CostColour(p.gameCost);
    }
    if (Pressed(BUTTON_UP)) {
        ++p.continueCost;
        // The game cost is raised before the limits are applied: from 19 and 19 both reach 20,
        // then the continue cost wraps to 1 and the game cost falls back to 19.
        if (p.continueCost > p.gameCost) {
            p.gameCost = p.continueCost;
            p.value[0] = CostColour(p.gameCost);
        }
        if (p.continueCost > kMaxCost) p.continueCost = 1;
        if (p.gameCost > kMaxCost) p.gameCost = kMaxCost;
    } else if (Pressed(BUTTON_DOWN)) {
        // Goes from 1 straight to the game cost, the largest value that leaves the game cost as it
        // is.
        if (--p.continueCost <= 0) p.continueCost = p.gameCost;
    }
    if (Pressed(BUTTON_ENTER)) {
        p.editor.clear();
        SaveCoin();
        m_state = &clSeqTestModeCoinOptionThread::selectMain;
    }
}

void clSeqTestModeCoinOptionThread::selectFreeFlag() {
    stPimpl& p = *m_p;
    // With two settings, a step in either direction means the same: switch over.
    if (ChangeNum() != stRepeat::NONE) p.freePlay = !p.freePlay;
    if (Pressed(BUTTON_UP) || Pressed(BUTTON_DOWN)) p.freePlay = !p.freePlay;
    if (Pressed(BUTTON_ENTER)) {
        p.editor.clear();
        SaveCoin();
        m_state = &clSeqTestModeCoinOptionThread::selectMain;
    }
}

void clSeqTestModeCoinOptionThread::Run(void*) {
    StartScreenLoad();
    stPimpl& p = *m_p;
    for (;;) {
        (this->*m_state)();
        // Tested after the handler, which has already acted on this press. At the end of a pass
        // editing is therefore true exactly when m_state is an editor.
        if (Pressed(BUTTON_ENTER)) {
            if (!p.editing) {
                if (p.cursor == kExit) break;
                p.editing = true;
            } else {
                p.editing = false;
            }
        }
        p.blink.advance();
        const int defaults[3] = {p.gameCost == kDefaultCost, p.continueCost == kDefaultCost, !p.freePlay};
        const int browse[3] = {CostColour(p.gameCost), CostColour(p.continueCost),
                               p.freePlay ? COLOR_YELLOW : COLOR_GREEN};
        for (int i = 0; i < kItems; ++i) p.item[i] = COLOR_WHITE;
        if (!p.editing) {
            p.item[p.cursor] = p.blink.on() ? COLOR_RED : COLOR_WHITE;
            for (int i = 0; i < 3; ++i) p.value[i] = browse[i];
        } else if (p.cursor < 3) {
            const int i = p.cursor;
            // The blink alternates red with the value's own colour, so a default stays
            // recognisable during the edit: a cost of 2 shows green and red, a cost of 5 red and
            // yellow.
            if (defaults[i])
                p.value[i] = p.blink.on() ? COLOR_GREEN : COLOR_RED;
            else
                p.value[i] = p.blink.on() ? COLOR_RED : COLOR_YELLOW;
        }
        p.power.tick();
        Yield();
    }
    SaveCoin();
    EndScreen();
}

void clSeqTestModeCoinOptionThread::Draw() {
    const stPimpl& p = *m_p;
    DrawTitle("COIN OPTIONS");
    DrawDefaultInGreen();
    DrawHelp();
    for (int i = 0; i < kItems; ++i)
        DrawFont(clPoint2f(COMenu[i].x, COMenu[i].y), COMenu[i].text, p.item[i], COMenu[i].anchor, 5);
    const int costs[2] = {p.gameCost, p.continueCost};
    for (int i = 0; i < 2; ++i) {
        DrawFontNum(p.value[i], clPoint2f(COMenu[i].x + 380, COMenu[i].y), 3, "%d", costs[i]);
        DrawFont(clPoint2f(COMenu[i].x + 420, COMenu[i].y), "CREDIT(S)", COLOR_WHITE, 3, 5);
    }
    DrawFont(clPoint2f(COMenu[2].x + 380, COMenu[2].y), p.freePlay ? "ON" : "OFF", p.value[2], 3, 5);
}

int SeqTestModeCoinOptionThread() {
    return RunScreen<clSeqTestModeCoinOptionThread>("clSeqTestModeCoinOptionThread");
}
