/*
 * Moves one car through a frame in stages that share its pose, velocity and collision state.
 * PreDrive turns the input into forces and takes the step, PrepHit hands the pose to the
 * collision, HitReaction and WallReaction apply the push-backs, and PostDrive seats the car on the
 * road again and builds the display matrices. Init has to come first, then SetFirstPos. Velocities
 * are kept in internal units, which Multi.fSpeed scales to fSpeed. Row 2 of mRot points to the
 * rear, so forward is negative z, and planar vectors are stored as (z, x).
 */
#include "engine/ekCMachine.h"

#include <cmath>
#include <initializer_list>

#include "engine/ekCElapse.h"
#include "engine/ekDebug.h"
#include "engine/ekFunx.h"

namespace ek {

namespace {
float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
geo::CMatrix RotY(geo::CAngle a) {
    geo::CMatrix m;
    m.Set(a, 1, geo::CVector3());
    return m;
}
geo::CMatrix Transposed(const geo::CMatrix& m) {
    geo::CMatrix t = RotOnly(m);
    t.Transpose();
    t.SetRow(3, {0, 0, 0});
    return t;
}
// Rotation only: a matrix applied to a direction.
geo::CVector3 Apply(const geo::CMatrix& m, const geo::CVector3& v) {
    return m.Row(0) * v.x + m.Row(1) * v.y + m.Row(2) * v.z;
}
void SetFollower(SEulerConfig& f, float dt, float rate, float scale, float gain) {
    f.fdT = dt;
    f.fRate = rate;
    f.fScale = scale;
    f.fGain = gain;
}
}  // namespace

// The tune values scale rates linearly and forces by squared ratios. T0 and T1 are divisors and
// must not be 0. fBrake is the reciprocal of fTrac: T0 = 1.2 and T1 = 1 give 1.44 and 0.694.
void CMulti::Init(const STuneData& t, const SPowerData& p) {
    const float T0 = t.fTop, T1 = t.fAcc, T2 = t.fMu, T3 = t.fMu2, T4 = t.fMu3;
    fSpeed = p.fV[0] * p.fV[1] * T0;
    fSide = T2 * T2 / (T0 * T0);
    fTrac = T1 * T1 / (T0 * T0);
    fBrake = T0 * T0 / (T1 * T1);
    fSlope = 1 / (T0 * T0);
    fPlanarT = T0 * p.fV[1];
    fWheelT = T0 * p.fV[1];
    fYawT = T3 * p.fV[1];
    fVertT = T4 * p.fV[3];
    fBodyT = T4 * p.fV[3];
}

// A line of slope k that bends smoothly into the ceiling d; the sign of s is kept. With k = 2 and
// d = 1, e is 0.5: input 0.2 gives 0.4, 0.5 gives 0.875 on the parabola, and from 0.75 on the
// result is 1.
float GetArrangedSteer(float s, float k, float d) {
    const float e = d / k, f = std::fabs(s);
    float g;
    if (e < 0.6666667f) {
        if (f < e / 2) {
            g = k * f;
        } else if (f < 1.5f * e) {
            const float u = 1.5f - f * k / d;
            g = d - d * u * u / 2;
        } else {
            g = d;
        }
    } else if (e < 0.99f && f >= 2 * e - 1) {
        // Here the bend ends exactly at full input: k = 1.25 and d = 1 leave the line at 0.6 with
        // 0.75 and reach 1 at 1. Near k = d the plain product is used, since k - d is a divisor.
        g = d - k * k / (k - d) * 0.25f * (1 - f) * (1 - f);
    } else {
        g = k * f;
    }
    return s < 0 ? -g : g;
}

CMachine::CMachine() {
    const float dt = 0.0181818f;
    for (SEulerConfig* f : {static_cast<SEulerConfig*>(&Vert), static_cast<SEulerConfig*>(&Planar),
                            static_cast<SEulerConfig*>(&Yaw)})
        SetFollower(*f, dt, 1, 1, 1);
}

// Many members only point into set, among them pPower, pBody and the engine, wheel and gear data
// of Trans, so set must outlive the car.
void CMachine::Init(int vid, const SSettingSet& set, CAreaProcessorBase* proc, int hit, int wall, int nitro,
                    bool aidOff) {
    const float dt = CElapse::fBasedT;
    eHitReaction = hit;
    eWallReaction = wall;
    bAidOff = aidOff ? 1 : 0;
    nVId = static_cast<int16_t>(vid);
    nHitNum2 = set.eCarId;
    fGravity = set.fGravity;
    fSlopeSpeed = set.fTiltSpeed;
    pPower = &set.Power;
    pBody = &set.Body;
    nTypeByte = static_cast<int8_t>(set.nCarByte);
    nPowerLevel = set.nPowerLevel;
    nHandlingLevel = set.nHandlingLevel;
    fHandlingArg = set.fSteerHelp;
    fLoadBlend = Clamp(set.fHighPower, 0, 1);
    fSlopeLongFactor = set.fYawForce;
    fAntiStallFull = Clamp(set.fAntiStallRate1, 0, 1);
    fAntiStallNone = Clamp(set.fAntiStallRate2, 0, 1);

    fCamDist = 5000 + set.fCarAdjust[0];
    // Uses the distance just computed: with no adjustments 1400 + 0.08 * 5000 = 1800.
    fCamHeight = 1400 + set.fCarAdjust[1] + 0.08f * fCamDist;
    fCamAim = 800 + set.fCarAdjust[2];
    Multi.Init(set.Tune, set.Power);

    Hit.Init(set.HitBox, nVId, nHitNum2);
    Band.Init(set.Band, 1);
    pDrag = set.fDrag;
    pAero = set.fAero;
    Sus.Init(set.Sus);
    Tire.Init(set.Tire);

    Trans = CTransmission();
    Trans.pEngine = &set.Engine;
    Trans.pWheel = &set.Wheel;
    Trans.fWheeldT = dt;
    Trans.pGear = &set.Gear;
    Trans.fEngdT = dt;
    Trans.bAT = set.bAT;
    Trans.eClutch = CTransmission::Clutch_Lock;
    Trans.nGear = Trans.nGearPrev = 1;
    Trans.InitATSpeed(set.Engine, set.Wheel, set.Gear);

    Brake.pData = set.fBrake;
    BrakeSw.Reset();
    AutoAccel.fTimer = 0;
    AccelLag.Reset();
    EngPitchLag.Reset();

    const float mass = set.Body.fV5;
    // Lift and hang margins of the body: the body record's eighth and tenth values.
    Body.Init(set.Body, set.Body.fV7, set.Body.fV9, set.Wheel.fRadius, set.Sway, set.Sway, dt, 1, 1);
    Body2.Init(set.Body, set.Body.fV7, set.Body.fV9, set.Wheel.fRadius, set.Sway, set.Sway, dt, 1, 1);
    Bump.Init(set.Body, set.Sway, set.Sway, set.Sus, fGravity, mass, dt, 1, 1);
    Wrap.Init(set.Body, set.Sway, set.Sway, dt, 1, 1);
    BurnOut.Init(set.Body);

    pSteerRatio = set.fSteerResponce;
    pYawLimit = &set.YawLimit;
    pAntiStall = set.fAntiStall;
    pGripRate = set.fMcVal;
    pRoadSide = set.fMcVal2;
    Handling.Init(set.CounterDrift, set.CounterPower, set.CounterBraking, set.Moment, set.Steer);

    const SPowerData& P = set.Power;
    Vert = CEulerGeo1D();
    // A gain of 1 / mass lets the vertical and planar followers take forces, so mass must not be
    // 0; yaw has gain 1 and takes its input as it is.
    SetFollower(Vert, dt, P.fV[3], P.fV[2], 1 / mass);
    Planar = CEulerGeo2D();
    SetFollower(Planar, dt, P.fV[1], P.fV[0], 1 / mass);
    Yaw = CEulerGeoAngle();
    SetFollower(Yaw, dt, P.fV[1], P.fV[0], 1);

    Slit.Init(proc);
    Touch.Init();
    for (float& m : fMark) m = 0;
    fSmoke[0] = fSmoke[1] = 0;
    for (float& s : fSurface) s = 0;
    bAfterFire = 0;
    fWallSpark = fCarSpark = 0;
    CamSway.Init(set.fCamSway);

    SE.Init(set.nSndVariant != 0, set.nSpare != 0);
    SE.Config(0.8f, 0.94f, 0.975f, 1, 1, 0.91f, 0);
    SEWork = SSEWork();
    Turbo.Init(CTurbo::TypeFromLevel(nPowerLevel));
    Fire.Init();
    Passing = CPassing();
    Passing.fPeriod = 0.999f;
    WAccelSw = CWAccelSwitch();
    NitroSw.Init(nitro);
    Pace.Init(nPowerLevel, nHandlingLevel);
}

void CMachine::SetFirstPos(SAreaData* area, float odo, float px, float speed) {
    SFirstPoint fp;
    fp.nIndex = 0;
    fp.pArea = area;
    fp.fAZ = odo;
    fp.fOdoBase = 0;
    fp.fPX = px;
    SetFirstPos(fp, speed);
}

void CMachine::SetFirstPos(const SFirstPoint& fp, float s0) {
    BrakeSw.Reset();
    AutoAccel.fTimer = 0;
    AccelLag.Reset();
    EngPitchLag.Reset();
    Nitro.Clear();
    WAccel.Clear();
    Start.SetFirst();

    Slit.SetFirst(fp);
    Slit.fPXPrev = Slit.fPX;
    Slit.fOdoPrev = Slit.fOdoMax = Slit.fOdoMaxPrev = Slit.fOdo;

    // Half a turn is added to the course heading because row 2 of mRot points to the rear.
    mRot = RotY(Slit.aHeading + geo::CAngle(32768));
    mInv = Transposed(mRot);
    const geo::CVector3 road = Slit.GetWorld();
    Touch.SetFirst(mRot, road);
    vPos = Touch.vCenter + mRot.Row(1) * pBody->fRide;
    vPosPrev = vPos;
    vVel = geo::CVector3();

    Body.SetFirst(mRot, vPos);
    Body2.SetFirst(mRot, vPos);
    Wrap.SetFirst();
    Bump.SetFirst();
    BurnOut.SetFirst();
    // Reads the pose of Body, which therefore had to be placed first. It tilts mRot to the road,
    // and both bodies are placed again below with the result.
    SetNextSystem();

    vLocalVel = {0, 0, -s0 / (Multi.fSpeed * Band.fOut)};
    vVel = Apply(mRot, vLocalVel);
    vStep = geo::CVector3();
    fPlaneDelta = 0;

    Body.SetFirst(mRot, vPos);
    Body2.SetFirst(mRot, vPos);
    mDisp = Body.mRot;
    vDisp = Body.vPos;
    mDisp2 = Body2.mRot;
    vDisp2 = Body2.vPos;

    fPlanarSpeed = std::sqrt(vLocalVel.x * vLocalVel.x + vLocalVel.z * vLocalVel.z);
    fSpeed = fPlanarSpeed * Multi.fSpeed;
    fRatio65 = Clamp(fSpeed / 18055.555f, 0, 1);
    fRatio7 = Clamp(fSpeed / 1944.4444f, 0, 1);

    Vert.fSpeed = Vert.fStep = Vert.fAccel = 0;
    Planar.vVel = {vLocalVel.z, vLocalVel.x};
    Planar.vStep = Planar.vVel * (Planar.fdT * Planar.fRate * Planar.fScale);
    Planar.vAccel = {0, 0};
    Planar.fSpeed = fPlanarSpeed;
    Yaw.fW = Yaw.fStep = Yaw.fAccel = 0;

    Trans.SetFirst(fPlanarSpeed);
    fSteer = 0;
    fLoadRatio = 1;
    fLimitedSlip = 0;
    Hit.SetFirstPos(Body.mRot, Body.vPos);
    bReverseLimited = 0;
    CamEff.SetFirst();
    fRoadRadius = 0;
    Band.Reset();
}

void CMachine::SetNextSystem() {
    const geo::CVector3 oldUp = mRot.Row(1), oldLong = mRot.Row(2), oldP = Touch.vCenter;
    Touch.SetPlain(Body.mRot, Body.vPos, *pBody, Slit);
    const geo::CVector3 n = Touch.vN;
    const float nu = n.Dot(oldUp);
    // Slides the old long axis along the old up axis until it lies in the new plane, so the
    // heading is kept while pitch and roll follow the road. Up (0, 1, 0), long (0, 0, 1) and n (0,
    // 0.8, -0.6) give (0, 0.75, 1), after scaling (0, 0.6, 0.8).
    geo::CVector3 l = oldLong - oldUp * (nu != 0 ? n.Dot(oldLong) / nu : 0);
    const float ll = l.Length();
    l = ll > 0 ? l * (1.0f / ll) : oldLong;
    const geo::CVector3 side = n.Cross(l);
    mRot = geo::CMatrix();
    mRot.SetRow(0, side);
    mRot.SetRow(1, n);
    mRot.SetRow(2, l);
    fHeight = n.Dot(vPos - Touch.vCenter);
    // The same position measured against the new and the old plane: what the road itself did to
    // the height. DriveBump adds the car's own vertical speed to it.
    fPlaneDelta = fHeight - oldUp.Dot(vPos - oldP);
    mInv = Transposed(mRot);
    aHeading = geo::CAngle::FromRad(std::atan2(l.x, l.z));
    vLocalVel = Apply(mInv, vVel);
}

// PreDrive calls this before any follower is driven, because Band.fOut, CElapse::fMul and the
// nitro rate can change from frame to frame. Nitro speeds up only the planar motion.
void CMachine::SetBoost() {
    const float e = Band.fOut * CElapse::fMul;
    Trans.fWheelRate = Trans.fEngRate = Multi.fWheelT * e;
    Planar.fRate = Multi.fPlanarT * e * Nitro.fSpeedRate;
    Yaw.fRate = Multi.fYawT * e;
    Vert.fRate = Multi.fVertT * e;
    const float body = Multi.fBodyT * e;
    for (CSway* s : {&Body.Roll, &Body.Pitch, &Body2.Roll, &Body2.Pitch, &Wrap.Roll, &Wrap.Pitch, &Bump.Roll,
                     &Bump.Pitch})
        s->Follow.fRate = body;
    Bump.Bump.SetMag(body);
}

float CMachine::DriveBump() {
    const float stroke = fHeight - pBody->fRide;
    const float strokeSpeed = fPlaneDelta * CElapse::fInvdT + vLocalVel.y;
    const float F = Sus.GetForce(stroke, strokeSpeed);
    // Only the part of gravity along the car's up axis works against the spring. The returned
    // force leaves gravity out, as PreDrive takes it for the wheel load.
    Vert.Drive(vLocalVel.y, F - mInv.m[5] * fGravity * GetMass());
    return F;
}

// The spring's minimum stroke is negative: the limit lies below the ride height.
void CMachine::LimitBump() {
    // With a ride height of 300 and fMin of -100 the limit is 200; a height of 180 lifts the car
    // by 20 and limits its sinking speed to fRange.
    const float limit = pBody->fRide + Sus.pSpring->fMin;
    if (fHeight <= limit) {
        vPos += mRot.Row(1) * (limit - fHeight);
        vLocalVel.y = std::fmax(vLocalVel.y, -Sus.pComp->fRange);
    }
}

void CMachine::PreDrive(const CIOBase& in) {
    IO = in;
    BrakeSw.Drive(IO.bBrakeSw != 0);
    Passing.Drive(false);
    CheckInvalidFloat(Band.fOut);

    SetBoost();
    vPosPrev = vPos;
    const float mass = GetMass();
    const float F = DriveBump();

    const float W = mass * fGravity;
    // Two smoothed versions of the load F: fLoadBlend 0 uses the first, 1 the second. The ratio to
    // the weight, held in 0..1.6, later scales the steering torque.
    const float s = AreaSin(F, W, 0);
    const float t = LimiterSmooth(F, W, 1.15f * W);
    const float L = s * W + (t - s * W) * fLoadBlend;
    fLoadRatio = L / W;
    const float c = Clamp(fLoadRatio, 0, 1.6f);
    const float sp = Planar.fSpeed;
    const float A = pAero[0] + pAero[1] * sp + pAero[2] * sp * sp;
    DriveYaw(A + L, c);

    vPos += RoadSidePush() * CElapse::fdT;
    float yawStep = RoadDirect(fRoadRadius) + Yaw.fStep;
    if (!bAidOff) yawStep += AntiReverse();

    vVel = Apply(mRot, {Planar.vVel.y, Vert.fSpeed, Planar.vVel.x});
    vStep = Apply(mRot, {Planar.vStep.y, Vert.fStep, Planar.vStep.x});
    vPos += vStep;
    // The turn comes after the step, so this frame's move still follows the old heading; with RotY
    // on the inside it is about the car's own up axis.
    mRot = mRot.GetMul(RotY(geo::CAngle::FromRad(yawStep)));
    mRot.SetRow(3, {0, 0, 0});

    bReverseLimited = 0;
    if (!bAidOff) {
        geo::CVector3 corr;
        const bool limited = Slit.LimitReverse(&corr, vPos, 30000, 13888.889f) != 0;
        vPos += corr;
        Body.vPos += corr;
        Body2.vPos += corr;
        if (limited) {
            bReverseLimited = 1;
            Planar.LimitSpeed(13888.889f);
        }
    }

    // One source at a time: nitro comes before WAccel, and the start kick counts only without
    // both. Body2 gets none of them, so mDisp2 lacks these kicks.
    float roll = 0, pitch = 0;
    if (Nitro.bOn) {
        roll = Nitro.fSide;
        pitch = Nitro.fSway;
    } else if (WAccel.bActive) {
        roll = WAccel.fSide;
        pitch = WAccel.fSway;
    } else {
        pitch = Start.fKick;
    }
    const CPlain plane{Touch.vN, Touch.vCenter};
    Body.PreDrive(mRot, vPos, plane, Planar.vAccel, roll, pitch);
    Body2.PreDrive(mRot, vPos, plane, Planar.vAccel, 0, 0);
    Wrap.PreDrive();
    Bump.PreDrive();
    BurnOut.Drive(Start.fShake, Start.fRumble, Start.fHeave);
}

void CMachine::DriveYaw(float N, float c) {
    const geo::CVector2 v{vLocalVel.z, vLocalVel.x};
    const float vl = v.Length();
    fPlanarSpeed = vl * Nitro.fSpeedRate;
    fSpeed = fPlanarSpeed * Multi.fSpeed;
    fRatio65 = Clamp(fSpeed * 5.538462e-5f, 0, 1);
    fRatio7 = Clamp(fSpeed * 0.00051428576f, 0, 1);

    const geo::CAngle slipDir = geo::CAngle::FromRad(std::atan2(v.y, v.x));
    TireIn = Tire.GetTireInput(slipDir, fPlanarSpeed, Trans.fWheelW * Trans.pWheel->fRadius, -v.x, N);
    const geo::CVector3 F = Tire.GetForce(TireIn);
    float F0 = F.x;
    const float F2 = F.z;

    // The sharpest of the curvatures at offsets 0, 40000 and -40000 sets the radius; a straight
    // gives 1e8 instead of a division by 0. PreDrive uses the radius afterwards for RoadDirect.
    float m = 0;
    for (float ofs : {0.0f, 40000.0f, -40000.0f})
        m = std::fmax(m, std::fabs(Slit.GetApproxInvR_Sporadically(ofs, 100000)));
    fRoadRadius = m > 0 ? 1 / m : 1e8f;

    const float mass = GetMass();
    const float b = IO.fForceBrake > 0 ? IO.fForceBrake : BrakeSw.fValue;
    const float brakeForce = b * mass * fGravity * Brake.GetG(fSpeed) * Multi.fBrake;
    const float a = AccelLag.Drive(AutoAccel.Drive(IO.fAccel, IO.bSlowDown != 0));
    Trans.Drive(-F2, brakeForce, a, IO.nGear, Planar.fSpeed, false);

    geo::CVector2 D;
    if (fPlanarSpeed != 0 && vl > 0) {
        const float ps = fPlanarSpeed;
        D = v * ((pDrag[0] + pDrag[1] * ps + pDrag[2] * ps * ps) / vl);
    }
    // Fades the slope pull in with speed, so that a car at rest is not dragged off by a tilted
    // road: at half of fSlopeSpeed half of it acts.
    const float G = Clamp(fPlanarSpeed / fSlopeSpeed, 0, 1);
    const float Sz = mInv.m[6] * fGravity * mass * G;
    const float Sx = mInv.m[4] * fGravity * mass * G;

    // Stays 0 until the slip falls below -0.2 and is 1 from -0.45 down: -0.3 gives 0.4.
    const float H = Clamp(Clamp(-0.2f - TireIn.fSlip, 0, 1) * 4, 0, 1);
    const float k = pSteerRatio[0] + pSteerRatio[1] * (1 - IO.fAccel) + pSteerRatio[2] * BrakeSw.fValue;

    const float q = TireIn.aSlip * geo::CAngle::ANG2DEG;
    float ls = Smooth(std::fabs(q), 9.9999f, 10, 24, 5);
    const float w = UnivWedge(fRoadRadius, 150000, 550000, 1.6f, 0.4f);
    ls = LimiterSmooth(ls, 0.8f * w, w);
    fLimitedSlip = q < 0 ? -ls : ls;

    fSteer = GetArrangedSteer(IO.fSteer, k, 1);

    const float n = Handling.GetN2(fSteer, Yaw.fW, geo::CAngle(TireIn.aSlip), fSpeed, fLimitedSlip,
                                   fHandlingArg, H, 0, 0);
    float T = c * n;
    const SYawLimit& y = *pYawLimit;
    // The yaw limit in degrees depends on speed; fV0 is the lowest speed used, so slow driving
    // does not raise the limit any further.
    float ymax = fGravity * y.fV1 / (std::fmax(y.fV0, fPlanarSpeed) * y.fV2 + y.fV3) * 57.295776f;
    // Braking or lifting off raises the limit by at most 7 percent: half throttle without brake
    // gives 6.5.
    ymax *= 1 + Clamp((BrakeSw.fValue + 1 - IO.fAccel) * 0.13f, 0, 0.07f);
    const float r = Yaw.fW * 57.295776f;
    // Torque towards the limit fades between 85 and 100 percent of ymax. Each sign is tested
    // against its own side, so torque that turns the car back keeps its strength.
    T *= T > 0 ? AreaSin(ymax - r, 0.15f * ymax, 0) : AreaSin(r, -0.85f * ymax, -ymax);
    T *= 0.4f;

    F0 *= (1 + 0.1f * (1 - QuadlicCut(IO.fAccel, -0.5f, 1, 0))) * GetMuRate(Slit) *
          (Nitro.IsOn() ? 1.17f : 1.0f);
    const geo::CVector2 As =
        AntiStallForce(geo::CAngle(TireIn.aSlip),
                       fAntiStallNone + (fAntiStallFull - fAntiStallNone) * IO.fAccel, F0, fSpeed);

    float Lz = F2 * Multi.fTrac, Dz = D.x * Multi.fTrac, Az = As.x * Multi.fSide;
    // Negative is forward. Above 83888.89 the drive drops in steps, and drag and anti-stall with
    // it: before the nitro factor, 84000 gives 0.8, 86000 gives 0.65 and 88000 gives 0.5.
    if (Lz < 0) {
        float p = 1;
        if (fSpeed > 87222.22f)
            p = 0.5f;
        else if (fSpeed > 85555.555f)
            p = 0.65f;
        else if (fSpeed > 83888.89f)
            p = 0.8f;
        p *= Nitro.fGripRate;
        Lz *= p;
        Dz *= p;
        Az *= p;
    }
    const float Fz = Lz - Dz - Sz * Multi.fSlope * fSlopeLongFactor + Az;
    const float Fx = F0 * Multi.fSide - D.y * Multi.fSide - Sx * Multi.fSlope;

    geo::CVector2 v0 = v;
    if (IO.bSlowDown) {
        const float s = v0.Length();
        const float s2 = s - 27777.777f * CElapse::fdT / Multi.fSpeed;
        if (s2 <= 1388.8889f)
            v0 = v0 * 0.96f;
        else if (s > 0)
            v0 = v0 * (s2 / s);
    }
    Planar.Drive(v0, {Fz, Fx});
    Yaw.Drive(T);

    // Nitro is decided first: while it is on, the && below also skips WAccelSw.Drive, so that
    // switch is not driven in such a frame.
    const bool on = NitroSw.Drive(IO.bNitro != 0, Nitro.IsReady());
    Nitro.Drive(on, IO.fAccel, fSpeed, Fx / fGravity, Body.bOffGround != 0, GetAZ(), Band.fRest);
    const bool go =
        !on && WAccelSw.Drive(IO.fAccel, !WAccel.bActive) && Trans.eClutch != CTransmission::Clutch_Off;
    WAccel.Drive(go, IO.fAccel, Fx / fGravity, Body.bOffGround != 0, GetAZ());
    Start.Drive(Trans.GetRevRate(), Trans.nGear, Trans.eClutch != CTransmission::Clutch_Off, IO.fAccel,
                fPlanarSpeed / Trans.fUpSpeed[1]);
}

void CMachine::PrepHit() {
    // The collision gets the internal velocity scaled up by the same factors that HitReaction
    // divides out again.
    const geo::CVector3 v = vVel * (Multi.fSpeed * Band.fOut * Nitro.fSpeedRate);
    Hit.Prep(Body.mRot, Body.vPos, v);
}

void CMachine::HitReaction() {
    const SHitPushBack& r = Hit.Car;
    const geo::CVector3 p = r.vPushBack * 2.1f;
    // fRatio65 weakens the impulse at low speed: a standing car is shifted by the push-back but
    // gains no speed.
    const float f = 1.1f * fRatio65 / (Multi.fSpeed * Band.fOut * Nitro.fSpeedRate);
    const geo::CVector3 u = r.vImpulse * f;
    const geo::CVector2 d = Slit.GetTangent();
    const float A = d.x * p.z + d.y * p.x, K = d.x * u.z + d.y * u.x;
    // When a partner numbered below 8 pushes the car forward along the course, the part along the
    // tangent is removed and the sideways part stays: tangent (1, 0) and p (30, 0, 50) give A = 50
    // and p2 (30, 0, 0).
    if (eHitReaction == EHitReaction_SideOnly && r.bHit && r.nPartner < 8 && A > 0) {
        const geo::CVector3 p2{p.x - d.y * A, p.y, p.z - d.x * A};
        const geo::CVector3 u2{u.x - d.y * K, u.y, u.z - d.x * K};
        vPos += p2;
        Body.vPos += p2;
        Body2.vPos += p2;
        vVel += u2;
        vLocalVel += Apply(mInv, u2);
    } else {
        vPos += p;
        Body.vPos += p;
        Body2.vPos += p;
        const geo::CVector3 u2 = Nitro.IsOn() ? u * 0.75f : u;
        vVel += u2;
        vLocalVel += Apply(mInv, u2);
    }
    // Only the first frame of a contact rocks the body; a lasting one would otherwise ask for a
    // pulse in each frame.
    if (r.bHit && !r.bHitPrev) {
        const geo::CVector3 w = Apply(mInv, u);
        Wrap.RequestPulse(-0.0007f * w.x, -0.0004f * w.z);
    }
}

void CMachine::WallReaction() {
    Hit.CourseHit(Body.vPosPrev, Slit);
    const SHitPushBack& c = Hit.Course;
    if (!c.bHit) return;
    vPos += c.vPushBack;
    Body.vPos += c.vPushBack;
    Body2.vPos += c.vPushBack;

    const float k = Wedge(fSpeed, 59722.223f, 44444.445f);
    const SAreaData* area = Slit.Info.pArea;
    const float pace = area ? Pace.GetPace(area->GetSpeedCell(GetAZ())) : fSpeed;
    geo::CVector3 b = c.vImpulse * (1.0f / (pPower->fV[0] * pPower->fV[1]));
    const float impact = c.fStrength;
    float h;
    if (eWallReaction == EWallReaction_KeepPressed && c.bHitPrev && Hit.Car.bHit && Hit.Car.nPartner < 8) {
        h = 1;
    } else {
        const float e = pRoadSide[1];
        const float K = pace - 4166.6665f;
        // Starts at no loss. A stronger impact moves u towards the smaller of fSpeed and K, and
        // from 9000 + e on towards 1388.8889.
        float u = std::fmax(fSpeed, K);
        if (impact >= 500 + e) {
            if (impact < 9000 + e)
                u = UnivWedge(impact, 500, 9000, std::fmax(fSpeed, K), std::fmin(K, fSpeed));
            else
                u = UnivWedge(impact, 9000, 102777.77f, std::fmin(K, fSpeed), 1388.8889f);
        }
        // Without nitro the target is at least 44444.445, and h only ever slows: with fSpeed 60000
        // and u 45000 it is 0.75, while a target above fSpeed gives 1.
        const float target = Nitro.IsOn() ? pace : std::fmax(44444.445f, u);
        if (fSpeed < 44444.445f || (fSpeed > 0 && target / fSpeed > 1))
            h = 1;
        else
            h = fSpeed > 0 ? std::fmax(0.0f, target / fSpeed) : 1;
    }
    b.y += Wedge(impact, 69444.445f, 0) * 3500;
    // World and local velocity get the same change, since they describe one motion in two sets of
    // axes.
    vVel = (vVel + b * k) * h;
    vLocalVel = (vLocalVel + Apply(mInv, b) * k) * h;
}

void CMachine::PostDrive() {
    // Comes first, because the car has moved since the last call; LimitBump needs the new fHeight
    // and axes.
    SetNextSystem();
    LimitBump();
    const CPlain plane{Touch.vN, Touch.vCenter};
    const geo::CVector3 lift = Body.PostDrive(plane);
    Body2.PostDrive(plane);

    // Below 300 the wheel turn shrinks with the square of the speed: 150 leaves a quarter of it.
    const float rr = fPlanarSpeed / 300;
    const float r = std::fmin(1.0f, rr * rr);
    const geo::CAngle turn(static_cast<int>(Trans.aWheel.Get() * r));
    const geo::CAngle steer = geo::CAngle::FromRad(pBody->fSteerRatio * IO.fSteer);
    Body.DriveWheel(steer, Start.aPitch + turn, Start.aSpin + turn);
    vPos += lift;

    Bump.RequestBump(Touch.fBankHeight);
    Bump.PostDrive();
    Wrap.PostDrive();

    // Each layer works on the result of the one before: bump, wrap, burn-out. The second chain
    // starts from Body2 and leaves out the burn-out.
    const geo::CMatrix m0 = Body.GetMatrix();
    geo::CMatrix m1 = Bump.GetBodyMat(RotOnly(m0));
    geo::CVector3 p1 = Bump.GetBodyVec(m0, Body.vPos);
    geo::CMatrix m2 = Wrap.GetBodyMat(m1);
    geo::CVector3 p2 = Wrap.GetBodyVec(m1, p1);
    mDisp = BurnOut.GetBodyMat(m2);
    vDisp = BurnOut.GetBodyVec(m2, p2);
    mDisp.SetRow(3, {0, 0, 0});
    const geo::CMatrix n0 = Body2.GetMatrix();
    geo::CMatrix n1 = Bump.GetBodyMat(RotOnly(n0));
    geo::CVector3 q1 = Bump.GetBodyVec(n0, Body2.vPos);
    mDisp2 = Wrap.GetBodyMat(n1);
    vDisp2 = Wrap.GetBodyVec(n1, q1);
    mDisp2.SetRow(3, {0, 0, 0});

    // Saved before Consist takes the new position. The maximum only grows here, so driving back
    // does not lower it.
    Slit.fPXPrev = Slit.fPX;
    Slit.fOdoPrev = Slit.fOdo;
    Slit.fOdoMaxPrev = Slit.fOdoMax;
    Slit.Consist(geo::CVector2(vPos.z, vPos.x));
    Slit.fOdoMax = std::fmax(Slit.fOdoMax, Slit.fOdo);
    Set_SE_Effect_Reactive();
}

}  // namespace ek
