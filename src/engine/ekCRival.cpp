/*
 * Simulates one rival car as a planar model on the road (Belt), a vertical one (Bump) and a body
 * that follows both. PreDrive advances the models and places the car, PrepHit, HitReaction and
 * WallReaction deal with contacts, and PostDrive settles the body and derives the course position
 * back from the result. Belt coordinates are minus the distance in x and the lateral position in
 * y, so driving forward means negative x. Model speeds become real ones through Multi.fSpeed and
 * fBoost.
 */
#include "engine/ekCRival.h"

#include <cfloat>
#include <cmath>

#include "engine/ekCElapse.h"
#include "engine/ekCGhost.h"
#include "engine/ekCarPose.h"
#include "engine/ekDebug.h"
#include "engine/ekFunx.h"
#include "engine/ekIGInterface.h"

namespace ek {

namespace {

// Angle units per radian, 65536 to a full turn.
constexpr float kAngPerRad = 10430.378f;

float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }

geo::CMatrix YawMatrix(geo::CAngle a) {
    geo::CMatrix m;
    m.Set(a, 1, geo::CVector3());
    return m;
}

}  // namespace

const char* const ToMcStateStrAry[4] = {"( nop )  ", "Block\t  ", "OverTake ", "Pressure "};

// ---------------- acceleration law ----------------

float CRivalAcc::GetConvergedRate(float L, float w) {
    if (L < 1) return 1;
    // Stays at 1 until 7 percent below the limit, then falls to 0 at it: with L 50000 and w 48250
    // the result is 0.5. The test above avoids dividing by zero.
    return Clamp((1 - std::fabs(w) / L) * 14.285716f, 0, 1);
}

float CRivalAcc::GetConvergedAbsRate(float L, float w) {
    if (L < 1) return 1;
    // Unlike the rate above, this grows again beyond the limit, so braking down to a target speed
    // also fades out on arrival.
    return std::fabs(Clamp((1 - std::fabs(w) / L) * 14.285716f, -1, 1));
}

// Returns acceleration along belt x, so negative values push forward and positive ones brake.
// Below the target the push is power over speed plus fResist, held between 0 and fAccMax and faded
// out towards fTop; the last factor fades either case near T.
float CRivalAcc::GetAcc(float T, float w) const {
    const SRivalAccData& d = *pData;
    if (w <= 0) return -d.fBrake;
    float a;
    if (w > T) {
        a = d.fBrake;
    } else {
        const float p = d.fPower / (w > 1 ? w : 1) + d.fResist;
        a = -std::fmin(d.fAccMax, std::fmax(0.0f, p)) * GetConvergedRate(d.fTop, w);
    }
    return a * GetConvergedAbsRate(T, w);
}

// ---------------- car ----------------

void CRivalCar::Init(int grid, SRivalSettingSet& set, CAreaProcessorBase& processor) {
    nGrid = grid;
    eCarId = set.eCarId;
    nFrameRate = set.nFrameRate;
    fdTSet = set.fdT;
    fGravity = set.fGravity;
    fMass = set.fMass;
    // The car stores pointers into the set, here and in Acc.pData, so the set must outlive the car
    // and stay where it is.
    pPower = &set.Power;
    pBody = &set.Body;
    pTune = &set.Tune;
    pSusData = &set.Sus;
    Multi.Init(set.Tune, set.Power);
    Hit.Init(set.HitBox, grid, set.eCarId);
    Band.Init(set.Band, 0);
    Sus.Init(set.Sus);
    Acc.pData = &set.Acc;
    Body.Init(set.Body, set.Sus.Spring.fMin, set.Sus.Spring.fMax, set.Body.fRadiusF, set.Sway, set.Sway,
              CElapse::fBasedT, 1, 1);
    Bump = CEulerGeo1D();
    Bump.fdT = CElapse::fBasedT;
    Bump.fRate = set.Power.fV[3];
    Bump.fScale = set.Power.fV[2];
    Bump.fGain = 1 / set.Body.fV5;
    Belt = CEulerGeo2D();
    Belt.fdT = CElapse::fBasedT;
    Belt.fRate = set.Power.fV[1];
    Belt.fScale = set.Power.fV[0];
    Belt.fGain = 1;
    Slit.Init(&processor);
    SE.Init(set.Acc.fTop, 8900, 1);
}

