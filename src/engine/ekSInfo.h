// The per-car records the engine fills each step for the eleven vehicle
// slots: display, effects, contacts and camera. Positions and matrices are in
// game units (engine millimetres times 0.01) on the engine's axes.
#pragma once

#include <cstdint>

#include "common/Matrix.h"
#include "common/Vector.h"

namespace ek {

struct SInfoCarDisp {
    uint8_t bVisible;  // 0 for the player car in the in-car view
    clMatrix44f mBody;
    clMatrix44f mWheel[4];  // with the wheel's spin
    uint8_t bBrakeLamp;
    uint8_t bLamp2;
    uint8_t bHeadLamp;
    clMatrix44f mTire[4];  // without the spin
    float fSpinAngle[4];   // radians
};

struct SInfoCarEffect {
    clVector3f vWheelPos[4];  // entries 0/1 hold wheels 1/0, entries 2/3 wheels 3/2 (the rear)
    clVector3f vVelocity;     // engine units per second
    uint8_t bFlag;
    float fBlackMark[4];
    float fFireMark[4];
    float fTireSmoke[4];
    float fSurfaceA[4];
    float fSurfaceB[4];
    float fWallSpark;
    clVector3f vWallSparkPos;
    clVector3f vWallSparkDir;
    float fCarSpark;
    clVector3f vCarSparkPos;
    clVector3f vCarSparkDir;
    uint8_t bBackFire;
    uint8_t bBackFireWAccel;
    uint8_t bBackFireNitro;
    float fNitroVapour;
    float fStartSmoke;
};

struct SInfoCarHit {
    clVector3f vPoint[8];  // collision outline on the ground, y = 0
    int32_t nCount;        // valid points 0..8
    clVector3f vVelocity;  // in the car's own frame
};

struct SInfoCarCamera {
    clMatrix44f mCamera;  // view matrix: the inverse of the camera placement
    float fFov;           // radians
    float fNear;          // game units
    float fNitro[2];
    float fZero[3];
};

}  // namespace ek
