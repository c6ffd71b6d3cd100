// The passing-light flasher: a trigger gives three short flashes, and the
// flasher cannot be triggered again before its period has passed.
#pragma once

#include <cstdint>

namespace ek {

struct CPassing {
    float fPeriod = 0;   // seconds, set by the owner
    float fTimer = 0;    // seconds since the trigger
    int32_t nCount = 0;  // triggers taken
    uint8_t bActive = 0;
    uint8_t bBlink = 0;

    bool Drive(bool trigger);
};

}  // namespace ek
