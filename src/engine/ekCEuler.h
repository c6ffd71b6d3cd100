// Followers: small trapezoidal integrators of a position, a planar motion or an
// angle, configured by their owners, plus the yaw-limit record interpolator.
#pragma once

#include "engine/geo/geoGeometry.h"

namespace ek {

// Common configuration, filled by the owner.
struct SEulerConfig {
    float fdT = 0;     // seconds per step
    float fRate = 1;   // scales the time step
    float fScale = 1;  // scales the position step only
    float fGain = 1;   // input to acceleration
    float Dt() const { return fdT * fRate; }
};

struct CEulerHelio1D : SEulerConfig {
    float fPos = 0, fSpeed = 0, fAccel = 0;
    void Drive(float input);
};

struct CEulerGeo1D : SEulerConfig {
    float fSpeed = 0, fAccel = 0, fStep = 0;
    void Drive(float startSpeed, float input);
};

struct CEulerHelio2D : SEulerConfig {
    float fSpeed = 0;
    geo::CVector2 vPos, vVel, vStep, vAccel;
    void Drive(const geo::CVector2& input);
    void LimitSpeed(float limit);
};

struct CEulerGeo2D : SEulerConfig {
    float fSpeed = 0;
    geo::CVector2 vVel, vStep, vAccel;
    void Drive(const geo::CVector2& startVel, const geo::CVector2& input);
    void LimitSpeed(float limit);
};

struct CEulerGeoAngle : SEulerConfig {
    float fW = 0;     // radians per second
    float fStep = 0;  // radians this step
    float fAccel = 0;
    void Drive(float input);
    void RotLimiter(float w);
};

struct CEulerHelioAngle : SEulerConfig {
    geo::CAngle aTh;
    float fW = 0;
    geo::CAngle aStep;
    float fAccel = 0;
    void Drive(float input);
    geo::CAngle LimitdTh(float w);
    void LimitTh(geo::CAngle a);
    void LimitTh(geo::CAngle lo, geo::CAngle hi);
};

struct SYawLimit {
    float fV0, fV1, fV2, fV3, fV4;
    SYawLimit Bridge(const SYawLimit& o, float r) const {
        return {fV0 + (o.fV0 - fV0) * r, fV1 + (o.fV1 - fV1) * r, fV2 + (o.fV2 - fV2) * r,
                fV3 + (o.fV3 - fV3) * r, fV4 + (o.fV4 - fV4) * r};
    }
};

inline constexpr SYawLimit YawLimit_Metro = {13888.889f, 3.2746155f, 1.29f, 2777.7778f, 0.0f};

}  // namespace ek
