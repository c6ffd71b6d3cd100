/*
 * Runs a small timer: a trigger arms it, and later calls derive the light from the elapsed time.
 */
#include "engine/ekCPassing.h"

#include <cmath>

#include "engine/ekCElapse.h"

namespace ek {

bool CPassing::Drive(bool trigger) {
    if (!bActive) {
        bBlink = 0;
        if (trigger) {
            ++nCount;
            bActive = 1;
            fTimer = 0;
        }
        return false;
    }
    float b = 3.003003f * fTimer;
    float whole = truncf(b);
    // Each flash takes a third of a second and is lit for its first 0.4, about 0.13 s.
    bBlink = (whole < 3 && b - whole < 0.4f) ? 1 : 0;
    fTimer += CElapse::fdT;
    if (fPeriod <= fTimer) bActive = 0;
    return bBlink != 0;
}

}  // namespace ek
