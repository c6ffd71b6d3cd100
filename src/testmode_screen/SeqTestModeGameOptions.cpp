/*
 * Lets the operator edit two of four cabinet settings and passes them on to the link. The
 * constructor copies the store into a working set; Run calls the current state once per pass,
 * where selectMain moves between rows and selectNum changes the chosen value. SaveParam writes the
 * working set back to the store and SetConf then reads the store, so that order has to stay.
 * Settings 2 and 3 ride along without being drawn or edited.
 */
#include "testmode_screen/SeqTestModeGameOptions.h"

#include <string>

#include "common/ScreenSize.h"
#include "network/Net.h"
#include "testmode/TestMode.h"
#include "testmode_screen/SeqTestModeScreens.h"
#include "testmode_screen/TestModeLayout.h"

using namespace nsTestMode;

namespace {
// Rows 0 and 1 are editable, 2 and 3 are skipped by the cursor and 4 leaves the screen. The lock
// lasts 120 yields.
constexpr int kItems = 5, kExit = 4, kLockFrames = 120;
}  // namespace

struct clSeqTestModeGameOptionsThread::stPimpl {
    int cursor = kExit;
    bool editing = false;
    stBlink blink;
    int value[4] = {1, 1, 1, 32};
    int valueColour[4] = {};
    int item[kItems] = {};
    stRepeat repeat;
    stPowerCount power;
    bool locked = false;  // this screen holds the TEST-switch lock
};

clSeqTestModeGameOptionsThread::clSeqTestModeGameOptionsThread()
    : m_p(new stPimpl), m_state(&clSeqTestModeGameOptionsThread::selectMain) {
    stPimpl& p = *m_p;
    for (int& c : p.item) c = COLOR_WHITE;
    if (const clTestMode* store = clTestMode::getInstance()) {
        p.value[0] = store->m_pcbId;
        p.value[1] = store->m_totalMachine;
        p.value[2] = store->m_pinOption;
        p.value[3] = store->m_netGroup;
        // Green marks a value equal to its default. These colours hold until Run's first pass
        // recolours them.
        for (int i = 0; i < 4; ++i)
            p.valueColour[i] = p.value[i] == store->getGameOptionsDefaultNum(i) ? COLOR_GREEN : COLOR_YELLOW;
    }
}

clSeqTestModeGameOptionsThread::~clSeqTestModeGameOptionsThread() {
    // A screen killed during the wait after a confirmation must not leave
    // the frame loop deaf to the TEST switch.
    if (m_p->locked)
        if (clApplication* app = clApplication::getInstance()) app->m_no_error_check = false;
    // Runs after a normal exit too, where it repeats Run's own save; it matters when the fiber is
    // destroyed before Run gets that far.
    SaveParam();
}

int clSeqTestModeGameOptionsThread::cursor() const { return m_p->cursor; }
int clSeqTestModeGameOptionsThread::value(int i) const { return m_p->value[i]; }

void clSeqTestModeGameOptionsThread::SaveParam() {
    if (clTestMode* store = clTestMode::getInstance()) {
        store->m_pcbId = m_p->value[0];
        store->m_totalMachine = m_p->value[1];
        store->m_pinOption = m_p->value[2];
        store->m_netGroup = m_p->value[3];
        store->saveGameOptionsParam(false);
    }
    SetConf();
}

void clSeqTestModeGameOptionsThread::SetConf() {
    clNet* net = clNet::getInstance();
    const clTestMode* store = clTestMode::getInstance();
    if (!net || !store) return;
    // The stored id counts from 1 and the link's from 0, so id 3 is passed as 2.
    net->setPcbId(store->m_pcbId - 1);
    net->setTotalMachine(store->m_totalMachine);
    net->setGroup(store->m_netGroup);
    net->setInterfaceAddress();
}

void clSeqTestModeGameOptionsThread::selectMain() {
    stPimpl& p = *m_p;
    const int old = p.cursor;
    int c = p.cursor;
    const int step = p.repeat.step(20);
    // The hidden rows are jumped in the direction of travel: from 1, NEXT gives 2 and becomes 4;
    // from 4, PREVIOUS gives 3 and becomes 1.
    if (step == stRepeat::NEXT) {
        c = (c + 1) % kItems;
        if (c == 2 || c == 3) c = kExit;
    } else if (step == stRepeat::PREVIOUS) {
        c = (c + kItems - 1) % kItems;
        if (c == 2 || c == 3) c = 1;
    }
    if (Pressed(BUTTON_DOWN)) {
        c = c == 0 ? 1 : c == 1 ? kExit : 0;
    } else if (Pressed(BUTTON_UP)) {
        c = c == 0 ? kExit : c == kExit ? 1 : 0;
    }
    if (c != old) {
        p.item[old] = COLOR_WHITE;
        p.item[c] = COLOR_RED;
        p.blink.count = 0;
        p.cursor = c;
    }
    if (Pressed(BUTTON_ENTER)) {
        // On EXIT this is set as well, but Run sees the same press and leaves right after this
        // call.
        p.editing = true;
        if (p.cursor == 0 || p.cursor == 1) m_state = &clSeqTestModeGameOptionsThread::selectNum;
    }
}

