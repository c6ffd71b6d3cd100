// The start model: revving, shaking and burn-out while a car waits at the
// start line, and the automatic throttle blips of computer-driven cars.
#pragma once

#include <cstdint>

#include "engine/ekCFollower.h"
#include "engine/geo/geoMath.h"

namespace ek {

class CStart {
public:
    geo::CAngle aPitch;
    geo::CAngle aSpin;  // accumulates
    float fBurnOut = 0;
    float fEngLevel = 0;
    float fEngSpeed = 0;
    float fShake = 0;
    float fRumble = 0;
    float fKick = 0;
    float fHeave = 0;
    float fClock = 0;
    float fPhase1 = 0, fPhase2 = 0;
    CFollower R{0, 0.009f, 0.17f};
    CFollower K{1.0f, 0.03f, 0.03f};

    void SetFirst();
    // driveOn: the drive train is switched on; speedRatio: speed over the
    // first-gear up-shift speed.
    void Drive(float rev, int gear, bool driveOn, float throttle, float speedRatio);
};

class CStartAuto : public CStart {
public:
    uint8_t bSmoke = 0;
    float fSeed = 0, fPhase = 0, fStep = 0, fThreshold = 0;
    CFollower B{0, 0.04f, 0.06f};

    void Init(bool waiting);
    void AutoDrive(bool waiting);
};

class CAutoAccelForStart {
public:
    float fSeed = 0, fPhase = 0, fStep = 0, fThreshold = 0;

    void Init(bool waiting);
    int DriveAndGet();
};

}  // namespace ek
