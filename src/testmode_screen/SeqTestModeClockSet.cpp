/*
 * Runs the clock screen by calling one handler per frame; the cursor row decides which field the
 * SELECT buttons change. Until the first ENTER on a field, the screen shows the running
 * application clock; from then on it shows and steps a private copy, m_time. The game clock is
 * left alone until ENTER on the SET row, which hands the time to the locale, restarts the power-on
 * count and leaves. ENTER on the exit row leaves without doing so.
 */
#include "testmode_screen/SeqTestModeClockSet.h"

#include <cstdio>

#include "common/Locale.h"
#include "common/ScreenSize.h"
#include "testmode/TestMode.h"
#include "testmode_screen/TestModeLayout.h"

using namespace nsTestMode;

namespace {
constexpr int kRows = 7, kFields = 5, kSet = 5, kExit = 6, kHoldFrames = 30;
int l_inp_num[kFields] = {};  // each field's hold counter, kept for the program's life
}  // namespace

// Steps a copy and takes it over only if it moved in the asked direction and stayed in range. One
// minute back from 2011-01-01 00:00 falls below kFirst, so *time keeps its value; a year forward
// from 2099 that wraps to an early year compares as earlier and is dropped too.
void nsTestMode::StepClock(clDateTime* time, int field, int step) {
    // The store restores an operator clock only inside these years.
    static const clDateTime kFirst(2011, 1, 1, 0, 0, 0, 0, 0), kLast(2099, 12, 31, 23, 59, 59, 0, 0);
    clDateTime t(*time);
    switch (field) {
        case 0:
            t.addYear(step, 0);
            break;
        case 1:
            t.addMonth(step, false, 0);
            break;
        case 2:
            t.addDay(step, false, 0);
            break;
        case 3:
            t.addHour(step, false, 0);
            break;
        default:
            t.addMinute(step, false, 0);
            break;
    }
    // The date type wraps its years inside the range: a step that went the
    // other way has left it.
    const bool forward = step > 0 ? t > *time : t < *time;
    if (forward && t >= kFirst && t <= kLast) *time = t;
}

struct clSeqTestModeClockSetThread::stPimpl {
    int cursor = kExit;
    // True while a field editor runs; Run then blinks the value instead of the row label.
    bool editing = false;
    stBlink blink;
    // Set by ENTER in the list and kept until the screen closes: it switches both Draw and SET
    // from the running clock to m_time.
    bool edited = false;
    int valueColour[kFields] = {COLOR_GREEN, COLOR_GREEN, COLOR_GREEN, COLOR_GREEN, COLOR_GREEN};
    int colour[kRows] = {};
    stRepeat repeat;
};

clSeqTestModeClockSetThread::clSeqTestModeClockSetThread()
    : m_p(new stPimpl), m_state(&clSeqTestModeClockSetThread::selectMain) {
    for (int& c : m_p->colour) c = COLOR_WHITE;
    // Edits start from the time read here, on entry. Without an application object m_time stays
    // default-constructed.
    if (const clApplication* app = clApplication::getInstance()) m_time = app->GetDate();
}

clSeqTestModeClockSetThread::~clSeqTestModeClockSetThread() = default;

void clSeqTestModeClockSetThread::selectMain() {
    stPimpl& p = *m_p;
    const int old = p.cursor;
    if (MoveCursor(&p.cursor, kRows, p.repeat.step(20))) {
        p.colour[old] = COLOR_WHITE;
        p.colour[p.cursor] = COLOR_RED;
        p.blink.count = 0;
    }
    if (!Pressed(BUTTON_ENTER)) return;
    p.edited = true;
    for (int& c : p.valueColour) c = COLOR_RED;
    // Indexed by the cursor: rows 0 to 4 are the fields in StepClock's numbering, so the order
    // here must match it. The chosen editor gets its first call on the next frame.
    static const teStateMachine<clSeqTestModeClockSetThread> kEdit[kFields] = {
        &clSeqTestModeClockSetThread::selectYear, &clSeqTestModeClockSetThread::selectMonth,
        &clSeqTestModeClockSetThread::selectDay, &clSeqTestModeClockSetThread::selectHour,
        &clSeqTestModeClockSetThread::selectMinute};
    if (p.cursor < kFields) m_state = kEdit[p.cursor];
}

