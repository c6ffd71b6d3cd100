/*
 * Converts between the game's view matrix and the compact camera, blends two cameras and builds
 * presets. Set inverts the view matrix into a placement and reads position, backward axis and roll
 * from it; Get rebuilds the placement and inverts it again. The presets aim through
 * Camlet_FixedPos, and two of them then set their own roll.
 */
#include "engine/ekSCamInfo.h"

#include <cmath>

#include "engine/ekCSlit.h"
#include "engine/ekDebug.h"
#include "engine/ekFunx.h"
#include "engine/ekIGInterface.h"

namespace ek {

namespace {
geo::CVector3 Unit(const geo::CVector3& v) {
    float l = v.Length();
    return l > 0 ? v * (1.0f / l) : geo::CVector3();
}
// 2 atan2(h, d) in degrees, through the 16-bit angle.
float FovDeg(float h, float d) {
    return 2 * geo::CAngle::FromRad(std::atan2(h, d)).Get() * geo::CAngle::ANG2DEG;
}
geo::CAngle Deg(float d) { return geo::CAngle(static_cast<int>(d * geo::CAngle::DEG2ANG)); }
}  // namespace

void SCamInfo::Set(const SInfoCarCamera& c) {
    const geo::CMatrix m = ConvMat(c.mCamera.inverse());
    vPos = m.Row(3) * 100.0f;
    vBack = m.Row(2);
    geo::CEuler e;
    e.Set(m, geo::CEuler::ZXY);
    aRoll = e.a[2];
    fFov = c.fFov * geo::CAngle::RAD2DEG;
}

SInfoCarCamera SCamInfo::Get() const {
    geo::CMatrix F;
    // Built around the origin, so this step and the roll give pure rotation; the position is put
    // in afterwards.
    F.LookAt(geo::CVector3(), -vBack, {0, 1, 0});
    geo::CMatrix R;
    R.Set(aRoll, 2, geo::CVector3());
    geo::CMatrix N = F.GetMul(R);
    N.SetRow(3, vPos * 0.01f);
    SInfoCarCamera c{};
    c.mCamera = ConvMat(N).inverse();
    c.fFov = fFov * geo::CAngle::DEG2RAD;
    c.fNear = 5.0f;
    return c;
}

SCamInfo SCamInfo::Bridge(const SCamInfo& b, float t) const {
    SCamInfo r = *this;
    r.vPos = vPos + (b.vPos - vPos) * t;
    const geo::CVector3 back = vBack + (b.vBack - vBack) * t;
    // Opposite directions cancel at t = 0.5 and leave no direction to normalise, so this camera's
    // own is kept.
    r.vBack = back.Length() > 0 ? Unit(back) : vBack;
    // Cutting the difference to 16 bits makes the roll turn the short way round: -64500 becomes
    // 1036.
    const int16_t d = static_cast<int16_t>(b.aRoll.Get() - aRoll.Get());
    r.aRoll = aRoll + geo::CAngle(static_cast<int>(d * t));
    r.fFov = fFov + (b.fFov - fFov) * t;
    return r;
}

void SCamInfo::Print() const {
    MesPrint("SCamInfo pos:");
    MesPrintGeo(vPos);
    MesPrint(" back:");
    MesPrintGeo(vBack);
    MesPrint(" roll:%d fov:%f\n", aRoll.Get(), fFov);
}

SCamInfo Camlet_FixedPos(const geo::CVector3& eye, const geo::CVector3& target, float fov) {
    SCamInfo c;
    c.vPos = eye;
    c.vBack = Unit(eye - target);
    c.aRoll = geo::CAngle(0);
    c.fFov = fov;
    return c;
}

SCamInfo Camlet_TenMcFront(const CSlit& frame, float x) {
    const geo::CVector3 pos = frame.OdoSX2World(frame.fOdo + 12000, x) + geo::CVector3(0, 1000, 0);
    const geo::CVector3 look = frame.GetWorld() + geo::CVector3(0, 1400, 0);
    return Camlet_FixedPos(pos, look, 22);
}

SCamInfo Camlet_TenRiRoll(const CSlit& frame, float t) {
    const geo::CVector3 pos = frame.OdoSX2World(frame.fOdo + 10000, frame.fSX) + geo::CVector3(0, 1000, 0);
    const geo::CVector3 look = frame.GetWorld() + geo::CVector3(0, 500, 0);
    SCamInfo c = Camlet_FixedPos(pos, look, 0);
    const float v = Smooth(t, 0.4f, 0.999f, 1, 0);
    // The framed half-height shrinks from 10000 to 2300 as v goes from 0 to 1, which zooms in;
    // seen from 10000 away that is 90 down to about 26 degrees.
    float fov = FovDeg(10000 - 7700 * v, (pos - look).Length());
    c.fFov = fov < 6 ? 6 : (fov > 90 ? 90 : fov);
    c.aRoll = Deg(300 * v + 30);
    return c;
}

SCamInfo Camlet_TenMcAndRi(const geo::CVector3& car, const geo::CVector3& rival) {
    const geo::CVector3 P = car + geo::CVector3(0, 500, 0), Q = rival + geo::CVector3(0, 500, 0);
    const geo::CVector3 M = (P + Q) * 0.5f;
    const float d = (P - Q).Length() * 0.001f;
    // Sets how far the aim moves from the rival toward the midpoint: k is 1 when the cars
    // coincide, 0.5 at d = 3 and 0.1 at d = 9, so distant cars leave the view on the rival.
    const float k = 1 / (d * d / 9 + 1);
    const geo::CVector3 pos = M + Unit(M - Q) * 5000 + geo::CVector3(0, 1500, 0);
    const geo::CVector3 L = Q + (M - Q) * k;
    SCamInfo c = Camlet_FixedPos(pos, L, FovDeg(2400, (pos - L).Length()));
    c.aRoll = geo::CAngle(3640);
    return c;
}

}  // namespace ek
