/*
 * Integrates followers one step at a time: the gain turns input into acceleration, which changes
 * the speed, and the mean of old and new speed gives the movement. The CEulerHelio types
 * accumulate a position or angle, while the CEulerGeo types only yield a step. The limiters
 * correct what the last Drive left, so they belong after it.
 */
#include "engine/ekCEuler.h"

#include <cstdint>

namespace ek {

void CEulerHelio1D::Drive(float input) {
    float dt = Dt();
    fAccel = input * fGain;
    float v0 = fSpeed;
    fSpeed = v0 + fAccel * dt;
    fPos += (v0 + fSpeed) * 0.5f * dt * fScale;
}

void CEulerGeo1D::Drive(float startSpeed, float input) {
    float dt = Dt();
    fAccel = input * fGain;
    fSpeed = startSpeed + fAccel * dt;
    fStep = (startSpeed + fSpeed) * 0.5f * dt * fScale;
}

void CEulerHelio2D::Drive(const geo::CVector2& input) {
    float dt = Dt();
    vAccel = input * fGain;
    geo::CVector2 v0 = vVel;
    vVel = v0 + vAccel * dt;
    vStep = (v0 + vVel) * (0.5f * dt * fScale);
    vPos += vStep;
    fSpeed = vVel.Length();
}

void CEulerHelio2D::LimitSpeed(float limit) {
    // Relies on fSpeed from the last Drive. Velocity (3, 4) with limit 2.5 is scaled by 0.5 to
    // (1.5, 2); vStep and vPos stay as Drive set them.
    if (limit < fSpeed) {
        vVel *= limit / fSpeed;
        fSpeed = limit;
        vAccel = {0, 0};
    }
}

void CEulerGeo2D::Drive(const geo::CVector2& startVel, const geo::CVector2& input) {
    float dt = Dt();
    vAccel = input * fGain;
    vVel = startVel + vAccel * dt;
    vStep = (startVel + vVel) * (0.5f * dt * fScale);
    fSpeed = vVel.Length();
}

void CEulerGeo2D::LimitSpeed(float limit) {
    if (limit < fSpeed) {
        vVel *= limit / fSpeed;
        fSpeed = limit;
        vAccel = {0, 0};
    }
}

void CEulerGeoAngle::Drive(float input) {
    float dt = Dt();
    fAccel = input * fGain;
    float w0 = fW;
    fW = w0 + fAccel * dt;
    fStep = (w0 + fW) * 0.5f * dt * fScale;
}

void CEulerGeoAngle::RotLimiter(float w) {
    fW = fW > w ? w : (fW < -w ? -w : fW);
    // The largest step is the one made at the limiting rate for a whole step; w must not be
    // negative.
    float lim = Dt() * fScale * w;
    fStep = fStep > lim ? lim : (fStep < -lim ? -lim : fStep);
}

void CEulerHelioAngle::Drive(float input) {
    float dt = Dt();
    fAccel = input * fGain;
    float w0 = fW;
    fW = w0 + fAccel * dt;
    aStep = geo::CAngle::FromRad((w0 + fW) * 0.5f * dt * fScale);
    aTh += aStep;
}

geo::CAngle CEulerHelioAngle::LimitdTh(float w) {
    fW = fW > w ? w : (fW < -w ? -w : fW);
    int lim = static_cast<int>(static_cast<int64_t>(Dt() * fScale * w * geo::CAngle::RAD2ANG));
    int s = aStep.nAng;
    // A negative limit skips the clamp of the step.
    if (lim >= 0) s = s > lim ? lim : (s < -lim ? -lim : s);
    aStep = geo::CAngle(s);
    return aStep;
}

void CEulerHelioAngle::LimitTh(geo::CAngle a) { LimitTh(-a, a); }

void CEulerHelioAngle::LimitTh(geo::CAngle lo, geo::CAngle hi) {
    // Compares raw angle numbers, so lo must not exceed hi and the range cannot run across the
    // wraparound.
    if (aTh.nAng > hi.nAng) aTh = hi;
    if (aTh.nAng < lo.nAng) aTh = lo;
}

}  // namespace ek
