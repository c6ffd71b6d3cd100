/*
 * Fades the raw steering values with a gain g that follows the steps since bActive last changed,
 * 0.01 a step, and refreshes Out on odd steps.
 */
#include "engine/ekReactive.h"

#include <cmath>

namespace ek {

namespace {
float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
}  // namespace

void CReactive::Drive(const SReactiveParam& raw) {
    const int n = ++nCnt;
    if (bActive)
        nLastActive = n;
    else
        nLastInactive = n;
    if (n & 1) {
        const float g =
            bActive ? Clamp((n - nLastInactive) * 0.01f, 0, 1) : 1 - Clamp((n - nLastActive) * 0.01f, 0, 1);
        Out.fCenterOffset = Clamp(g * raw.fCenterOffset, -1, 1);
        // Spring and viscosity fade to the resting values 0.3 and 0.5, not to zero like the other
        // two.
        Out.fSpring = Clamp(0.3f + (raw.fSpring - 0.3f) * g, 0, 1);
        Out.fViscosity = Clamp(0.5f + (raw.fViscosity - 0.5f) * g, 0, 1);
        // A one-step impulse between two refreshes is kept.
        const float r = std::fabs(fReflectPrev) > std::fabs(raw.fReflect) ? fReflectPrev : raw.fReflect;
        Out.fReflect = Clamp(g * r, -1, 1);
    }
    fReflectPrev = raw.fReflect;
}

}  // namespace ek