void clSeqTestModeGameOptionsThread::selectNum() {
    stPimpl& p = *m_p;
    int& v = p.value[p.cursor];
    // Here SELECT up repeats upwards.
    const int step = p.repeat.step(20);
    if (step == stRepeat::PREVIOUS) ++v;
    if (step == stRepeat::NEXT) --v;
    // Brings the value into 1 to 4 even without a step: a stored 9 becomes 1 once the row is
    // opened, and 4 stepped up wraps to 1.
    if (v > 4) v = 1;
    if (v <= 0) v = 4;
    if (Pressed(BUTTON_UP)) {
        if (++v > 4) v = 1;
    } else if (Pressed(BUTTON_DOWN)) {
        if (--v < 1) v = 4;
    }
    if (!Pressed(BUTTON_ENTER)) return;
    p.editing = false;
    SaveParam();
    clApplication* app = clApplication::getInstance();
    if (app) {
        app->m_no_error_check = true;
        p.locked = true;
    }
    // The wait sits inside the state call, so Run reads no buttons until it ends. The locked flag
    // is set beforehand so that the destructor can lift the lock if the fiber dies here.
    for (int i = 0; i < kLockFrames; ++i) Yield();
    if (app) app->m_no_error_check = false;
    p.locked = false;
    m_state = &clSeqTestModeGameOptionsThread::selectMain;
}

void clSeqTestModeGameOptionsThread::Run(void*) {
    StartScreenLoad();
    stPimpl& p = *m_p;
    for (;;) {
        (this->*m_state)();
        // Tested after the state call, so a move onto EXIT counts in the same pass. An edit cannot
        // end the screen, as its cursor is 0 or 1.
        if (p.cursor == kExit && Pressed(BUTTON_ENTER)) break;
        const int browse[2] = {p.value[0] == 1 ? COLOR_GREEN : COLOR_YELLOW,
                               p.value[1] == 1 ? COLOR_GREEN : COLOR_YELLOW};
        for (int& c : p.item) c = COLOR_WHITE;
        p.blink.advance();
        if (!p.editing) {
            p.valueColour[0] = browse[0];
            p.valueColour[1] = browse[1];
            p.valueColour[2] = p.valueColour[3] = COLOR_YELLOW;
            p.item[p.cursor] = p.blink.on() ? COLOR_RED : COLOR_WHITE;
        } else if (p.cursor < 2) {
            // While editing, the label stays white and the value blinks between its browsing
            // colour and red.
            p.valueColour[p.cursor] = p.blink.on() ? browse[p.cursor] : COLOR_RED;
        }
        p.power.tick();
        Yield();
    }
    SaveParam();
    EndScreen();
}

void clSeqTestModeGameOptionsThread::Draw() {
    const stPimpl& p = *m_p;
    DrawTitle("GAME OPTIONS");
    DrawDefaultInGreen();
    DrawHelp();
    const clNet* net = clNet::getInstance();
    const int found = net ? net->getFoundCount() : 0;
    const std::string link = found ? "LINKED= " + std::to_string(found) : std::string("LINKED= OFF");
    DrawFont(clPoint2f(SCREEN_W / 2.0f, 100), link.c_str(), COLOR_WHITE, 4, 5);
    for (int i = 0; i < 2; ++i)
        DrawFontNum(p.valueColour[i], clPoint2f(GOMenu[i].x + 230, GOMenu[i].y), GOMenu[i].anchor, "%d", p.value[i]);
    for (int i : {0, 1, kExit})
        DrawFont(clPoint2f(GOMenu[i].x, GOMenu[i].y), GOMenu[i].text, p.item[i], GOMenu[i].anchor, 5);
}

int SeqTestModeGameOptions() { return RunScreen<clSeqTestModeGameOptionsThread>("clSeqTestModeGameOptionsThread"); }
