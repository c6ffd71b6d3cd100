/*
 * Spends shots and plays one timed program per trigger. While bOn is set, CNitro::Drive computes
 * its outputs from the program time fT and the car values passed in, and only then advances fT by
 * the frame step. At the end Rest puts the outputs back to neutral, so readers need not test bOn
 * before applying them.
 */
#include "engine/ekCNitro.h"

#include <cmath>

#include "engine/ekCElapse.h"
#include "engine/ekFunx.h"
#include "engine/geo/geoMath.h"

namespace ek {

// A press while not ready costs nothing; the count drops only when true is returned.
bool CNitroSwitch::Drive(bool button, bool ready) {
    if (!ready || nShots <= 0 || !button) return false;
    --nShots;
    return true;
}

void CNitro::Rest() {
    aShake1 = aShake2 = 0;
    aShake1b = aShake2b = 0;
    fVibA = fVibB = fDip = fVibC = fVibD = fPush = fCamDist = fGlow = fFlicker = fFlickerGain = 0;
    fPitch = fPitch2 = 0;
    bBackFire = 0;
    fVolume = 0;
    nPitch = 0;
    fSputter = fLines = fSway = fSide = 0;
    fSpeedRate = fGripRate = 1;
}

void CNitro::Drive(bool trigger, float throttle, float v, float g, bool body, float dist, float k) {
    fThrottle = throttle;
    fV = v;
    fG = g;
    bBody = body ? 1 : 0;
    fDist = dist;
    fK = k;
    // The same test as IsReady: a new trigger may cut off the tail of the running program from 5.8
    // s on, without waiting for 6.5 s.
    if (trigger && (!bOn || fT > 5.8f)) {
        bOn = 1;
        fT = fTPrev = 0;
        fShakeAmp = 1;
    }
    if (bOn) {
        const float t = fT;
        if (t >= 6.5f) {
            bOn = 0;
            // fT and fTPrev keep their last values, both past 5.3 at ordinary frame steps, so
            // GetExpireTrig does not fire again.
            Rest();
        } else {
            const float w = UnivWedge(k, 300000, 770000, 0.66f, 1);
            const float vib = body ? 0
                                   : SqrtSin(13 * t) * AreaSplitTri(t, 6, 5.3f, 1.2f, 0.3f) *
                                         (0.7f * Wedge(v, 1388.8889f, 0) + 0.3f);
            aShake1 =
                static_cast<int16_t>(static_cast<int>(SqrtSin(7 * t) * fShakeAmp * 3 * geo::CAngle::DEG2ANG));
            aShake2 = static_cast<int16_t>(
                static_cast<int>(SqrtSin(3 * t) * fShakeAmp * 2.5f * geo::CAngle::DEG2ANG));
            // Decays per call, not per second: after ten calls about 0.47 of the shake is left.
            fShakeAmp *= 0.928f;
            // The cast through int keeps negative values defined; they wrap into 16 bits, so -100
            // becomes -160 and is stored as 65376.
            aShake1b = static_cast<uint16_t>(static_cast<int>(1.6f * aShake1));
            aShake2b = static_cast<uint16_t>(static_cast<int>(1.6f * aShake2));
            fVibA = fVibC = 25.5f * vib;
            fVibB = fVibD = -37.5f * vib;
            fDip = -650 * AreaSplitTri(t, 2.7f, 0.6f, 0.52f, 0.17f);
            fPush = -850 * ImpulseLike(t, 0.35f, 0.9f, 0.9f, 3.2f);
            if (t < 0.1f)
                fCamDist = 700 * AreaSin(t, 0.1f, 0);
            else if (t < 5.5f)
                fCamDist = 700 + 1800 * AreaSin(t, 5.5f, 0.1f);
            else
                fCamDist = 2500 * Wedge(t, 5.5f, 6.5f);
            fGlow = AreaSplitTri(t, 6.5f, 5.3f, 1.3f, 0.4f);
            fFlicker = SawWave(5.3f * t) * Trapezoid(t, 0.45f, 0.9f, 5.3f, 6) * Wedge(v, 9722.222f, 0);
            fFlickerGain = 1;
            fPitch = body ? 0 : 0.45f * Trapezoid(t, 0.3f, 0.8f, 5.3f, 5.6f);
            fPitch2 = body ? 0 : Trapezoid(t, 0.3f, 0.8f, 5.3f, 5.6f);
            // The first burst happens at any speed, the long one only above 1111: at 1000 the
            // flame shows between 0.05 and 0.3 s alone.
            bBackFire = ((t > 0.05f && t < 0.3f) || (v > 1111.1111f && t > 0.67f && t < 5.3f)) ? 1 : 0;
            if (t < 0.1f)
                fVolume = 0;
            else if (t < 0.3f)
                fVolume = Wedge(t, 0.3f, 0.1f);
            else if (t < 5.1f)
                fVolume = 0.938f;
            else if (t < 5.6f)
                fVolume = UnivWedge(t, 5.1f, 5.6f, 0.938f, 0.69f);
            else
                fVolume = UnivWedge(t, 5.6f, 6, 0.69f, 0);
            nPitch = static_cast<int32_t>(t < 0.9f ? UnivWedge(t, 0.1f, 0.9f, -12000, 2000)
                                                   : UnivWedge(t, 0.9f, 5, 2000, 32000));
            // Uses fClock, which also runs between shots, so the pattern does not restart with
            // each trigger.
            fSputter = t > 5.3f ? 0 : (std::fabs(GetInvFreq(fClock / 13)) < 0.54f ? 0.91f : 0);
            fLines = Trapezoid(t, 0.45f, 0.6f, 5.3f, 5.5f);
            const float ag = std::fabs(g);
            const float sg = g < 0 ? -1.0f : 1.0f;
            fSway = (t < 5.3f ? AreaSplitHalfTri(t, 7.3f, 1.3f, 0.9f, 0.35f) : 0) *
                    std::sqrt(AreaRevSin(ag, 0.55f, 0.15f)) * 7.5f;
            float side = ag - 0.5f - 0.1f * GetInvFreq(dist * 8.333333e-6f);
            // The lower bound keeps the square root below defined; sg then restores the direction
            // that fabs removed.
            side = side < 0 ? 0 : (side > 12.345679f ? 12.345679f : side);
            fSide = (AreaSplitHalfTri(t, 5.8f, 5.3f, 0.001f, 0) +
                     0.35f * AreaSplitHalfTri(t, 0.5f, 0.2f, 0.001f, 0)) *
                    sg * std::sqrt(side) * 19;
            // Dividing by v makes the gain an added speed rather than a percentage: with the other
            // factors at 1, a car at 20000 gets a rate of 1.33, which is 6667 more. The speed
            // condition also keeps v away from zero.
            fSpeedRate = v > 2777.7778f ? 1 + Wedge(v, 38888.887f, 2777.7778f) *
                                                  AreaSplitTri(t, 6.1f, 4.9f, 1.6f, 0) * 6666.6665f * w / v
                                        : 1;
            fGripRate = (t > 0 && t < 5.3f) ? 1 + 0.2f * w : 1;
            // Holds the time just evaluated, so the trigger queries see a threshold crossed in
            // exactly one step.
            fTPrev = t;
            fT = t + CElapse::fdT;
        }
    }
    fClock += CElapse::fdT;
}

}  // namespace ek
