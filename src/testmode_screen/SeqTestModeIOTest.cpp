/*
 * Runs a menu in a fiber, starts the hardware check picked there and then opens the menu again.
 * The choice leaves the fiber through l_seq_id, while the cursor also goes to the store so that
 * the next menu opens on the same row. A pending switch test request closes the menu without a
 * press and overrides the choice, which is how a saved calibration leads on to the switch test.
 * The loop ends on EXIT, on a nonzero menu result or when a check returns NO_SLOT.
 */
#include "testmode_screen/SeqTestModeIOTest.h"

#include "common/ScreenSize.h"
#include "testmode/TestMode.h"
#include "testmode_screen/SeqTestModeCamSet.h"
#include "testmode_screen/SeqTestModeIFInitialize.h"
#include "testmode_screen/SeqTestModeLampTest.h"
#include "testmode_screen/SeqTestModePcb.h"
#include "testmode_screen/SeqTestModeSwitchTest.h"
#include "testmode_screen/TestModeLayout.h"

using namespace nsTestMode;

namespace {
constexpr int kRows = 6, kExit = 5;
int l_seq_id = kExit;
}  // namespace

struct clSeqTestModeIOTestThread::stPimpl {
    int cursor = kExit;
    stBlink blink;
    int colour[kRows] = {};
    stRepeat repeat;
    stPowerCount power;
};

clSeqTestModeIOTestThread::clSeqTestModeIOTestThread()
    : m_p(new stPimpl), m_state(&clSeqTestModeIOTestThread::selectMain) {
    for (int& c : m_p->colour) c = COLOR_WHITE;
    if (const clTestMode* s = clTestMode::getInstance()) m_p->cursor = s->m_ioTestCursor;
    // A stored row outside 0 to 5 would index past the colour array, so it falls back to EXIT.
    if (m_p->cursor < 0 || m_p->cursor >= kRows) m_p->cursor = kExit;
}

clSeqTestModeIOTestThread::~clSeqTestModeIOTestThread() = default;

void clSeqTestModeIOTestThread::selectMain() {
    stPimpl& p = *m_p;
    if (MoveCursor(&p.cursor, kRows, p.repeat.step(20))) p.blink.count = 0;
}

void clSeqTestModeIOTestThread::Run(void*) {
    StartScreenLoad();
    stPimpl& p = *m_p;
    clTestMode* store = clTestMode::getInstance();
    for (;;) {
        (this->*m_state)();
        if (Pressed(BUTTON_ENTER)) break;
        p.blink.advance();
        for (int& c : p.colour) c = COLOR_WHITE;
        p.colour[p.cursor] = p.blink.on() ? COLOR_RED : COLOR_WHITE;
        // With the request already set, the menu closes on its first pass.
        if (store && store->m_switchTestRequest) break;
        p.power.tick();
        Yield();
    }
    if (store) store->m_ioTestCursor = p.cursor;
    l_seq_id = p.cursor;
    EndScreen();
}

void clSeqTestModeIOTestThread::Draw() {
    DrawTitle("I/O TEST");
    DrawHelp();
    for (int i = 0; i < kRows; ++i)
        DrawFont(clPoint2f(IOMenu[i].x, IOMenu[i].y), IOMenu[i].text, m_p->colour[i], IOMenu[i].anchor, 5);
}

int SeqTestModeIOTest() {
    for (;;) {
        const int result = RunScreen<clSeqTestModeIOTestThread>("clSeqTestModeIOTestThread");
        // Checked before l_seq_id is read, since a menu that did not finish may leave the previous
        // round's row in it.
        if (result != 0) return result;
        const clTestMode* store = clTestMode::getInstance();
        int check = l_seq_id;
        if (store && store->m_switchTestRequest) check = 2;
        int r = 0;
        // Case numbers follow the menu rows; EXIT, row 5, lands in default.
        switch (check) {
            case 0:
                r = SeqTestModeCamSetThread();
                break;
            case 1:
                r = SeqTestModeIFInitialize();
                break;
            case 2:
                r = SeqTestModeSwitchTestThread();
                break;
            case 3:
                r = SeqTestModeLampTestThread();
                break;
            case 4:
                r = SeqTestModePcbThread();
                break;
            default:
                return 0;
        }
        if (r == NO_SLOT) return NO_SLOT;
    }
}