// Shared body of the five editors. A press steps at once; a hold steps again when the counter
// reaches 31 and restarts it from 0, so a steady hold repeats every 31 frames. ENTER clears the
// counter and returns to the list with m_time kept.
void clSeqTestModeClockSetThread::selectField(int field) {
    stPimpl& p = *m_p;
    int& hold = l_inp_num[field];
    if (Held(BUTTON_DOWN)) {
        if (++hold > kHoldFrames) {
            StepClock(&m_time, field, -1);
            hold = 0;
        }
    } else if (Held(BUTTON_UP)) {
        if (++hold > kHoldFrames) {
            StepClock(&m_time, field, 1);
            hold = 0;
        }
    }
    p.editing = true;
    if (Pressed(BUTTON_DOWN))
        StepClock(&m_time, field, -1);
    else if (Pressed(BUTTON_UP))
        StepClock(&m_time, field, 1);
    if (Pressed(BUTTON_ENTER)) {
        p.editing = false;
        hold = 0;
        m_state = &clSeqTestModeClockSetThread::selectMain;
    }
}

void clSeqTestModeClockSetThread::selectYear() { selectField(0); }
void clSeqTestModeClockSetThread::selectMonth() { selectField(1); }
void clSeqTestModeClockSetThread::selectDay() { selectField(2); }
void clSeqTestModeClockSetThread::selectHour() { selectField(3); }
void clSeqTestModeClockSetThread::selectMinute() { selectField(4); }

void clSeqTestModeClockSetThread::Run(void*) {
    StartScreenLoad();
    stPimpl& p = *m_p;
    for (;;) {
        // Both ENTER checks can stand before the handler: these two rows have no editor, and
        // during an edit the cursor stays below kSet, so the ENTER that ends an edit cannot leave
        // the screen.
        if (p.cursor == kExit && Pressed(BUTTON_ENTER)) break;
        if (p.cursor == kSet && Pressed(BUTTON_ENTER)) {
            const clDateTime shown = p.edited ? m_time : (clApplication::getInstance() ? clApplication::getInstance()->GetDate() : m_time);
            // Seconds are dropped: confirming at 12:34:56 sets 12:34:00.
            const clDateTime wanted(shown.getYear(), shown.getMonth(), shown.getDay(), static_cast<int>(shown.getHour()),
                                    static_cast<int>(shown.getMinute()), 0, 0, 0);
            if (clLocale* locale = clLocale::getInstance()) locale->setDateTime(wanted, 1);
            clLocale::m_time_count = 0;
            // Every settable year is 2011 or later: the count always restarts.
            if (clTestMode* store = clTestMode::getInstance()) store->ResettingPowerOnTimes();
            break;
        }
        (this->*m_state)();
        p.blink.advance();
        if (p.editing) {
            for (int& c : p.colour) c = COLOR_WHITE;
            // Only the value being edited blinks; the others keep the red that selectMain gave
            // them.
            if (p.cursor < kFields) p.valueColour[p.cursor] = p.blink.on() ? COLOR_RED : COLOR_WHITE;
        } else {
            for (int& c : p.colour) c = COLOR_WHITE;
            p.colour[p.cursor] = p.blink.on() ? COLOR_RED : COLOR_WHITE;
            if (p.edited)
                for (int& c : p.valueColour) c = COLOR_RED;
        }
        Yield();
    }
    EndScreen();
}

void clSeqTestModeClockSetThread::Draw() {
    const stPimpl& p = *m_p;
    const float cx = static_cast<float>(SCREEN_W / 2);
    DrawTitle("CLOCK SETTING");
    DrawHelp();
    const clApplication* app = clApplication::getInstance();
    const clDateTime shown = p.edited || !app ? m_time : app->GetDate();
    // The year field holds two digits and is drawn beside a fixed "+ 2000": 2024 appears as 24.
    const int values[kFields] = {shown.getYear() % 100, shown.getMonth(), shown.getDay(),
                                 static_cast<int>(shown.getHour()), static_cast<int>(shown.getMinute())};
    char line[512];
    std::snprintf(line, sizeof line, "%02d/%02d/%d\t%s %02d:%02d:%02d", shown.getMonth(), shown.getDay(),
                  shown.getYear(), shown.getWdayStr(), values[3], values[4], static_cast<int>(shown.getSecond()));
    DrawFontNum(COLOR_WHITE, clPoint2f(cx - 250, 130), 3, "CLOCK\t\t%s", line);
    for (int i = 0; i < kFields; ++i)
        DrawFontNum(p.valueColour[i], clPoint2f(CSMenu[i].x + 150, CSMenu[i].y), 3, "%02d", values[i]);
    DrawFontNum(COLOR_WHITE, clPoint2f(CSMenu[0].x + 200, CSMenu[0].y), 3, "%s", "+ 2000");
    for (int i = 0; i < kRows; ++i)
        DrawFont(clPoint2f(CSMenu[i].x, CSMenu[i].y), CSMenu[i].text, p.colour[i], CSMenu[i].anchor, 5);
}

int SeqTestModeClockSetThread() { return RunScreen<clSeqTestModeClockSetThread>("clSeqTestModeClockSetThread"); }
