/*
 * Computes two-axis camera offsets, from a phase-driven shake that fades per call and from a
 * speed-graded noise wobble.
 */
#include "engine/ekCCamEff.h"

#include "engine/ekFunx.h"

namespace ek {

void CCamEff::Request(float ampA, float ampB, float decay, float degA, float degB) {
    // One stronger axis is enough, and then both are replaced: against 2 and 5, a request of 3 and
    // 1 lowers the second to 1.
    if (!(ampA > fAmpA || ampB > fAmpB)) return;
    fDecay = decay;
    fAmpA = ampA;
    fAmpB = ampB;
    aStepA = geo::CAngle(static_cast<int>(degA * geo::CAngle::DEG2ANG));
    aStepB = geo::CAngle(static_cast<int>(degB * geo::CAngle::DEG2ANG));
    aPhaseA = aPhaseB = geo::CAngle(0);
}

void CCamEff::Drive() {
    aPhaseA += aStepA;
    aPhaseB += aStepB;
    const float a = aPhaseA.Sin(), b = aPhaseB.Sin();
    // Squaring keeps the offset between 0 and the amplitude.
    fOutA = a * a * fAmpA;
    fOutB = b * b * fAmpB;
    fAmpA *= fDecay;
    fAmpB *= fDecay;
}

void CCamSway::Drive(float s, float speed) {
    const float* d = pData;
    float a = 0;
    if (speed > d[0])
        a = d[3];
    else if (speed > d[1])
        a = d[4];
    else if (speed > d[2])
        a = d[5];
    fOut2 = GetInvFreq(s * d[6]) * a;
    fOut1 = GetInvFreq(s * d[6] + 0.33f) * a;
}

}  // namespace ek