void CRivalCar::SetFirst(SAreaData* area, float odo, float px, float speed) {
    SFirstPoint p;
    p.nIndex = 0;
    // With a base of 0, odo counts from the start of the area.
    p.pArea = area;
    p.fAZ = odo;
    p.fOdoBase = 0;
    p.fPX = px;
    SetFirst(p, speed);
}

void CRivalCar::SetBasis() {
    const geo::CVector3 n = Touch.vN;
    const geo::CVector2 t = Slit.GetTangent();
    geo::CVector3 side = n.Cross(geo::CVector3(-t.y, 0, -t.x));
    const float len = side.Length();
    // If the tangent gives no usable side vector, the x axis stands in, so there is no division by
    // zero.
    side = len > 0 ? side * (1 / len) : geo::CVector3(1, 0, 0);
    mBasis = geo::CMatrix();
    mBasis.SetRow(0, side);
    mBasis.SetRow(1, n);
    mBasis.SetRow(2, side.Cross(n));
    // The rows are perpendicular unit vectors as long as Touch.vN has length 1, so the transpose
    // serves as the inverse.
    mBasisInv = mBasis;
    mBasisInv.Transpose();
    mBasisInv.SetRow(3, geo::CVector3());
}

void CRivalCar::SetFirst(const SFirstPoint& point, float speed) {
    fBoost = Band.GetRate();
    bBrakeLamp = bPassing = bBlow = bStop = 0;
    Slit.SetFirst(point);
    // Equal current and previous values make the first reported course speed zero.
    Slit.fPXPrev = Slit.fPX;
    Slit.fOdoPrev = Slit.fOdo;
    Slit.fOdoMax = Slit.fOdoMaxPrev = Slit.fOdo;
    vBelt = vBeltPrev = geo::CVector2(-Slit.fOdo, Slit.fPX);
    fRealSpeed = speed;
    // Undoes the factors that turn model speed into real speed: 30000 with fSpeed 1 and a boost of
    // 1.2 gives 25000. Needs fBoost from the top of this method.
    fModelSpeed = speed / (Multi.fSpeed * fBoost);
    vBeltVel = geo::CVector2(-fModelSpeed, 0);
    fSteerSpeed = 0;
    fBumpHeight = pBody->fRide;
    fBumpSpeed = fLift = 0;
    aWheelSpin = aWheelSteer = aYaw = geo::CAngle(0);
    const geo::CMatrix road = Slit.GetMatrix();
    Touch.Init();
    Touch.SetFirst(road, Slit.GetWorld());
    vPos = vPosPrev = Slit.GetWorld() + road.Row(1) * pBody->fRide;
    Touch.SetPlain(road, vPos, *pBody, Slit);
    PlanePrev = {Touch.vN, Touch.vCenter};
    // Reads Touch.vN, so it follows SetPlain, and the velocity below needs the new basis.
    SetBasis();
    vVel = mBasis.GetMul(geo::CVector3(vBeltVel.y, fBumpSpeed, vBeltVel.x));
    Body.SetFirst(road, vPos);
    Belt.fSpeed = fModelSpeed;
    Belt.vVel = vBeltVel;
    Belt.vStep = vBeltVel * (Belt.fdT * Belt.fRate * Belt.fScale);
    Belt.vAccel = geo::CVector2();
    Bump.fSpeed = Bump.fAccel = Bump.fStep = 0;
    Hit.SetFirstPos(Body.GetMatrix(), Body.vPos);
    Band.Reset();
    SE.SetFirst(fRealSpeed);
}

void CRivalCar::SetRates() {
    const float f = fBoost * CElapse::fMul;
    // The rate scales the distance covered per step, as the initial vStep in SetFirst shows. A
    // boost therefore carries the car further at an unchanged vBeltVel.
    Belt.fRate = pTune->fTop * pPower->fV[1] * f;
    Bump.fRate = pTune->fMu3 * pPower->fV[3] * f;
    Body.Roll.Follow.fRate = Body.Pitch.Follow.fRate = pTune->fMu3 * pPower->fV[3] * f;
}

