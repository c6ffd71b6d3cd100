// The engine's input record: the game's driving input with the steering sign
// inverted, pedal dead zones and a gear lock against rapid lever changes.
#pragma once

#include <cstdint>

class clGameInput;

namespace ek {

struct CIOBase {
    float fSteer = 0;
    float fAccel = 0;
    float fBrake = 0;
    int32_t nGear = 0;      // lever 1..4, 0 while the shift lock holds neutral
    float fForceBrake = 0;  // used instead of the brake switch when above 0
    uint8_t bBrakeSw = 0;
    uint8_t bSlowDown = 0;
    uint8_t bNitro = 0;
    uint8_t bView = 0;

    // Accelerator reads 0 up to 0.2, brake up to 0.26; both reach 1 at 1.
    void MakeLoseness();
};

struct CIO : CIOBase {
    int32_t nHoldHistory[5] = {10000, 10000, 10000, 10000, 10000};  // oldest first
    int32_t nHoldCount = 0;
    int32_t bLock = 0;
    int32_t nLastLeverGear = 4;
    int32_t nPrevGear = 0;

    void Reset();
    void Drive(const clGameInput& in);
};

}  // namespace ek
