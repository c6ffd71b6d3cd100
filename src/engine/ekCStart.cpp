/*
 * Simulates a car revving on the start line and makes up the throttle blips of computer-driven
 * cars. InitBlip draws a random rhythm; StepBlip advances it by one step and answers on or off.
 * CStartAuto feeds that answer through a follower into CStart::Drive, while CAutoAccelForStart
 * hands it out directly. Init must run before the first step.
 */
#include "engine/ekCStart.h"

#include <cmath>

#include "engine/ekCElapse.h"
#include "engine/ekCRandom.h"
#include "engine/ekFunx.h"

namespace ek {

namespace {

struct SBlip {
    float fSeed, fPhase, fStep, fThreshold;
};

// Draws u1..u4 and, unless waiting, u5.
SBlip InitBlip(bool waiting) {
    float u1 = Random(), u2 = Random(), u3 = Random(), u4 = Random();
    SBlip b{};
    b.fSeed = 9 * u1;
    float cand = 0.45f * u2 - 0.7f;
    float f = 0.7692308f * u3;
    // u3 below about 0.464 leaves phase and step at 0, so this car's throttle does not cycle; u4
    // is drawn all the same, which keeps the number of draws independent of u3.
    if (f >= 0.35714287f) {
        b.fPhase = u4;
        b.fStep = geo::CAngle::PIF2 * f * CElapse::fBasedT;
    }
    // No cosine exceeds 1000, so a car given that threshold never blips.
    if (waiting)
        b.fThreshold = cand;
    else
        b.fThreshold = Random() < 0.25f ? 1000.0f : cand;
    return b;
}

bool StepBlip(float seed, float& phase, float step, float threshold) {
    phase += (GetInvFreqNormal(seed / 9) * 0.15f + 1) * step;
    return AngCos(phase) > threshold;
}

}  // namespace

// The assignment covers the CStart part alone, so a CStartAuto keeps the blip and smoke settings
// from its Init.
void CStart::SetFirst() {
    *this = CStart();
    fPhase1 = Random();
    fPhase2 = Random();
}

void CStart::Drive(float r, int gear, bool driveOn, float p, float s) {
    const float dt = CElapse::fBasedT;
    const bool c = !driveOn;
    const float q = Wedge(r, 1, 0.55f);
    R.Drive(q);
    R.fValue = R.fValue < 0 ? 0 : (R.fValue > 1 ? 1 : R.fValue);
    fClock += dt;

    fPhase1 += UnivWedge(q, 0.55f, 1, 1.369863f, 2.5f) * dt;
    fShake = (std::sqrt(std::fabs(GetInvFreq(fPhase1))) * 0.45f + 0.25f) * q * Wedge(-s, -0.57f, -0.9f);

    const float Rv = R.fValue;
    fPhase2 += dt * 0.022222223f * q * Rv * Rv * Rv;
    // K runs towards 1 with the drive off and towards 0 with it on, so rumble and heave fade out.
    K.Drive(c ? 1.0f : 0.0f);
    fRumble = GetInvFreq(fPhase2) * 2.3f * K.fValue;

    fKick = (gear == 1 && driveOn) ? 3.3f * AreaSplitTri(s, 1.15f, 0.7f, 0.3f, 0) * Wedge(p, 1, 0.5f) : 0;

    const float n = GetInvFreqNormal(fClock * 2.857142857f);
    const float D = 1 - n * n;
    fEngLevel = q > 0 ? UnivWedge(q, 0, 0.7f, 0.78f, 0.94f) - 0.12f * D : 0;
    fEngSpeed = UnivWedge(q, 0, 1, 10000, 14500) - 4500 * D;

    fHeave = std::fabs(GetInvFreq(fClock * 0.02631579f)) * -85 * q * K.fValue;
    aPitch = geo::CAngle::FromRad(-fHeave * 0.0018333334f);

    fBurnOut = c ? q : 0;
    if (c) {
        float deg = Wedge(q, 0.03f, 0) * (GetInvFreqNormal(fClock * 0.22222222f) * 0.37f + 1) * 47;
        aSpin += geo::CAngle(static_cast<int>(deg * geo::CAngle::DEG2ANG));
    }
}

void CStartAuto::Init(bool waiting) {
    SBlip b = InitBlip(waiting);
    fSeed = b.fSeed;
    fPhase = b.fPhase;
    fStep = b.fStep;
    fThreshold = b.fThreshold;
    bSmoke = waiting ? 1 : 0;
    B = CFollower{0, 0.04f, 0.06f};
}

void CStartAuto::AutoDrive(bool waiting) {
    const bool o = StepBlip(fSeed, fPhase, fStep, fThreshold);
    B.Drive(o ? 1.0f : 0.0f);
    Drive(waiting ? B.fValue : 0, 1, !waiting, waiting && o ? 1.0f : 0.0f, 0);
    // Drive has just rewritten fBurnOut, so this must follow it.
    if (!bSmoke) fBurnOut = 0;
}

void CAutoAccelForStart::Init(bool waiting) {
    SBlip b = InitBlip(waiting);
    fSeed = b.fSeed;
    fPhase = b.fPhase;
    fStep = b.fStep;
    fThreshold = b.fThreshold;
}

int CAutoAccelForStart::DriveAndGet() { return StepBlip(fSeed, fPhase, fStep, fThreshold) ? 1 : 0; }

}  // namespace ek
