// The window step of start-up: the window request built from the
// configuration and the screen globals, and the multisample switch.
#pragma once

#include "system/XSystem.h"

// The request InitSystem makes: FSAA samples, SCREEN_W x SCREEN_H, 16-bit
// depth when the configuration's 16-bit switch is on, cursor hidden.
stInitializeXSystemData MakeXSystemRequest(bool fullScreen, bool verticalSync);

// Opens the window; false when that fails or GL reports an error after it.
bool InitSystem(bool fullScreen, bool verticalSync);
bool QuitSystem();
