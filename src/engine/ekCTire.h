// The tyre model: lateral and longitudinal force from slip angle, slip ratio
// and load through two-axis factor tables, and the squeal strengths.
#pragma once

#include <cstdint>

#include "engine/geo/geoGeometry.h"

namespace ek {

// One axis of a tyre table: breakpoints 0..nNum (ascending) and two sound
// thresholds.
struct STireDiver {
    float fDiv[12];
    int32_t nNum;
    float fSnd[2];
};

struct STireTable {
    STireDiver Angle;  // |slip angle| in quarter turns
    float fAngle[12];
    STireDiver Slip;  // slip ratio -1..1
    float fSlip[12];
    float fGain;
};

struct STireData {
    STireTable Side;
    STireTable Trac;
    float fLoad;   // reference load (not read by the force)
    float fBlend;  // below this speed slip ratio and angle fade out
};

extern const STireData TireAry;

struct STireInput {
    int16_t aSlip;  // folded into +-quarter turn
    int16_t nDir;   // 1 when the wheel rolls forward
    float fSlip;    // -1 spinning .. +1 locked
    float fLoad;
};

class CTire {
public:
    const STireTable* pSide = nullptr;
    const STireTable* pTrac = nullptr;
    float fLoad = 0;
    float fBlend = 0;

    void Init(const STireData& d) { Init(&d.Side, &d.Trac, d.fLoad, d.fBlend); }
    void Init(const STireTable* side, const STireTable* trac, float load, float blend);

    static int GetTargetCur(const STireDiver& axis, float x);
    static float GetAxisValue(const STireDiver& axis, const float* factor, float x);
    static float GetTableValue(const STireTable& t, float angle, float slip);

    // w: wheel speed and g: ground speed along the car (signed), v: car speed.
    STireInput GetTireInput(geo::CAngle slipAngle, float v, float w, float g, float load) const;
    // (lateral, load, longitudinal).
    geo::CVector3 GetForce(const STireInput& in) const;

    float GetSoundSlip(float slip) const;
    float GetSoundAngle(geo::CAngle a) const;
};

// Wheel spin of a driven or braked wheel.
class CWheel {
public:
    const float* pData = nullptr;  // first float: wheel radius
    float fdT = 1.0f / 60.0f;
    float fRate = 1;
    geo::CAngle aRot;
    float fW = 0;
    float fWPrev = 0;  // set by the owner

    // Returns this step's rotation.
    geo::CAngle Drive(float inertia, float drive, float brake, float road);
};

// Angular speed step of a wheel with brake friction that holds and stops but
// never reverses it; c is the net driving torque, f the friction magnitude.
float BrakedStep(float w, float c, float f, float inertia, float dt);

}  // namespace ek
