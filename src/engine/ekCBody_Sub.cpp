/*
 * Computes the extra rotation and offset that the wrap, bump and burn-out layers put on top of the
 * body. The first two run a pair of sways towards requested angles and limit them before building
 * their matrix; the bump layer also bounces on a suspension, and the burn-out layer sets its pose
 * directly without any state. Requests have to arrive between PreDrive and PostDrive, because
 * PreDrive clears them.
 */
#include "engine/ekCBody_Sub.h"

#include <cmath>

#include "engine/ekCElapse.h"

namespace ek {

namespace {
float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
geo::CAngle Deg(float d) { return geo::CAngle(static_cast<int>(d * geo::CAngle::DEG2ANG)); }
constexpr int kRollLimit = 3276;   // 18 degrees
constexpr int kPitchLimit = 2184;  // 12 degrees

// Must follow the sways' Drive and precede the reading of their angles, so that mRot is built from
// limited values.
void LimitWrap(CSway& roll, CSway& pitch, float rollDeg) {
    roll.Follow.LimitTh(geo::CAngle(kRollLimit));
    pitch.Follow.LimitTh(geo::CAngle(-kPitchLimit), geo::CAngle(kPitchLimit) + Deg(rollDeg));
}
}  // namespace

void CBodyWrap::Init(const SBodyData& d, const SSwayData& roll, const SSwayData& pitch, float dt, float rate,
                     float scale) {
    pData = &d;
    Roll.Init(roll, dt, rate, scale);
    Pitch.Init(pitch, dt, rate, scale);
    SetFirst();
}

void CBodyWrap::SetFirst() {
    Roll.SetAngle(geo::CAngle(0));
    Pitch.SetAngle(geo::CAngle(0));
    mRot = geo::CMatrix();
    vOfs = geo::CVector3();
    fPitchLift = fRollLift = 0;
}

void CBodyWrap::RequestLift(float roll, float pitch) {
    // Held in degrees until PostDrive turns them into sway targets. The roll limit of 17 stays
    // just inside the 18 degree stop.
    fRollLift = Clamp(roll, -17, 17);
    fPitchLift = Clamp(pitch, -13, 13);
}

void CBodyWrap::PostDrive() {
    // The input is 0, so the sways rest on the requested lift itself, or spring back to level when
    // none was requested.
    Roll.Drive(Deg(fRollLift), 0, false);
    Pitch.Drive(Deg(fPitchLift), 0, false);
    LimitWrap(Roll, Pitch, fRollLift);
    const geo::CAngle p = Pitch.Angle(), r = Roll.Angle();
    mRot.Set(geo::CEuler(p, 0, r, geo::CEuler::ZXY), geo::CVector3());
    const SBodyData& b = *pData;
    geo::CVector3 pivot;
    // The body tips on one corner: the rear axle for positive pitch and the front one otherwise,
    // the left side for positive roll and the right one otherwise.
    pivot.z = p.Get() > 0 ? b.fAxleR : -b.fAxleF;
    pivot.x = (p.Get() > 0 ? b.fTrackR : b.fTrackF) / 2;
    if (r.Get() > 0) pivot.x = -pivot.x;
    // This offset puts the pivot back where it was before the rotation, so that corner stays still
    // while the others move.
    vOfs = pivot - mRot.GetMul(pivot);
}

void CBump::Init(const SSusData& sus, float gravity, float mass, float dt, float rate, float scale) {
    pSus = &sus;
    Sus.Init(sus);
    fGravity = gravity;
    fMass = mass;
    Follow = CEulerHelio1D();
    Follow.fdT = dt;
    Follow.fRate = rate;
    Follow.fScale = scale;
    // The follower is fed a force, and this gain turns it into an acceleration; mass must not be
    // zero.
    Follow.fGain = 1 / mass;
    fIn = fInPrev = 0;
}

void CBump::SetFirst() {
    Follow.fPos = Follow.fSpeed = Follow.fAccel = 0;
    fIn = fInPrev = 0;
}

void CBump::Drive(float x, bool hold) {
    fInPrev = fIn;
    fIn = x;
    // The input is recorded even while held, so the first step after release compares with a
    // recent value and gets no false jolt.
    if (hold) return;
    const float dt = Follow.Dt();
    const float f = Sus.GetForce(Follow.fPos - x, (x - fInPrev) / dt + Follow.fSpeed);
    Follow.Drive(f - fGravity * fMass);
    // At full compression the bounce stops at the spring's minimum, and the downward speed is
    // capped so it does not keep building up against the stop.
    if (Follow.fPos < pSus->Spring.fMin) {
        Follow.fPos = pSus->Spring.fMin;
        if (Follow.fSpeed < -pSus->Ext.fRange) Follow.fSpeed = -pSus->Ext.fRange;
    }
}

bool CBump::GetSEPulse() const { return std::fabs(fIn - fInPrev) > 10; }

void CBodyBump::Init(const SBodyData& d, const SSwayData& roll, const SSwayData& pitch, const SSusData& sus,
                     float gravity, float mass, float dt, float rate, float scale) {
    pData = &d;
    Roll.Init(roll, dt, rate, scale);
    Pitch.Init(pitch, dt, rate, scale);
    Bump.Init(sus, gravity, mass, dt, rate, scale);
    SetFirst();
}

void CBodyBump::SetFirst() {
    Roll.SetAngle(geo::CAngle(0));
    Pitch.SetAngle(geo::CAngle(0));
    Bump.SetFirst();
    mRot = geo::CMatrix();
    fPitchTarget = fPitchTargetPrev = fRollTarget = fRollTargetPrev = 0;
    for (float& b : fBump) b = 0;
}

void CBodyBump::PreDrive() {
    // The previous targets are kept on purpose, since PostDrive needs them to see how fast the
    // road tilts.
    fPitchTarget = fRollTarget = 0;
    for (float& b : fBump) b = 0;
}

void CBodyBump::RequestBump(const float* b) {
    for (int i = 0; i < 4; ++i) fBump[i] = Clamp(b[i], -350, 350);
}

void CBodyBump::PostDrive() {
    const SBodyData& d = *pData;
    const geo::CVector3 P0{-d.fTrackF / 2, fBump[0], -d.fAxleF}, P1{d.fTrackF / 2, fBump[1], -d.fAxleF};
    const geo::CVector3 P2{-d.fTrackR / 2, fBump[2], d.fAxleR}, P3{d.fTrackR / 2, fBump[3], d.fAxleR};
    // The cross product of the two diagonals gives an upward normal even when the four points do
    // not lie in one plane.
    const geo::CVector3 N = (P1 - P2).Cross(P0 - P3).Normal();
    // On a flat road this X is (-1, 0, 0) and the third row (0, 0, -1), a half turn from the car
    // frame. Pitch and roll therefore read with the opposite sign, which is why they are
    // subtracted below.
    const geo::CVector3 X = N.Cross({0, 0, -1}).Normal();
    geo::CMatrix f;
    f.SetRow(0, X);
    f.SetRow(1, N);
    f.SetRow(2, X.Cross(N));
    geo::CEuler e;
    e.Set(f, geo::CEuler::ZXY);
    fPitchTarget -= e.a[0].Get() * geo::CAngle::ANG2DEG;
    fRollTarget -= e.a[2].Get() * geo::CAngle::ANG2DEG;

    Bump.Drive((fBump[0] + fBump[1] + fBump[2] + fBump[3]) * 0.25f, false);

    // Turns a change in degrees per step into radians per second. One degree of new roll at 60
    // steps a second is 1.05 rad/s, of which a third goes into the sway as a kick; the spring
    // brings the rest.
    const float k = CElapse::fInvdT * geo::CAngle::DEG2RAD;
    Roll.Follow.fW += 0.33f * (fRollTarget - fRollTargetPrev) * k;
    Pitch.Follow.fW += 0.5f * (fPitchTarget - fPitchTargetPrev) * k;

    Roll.Drive(Deg(fRollTarget), 0, false);
    Pitch.Drive(Deg(fPitchTarget), 0, false);
    LimitWrap(Roll, Pitch, fRollTarget);
    mRot.Set(geo::CEuler(Pitch.Angle(), 0, Roll.Angle(), geo::CEuler::ZXY), geo::CVector3());
    fPitchTargetPrev = fPitchTarget;
    fRollTargetPrev = fRollTarget;
}

void CBodyBurnOut::Drive(float pitchDeg, float yawDeg, float dz) {
    mRot.Set(geo::CEuler(Deg(pitchDeg), Deg(yawDeg), 0, geo::CEuler::ZXY), geo::CVector3());
    // The front axle stays in place while the tail swings, apart from the push dz along the car's
    // length.
    const geo::CVector3 pivot{0, 0, -pData->fAxleF};
    vOfs = pivot - mRot.GetMul(pivot) + geo::CVector3(0, 0, dz);
}

}  // namespace ek
