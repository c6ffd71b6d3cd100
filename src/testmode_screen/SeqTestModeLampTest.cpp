/*
 * Keeps a wanted on or off state for eight lamps and sends the full set to the drive on every
 * pass. Run flips an entry on ENTER, mirrors the set to the store, then calls Lamp to pass it on.
 * Nothing is read back, so the ON and OFF shown are the wanted states, even when no drive is
 * present. The destructor resets the lamps, so that also happens when the fiber ends early.
 */
#include "testmode_screen/SeqTestModeLampTest.h"

#include "system/Kickback.h"
#include "testmode/TestMode.h"
#include "testmode_screen/TestModeLayout.h"

using namespace nsTestMode;

namespace {
constexpr int kRows = 9, kLamps = 8, kExit = 8;
// The lamp bit of each row.
constexpr unsigned char kBit[kLamps] = {
    clKickback::LAMP_NITRO,       clKickback::LAMP_VIEW,        clKickback::LAMP_RING_TOP,
    clKickback::LAMP_RING_CENTER, clKickback::LAMP_RING_BOTTOM, clKickback::LAMP_PINKEY,
    clKickback::LAMP_SHEETKEY,    clKickback::LAMP_SWITCH3D,
};
// The order the driver is told in.
constexpr int kDriveOrder[kLamps] = {1, 0, 2, 3, 4, 5, 6, 7};
}  // namespace

struct clSeqTestModeLampTestThread::stPimpl {
    int cursor = kExit;
    stBlink blink;
    int colour[kRows] = {};
    // All zero at the start, so the first pass of Run clears the eight lamps.
    unsigned char lamp[kLamps] = {};
    stRepeat repeat;
    stPowerCount power;
};

clSeqTestModeLampTestThread::clSeqTestModeLampTestThread()
    : m_p(new stPimpl), m_state(&clSeqTestModeLampTestThread::selectMain) {
    for (int& c : m_p->colour) c = COLOR_WHITE;
}

clSeqTestModeLampTestThread::~clSeqTestModeLampTestThread() {
    if (clKickback* drive = clKickback::getInstance()) drive->initLamp();
}

void clSeqTestModeLampTestThread::selectMain() {
    stPimpl& p = *m_p;
    if (MoveCursor(&p.cursor, kRows, p.repeat.step(20))) p.blink.count = 0;
}

void clSeqTestModeLampTestThread::Lamp() {
    clKickback* drive = clKickback::getInstance();
    if (!drive) return;
    // Rows go out in kDriveOrder: row 1 before row 0, then the rest in menu order.
    for (int row : kDriveOrder) {
        if (m_p->lamp[row])
            drive->setLamp(kBit[row], true);
        else
            drive->clrLamp(kBit[row]);
    }
}

void clSeqTestModeLampTestThread::Run(void*) {
    StartScreenLoad();
    stPimpl& p = *m_p;
    clTestMode* store = clTestMode::getInstance();
    for (;;) {
        const bool enter = Pressed(BUTTON_ENTER);
        // Decided before the cursor moves: ENTER leaves only if EXIT was already selected.
        if (p.cursor == kExit && enter) break;
        (this->*m_state)();
        // Uses the row after the move. On EXIT, row 8, nothing is flipped, which keeps the index
        // inside the eight lamps.
        if (p.cursor < kLamps && enter) p.lamp[p.cursor] ^= 1;
        p.blink.advance();
        for (int& c : p.colour) c = COLOR_WHITE;
        p.colour[p.cursor] = p.blink.on() ? COLOR_RED : COLOR_WHITE;
        if (store)
            for (int i = 0; i < kLamps; ++i) store->m_lampTest[i] = p.lamp[i];
        Lamp();
        p.power.tick();
        Yield();
    }
    EndScreen();
}

void clSeqTestModeLampTestThread::Draw() {
    const stPimpl& p = *m_p;
    DrawTitle("LAMP TEST");
    DrawHelp();
    for (int i = 0; i < kRows; ++i)
        DrawFont(clPoint2f(LPMenu[i].x, LPMenu[i].y), LPMenu[i].text, p.colour[i], LPMenu[i].anchor, 5);
    for (int i = 0; i < kLamps; ++i)
        DrawFontNum(COLOR_WHITE, clPoint2f(LPMenu[i].x + 400, LPMenu[i].y), 3, "%s", p.lamp[i] ? "ON" : "OFF");
}

int SeqTestModeLampTestThread() { return RunScreen<clSeqTestModeLampTestThread>("clSeqTestModeLampTestThread"); }
