/*
 * Turns the state of a driven step into what the sound, effect, camera and steering outputs need,
 * then packs it for readers. Set_SE_Effect_Reactive does the deriving: it fills SE, Reactive, the
 * tyre marks, smoke and sparks, and feeds CamEff with shake requests. The GetInfo, sample and
 * packet methods copy these values out, changing units and axis order, so they should follow it.
 * RebuildFlags condenses the same values into Flags, which the sample and packet carry.
 */
#include <cmath>

#include "engine/ekCElapse.h"
#include "engine/ekCMachine.h"
#include "engine/ekCarPose.h"
#include "engine/ekDebug.h"
#include "engine/ekFunx.h"
#include "engine/ekIGInterface.h"

namespace ek {

namespace {
float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
float Clamp01(float x) { return Clamp(x, 0, 1); }
// Weights the rows by the vector's parts; with mInv this brings a world vector into the car frame,
// where x is sideways.
geo::CVector3 Apply(const geo::CMatrix& m, const geo::CVector3& v) {
    return m.Row(0) * v.x + m.Row(1) * v.y + m.Row(2) * v.z;
}
}  // namespace

// Call once per step: the ramps, decays and step counter kept in SEWork move by a fixed amount per
// call and take no account of elapsed time.
void CMachine::Set_SE_Effect_Reactive() {
    const float a = IO.fAccel, b = BrakeSw.fValue, s = fSpeed;
    // Speed as a share of about 86111; most pitches and volumes below are linear in it.
    const float q = s * 1.1612903e-5f;
    const float rev = Trans.GetRevRate();
    const SAreaData* area = Slit.Info.pArea;
    const float az = GetAZ(), azPrev = Slit.fOdoPrev - Slit.fOdoBase;
    const bool up = Trans.nGear > Trans.nGearPrev;
    SSEWork& w = SEWork;
    CInfoSEMc& se = SE;

    MesFont(50, 29, "acc: %4.2f", a);
    const int g = area ? area->CheckGuardRail(az, Slit.fPX) : 0;
    // Both are driven before their triggers are read further down.
    Fire.Drive(rev, a, up);
    Turbo.Drive(rev, a, up);
    const int step = ++w.nStep;

    int gap = 0, zebra = 0;
    // These test the stretch covered since the last step, so a narrow joint is not jumped over at
    // speed; a car in the air touches none.
    if (!Body.bOffGround && area) {
        gap = area->CheckGap(az, azPrev);
        zebra = area->CheckZebra(az, azPrev, Slit.fPX);
    }

    SReactiveParam& rc = Reactive;
    rc.fViscosity = 0.265f;
    // Steering weight follows the load: ratio 1 gives 0.36, 0.375 or less gives none, and growth
    // stops at 1.375. A full limited slip takes off 32%.
    rc.fSpring = std::fmin(1.6f, std::fmax(0.0f, 1.6f * fLoadRatio - 0.6f)) * 0.36f *
                 (1 - 0.32f * std::fabs(fLimitedSlip));
    rc.fCenterOffset = fLimitedSlip * fHandlingArg * 0.75f;
    rc.fReflect = 0;
    // A fine tremble at high speed, keyed to distance so that it follows the road rather than
    // time.
    const float noise = s > 88888.89f ? 0.037f : (s > 81666.664f ? 0.03f : 0.0f);
    rc.fCenterOffset += noise * GetInvFreq(Slit.fOdo * 0.001f * 0.00153846154f);

    const float p = EngPitchLag.Drive(a);
    se.fEngVol = se.fEngVolScale;
    se.fEngRev = 600 * p + 7150 * QuadlicCut(rev, 0.7f, 1, 0.077419356f) + 1250 * Nitro.fLines;

    // Two thresholds keep a pedal hovering near one value from firing repeatedly: on above 0.5,
    // off only at 0.3 or below.
    const bool on = w.bAccelOn ? a > 0.3f : a > 0.5f;
    se.bAccelOn = se.bAccelOff = 0;
    if (on != (w.bAccelOn != 0)) {
        se.bAccelOn = on;
        se.bAccelOff = !on;
    }
    w.bAccelOn = on;
    se.bShiftUp = up;
    // Dropping into gear 0 does not count as a downshift.
    se.bShiftDown = Trans.nGear < Trans.nGearPrev && Trans.nGear != 0;

    // Spools up by 7% of the gap per step but falls at once: from 0.5 towards 0.9 the first step
    // gives 0.528.
    w.fTurbinRev = rev > w.fTurbinRev ? w.fTurbinRev + (rev - w.fTurbinRev) * 0.07f : rev;
    se.nTurbinFreq = static_cast<int>(8000 * w.fTurbinRev) - 11500;
    se.fTurbinVol = se.fTurbinVolScale * AreaSin(w.fTurbinRev, 0.9f, 0.1f) * (0.25f * a + 0.75f);

    const float da = a - w.fAirPrevA;
    // Charged by pedal jumps above 0.05 and leaking 1.4% per step. A stamp from 0 to 1 adds 1.3,
    // enough for full intake level; a long steady hold settles at a third.
    w.fPump = std::fmin(2.0f, std::fmax(0.0f, 0.986f * w.fPump + (da > 0.05f ? 1.3f * da : 0)));
    const float L = a * Clamp01(0.66f * w.fPump + 0.33f);
    // Rises at once and falls by at most 0.05 per step, which avoids a cut in the sound.
    w.fAirLevel = L > w.fAirLevel + 0.05f ? L : std::fmax(w.fAirLevel - 0.05f, L);
    se.fAirVol = se.fAirVolScale * w.fAirLevel;
    se.nAirFreq = 22000;
    // Zero after an upshift makes a still pressed pedal look like a new press on the next step.
    w.fAirPrevA = up ? 0 : a;

    const float bon = b > 0.01f ? 1.0f : 0.0f;
    // Takes 15 steps to reach full, while releasing the brake drops it to zero immediately.
    w.fBrakeRamp = std::fmin(w.fBrakeRamp + 0.07f, bon);
    const float db = b - w.fBrakePrev;
    // A jump of 0.1 in the brake already fills this extra bite, which then fades by 1.6% per step.
    w.fBrakeImpulse = Clamp01(0.984f * w.fBrakeImpulse + (db > 0.05f ? 10 * db : 0));
    se.nBrakeFreq = static_cast<int>(3000 * q) + 1000;
    se.fBrakeVol =
        (0.2f * w.fBrakeImpulse + 0.8f) * se.fBrakeVolScale * w.fBrakeRamp * Wedge(s, 27777.777f, 2777.7778f);
    w.fBrakePrev = b;

    // Slip angle in quarter turns, folded so that 1 means fully sideways and sliding backwards
    // counts down again: 1.2 becomes 0.8.
    float x = TireIn.aSlip / 16384.0f;
    if (x > 1) x = 2 - x;
    if (x < -1) x = -2 - x;
    const float m = std::fabs(x);
    const float slip = TireIn.fSlip;
    float B = 0.91f * std::sqrt(Wedge(m, 0.15f, 0.001f)) + 0.02f * a * Wedge(m, 0.42f, 0.21f);
    int T = static_cast<int>(3000 * m) + static_cast<int>(7500 * Wedge(m, 0.21f, 0.025f)) +
            static_cast<int>(6000 * a * Wedge(m, 0.42f, 0.21f)) - 1000;
    // First gear adds wheelspin to the sideways squeal, and the pitch is held within 0 to 29000.
    if (Trans.nGear == 1) {
        B = (B + UnivWedge(-slip, 0.15f, 0.35f, 0.52f, 0.88f)) * fRatio7;
        T = static_cast<int>(
            Clamp(static_cast<float>(static_cast<int>(UnivWedge(-slip, 0, 1, 1600, 14000)) + T), 0, 29000));
    }
    // Moves a tenth of the way per step; the cast drops fractions, so a gap under 10 no longer
    // changes it.
    se.nSpinFreq += static_cast<int>((T - se.nSpinFreq) * 0.1f);
    se.fSpinVol = Clamp01(Clamp01(B) * fRatio7 + WAccel.fPitch3);
    // With the clutch off the start model's engine values replace the tyre sound, and later
    // smoothing continues from that pitch.
    if (Trans.eClutch == CTransmission::Clutch_Off) {
        se.fSpinVol = Start.fEngLevel;
        se.nSpinFreq = static_cast<int>(Start.fEngSpeed);
    }

    // Marks grow with slip angle beyond 0.05 plus a share from wheelspin. Lean shifts them between
    // the two wheels of an axle, and a wheel off the ground leaves none.
    const float k = 0.3f * Wedge(-slip, 0.2f, 0.15f);
    const float W = 9 * (m - 0.05f) + k;
    const float P = nTypeByte < 2 ? W : 2 * (m - 0.1f);
    const float X = 0.2f * Body.Roll.fLean;
    const float marks[4] = {(1 + X) * P, (1 - X) * P, (1 + X) * W, (1 - X) * W};
    for (int i = 0; i < 4; ++i) fMark[i] = Body.bGround[i] ? Clamp01(marks[i]) : 0;
    float t = Wedge(-slip, 0.63f, 0.17f);
    // The power level limits smoke: level 0 allows 0.1, each level adds 0.05, and level 18 allows
    // all of it.
    t = Clamp(t, 0, Clamp01(0.1f + 0.9f * nPowerLevel * 0.055555556f));
    if (s < 2777.7778f) t = 0;
    fSmoke[0] = Body.bGround[2] ? Clamp01((1 + X) * t) : 0;
    fSmoke[1] = Body.bGround[3] ? Clamp01((1 - X) * t) : 0;
    fSurface[0] = fSurface[1] = Body.bGround[2] ? fRatio65 : 0;
    fSurface[2] = fSurface[3] = Body.bGround[3] ? fRatio65 : 0;

    se.bTurboRel = Turbo.GetBlowOffTrig();
    se.fTurboRelVol = se.fTurboRelVolScale;
    se.bAfterFire = Fire.GetFire();
    se.fAfterFireVol = se.fAfterFireVolScale;
    se.nAfterFireFreq = se.nAfterFireFreqBase;
    bAfterFire = se.bAfterFire;

    // Saved before the new kind is read, because the fade-out below compares the two.
    se.nSurfacePrev = se.nSurface;
    int c = area ? area->CheckSurface(az, Slit.fPX) : 0;
    if (Body.bOffGround) c = 0;
    se.nSurface = c;
    const float r7 = fRatio7;
    // Kind 5 has no case and so no rolling sound; its joints are sounded as pulses further down.
    switch (c) {
        case 1:
            se.fRoadVol = 0.857f * r7;
            se.nRoadFreq = static_cast<int>(8000 * q - 4000);
            break;
        case 2:
            se.fRoadVol = 0.967f * r7;
            se.nRoadFreq = static_cast<int>(4500 * q - 500);
            w.nLastSurface2 = step;
            break;
        case 3:
            se.fRoadVol = 0.985f * r7;
            se.nRoadFreq = static_cast<int>(7500 * q - 6500);
            break;
        case 4:
            se.fRoadVol = 0.937f * r7;
            se.nRoadFreq = static_cast<int>(4500 * q + 17500);
            break;
        default:
            se.fRoadVol = 0;
            se.nRoadFreq = 0;
            break;
    }
    // Lets the sound of kind 2 die away over 75 steps after leaving it: 25 steps on, 50/75
    // remains. Reporting kind 2 meanwhile makes the next step see it as the previous kind, which
    // keeps the fade going.
    if (se.nSurfacePrev == 2 && c != 2 && step - w.nLastSurface2 < 75) {
        se.fRoadVol = Clamp01((w.nLastSurface2 + 75 - step) * 0.013333334f) * r7 * 0.967f;
        se.nSurface = c = 2;
    }

    se.bGap = 0;
    // On kind 5 the pulses come from a spacing of 4500 along the area; elsewhere a single gap
    // gives the pulse.
    if (c == 5 && area) {
        SPathInfo2 path;
        path.pArea = Slit.Info.pArea;
        path.fAZ = az;
        path.fAZPrev = azPrev;
        if (path.CheckIntervalPulse(4500)) {
            se.bGap = 1;
            se.fGapVol = Clamp01(0.038f * q + 0.95f);
            se.nGapFreq = static_cast<int>(3500 * q) - 2500;
        }
    } else if (gap) {
        se.bGap = 1;
        se.fGapVol = std::fmin(1.0f, std::fmax(0.98f, 0.45f * q + 0.35f));
        se.nGapFreq = static_cast<int>(8500 * q) - 7000;
    }
    se.bZebra = zebra ? 1 : 0;
    if (zebra) {
        se.fZebraVol = Clamp01(0.035f * q + 0.87f);
        se.nZebraFreq = static_cast<int>(9000 * q) + 9000;
    }

    const float j1 = 0.07f * Wedge(q, 0.8f, 0.3f) + 0.21f, j2 = 0.11f * Wedge(q, 0.7f, 0.3f) + 0.2f;
    // The kick takes its direction from the steering, with zero counted as negative, and a gap
    // takes precedence over a zebra.
    if (gap)
        rc.fReflect += IO.fSteer > 0 ? j1 : -j1;
    else if (zebra)
        rc.fReflect += IO.fSteer > 0 ? j2 : -j2;
    if (zebra) {
        const float v = 0.15f * q + 0.15f;
        CamEff.Request(v, v / 2, 0.9f, 30, 10);
    }
    if (gap) {
        const float v = 0.17f * q + 0.18f;
        CamEff.Request(v, v / 2, 0.9f, 30, 10);
    }

    const SHitPushBack& course = Hit.Course;
    const SHitPushBack& car = Hit.Car;
    // Needs contact in two steps running, so a single touch gives just the hit sound.
    se.fWallVol = course.bHit && course.bHitPrev ? 0.82f * fRatio65 : 0;
    se.nWallFreq = -500;
    vWallSparkPos = course.vPoint + geo::CVector3(0, 450, 0);
    vWallSparkDir = vVel * (Multi.fSpeed * Band.fOut);
    fWallSpark = g != 1 && course.bHit ? fRatio65 : 0;
    vCarSparkPos = car.vPoint;
    vCarSparkDir = car.vSliding;
    fCarSpark = car.bHit ? fRatio65 : 0;
    // A landing overwrites any car contact spark of this step with scratches under the body.
    if (Body.bLanding) {
        vCarSparkPos = Body.GetScratchPos();
        vCarSparkDir = vVel * (Multi.fSpeed * Band.fOut * 0.5f);
        fCarSpark = 0.66f;
    }

    se.bLanding = 0;
    // Fires on the first step at the bottom only. Sinking at 1000 gives v 0.5, volume 0.92 and
    // pitch 750.
    if (Sus.bBottom && !Sus.bBottomPrev) {
        const float v = Clamp01(-0.0005f * vLocalVel.y);
        se.bLanding = 1;
        se.fLandingVol = Clamp01(0.16f * v + 0.84f);
        se.nLandingFreq = static_cast<int>(7500 * v - 3000);
    }
    se.bKerb = Bump.Bump.GetSEPulse();
    se.fKerbVol = 1;
    se.nKerbFreq = static_cast<int>(14500 * q - 8000);

    se.nWallKind = g;
    const int f = static_cast<int>(10000 * q) - 3000;
    se.bWallHit = se.bWallScrape = se.bCarHit = 0;
    se.fWallHitVol = se.fWallScrapeVol = se.fCarHitVol = 0;
    se.nWallHitFreq = se.nWallScrapeFreq = se.nCarHitFreq = f;
    if (course.bHit) {
        // Strength above 20000 sounds as a scrape at fixed volume; weaker contacts sound as a hit
        // that varies with strength.
        if (course.fStrength > 20000) {
            se.bWallScrape = 1;
            se.fWallScrapeVol = 0.93f;
        } else {
            se.bWallHit = 1;
            se.fWallHitVol = (0.123f * AreaSin(course.fStrength, 15000, 0) + 0.79f) * fRatio65;
        }
    }
    se.bNitroStart = Nitro.GetOnTrig();
    se.bNitroEnd = Nitro.GetExpireTrig();
    se.fNitroVol = Nitro.fVolume;
    se.nNitroFreq = Nitro.nPitch;
    se.fNitroFireVol = Nitro.fSputter;
    se.bAccelPump = WAccel.GetOnTrig();

    // Slow contacts still sound but do not shake the camera.
    if (s > 20000) {
        if (course.bHit) {
            const float v = 0.0001f * course.fStrength + 0.7f;
            CamEff.Request(v, 0.4f * v, 0.9f, 30, 10);
        }
        if (car.bHit) {
            const float h = 0.0001f * car.fStrength + 0.9f;
            CamEff.Request(0.7f * h, h, 0.9f, 10, 32);
        }
    }
    if (car.bHit) {
        se.bCarHit = 1;
        // The same partner again within 27 steps counts as one continuing contact and keeps its
        // start, so the variable part of the volume falls from 1 to 0.4 over 27 steps. Another
        // partner or a longer break starts afresh.
        if (!(car.nPartner == w.nHitPartner && w.nHitLast + 27 >= step)) w.nHitStart = step;
        const float d = std::fmin(1.0f, std::fmax(0.4f, 1 - 0.022222223f * (step - w.nHitStart)));
        se.fCarHitVol = 0.14f * d * AreaSin(car.fStrength, 13000, 0) + 0.81f;
        se.nCarHitFreq = static_cast<int>(12000 * q) - 5000;
        w.nHitLast = step;
        w.nHitPartner = car.nPartner;
    }

    // The wheel is kicked according to the side of the push, and less while contact lasts, so
    // leaning on a wall does not hammer it.
    if (course.bHit) {
        const geo::CVector3 v = Apply(mInv, course.vImpulse);
        const float amount = (course.bHitPrev ? 0.2f : 0.5f) * fRatio65;
        rc.fReflect += v.x <= 0 ? amount : -amount;
    }
    if (car.bHit) {
        const geo::CVector3 v = Apply(mInv, car.vImpulse);
        const float sg = v.x <= 0 ? 1.0f : -1.0f;
        // First contact gives a strong kick; later steps give a weaker one plus a steady pull.
        // Both values were set anew above, so nothing piles up.
        if (!car.bHitPrev) {
            rc.fReflect += 0.53f * sg;
        } else {
            rc.fCenterOffset -= 0.19f * sg;
            rc.fReflect += 0.14f * sg;
        }
    }
    // Last, so that it takes in all the shake requests made above.
    CamEff.Drive();
}

// Expects the marks and smoke of the current step; rear wheel pairs are averaged because the flags
// hold one value for both.
void CMachine::RebuildFlags() {
    Flags.nFlags = 0;
    Flags.SetBrakeLamp(BrakeSw.fValue > 0.2f);
    Flags.SetBackFire(bAfterFire != 0);
    Flags.SetBackFireNitro(Nitro.bBackFire != 0);
    Flags.SetBackFireWAccel(WAccel.bBlink != 0);
    Flags.SetBlackMark(Clamp01(0.5f * (fMark[2] + fMark[3]) + Nitro.fPitch + WAccel.fPitch1));
    Flags.SetFireMark(Nitro.fPitch2);
    Flags.SetTireSmoke(Clamp01(0.5f * (fSmoke[0] + fSmoke[1]) + WAccel.fPitch2));
    Flags.SetAccel(IO.fAccel);
}

void CMachine::GetInfoCarDisp(SInfoCarDisp* d) const {
    d->bVisible = 1;
    SetCarPose(d, mDisp, vDisp, Body);
    d->bBrakeLamp = BrakeSw.fValue > 0.2f;
    d->bLamp2 = 0;
    d->bHeadLamp = Passing.bBlink ? 0 : 1;
}

void CMachine::GetInfoCarEffect(SInfoCarEffect* e) const {
    // The output numbers the wheels of each axle the other way round, which is why smoke and
    // surface values below are crossed too.
    static const int kSlot[4] = {1, 0, 3, 2};
    for (int i = 0; i < 4; ++i) {
        geo::CVector3 p = Body.vContact[i];
        p.y += 1.4f * Bump.fBump[i];
        e->vWheelPos[kSlot[i]] = ConvVec(p * 0.01f);
    }
    e->vVelocity = ConvVec(vVel);
    e->bFlag = 0;
    e->fBlackMark[0] = fMark[0];
    e->fBlackMark[1] = fMark[1];
    e->fBlackMark[2] = Clamp01(fMark[2] + Nitro.fPitch + WAccel.fPitch1);
    e->fBlackMark[3] = Clamp01(fMark[3] + Nitro.fPitch + WAccel.fPitch1);
    e->fFireMark[0] = e->fFireMark[1] = 0;
    e->fFireMark[2] = e->fFireMark[3] = Nitro.fPitch2;
    e->fTireSmoke[0] = e->fTireSmoke[1] = 0;
    e->fTireSmoke[2] = Clamp01(fSmoke[1] + WAccel.fPitch2);
    e->fTireSmoke[3] = Clamp01(fSmoke[0] + WAccel.fPitch2);
    e->fSurfaceA[0] = e->fSurfaceA[1] = e->fSurfaceB[0] = e->fSurfaceB[1] = 0;
    e->fSurfaceA[2] = e->fSurfaceB[2] = fSurface[2];
    e->fSurfaceA[3] = e->fSurfaceB[3] = fSurface[0];
    e->fWallSpark = fWallSpark;
    e->vWallSparkPos = ConvVec(vWallSparkPos * 0.01f);
    e->vWallSparkDir = ConvVec(vWallSparkDir * 0.01f);
    e->fCarSpark = fCarSpark;
    e->vCarSparkPos = ConvVec(vCarSparkPos * 0.01f);
    e->vCarSparkDir = ConvVec(vCarSparkDir * 0.01f);
    e->bBackFire = bAfterFire;
    e->bBackFireWAccel = WAccel.bBlink;
    e->bBackFireNitro = Nitro.bBackFire;
    e->fNitroVapour = 0;
    if (Nitro.IsOn()) {
        const float az = GetAZ();
        // Two waves of 237000 and 173000 in distance drift in and out of step, so the vapour
        // flickers irregularly. The speed part starts at 69444 and reaches 1 some 15300 higher.
        const float n = Clamp((GetInvFreq(az * 4.219409e-6f) + GetInvFreq(az * 5.780347e-6f)) * 0.37f, -1, 1);
        e->fNitroVapour = Clamp01(0.35f * n + (fSpeed - 69444.445f) * 6.5454544e-5f);
    }
    e->fStartSmoke = Start.fBurnOut;
}

void CMachine::GetInfoCarHit(SInfoCarHit* h) const {
    h->nCount = Hit.Num();
    // Fills all eight slots, zeroing those past the count. The stored points hold z first, so y
    // goes out as x.
    for (int i = 0; i < 8; ++i)
        h->vPoint[i] =
            i < h->nCount ? clVector3f(Hit.vVrt[i].y * 0.01f, 0, Hit.vVrt[i].x * 0.01f) : clVector3f(0, 0, 0);
    h->vVelocity = ConvVec(vLocalVel * 0.01f);
}

}  // namespace ek

