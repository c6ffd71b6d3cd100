/*
 * Works out the driving aids from the car's place on the road frame Slit, plus a hard placement
 * onto that frame. The aids are const and return a force, grip rate or turn for the caller to
 * apply. GetMuRate also stores fRateMuRate, which AntiStallForce reads to narrow its angle limit,
 * so the order of the two matters.
 */
#include <cmath>

#include "engine/ekCElapse.h"
#include "engine/ekCMachine.h"
#include "engine/ekDebug.h"
#include "engine/ekFunx.h"

namespace ek {

float fRateMuRate = 1;

namespace {
float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
float Deg16(geo::CAngle a) { return a.Get() * geo::CAngle::ANG2DEG; }
}  // namespace

geo::CVector2 CMachine::AntiStallForce(geo::CAngle a, float g, float F, float v) const {
    const float* s = pAntiStall;
    g = Clamp(g, 0, 1);
    const float high = s[2] + (s[0] - s[2]) * g, low = s[3] + (s[1] - s[3]) * g;
    // Full help at or below low, none from high up; the two must differ or this divides by zero.
    const float fade = Clamp((high - v) / (high - low), 0, 1);
    const float m = geo::CAngle::FromRad((1 - 0.45f * fRateMuRate) * s[5]).Sin();
    const float h = Clamp(a.Sin(), -m, m);
    // Negative local z is forward, so the force pushes ahead whichever way the car slides.
    return {-std::fabs(fade * s[4] * F * h * a.Cos()), 0};
}

float CMachine::GetMuRate(const CSlitAdv& f) const {
    const float* g = pGripRate;
    const float i = f.GetApproxInvR_Sporadically(0.5f * g[1], g[0]);
    // A nearly straight road leaves here, before the division and with fRateMuRate still holding
    // the last curve's value.
    if (std::fabs(i) < 1e-6f) return 1;
    const float R = 1 / i;
    float q = 0;
    if (f.fPX >= 0)
        q = f.fRightPX != 0 ? f.fPX / f.fRightPX : 0;
    else
        q = f.fLeftPX != 0 ? -f.fPX / f.fLeftPX : 0;
    float side = 0;
    if (R > 0)
        side = std::fmax(q, 0.0f);
    else if (q < 0)
        side = -q;
    // The bonus is full from 30% of the way to the edge: side 0.15 gives half of it.
    float rate = 1 + std::fmin(1.0f, std::fmax(0.0f, side * 3.3333333f)) * 0.4f * g[2] / std::fabs(R);
    rate = std::fmin(g[3], rate);
    fRateMuRate = Wedge(rate, g[3], 1);
    MesFont(0, 13, "MuRate= %f  ", rate);
    return rate;
}

geo::CVector3 CMachine::RoadSidePush() const {
    const float p = Slit.fPX, r0 = pRoadSide[0], r1 = pRoadSide[1];
    const float h = pBody->fTrackR / 2;
    float f;
    // Zero until the wheels are r0 from the edge, full when they reach it: r0 1000 with 250 left
    // gives 0.75.
    if (p > 0)
        f = Clamp((p - Slit.fRightPX + r0 + h) / r0, 0, 1);
    else
        f = Clamp((p - Slit.fLeftPX - r0 - h) / r0, -1, 0);
    const float m = f * fRatio65 * r1;
    const geo::CAngle t = Slit.aHeading;
    return {m * t.Cos(), 0, -m * t.Sin()};
}

float CMachine::RoadDirect(float radius) const {
    const geo::CAngle a = fSpeed > 1000 ? geo::CAngle::FromRad(std::atan2(vVel.x, vVel.z)) : aHeading;
    const geo::CAngle r = Slit.GetApproxPhi_Sporadically(0, 40000);
    float d = Deg16(a - (r + geo::CAngle(32768)));
    // Folding to within 90 degrees steers to the nearer line of the road, so 170 becomes -10 and a
    // half turn makes no difference.
    if (d < -90) d += 180;
    if (d > 90) d -= 180;
    float c = AreaCos(std::fabs(d), 12, 2);
    if (d < 0) c = -c;
    return -c * 0.2616667f * CElapse::fdT * Wedge(std::fabs(radius), 500000, 350000) * fRatio65;
}

float CMachine::AntiReverse() const {
    // Not folded as in RoadDirect, so a car facing backwards keeps its large error.
    const float d = Deg16(aHeading - (Slit.GetApproxPhi_Sporadically(0, 40000) + geo::CAngle(32768)));
    float c = AreaCos(std::fabs(d), 52, 42);
    if (d < 0) c = -c;
    return -c * 3.9250002f * CElapse::fdT;
}

void CMachine::ForceBindOdoPX(float odo, float px) {
    Slit.Consist(odo, px);
    // Consist must come first, since the position is read back from it; height is left as it was.
    vPos.z = Slit.vPos.x;
    vPos.x = Slit.vPos.y;
}

}  // namespace ek