void CRivalCar::SetBoost(float aiBoost) {
    fBoost = Band.GetRate() * aiBoost;
    SetRates();
}

void CRivalCar::DriveBump() {
    // fLift is the change of ground height found by the last PostDrive. If the ground rose by 10,
    // it is -10 and the car sits 10 lower over it.
    fBumpHeight += fLift;
    fBumpSpeed += fLift * CElapse::fInvdT;
    const float force = Sus.GetForce(fBumpHeight - pBody->fRide, fBumpSpeed);
    // Only the part of gravity along the road normal loads the spring.
    Bump.Drive(fBumpSpeed, force - fGravity * pBody->fV5 * mBasis.Row(1).y);
    fBumpSpeed = Bump.fSpeed;
    fBumpHeight += Bump.fStep;
}

void CRivalCar::DriveBelt(float T, float S) {
    const geo::CVector2 v = vBeltVel;
    fModelSpeed = v.Length();
    fRealSpeed = fModelSpeed * Multi.fSpeed;
    const float k = 3.8f - 0.6f * AreaSin(std::fabs(v.y), 2700, 0);
    // Pulls the lateral speed towards a steered one: S of 0.5 with fSteerSpeed 1 aims at 2500.
    // fSteerSpeed still has the value of the previous step, as PreDrive renews it afterwards.
    const float lat = -k * (v.y - S * fSteerSpeed * 5000) * Multi.fSide;
    const float w = -(v.x * Multi.fSpeed);
    const float lon = (w <= 0 ? -Acc.pData->fBrake : Acc.GetAcc(T, w)) * Multi.fTrac;
    Belt.Drive(v, geo::CVector2(lon, lat));
    aWheelSpin += geo::CAngle(static_cast<int>(CElapse::fdT * fRealSpeed / pBody->fRadiusF * kAngPerRad));
}

void CRivalCar::PreDrive(const SRivalIO& io) {
    bStop = io.bStop;
    bPassing = io.bPassing;
    bBlow = io.bBlow;
    // The flags above are taken over even for a stopped car; nothing else moves.
    if (bStop) return;
    SetBoost(io.fBoost);
    // Saved before anything moves; PostDrive measures the ground's rise against PlanePrev.
    vBeltPrev = vBelt;
    vPosPrev = vPos;
    PlanePrev = {Touch.vN, Touch.vCenter};
    DriveBump();
    DriveBelt(io.fSpeed, io.fSteer);
    vBeltVel = Belt.vVel;
    vBelt = vBelt + Belt.vStep;
    // Steering authority grows with the square of this ramp, from none up to 555.6 to full at
    // about 21400. Halfway up it is 0.25.
    const float s = Clamp((fRealSpeed - 555.55554f) * 4.8e-5f, 0, 1);
    fSteerSpeed = s * s;
    const float ahead = Clamp(fRealSpeed * 1.2e-5f, 0, 1) * 36000;
    const geo::CAngle delta = Slit.GetApproxPhi_Sporadically(ahead, 20000) - Slit.aHeading;
    // Forward speed counts as at least 1000 here, so a small sideways motion of a nearly standing
    // car does not swing its nose round.
    const float vx = vBeltVel.x < -1000 ? vBeltVel.x : -1000;
    const geo::CAngle drift = geo::CAngle::FromRad(std::atan2(-vBeltVel.y, -vx));
    aYaw = geo::CAngle(static_cast<int>(drift.Get() * 1.3f)) + delta + io.aSpin;
    aWheelSteer = geo::CAngle(static_cast<int>(drift.Get() * 2.0f) + static_cast<int>(-delta.Get() * 0.67f));
    Slit.fPXPrev = Slit.fPX;
    Slit.fOdoPrev = Slit.fOdo;
    Slit.fOdoMaxPrev = Slit.fOdoMax;
    Slit.Consist(-vBelt.x, vBelt.y);
    const geo::CMatrix m = Slit.GetMatrix().GetMul(YawMatrix(aYaw));
    Touch.SetPlain(m, Slit.GetWorld(), *pBody, Slit);
    // The basis follows the plane just sampled; the position and velocity below depend on it.
    SetBasis();
    vPos = Slit.GetWorld() + mBasis.Row(1) * fBumpHeight;
    vVel = mBasis.GetMul(geo::CVector3(vBeltVel.y, fBumpSpeed, vBeltVel.x));
    const geo::CMatrix body = mBasis.GetMul(YawMatrix(aYaw));
    const geo::CAngle back = -aYaw;
    // Turns the acceleration by minus the yaw, from road axes into those of the body.
    const geo::CVector2 a(Belt.vAccel.x * back.Cos() - Belt.vAccel.y * back.Sin(),
                          Belt.vAccel.x * back.Sin() + Belt.vAccel.y * back.Cos());
    Body.PreDrive(body, vPos, {Touch.vN, Touch.vCenter}, a * 0.7f, 0, 0);
}

