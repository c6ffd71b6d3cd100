// The handling model: yaw moment from steering, speed and slip angle with
// counter-steer help for drifts, power and braking; the speed-dependent brake,
// the ramped brake switch, the anti-stall push and the slide rate.
#pragma once

#include "engine/ekFunx.h"
#include "engine/geo/geoGeometry.h"

namespace ek {

// The line through (x0, y0), (x1, y1) at |x|, limited to the range of y0..y1.
struct SWedgeData {
    float fY0, fX0, fY1, fX1;
};
float Wedge(const SWedgeData& d, float x);

struct SCounterDriftData {
    SWedgeData Rise, Fall;
};
struct SCounterPowerData {
    const STableData* pTable;
    float fGain;
};
using SCounterBrakingData = SCounterPowerData;
struct SMomentData {
    SWedgeData Wedge;
    float fV4, fV5;
};
struct SSteerData {
    SWedgeData Wedge;  // steering gain over speed
    float fBrakingR;   // braking share
    float fScale;      // maximum steering angle, radians
};

extern const float testCounterPowerArray[33];
extern const STableData testCounterPowerTable;
extern const SCounterDriftData testCounterDrift;
extern const SCounterPowerData testCounterPower;
extern const SCounterBrakingData testCounterBraking;
extern const SMomentData testMoment;
extern const SSteerData testSteer;
extern const float Brake_Ary[3][4];
extern const float AntiStall_Data[6];

// A slip angle as a fraction of a quarter turn, mirrored beyond it.
float FoldQuarter(geo::CAngle a);

class CHandling {
public:
    const SCounterDriftData* pDrift = nullptr;
    const SCounterPowerData* pPower = nullptr;
    const SCounterBrakingData* pBraking = nullptr;
    const SMomentData* pMoment = nullptr;
    const SSteerData* pSteer = nullptr;

    void Init(const SCounterDriftData& d, const SCounterPowerData& p, const SCounterBrakingData& b,
              const SMomentData& m, const SSteerData& s) {
        pDrift = &d;
        pPower = &p;
        pBraking = &b;
        pMoment = &m;
        pSteer = &s;
    }
    static float GetCounterDriftRate(const SCounterDriftData& d, float input, float speed);
    static float GetCounterPowerRate(const SCounterPowerData& d, geo::CAngle slip, float input);
    static float GetCounterBrakingRate(const SCounterBrakingData& d, geo::CAngle slip, float input) {
        return GetCounterPowerRate(d, slip, input);
    }
    static float GetMoment(const SMomentData& d, geo::CAngle slip);
    static float GetSteer(const SSteerData& d, float input, float speed, float brake);
    float GetN2(float steer, float damping, geo::CAngle slip, float speed, float drift1, float drift2,
                float power, float braking, float brake) const;
};

class CBrake {
public:
    const float* pData = nullptr;  // low speed, high speed, decel low, decel high (g)
    float GetG(float speed) const;
};

class CBrakeSw {
public:
    float fValue = 0, fTime = 0;
    void Reset() { fValue = fTime = 0; }
    void Drive(bool pressed);
};

class CAntiStall {
public:
    const float* pData = nullptr;
    geo::CVector2 GetForce(geo::CAngle slip, float throttle, float scale, float speed) const;
};

class CSlide {
public:
    const float* pData = nullptr;  // lower degrees, upper degrees, a, b
    float fRate = 0, fA = 0, fB = 0, fZero = 0, fRateCopy = 0;
    void Drive(geo::CAngle slip);
};

}  // namespace ek
