/*
 * Shapes the pedal value over time, advancing by CElapse::fdT, so an object driven twice in a
 * frame would run at double speed. The two lag filters let a rise through at once and delay only
 * the fall. The switch recognises a timed double press, and CWAccel, started by its trigger
 * argument, computes its outputs as curves of the elapsed time fT.
 */
#include "engine/ekCWAccel.h"

#include <cmath>

#include "engine/ekCElapse.h"
#include "engine/ekFunx.h"
#include "engine/geo/geoMath.h"

namespace ek {

namespace {
float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
}  // namespace

float CAutoAccel::Drive(float p, bool disabled) {
    if (disabled) return p;
    const float dt = CElapse::fdT;
    if (p < 0.3f)
        fTimer = std::fmin(fTimer + dt, 16.0f);
    else
        fTimer = std::fmax(fTimer - 0.99f * dt, 0.0f);
    // The floor creeps from 0 at 10 to 0.3 at 16, so a timer of 13 lifts an idle pedal to 0.15.
    // The timer is fed by the pedal before this lift, so the creep does not drain it.
    if (fTimer > 10) p = std::fmax(p, UnivWedge(fTimer, 10, 16, 0, 0.3f));
    return p;
}

float CAccelLag::Drive(float x) {
    // A peak of 0.8 is held in full until 0.15 and gone at 0.2; at 0.175 the held value is 0.4.
    float h = fPeak * UnivWedge(fTime, 0.15f, 0.2f, 1, 0);
    if (x >= h) {
        fPeak = x;
        fTime = 0;
    } else {
        fTime += CElapse::fdT;
        x = h;
    }
    fOut = Clamp(x, 0, 1);
    return fOut;
}

float CEngPitchLag::Drive(float x) {
    if (x >= fOut) {
        fStart = fOut = x;
        fTime = 0;
    } else {
        float d = UnivWedge(fTime, 0, 1, 0.2f, 0.15f);
        if (!(d > 0)) d = 1;
        // Falls in a line from the last peak to the current x, which it meets when fTime reaches
        // d, a little over 0.19.
        fOut = UnivWedge(fTime, 0, d, fStart, x);
        fTime += CElapse::fdT;
    }
    return Clamp(fOut, 0, 1);
}

// State 1 has no timeout, while 2 and 3 fall back to 0 after 0.35 and 0.25. The 0.05 minimum keeps
// a change from being answered at once. State 4 holds until rearm, so one manoeuvre reports done
// in a single call.
bool CWAccelSwitch::Drive(float p, bool rearm) {
    const float dt = CElapse::fdT;
    nStatePrev = nState;
    int next = nState;
    bool done = false;
    switch (nState) {
        case 0:
            if (p < 0.77f) next = 1;
            break;
        case 1:
            if (fTime > 0.05f && p > 0.97f) next = 2;
            break;
        case 2:
            if (fTime > 0.35f)
                next = 0;
            else if (fTime > 0.05f && p < 0.77f)
                next = 3;
            break;
        case 3:
            if (fTime > 0.25f) {
                next = 0;
            } else if (fTime > 0.05f && p > 0.77f) {
                next = 4;
                done = true;
            }
            break;
        default:
            if (rearm) next = 0;
            break;
    }
    if (next != nState) {
        nState = next;
        fTime = dt;
    } else {
        fTime += dt;
    }
    return done;
}

void CWAccel::ClearOutputs() {
    fLift = fCamera = 0;
    bBlink = 0;
    fPitch1 = fPitch2 = fPitch3 = fSway = fSide = fReserved = 0;
}

void CWAccel::Drive(bool trigger, float throttle, float g, bool body, float dist) {
    fThrottle = throttle;
    fG = g;
    fBody = body ? 1.0f : 0.0f;
    fDist = dist;
    if (trigger) {
        bActive = 1;
        fT = fTPrev = 0;
    }
    if (!bActive) return;
    const float t = fT;
    if (t > 3.9f) {
        bActive = 0;
        ClearOutputs();
        return;
    }
    const bool F = !body;
    // Corner times are passed latest first: the curve leaves 0 at 0.25, is full from 1 to 1.5 and
    // is back at 0 at 1.9.
    fLift = -561 * AreaSplitHalfTri(t, 1.9f, 1.5f, 1, 0.25f);
    if (F && t > 2.8f)
        fLift += (1 - AreaSin(t, 3.9f, 2.8f)) * AngSin(geo::CAngle::PIF2 * 2.8f * (t - 2.8f)) * 255;
    fCamera = 2000 * AreaSplitTri(t, 3.9f, 2.8f, 2.75f, 0) - 220 * Trapezoid(t, 0, 3.74f, 3.74f, 3.9f);
    static const uint8_t kBlink[10] = {0, 1, 0, 1, 1, 0, 1, 0, 1, 0};
    // Each entry lasts 0.3, so t = 1 reads entry 3; from 3.0 on the index stays at 9.
    int bi = static_cast<int>(t * 3.3333333f);
    bBlink = kBlink[bi < 0 ? 0 : (bi > 9 ? 9 : bi)];
    fPitch1 = F ? 0.45f * Trapezoid(t, 0, 0.1f, 0.4f, 0.65f) : 0;
    fPitch2 = F ? 0.1f * Trapezoid(t, 0.3f, 0.4f, 0.4f, 0.6f) : 0;
    fPitch3 = F ? 0.875f * Trapezoid(t, 0.12f, 0.15f, 0.3f, 0.65f) : 0;
    const float ag = std::fabs(g);
    float s = t < 2.8f ? AreaSplitHalfTri(t, 3.35f, 0.4f, 0.4f, 0) : 0;
    // The sway fades out as the size of g goes from 0.15 to 0.55, and fSide takes over above 0.5.
    fSway = std::sqrt(AreaRevSin(ag, 0.55f, 0.15f)) *
            (2.2f * AngSin(6.28f * 1.4925373f * t) * std::fmax(0.0f, 1 - t / 2.8f) + 7.5f * s);
    fSide = 18 * AreaSplitHalfTri(t, 3.5f, 3.1f, 0.55f, 0.15f) * (g < 0 ? -1.0f : 1.0f) *
            std::sqrt(Clamp(ag - 0.5f, 0, 12.345679f));
    fReserved = 0;
    // After the first active call fTPrev is still 0 while fT has moved on, which makes GetOnTrig
    // true for that frame.
    fTPrev = t;
    fT = t + CElapse::fdT;
}

}  // namespace ek
