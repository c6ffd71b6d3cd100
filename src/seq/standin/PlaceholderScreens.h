// Placeholder screens of a play and of the attract loop, until their own
// issues build them (the select screens: menu, rules, waiting challengers and
// entry list; player entry: photo, continue wait, continue, game over; the
// test-mode screens; the attract issue's logos, demo and 3D explanation).
// One sequence serves them all: it sets the real screen's scene and join
// state, draws the screen's name and "not built yet" centred, and ends after
// its length with its result. Tests change a screen's result and length
// through the table below; Reset puts the defaults back.
#pragma once

#include <string>
#include <vector>

class clFiber;

int SeqPixcamShot();

namespace nsSeqPlaceholder {

enum enScreen {
    SELECT_MENU,
    GAME_RULE_SINGLE,
    GAME_RULE_BATTLE,
    WAITING_CHALLENGERS,
    ENTRY_LIST,
    PIXCAM_SHOT,
    CONTINUE_WAIT,
    CONTINUE,
    GAME_OVER,
    TEST_MODE,
    SCREEN_NUM
};

struct stScreen {
    const char* name;  // drawn and logged
    int scene;         // game scene and link join state while it runs
    int frames;        // length; 0 or less: until the frame loop ends it
    int result;        // the sequence code it ends with
    bool setContinue;  // the continue screen: the continue flag it leaves
};

// The screen's current entry (defaults until changed).
stScreen& Screen(enScreen screen);
void Reset();
// Names of the placeholder screens started since the last Reset, in order.
const std::vector<std::string>& RunLog();

}  // namespace nsSeqPlaceholder
