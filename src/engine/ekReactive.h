// The steering reaction handed to the game: the player car's raw values faded
// in when driving starts and out when it stops, refreshed every second step.
#pragma once

#include <cstdint>

#include "engine/ekSPlay.h"

namespace ek {

class CReactive {
public:
    int32_t nCnt = 0;
    uint8_t bActive = 0;  // written by the step driver
    int32_t nLastActive = 0;
    int32_t nLastInactive = -50;
    float fReflectPrev = 0;
    SReactiveParam Out;

    void Init() { *this = CReactive(); }
    void Drive(const SReactiveParam& raw);
    void End() {}
    const SReactiveParam& Get() const { return Out; }
};

}  // namespace ek
