// Puts the car buffer pool into the start-up and tear-down steps of the system
// library, which cannot call this library itself. The program calls Install
// at the start of main.
#pragma once

namespace nsCarFBOManagerHooks {
void Install();
}