// The hit test works with real speed, hence the factors; HitReaction divides the impulse by the
// same ones.
void CRivalCar::PrepHit() { Hit.Prep(Body.GetMatrix(), Body.vPos, vVel * (Multi.fSpeed * fBoost)); }

void CRivalCar::HitReaction() {
    if (bStop) return;
    // The push goes to vPos and Body.vPos alike, which keeps the body at its place over the model.
    const geo::CVector3 push = Hit.Car.vPushBack * 2.1f;
    vPos = vPos + push;
    Body.vPos = Body.vPos + push;
    // Partners numbered 8 and up push the car aside without changing its speed.
    if (Hit.Car.bHit && Hit.Car.nPartner < 8) {
        vVel = vVel + Hit.Car.vImpulse * (1.1f / (Multi.fSpeed * fBoost));
        const geo::CVector3 local = mBasisInv.GetMul(vVel);
        // Reverses the mapping used for vVel in PreDrive: local z is belt x, local x is belt y.
        // The vertical part of the impulse is dropped.
        vBeltVel = geo::CVector2(local.z, local.x);
        Belt.vVel = vBeltVel;
    }
}

void CRivalCar::WallReaction() {
    if (bStop) return;
    Hit.CourseHit(Body.vPosPrev, Slit);
    vPos = vPos + Hit.Course.vPushBack;
    Body.vPos = Body.vPos + Hit.Course.vPushBack;
}

void CRivalCar::LimitBump() {
    // Height is measured from the ground but spring travel from fRide, so the lower stop is their
    // sum.
    const float floor = pBody->fRide + pSusData->Spring.fMin;
    if (fBumpHeight <= floor) {
        fBumpHeight = floor;
        fBumpSpeed = std::fmax(fBumpSpeed, -pSusData->Spring.fMax);
    }
}

void CRivalCar::PostDrive() {
    if (bStop) return;
    LimitBump();
    Touch.SetPlain(Body.GetMatrix(), Body.vPos, *pBody, Slit);
    // Distance the ground moved along the old normal since PreDrive, with the sign turned;
    // DriveBump uses it in the next step.
    fLift = -PlanePrev.vN.Dot(Touch.vCenter - PlanePrev.vP);
    const geo::CVector3 step = Body.PostDrive({Touch.vN, Touch.vCenter});
    Body.DriveWheel(aWheelSteer, aWheelSpin, aWheelSpin);
    vPos = vPos + step;
    // Goes down the normal from the car to its ground point, the reverse of the placement in
    // PreDrive.
    const float z = vPos.z - Touch.vN.z * fBumpHeight, x = vPos.x - Touch.vN.x * fBumpHeight;
    Slit.Consist(geo::CVector2(z, x));
    if (Slit.fOdo > Slit.fOdoMax) Slit.fOdoMax = Slit.fOdo;
    // Takes pushes from cars and walls into the model; otherwise the next PreDrive would continue
    // from the uncorrected position.
    vBelt = geo::CVector2(-Slit.fOdo, Slit.fPX);
    SE.Drive(vPos, fRealSpeed);
    // Positive belt x is deceleration, so the lamp lights above 0.35 of gravity.
    bBrakeLamp = Belt.vAccel.x > 0.35f * fGravity;
}

void CRivalCar::PrepBand() {
    if (bStop) return;
    Band.fOdo = Slit.fOdo;
}

void CRivalCar::ForceBindOdoPX(float odo, float px) {
    Slit.Consist(odo, px);
    // Without this the next PreDrive would jump back to the old place.
    vBelt = geo::CVector2(-odo, Slit.fPX);
}

