/*
 * Turns the raw input into the engine's record and holds the gear at neutral after hurried
 * shifting until the lever rests.
 */
#include "engine/ekCIO.h"

#include "engine/ekFunx.h"
#include "game/GameInput.h"

namespace ek {

void CIOBase::MakeLoseness() {
    fAccel = UnivWedge(fAccel, 0.2f, 1.0f, 0.0f, 1.0f);
    fBrake = UnivWedge(fBrake, 0.26f, 1.0f, 0.0f, 1.0f);
}

void CIO::Reset() { *this = CIO(); }

void CIO::Drive(const clGameInput& in) {
    int g = in.m_shiftPos + 1;
    if (g > 0)
        nLastLeverGear = g;
    else
        g = nLastLeverGear;  // a lever in no gate keeps the previous gear

    if (g != nPrevGear) {
        for (int i = 0; i < 4; ++i) nHoldHistory[i] = nHoldHistory[i + 1];
        nHoldHistory[4] = nHoldCount;
        nHoldCount = 0;
    }
    ++nHoldCount;

    if (bLock) {
        if (nHoldCount > 50) {
            bLock = 0;
            // Without this refill the old short holds would lock the gear again on the next call.
            for (int& h : nHoldHistory) h = 10000;
            nGear = g;
        } else {
            nGear = 0;
        }
    } else {
        // Adds the four older holds; the newest, in [4], is left out. Holds of 10, 15, 12 and 20
        // calls give 57 and lock.
        int sum = nHoldHistory[0] + nHoldHistory[1] + nHoldHistory[2] + nHoldHistory[3];
        if (sum < 60) {
            bLock = 1;
            nGear = 0;
        } else {
            nGear = g;
        }
    }
    nPrevGear = g;

    fSteer = -in.m_handle;
    fAccel = in.m_accel;
    fBrake = in.m_brake;
    bNitro = in.m_nitroTrigger ? 1 : 0;
    bView = in.m_viewTrigger ? 1 : 0;
}

}  // namespace ek
