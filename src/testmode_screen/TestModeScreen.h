// What every operator test-mode screen shares: the cabinet buttons as the
// merged input reports them, the per-frame state pointer, the list and value
// key repeat, the blinking cursor, the power-on time count and the starter.
#pragma once

#include <cstdio>

#include "system/Application.h"
#include "system/TestModeFont.h"

namespace nsTestMode {

enum : int {
    BUTTON_ENTER = 0x10000,
    BUTTON_SERVICE = 0x20000,
    BUTTON_UP = 0x40000,
    BUTTON_DOWN = 0x80000,
    BUTTON_TEST = 0x100000,
    BUTTON_VIEW = 0x200000,
    BUTTON_NITRO = 0x400000,
    BUTTON_3D = 0x800000,
};

bool Held(int bits);
bool Pressed(int bits);  // went down this frame

template <class T>
using teStateMachine = void (T::*)();

// Held SELECT: after `threshold` frames the direction is set; one automatic
// step comes when the repeat counter reaches 20, then every 21 frames.
struct stRepeat {
    enum { NONE = 0, NEXT = 1, PREVIOUS = 2 };
    int direction = NONE, hold = 0, counter = 0;
    // The automatic step of this frame: NEXT (SELECT down), PREVIOUS or NONE.
    int step(int threshold);
    void clear() { direction = hold = counter = 0; }
};

// The 61-frame blink: red while below 30.
struct stBlink {
    int count = 0;
    void advance() {
        if (++count > 60) count = 0;
    }
    bool on() const { return count < 30; }
};

// Writes the power-on time about every 300 s of frames.
struct stPowerCount {
    int frames = 0;
    void tick();
};

// The list cursor: steps with wrap, SELECT down/up presses; true on a move.
bool MoveCursor(int* cursor, int count, int step);

// Starts T as a screen and runs the frame loop for it. Without a free fiber
// slot it reports on standard error and returns NO_SLOT.
enum { NO_SLOT = -1 };
template <class T>
int RunScreen(const char* name) {
    clApplication* app = clApplication::getInstance();
    if (!app) return 0;
    T* fiber = app->CreateFiber<T>();
    if (!fiber) {
        std::fprintf(stderr, "test mode: no free sequence slot for %s\n", name);
        return NO_SLOT;
    }
    if (!fiber->IsKilled()) app->RegisterDrawFiber(fiber);
    return app->Exec(fiber);
}

// The sequence end common to the screens: code 0, file cache loader stopped.
void EndScreen();
// The file cache loader reads again (a screen's first step).
void StartScreenLoad();

// The title, the help line at the bottom and the "DEFAULT IN GREEN" box.
void DrawTitle(const char* title);
void DrawHelp();
void DrawDefaultInGreen();

}  // namespace nsTestMode
