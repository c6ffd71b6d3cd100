/*
 * Shows system information and edits a few settings. Run() is the frame loop and calls the state
 * in m_state: selectMain() moves the cursor, while selectNum() and selectCountryNum() handle one
 * setting each and save it on ENTER. Rows that leave the screen end the loop, and the chosen row
 * passes through l_seq_id to SeqTestOtherThread(). That function opens the clock or emergency
 * screen and then builds this one again, so the cursor is kept in clTestMode between visits.
 */
#include "testmode_screen/SeqTestOther.h"

#include <cstdio>

#include "common/Config.h"
#include "common/ScreenSize.h"
#include "system/PlatformSetting.h"
#include "testmode/TestMode.h"
#include "testmode_screen/SeqTestModeClockSet.h"
#include "testmode_screen/SeqTestModeEmergency.h"
#include "testmode_screen/TestModeLayout.h"

using namespace nsTestMode;

namespace {
// Rows 0 to 2 only display information, so the cursor moves between kFirst and kExit. The numbers
// are also indexes into OTMenu and colour[].
constexpr int kRows = 8, kFirst = 3, kMeasurement = 4, kClock = 5, kEmergency = 6, kExit = 7;
// Carries the row chosen in Run() to the starter function, which has no access to the screen
// object.
int l_seq_id = kExit;

// The clock row is offered only on the machine whose id is 1, or when there is no store to ask.
bool ClockOffered() {
    const clTestMode* s = clTestMode::getInstance();
    return !s || s->m_pcbId == 1;
}
}  // namespace

struct clSeqTestOtherThread::stPimpl {
    int cursor = kExit;
    stBlink blink;
    int colour[kRows] = {};
    int measurementColour = COLOR_YELLOW;
    int units = 1;
    stRepeat repeat;
    int language = 0;
    int other2 = 10, other3 = 10;
    int languageColour = COLOR_WHITE;
    stPowerCount power;
};

clSeqTestOtherThread::clSeqTestOtherThread() : m_p(new stPimpl), m_state(&clSeqTestOtherThread::selectMain) {
    stPimpl& p = *m_p;
    for (int& c : p.colour) c = COLOR_WHITE;
    if (clTestMode* s = clTestMode::getInstance()) {
        s->LoadOtherModeParam();
        p.cursor = s->m_othersCursor;
        p.units = s->m_units;
        p.other2 = s->m_otherValue2;
        p.other3 = s->m_otherValue3;
    }
    // A stored cursor may lie outside the selectable rows, or on the clock row when that is no
    // longer offered. Either case falls back to EXIT, so the cursor never rests on a hidden row.
    if (p.cursor < kFirst || p.cursor > kExit || (p.cursor == kClock && !ClockOffered())) p.cursor = kExit;
}

clSeqTestOtherThread::~clSeqTestOtherThread() { Save(); }

// Copies the edited values to the store before saving them, with the unit reduced to 0 or 1. It
// runs after each edit, at the end of Run() and again from the destructor; without a store it does
// nothing.
void clSeqTestOtherThread::Save() {
    clTestMode* s = clTestMode::getInstance();
    if (!s) return;
    s->m_units = m_p->units != 0 ? 1 : 0;
    s->m_languageNumber = m_p->language;
    s->m_otherValue2 = m_p->other2;
    s->m_otherValue3 = m_p->other3;
    s->SaveOtherModeParam();
}

void clSeqTestOtherThread::selectMain() {
    m_mode = 0;
    stPimpl& p = *m_p;
    const bool clock = ClockOffered();
    // Both helpers wrap between rows 3 and 7 and step over a hidden clock row in their own
    // direction: 4 goes down to 6, and 6 goes up to 4.
    auto next = [&](int c) {
        c = c >= kExit ? kFirst : c + 1;
        return (!clock && c == kClock) ? kEmergency : c;
    };
    auto previous = [&](int c) {
        c = c <= kFirst ? kExit : c - 1;
        return (!clock && c == kClock) ? kMeasurement : c;
    };
    const int old = p.cursor;
    int c = p.cursor;
    const int step = p.repeat.step(20);
    if (step == stRepeat::NEXT) c = next(c);
    if (step == stRepeat::PREVIOUS) c = previous(c);
    if (Pressed(BUTTON_DOWN))
        c = next(c);
    else if (Pressed(BUTTON_UP))
        c = previous(c);
    if (c != old) {
        p.blink.count = 0;
        p.colour[old] = COLOR_WHITE;
        p.colour[c] = COLOR_RED;
        p.cursor = c;
    }
    // Only the two editable rows change state here. ENTER on the others is taken by Run() before
    // this method is called.
    if (Pressed(BUTTON_ENTER)) {
        if (p.cursor == kMeasurement) m_state = &clSeqTestOtherThread::selectNum;
        if (p.cursor == kFirst) m_state = &clSeqTestOtherThread::selectCountryNum;
    }
}

void clSeqTestOtherThread::selectNum() {
    m_mode = 1;
    stPimpl& p = *m_p;
    // There are just two units, so either direction toggles between them.
    if (p.repeat.step(20) != stRepeat::NONE) p.units = p.units ? 0 : 1;
    if (Pressed(BUTTON_DOWN) || Pressed(BUTTON_UP)) p.units = p.units ? 0 : 1;
    if (Pressed(BUTTON_ENTER)) {
        Save();
        m_state = &clSeqTestOtherThread::selectMain;
    }
}