SPotentialInfo CRivalCar::GetPotentialInfo() const {
    const float k = Multi.fSpeed * fBoost;
    return {nGrid, eCarId, Slit.fOdo, -vBeltVel.x * k, Slit.fPX, vBeltVel.y * k};
}

void CRivalCar::ReportedMotion(geo::CVector3* vel, geo::CVector3* acc) const {
    const float* p = pPower->fV;
    const float b = Band.GetRate();
    // These rates scale time, so velocity takes them once and acceleration twice: 1.1 gives 1.1
    // and 1.21.
    const float s1 = pTune->fTop * p[1] * b, s2 = pTune->fMu3 * p[3] * b;
    *vel =
        mBasis.GetMul(geo::CVector3(vBeltVel.y * p[0] * s1, fBumpSpeed * p[2] * s2, vBeltVel.x * p[0] * s1));
    *acc = mBasis.GetMul(geo::CVector3(Belt.vAccel.y * p[0] * s1 * s1, Bump.fAccel * p[2] * s2 * s2,
                                       Belt.vAccel.x * p[0] * s1 * s1));
}

void CRivalCar::GetInfoCarDisp(SInfoCarDisp* d) const {
    d->bVisible = 1;
    SetCarPose(d, Body.mRot, Body.vPos, Body);
    d->bBrakeLamp = bBrakeLamp;
    d->bLamp2 = 0;
    d->bHeadLamp = 1;
}

void CRivalCar::GetInfoCarEffect(SInfoCarEffect* e) const {
    *e = SInfoCarEffect{};
    // The wheels' ground points, as the other cars give them: the effects
    // query the ground and emit there, and would otherwise sit at the origin.
    static const int kSlot[4] = {1, 0, 3, 2};
    // kSlot swaps the two wheels of each pair: contact 0 goes to slot 1, contact 2 to slot 3.
    for (int i = 0; i < 4; ++i) e->vWheelPos[kSlot[i]] = ConvVec(Body.vContact[i] * 0.01f);
    e->vVelocity = ConvVec(vVel);
    e->bFlag = bBlow;
}

void CRivalCar::GetInfoCarHit(SInfoCarHit* h) const {
    h->nCount = Hit.Num();
    // All eight points are written; those beyond nCount are zeroed, so no old values remain.
    for (int i = 0; i < 8; ++i)
        h->vPoint[i] =
            i < h->nCount ? clVector3f(Hit.vVrt[i].y * 0.01f, 0, Hit.vVrt[i].x * 0.01f) : clVector3f(0, 0, 0);
    geo::CVector3 v, a;
    ReportedMotion(&v, &a);
    h->vVelocity = ConvVec(v * 0.01f);
}

void CRivalCar::GetInfoCarCamera(SInfoCarCamera* c, int) const {
    const geo::CVector3 eye = RotOnly(Body.mRot).GetMul(geo::CVector3(1700, 200, 3500)) + Body.vPos;
    StoreCamera(c, RotOnly(Body.mRot).GetMul(YawMatrix(geo::CAngle(8192))), eye, 45 * 0.017453292f);
}

void CRivalCar::GetLxPacket(SLxPacketRival* p) const {
    p->Rot.Set(Body.mRot, geo::CEuler::ZXY);
    p->aSteer = aWheelSteer.Get();
    p->vPos = Body.vPos;
    p->aSpinF = Body.aSpin[0].Get();
    p->aSpinR = Body.aSpin[2].Get();
    for (int i = 0; i < 4; ++i) p->fStroke[i] = Body.fHeight[i];
    p->fOdo = Slit.fOdo;
    p->fOdoSpeed = (Slit.fOdo - Slit.fOdoPrev) * CElapse::fInvdT;
    p->fOdoMax = Slit.fOdoMax;
    p->fPX = Slit.fPX;
    p->fEngine = SE.fValue;
    p->nFlags = 0;  // the second flags word is left as it is
    ReportedMotion(&p->vVel, &p->vAcc);
    p->fHeight = Body.vPos.y - Slit.GetY();
    p->nAreaId = Slit.Info.pArea ? Slit.Info.pArea->eAreaId : 0;
}

}  // namespace ek