namespace ek {

SSampleInfo091028 CMachine::GetSampleInfo() const {
    SSampleInfo091028 s;
    s.fOdo = Slit.fOdo;
    s.fPX = Slit.fPX;
    s.fHeight = Body.vPos.y - Slit.fY;
    // The body's own velocity lacks the time-rate factors, so band, nitro and speed rates are
    // applied to get the speed over the road.
    s.fSpeed = vVel.Length() * Multi.fSpeed * Band.fOut * Nitro.fSpeedRate;
    s.Rot.Set(Body.mRot, geo::CEuler::ZXY);
    s.nAreaId = Slit.Info.pArea ? Slit.Info.pArea->eAreaId : 0;
    s.fBoost = CElapse::fMul * Band.fOut;
    // Wall strength is cleared without contact, while the car strength next to it is passed on as
    // it stands.
    s.fWall = Hit.Course.bHit ? Hit.Course.fStrength : 0;
    s.fHit = Hit.Car.fStrength;
    s.nHitId = static_cast<int16_t>(Hit.Car.nPartner);
    s.nFlags = static_cast<int16_t>(Flags.nFlags);
    return s;
}

SPotentialInfo CMachine::GetPotentialInfo() const {
    return {nVId, 0, Slit.fOdo, Slit.GetdOdo(), Slit.fPX, Slit.GetdPX()};
}

void CMachine::GetLxPacket(SLxPacketRival* p) const {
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
    p->fEngine = SE.fEngRev;
    p->nFlags = Flags.nFlags;
    SEffectFlags2 f2;
    f2.SetBurnOut(Start.fBurnOut);
    p->nFlags2 = f2.nFlags;
    // Velocity scales with the rate and acceleration with its square: a rate of 1.1 gives 1.1 and
    // 1.21. Planar holds local z in x and local x in y, hence the swap when the vectors are built.
    const float Rp = Multi.fPlanarT * Band.fOut * Nitro.fSpeedRate, Rv = Multi.fVertT * Band.fOut;
    const geo::CMatrix R = RotOnly(mRot);
    p->vVel = R.GetMul(geo::CVector3(Planar.vVel.y * Rp * Planar.fScale, Vert.fSpeed * Rv * Vert.fScale,
                                     Planar.vVel.x * Rp * Planar.fScale));
    p->vAcc =
        R.GetMul(geo::CVector3(Planar.vAccel.y * Rp * Rp * Planar.fScale, Vert.fAccel * Rv * Rv * Vert.fScale,
                               Planar.vAccel.x * Rp * Rp * Planar.fScale));
    p->fHeight = Body.vPos.y - Slit.fY;
    // A car without an area reports id 0.
    p->nAreaId = Slit.Info.pArea ? Slit.Info.pArea->eAreaId : 0;
}

}  // namespace ek