// Japanese is the only language.
void clSeqTestOtherThread::selectCountryNum() {
    m_mode = 3;
    m_p->language = 0;
    if (Pressed(BUTTON_ENTER)) {
        Save();
        m_state = &clSeqTestOtherThread::selectMain;
    }
}

void clSeqTestOtherThread::Run(void*) {
    StartScreenLoad();
    stPimpl& p = *m_p;
    clTestMode* store = clTestMode::getInstance();
    for (;;) {
        if (store) store->SetPowerOnTimes();
        // Tested before the state runs, so the state never sees the press that leaves. Edits take
        // place on rows 3 and 4 only, so the ENTER that finishes one cannot end the screen.
        if ((p.cursor == kExit || p.cursor == kEmergency || p.cursor == kClock) && Pressed(BUTTON_ENTER)) break;
        (this->*m_state)();
        p.blink.advance();
        const bool km = p.units != 0, japanese = p.language == 0;
        for (int& c : p.colour) c = COLOR_WHITE;
        // m_mode is set by the state method when it runs, so after ENTER the colours change with
        // the next frame, once the new state has been called.
        if (m_mode == 0) {
            p.colour[p.cursor] = p.blink.on() ? COLOR_RED : COLOR_WHITE;
            p.measurementColour = km ? COLOR_GREEN : COLOR_YELLOW;
            p.languageColour = japanese ? COLOR_GREEN : COLOR_YELLOW;
        } else if (m_mode == 1) {
            p.measurementColour = km ? (p.blink.on() ? COLOR_GREEN : COLOR_RED) : (p.blink.on() ? COLOR_RED : COLOR_YELLOW);
        } else {
            p.languageColour =
                japanese ? (p.blink.on() ? COLOR_GREEN : COLOR_RED) : (p.blink.on() ? COLOR_RED : COLOR_YELLOW);
        }
        p.power.tick();
        Yield();
    }
    // The cursor goes into the store before Save(), and l_seq_id is set before the screen ends,
    // since the starter reads it as soon as RunScreen() returns.
    if (store) store->m_othersCursor = p.cursor;
    l_seq_id = p.cursor;
    Save();
    EndScreen();
}

void clSeqTestOtherThread::Draw() {
    const stPimpl& p = *m_p;
    const float cx = static_cast<float>(SCREEN_W / 2);
    DrawTitle("OTHERS");
    DrawDefaultInGreen();
    DrawFont(clPoint2f(cx - 150, 750), "SELECT SW: CHOOSE", COLOR_WHITE, 4, 5);
    DrawFont(clPoint2f(cx + 150, 750), "ENTER SW: ENTER", COLOR_WHITE, 4, 5);
    const bool clock = ClockOffered();
    for (int i = 0; i < kRows; ++i) {
        if (i == kClock && !clock) continue;
        // With the clock row hidden, the emergency row is drawn in its place at y 420 instead of
        // 450, closing the gap. EXIT keeps its position.
        const float y = (i == kEmergency && !clock) ? OTMenu[kClock].y : OTMenu[i].y;
        DrawFont(clPoint2f(OTMenu[i].x, y), OTMenu[i].text, p.colour[i], OTMenu[i].anchor, 5);
    }
    const float x = OTMenu[0].x + 150;
    if (const clConfig* cfg = clConfig::getInstance()) {
        DrawFontNum(COLOR_WHITE, clPoint2f(x, OTMenu[0].y), 3, "%s", cfg->getVersionString().c_str());
        DrawFontNum(COLOR_WHITE, clPoint2f(x, OTMenu[0].y + 30), 3, "%s", cfg->getRevisionString().c_str());
        DrawFontNum(COLOR_WHITE, clPoint2f(x, OTMenu[0].y + 60), 3, "%s", cfg->getReleaseDate().c_str());
    }
    if (const clApplication* app = clApplication::getInstance()) {
        const clDateTime now = app->GetDate();
        char text[512];
        // The time parts are cast because "%02d" expects an int argument; snprintf cuts the text
        // off at the buffer size.
        std::snprintf(text, sizeof text, "%02d/%02d/%02d\t %s  %02d:%02d:%02d", now.getMonth(), now.getDay(),
                      now.getYear(), now.getWdayStr(), static_cast<int>(now.getHour()),
                      static_cast<int>(now.getMinute()), static_cast<int>(now.getSecond()));
        DrawFontNum(COLOR_WHITE, clPoint2f(x, OTMenu[1].y), 3, "%s", text);
    }
    DrawFontNum(COLOR_WHITE, clPoint2f(x, OTMenu[2].y), 3, "%s", nsPlatformSetting::Get().serial_number.c_str());
    DrawFontNum(p.languageColour, clPoint2f(OTMenu[3].x + 200, OTMenu[3].y), 3, "%s", p.language == 0 ? "JPN" : "");
    DrawFontNum(p.measurementColour, clPoint2f(OTMenu[4].x + 200, OTMenu[4].y), 3, "%s", p.units ? "km" : "MILES");
}

int SeqTestOtherThread() {
    // Each pass shows the screen once. A non-zero result is returned at once, before l_seq_id is
    // looked at, and EXIT returns 0. After the clock or emergency screen the loop shows this
    // screen again, unless that screen found no free slot.
    for (;;) {
        const int result = RunScreen<clSeqTestOtherThread>("clSeqTestOtherThread");
        if (result != 0) return result;
        if (l_seq_id == kExit) return 0;
        if (l_seq_id == kClock && SeqTestModeClockSetThread() == NO_SLOT) return NO_SLOT;
        if (l_seq_id == kEmergency && SeqTestModeEmergencyThread() == NO_SLOT) return NO_SLOT;
    }
}
