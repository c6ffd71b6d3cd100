// The auto-pilot of the player's car: during the countdown and after the goal
// it holds a target lateral offset and speed, away from the road's edges.
#pragma once

#include <cstdint>

namespace ek {

class CMachine;

class CMcPilot {
public:
    float fTargetPX = 0;
    float fTargetSpeed = 0;
    float fPX = 0, fPXPrev = 0, fPXPrev2 = 0;
    float fSteer = 0, fAccel = 0, fBrake = 0;
    int32_t nGear = 0;

    void SetFirst(const CMachine& car);
    void Drive(const CMachine& car);
};

}  // namespace ek
