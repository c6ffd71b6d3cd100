/*
 * Plays back a recorded run as a car on the course, letting contacts and a side offset push it off
 * the recorded line. Init loads the run and SetFirst places the car; after that PreDrive samples
 * the run and builds the pose, PrepHit, WallReaction and HitReaction correct it, and PostDrive
 * settles the displayed pose and advances the play time. SlitSample follows the recorded point and
 * Slit the car itself, while Press holds the push that is still to fade. Once IsEnded holds, these
 * step methods do nothing. The getters copy the result out for display, camera and link.
 */
#include "engine/ekCTarget.h"

#include <cmath>

#include "engine/area/ekStageData.h"
#include "engine/ekCElapse.h"
#include "engine/ekCarPose.h"
#include "engine/ekFunx.h"
#include "engine/ekIGInterface.h"
#include "engine/ekSEffectFlags.h"

namespace ek {

namespace {

// Angle units per radian: a quarter turn, 1.5708 rad, gives 16384.
constexpr float kAngPerRad = 10430.378f;

float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

// Ground-plane vectors are (world z, world x).
geo::CVector3 World(const geo::CVector2& v) { return {v.y, 0, v.x}; }
geo::CVector2 Plane(const geo::CVector3& v) { return {v.z, v.x}; }

}  // namespace

void CTargetSetting::CopyDefault() {
    STargetSettingSet& s = Set;
    s.eCarId = 0;
    s.nFrameRate = 60;
    s.fdT = 0.016666668f;
    s.fGravity = 9800;
    s.fMass = 1500;
    s.Band = CBandSetting::GetNone();
    s.Body = normalBody;
    s.HitBox = *pHitBox[0];
    s.Sway = {3.2916392e-05f, 0.06977778f, &normalBodyAttTable, 25.0f, 6.0f, 1.57f};
    s.Sus = normalSus;
}

void CTargetSetting::SetDimension(const STireDimension& dim, int car) {
    SBodyData& b = Set.Body;
    SetBodyDimension(b, dim);
    // A car number out of range or without a box of its own keeps the box of car 0.
    if (car >= 0 && car < 13 && pHitBox[car]) Set.HitBox = *pHitBox[car];
}

// Returns a reference to its own Set, which CTarget::Init points into, so this object must outlive
// the car, and another call changes the body in use.
STargetSettingSet& CTargetSetting::GetSettingPt(int car, const STireDimension& dim) {
    CopyDefault();
    SetDimension(dim, car);
    return Set;
}

SSampleInfo091028 CTarget::GetSample_Dual(float t, float blend) const {
    return Sampler.GetSample(t).Bridge(SamplerCopy.GetSample(t), blend);
}

float CTarget::GetSampleBoostInv(const SSampleInfo091028& s) {
    if (!(s.fBoost > 0)) return 1;
    // Takes the recorded boost back out: 1.25 gives 0.8, and 5 gives the floor 0.3 instead of 0.2.
    return Clamp(1 / s.fBoost, 0.3f, 4);
}

bool CTarget::Init(int vid, const STargetSettingSet& set, const char* runFile, float gridOdo, float gridPx,
                   float startSec, bool burnOut) {
    Sampler.Reset(runFile);
    SamplerCopy.Reset(nullptr);
    nVId = vid;
    eCarId = set.eCarId;
    // On either false return the rest of the car is left unset, so the caller must not step it.
    if (!Sampler.Load()) return false;
    // Replay reads the sample pairs 1..M-2 and M-1.
    if (Sampler.nSampleNum < 3) return false;
    fStartSec = startSec;
    fPlaySec = Sampler.fStartSec - startSec;
    Sampler.OffsetGrid(gridOdo, gridPx);
    Sampler.SmoothCarHit(true);
    // Copied after the grid offset and the smoothing, so both samplers start from the same
    // corrected run.
    SamplerCopy.Copy(Sampler);
    AreaProc.Init(Sampler.pSampleAreaAry);
    SlitSample.Init(&AreaProc);
    Slit.Init(&AreaProc);
    nFrameRate = set.nFrameRate;
    fdTSet = set.fdT;
    fGravity = set.fGravity;
    fMass = set.fMass;
    pBody = &set.Body;
    Hit.Init(set.HitBox, vid, set.eCarId);
    Band.Init(set.Band, 1);
    Press = CEulerHelio2D();
    Press.fdT = CElapse::fBasedT;
    Press.fRate = Press.fScale = 1;
    PlaySpeed.Init();
    Body.Init(set.Body, -90, 120, set.Body.fRadiusF);
    Bump.Init(set.Body, set.Sway, set.Sway, set.Sus, set.fGravity, set.Body.fV5, CElapse::fBasedT, 1, 1);
    Wrap.Init(set.Body, set.Sway, set.Sway, CElapse::fBasedT, 1, 1);
    BurnOut.Init(set.Body);
    Touch.Init();
    Start.Init(burnOut);
    const float top = Sampler.GetMaxSpeed();
    SE.Init(top > 1 ? top : 1, 7750, 1.0f);
    return true;
}

void CTarget::SetFirst() {
    fBlend = 1.0f;
    CurSample = GetSample_Dual(0, 1.0f);
    SAreaData* area = pAreaAry[CurSample.nAreaId];
    SlitSample.SetFirst(area, CurSample.fOdo, 0, CurSample.fPX);
    Slit.SetFirst(area, CurSample.fOdo, 0, CurSample.fPX);
    Slit.fPXPrev = Slit.fPX;
    Slit.fOdoPrev = Slit.fOdo;
    Slit.fOdoMax = Slit.fOdoMaxPrev = Slit.fOdo;
    SlitSample.Consist(CurSample.fOdo, CurSample.fPX);
    vSamplePos = vSamplePosPrev = SlitSample.GetWorld();
    vSampleVel = geo::CVector3();
    SampleRot = CurSample.Rot;

    Press.vPos = Press.vVel = geo::CVector2();
    PlaySpeed.Reset();
    Side = CEulerHelio1D();
    Side.fdT = CElapse::fBasedT;
    Side.fRate = 1.0f;
    Side.fGain = 1.4f;

    vPos = vSamplePos;
    Slit.Consist(Plane(vPos));
    if (Slit.fOdo > Slit.fOdoMax) Slit.fOdoMax = Slit.fOdo;
    // Height is taken from the course under the car plus the recorded clearance, since Plane has
    // dropped y.
    vPos.y = Slit.GetY() + CurSample.fHeight;
    vPosPrev = vPos;
    vVel = geo::CVector3();

    mRot.Set(SampleRot, geo::CVector3());
    Hit.SetFirstPos(mRot, vPos);
    Band.Reset();
    Body.SetFirst(mRot, vPos);
    Bump.SetFirst();
    Wrap.SetFirst();
    BurnOut.SetFirst();
    Touch.SetFirst(mRot, Slit.GetWorld());
    Touch.SetPlain(mRot, vPos, *pBody, Slit);
    aWheelRot = geo::CAngle(0);
    SetRoad();
    Start.SetFirst();
    SE.SetFirst(0);
    vDisp = vPos;
    mDisp = mRot;
}

void CTarget::SetBoost() {
    const float m = CElapse::fMul;
    Side.fRate = m;
    Press.fRate = m;
    Bump.Roll.Follow.fRate = Bump.Pitch.Follow.fRate = m;
    Bump.Bump.SetMag(m);
    Wrap.Roll.Follow.fRate = Wrap.Pitch.Follow.fRate = m;
}

void CTarget::DrivePress() {
    // With gravity 9800, k is 3.5 and c about 2.29: a push of 100 at rest is answered with -350.
    const float k = fGravity * 0.00035714285f, c = std::sqrt(1.5f * k);
    const geo::CVector2 P = Press.vPos, V = Press.vVel;
    Press.Drive(geo::CVector2(-k * P.x - c * V.x, -k * P.y - c * V.y));
}

void CTarget::SetRoad() {
    const geo::CVector3 N = Slit.GetN();
    const geo::CVector3 l = mRot.Row(2);
    geo::CVector3 side = N.Cross(l);
    const float len = side.Length();
    // A forward axis parallel to the normal leaves no side direction; world x then stands in and a
    // division by 0 is avoided.
    side = len > 0 ? side * (1 / len) : geo::CVector3(1, 0, 0);
    mRoad = geo::CMatrix();
    mRoad.SetRow(0, side);
    mRoad.SetRow(1, N);
    mRoad.SetRow(2, side.Cross(N));
    mRoadInv = mRoad;
    // For unit rows at right angles the transpose is the inverse; HitReaction uses it to turn an
    // impulse into road axes.
    mRoadInv.Transpose();
    mRoadInv.SetRow(3, geo::CVector3());
}

void CTarget::PreDrive() {
    if (IsEnded()) return;
    SetBoost();
    const SSampleInfo091028 s = GetSample_Dual(fPlaySec, fBlend);
    vSamplePosPrev = vSamplePos;
    SlitSample.Consist(s.fOdo, s.fPX);
    vSamplePos = SlitSample.GetWorld();
    const float G = GetSampleBoostInv(s), R = Band.GetRate(), F = PlaySpeed.fRate;
    const geo::CVector3 d = vSamplePos - vSamplePosPrev;
    const float dl = d.Length();
    // Direction comes from the move since the last step, size from the recorded speed: 20000
    // recorded at boost 1.25 gives 16000 with the other rates at 1. No move gives 0 rather than a
    // division by 0.
    vSampleVel = dl > 0 ? d * (s.fSpeed * G * R * F / dl) : geo::CVector3();
    SampleRot = s.Rot;

    DrivePress();
    const geo::CMatrix road = Slit.GetMatrix();
    const geo::CVector3 side = road.Row(0), along = road.Row(2);
    const geo::CVector3 P = World(Press.vPos);
    const float a = P.Dot(side), b = P.Dot(along);
    vPosPrev = vPos;
    // A push sideways counts in full but one along the road by a quarter, so 400 along moves the
    // car 100.
    vPos = vSamplePos + side * a + along * (0.25f * b);

    // Must be saved before Consist and MoveSX; GetLxPacket takes its speed from the difference.
    Slit.fPXPrev = Slit.fPX;
    Slit.fOdoPrev = Slit.fOdo;
    Slit.fOdoMaxPrev = Slit.fOdoMax;
    Slit.Consist(Plane(vPos));
    Slit.MoveSX(Slit.fPX + Side.fPos + Slit.fSplineOfs);
    vPos = Slit.GetWorld();
    vPos.y = Slit.GetY() + s.fHeight;

    // Plane vectors hold z first, so Press.vVel.y is the world x part.
    vVel = geo::CVector3(vSampleVel.x + Press.vVel.y, vSampleVel.y, vSampleVel.z + Press.vVel.x);
    geo::CEuler att = SampleRot;
    // Turns the nose into the side movement. Just the difference of the two headings is added, so
    // the recorded slide angle stays: 1000 sideways at 20000 forward turns it by about 521 units,
    // 2.9 degrees.
    if (Side.fPos != 0 && (vVel.x != 0 || vVel.z != 0)) {
        const geo::CVector3 L = World(Slit.vLateral);
        const float w = Side.fSpeed;
        const int a1 = static_cast<int>(std::atan2(-(vVel.x + L.x * w), -(vVel.z + L.z * w)) * kAngPerRad);
        const int a0 = static_cast<int>(std::atan2(-vVel.x, -vVel.z) * kAngPerRad);
        att.a[1] = geo::CAngle(att.a[1].Get() + a1 - a0);
    }
    mRot.Set(att, geo::CVector3());
    Start.AutoDrive(fPlaySec < fStartSec);
    Body.PreDrive_Basic(mRot, vPos);
    Bump.PreDrive();
    Wrap.PreDrive();
    BurnOut.Drive(Start.fShake * 0.75f, Start.fRumble * 1.2f, Start.fHeave * 0.6f);
    SetRoad();
}

void CTarget::PrepHit() {
    if (IsEnded()) return;
    Hit.Prep(mRot, vPos, vVel);
}

void CTarget::WallReaction() {
    if (IsEnded()) return;
    Hit.CourseHit(vPos, Slit);
    const SHitPushBack& c = Hit.Course;
    if (!c.bHit) return;
    // PreDrive rebuilds vPos from the sample and Press each step, so a push entered in vPos alone
    // would be lost.
    Press.vPos += Plane(c.vPushBack);
    vPos += c.vPushBack;
}

void CTarget::HitReaction() {
    if (IsEnded() || fPlaySec <= 0) return;
    const SHitPushBack& r = Hit.Car;
    const geo::CVector3 p = r.vPushBack, i = r.vImpulse;
    const geo::CVector3 T = World(Slit.GetTangent());
    const float e = T.Dot(p);
    if (r.bHit && r.nPartner == 0 && e < 0) {
        // Pushed back by the player: the replay steps back to where it was pushed.
        const geo::CVector3 p2 = p + T * e;
        vSamplePos += p2;
        vPos += p2;
        // Finds how far along the run the pushed point lies, turns that into play time, and then
        // puts vSamplePos back on the recorded line, so the next PreDrive measures its move from
        // there.
        SlitSample.Consist(Plane(vSamplePos));
        fPlaySec = Sampler.SecFromOdo_Dual(SamplerCopy.pSampleAry, fBlend, SlitSample.fOdo, fPlaySec);
        const SSampleInfo091028 s = GetSample_Dual(fPlaySec, fBlend);
        SlitSample.Consist(s.fOdo, s.fPX);
        vSamplePos = SlitSample.GetWorld();
        const float u = T.Dot(vVel);
        // Slows playback to the share of forward speed left: 20000 with an impulse of -5000 gives
        // 0.75. The test of u avoids a division by 0.
        if (u > 0) PlaySpeed.InputHitPulse(Clamp((u + T.Dot(i)) / u, 0.1f, 1));
    } else {
        Press.vPos += Plane(p);
        vPos += p;
    }
    Press.vVel += Plane(i);
    vVel += i;
    // Limited to the first step of a contact, or a lasting one would request a new sway pulse each
    // step.
    if (r.bHit && !r.bHitPrev) {
        const geo::CVector3 j = mRoadInv.GetMul(i);
        Wrap.RequestPulse(-j.x * 0.0007f, -j.z * 0.0004f);
    }
}

void CTarget::PostDrive() {
    if (IsEnded()) return;
    const float r = pBody->fRadiusF > 0 ? pBody->fRadiusF : 1;
    // Distance over radius is the turn in radians: 300 at radius 300 adds 10430 units.
    aWheelRot =
        geo::CAngle(aWheelRot.Get() +
                    static_cast<int>(static_cast<int64_t>((vPos - vPosPrev).Length() / r * kAngPerRad)));
    Touch.SetPlain(mRot, vPos, *pBody, Slit);
    const CPlain plane{Touch.vN, Touch.vCenter};
    Body.PostDrive_Basic(plane);
    Body.DriveWheel(geo::CAngle(0), aWheelRot + Start.aPitch, aWheelRot + Start.aSpin);
    Bump.RequestBump(Touch.fBankHeight);
    Bump.PostDrive();
    Wrap.PostDrive();

    const geo::CMatrix m0 = Body.GetMatrix();
    // Three layers, each built on the matrix and position of the one before. They reach mDisp and
    // vDisp but not mRot and vPos, so the sway does not feed back into the movement.
    const geo::CMatrix m1 = Bump.GetBodyMat(RotOnly(m0));
    const geo::CVector3 p1 = Bump.GetBodyVec(m0, Body.vPos);
    const geo::CMatrix m2 = Wrap.GetBodyMat(m1);
    const geo::CVector3 p2 = Wrap.GetBodyVec(m1, p1);
    mDisp = BurnOut.GetBodyMat(m2);
    vDisp = BurnOut.GetBodyVec(m2, p2);
    mDisp.SetRow(3, {0, 0, 0});

    // The reactions may have moved the car since PreDrive, so its course position is taken again.
    Slit.Consist(Plane(vPos));
    if (Slit.fOdo > Slit.fOdoMax) Slit.fOdoMax = Slit.fOdo;
    PlaySpeed.Drive();
    CurSample = GetSample_Dual(fPlaySec, fBlend);
    // Uses the same kinds of rate as vSampleVel, so play time and speed stay in step: at boost
    // 1.25 and other rates 1, one second of driving covers 0.8 s of the run.
    fPlaySec += GetSampleBoostInv(CurSample) * Band.GetRate() * PlaySpeed.fRate * CElapse::fdT;
    SE.Drive(vPos, vVel.Length());
}

void CTarget::PrepBand() {
    if (IsEnded()) return;
    Band.fOdo = Slit.fOdo;
}

void CTarget::End() {
    Sampler.Reset(nullptr);
    SamplerCopy.Reset(nullptr);
}

void CTarget::DriveSideOfs(float x) {
    const SSampleInfo091028 s = GetSample_Dual(fPlaySec, fBlend);
    const float g = UnivWedge(s.fSpeed, 1388.8889f, 16666.666f, 0, 1);
    const float y = Side.fPos, w = Side.fSpeed;
    // No force up to 2500 from the line, then about 53 per mm towards it: 2700 gives about 10607.
    float spring = Clamp((std::fabs(y) - 2500) * 53.033333f, 0, 159100);
    spring = y > 0 ? -spring : (y < 0 ? spring : 0);
    Side.fPos = Clamp(y, -3000, 3000);
    // Side speed is pulled towards 4300 * x * g: x 0.5 at g 1 aims for 2150.
    Side.Drive(-(3.7f - 0.5f * AreaSin(std::fabs(w), 2700, 0)) * (w - 4300 * x * g) + spring);
}

void CTarget::GetInfoCarDisp(SInfoCarDisp* d) const {
    d->bVisible = 1;
    SetCarPose(d, mDisp, vDisp, Body);
    SEffectFlags f;
    f.nFlags = static_cast<uint16_t>(CurSample.nFlags);
    d->bBrakeLamp = static_cast<uint8_t>(f.GetBrakeLamp());
    d->bLamp2 = 0;
    d->bHeadLamp = 1;
}

void CTarget::GetInfoCarEffect(SInfoCarEffect* e) const {
    *e = SInfoCarEffect{};
    // Swaps the two wheels within each pair: contact 0 goes to slot 1.
    static const int kSlot[4] = {1, 0, 3, 2};
    for (int i = 0; i < 4; ++i) {
        geo::CVector3 p = Body.vContact[i];
        p.y += 1.4f * Bump.fBump[i];
        e->vWheelPos[kSlot[i]] = ConvVec(p * 0.01f);
    }
    e->vVelocity = ConvVec(vVel);
    SEffectFlags f;
    f.nFlags = static_cast<uint16_t>(CurSample.nFlags);
    e->fBlackMark[2] = e->fBlackMark[3] = f.GetBlackMark();
    e->fFireMark[2] = e->fFireMark[3] = f.GetFireMark();
    e->fTireSmoke[2] = e->fTireSmoke[3] = f.GetTireSmoke();
    e->bBackFire = static_cast<uint8_t>(f.GetBackFire());
    e->bBackFireWAccel = static_cast<uint8_t>(f.GetBackFireWAccel());
    e->bBackFireNitro = static_cast<uint8_t>(f.GetBackFireNitro());
    e->fStartSmoke = Start.fBurnOut;
}

void CTarget::GetInfoCarHit(SInfoCarHit* h) const {
    h->nCount = Hit.Num();
    for (int i = 0; i < 8; ++i)
        h->vPoint[i] =
            i < h->nCount ? clVector3f(Hit.vVrt[i].y * 0.01f, 0, Hit.vVrt[i].x * 0.01f) : clVector3f(0, 0, 0);
    const geo::CVector3 local(vVel.Dot(mRot.Row(0)), vVel.Dot(mRot.Row(1)), vVel.Dot(mRot.Row(2)));
    h->vVelocity = ConvVec(local * 0.005f);
}

void CTarget::GetInfoCarCamera(SInfoCarCamera* c, int) const {
    const geo::CVector3 eye = RotOnly(mRot).GetMul(geo::CVector3(0, pBody->fRide + 1800, 5000)) + vPos;
    StoreCamera(c, mRot, eye, 1.2740903f);
}

void CTarget::GetLxPacket(SLxPacketRival* p) const {
    p->Rot.Set(mDisp, geo::CEuler::ZXY);
    p->aSteer = Body.aSteer.Get();
    p->nPad = 0;
    p->vPos = vDisp;
    p->aSpinF = Body.aSpin[0].Get();
    p->aSpinR = Body.aSpin[2].Get();
    for (int i = 0; i < 4; ++i) p->fStroke[i] = Body.fHeight[i];
    p->fOdo = Slit.fOdo;
    p->fOdoSpeed = (Slit.fOdo - Slit.fOdoPrev) * CElapse::fInvdT;
    p->fOdoMax = Slit.fOdoMax;
    p->fPX = Slit.fPX;
    p->fEngine = SE.fValue;
    p->nFlags = static_cast<uint16_t>(CurSample.nFlags);
    SEffectFlags2 f2;
    f2.SetBurnOut(Start.fBurnOut);
    p->nFlags2 = f2.nFlags;
    p->vVel = vVel;
    p->vAcc = geo::CVector3();
    p->fHeight = Body.vPos.y - Slit.GetY();
    p->nAreaId = Slit.Info.pArea ? Slit.Info.pArea->eAreaId : 0;
}

SSampleInfo091028 CTarget::GetSampleInfo() const {
    SSampleInfo091028 s;
    s.fOdo = Slit.fOdo;
    s.fPX = Slit.fPX;
    s.fHeight = vPos.y - Slit.GetY();
    s.fSpeed = vVel.Length();
    s.Rot.Set(mRot, geo::CEuler::ZXY);
    s.nAreaId = Slit.Info.pArea ? Slit.Info.pArea->eAreaId : 0;
    // The boost in force now, in the field that GetSampleBoostInv inverts on playback.
    s.fBoost = CElapse::fMul * Band.GetRate();
    s.fWall = Hit.Course.bHit ? Hit.Course.fStrength : 0;
    s.fHit = Hit.Car.fStrength;
    s.nHitId = static_cast<int16_t>(Hit.Car.nPartner);
    s.nFlags = 0;
    return s;
}

SPotentialInfo CTarget::GetPotentialInfo() const {
    // Position comes from the car, rates of change from the run at the current play time.
    return {nVId, eCarId, Slit.fOdo, SamplerCopy.GetdOdo(fPlaySec), Slit.fPX, SamplerCopy.GetdPX(fPlaySec)};
}

}  // namespace ek
