/*
 * Scores contacts as they happen and turns the running totals into verdicts; CHitLogger times its
 * events by counting Drive calls, so it expects one call per frame.
 */
#include "engine/ekCHitLogger.h"

#include <cmath>

namespace ek {

void CHitLogger::Drive(const SHitPushBack& r, const geo::CVector3& v, const geo::CVector3& side, float) {
    ++nFrame;
    const float speed = v.Length();
    if (r.bHit && r.nPartner <= 3 && r.nPartner <= nPartnerLast && speed > 10000) {
        nFrameLast = nFrame;
        nPartnerLast = r.nPartner;
        float hit = -v.Dot(r.vImpulse) / speed;
        if (hit < 0) hit = 0;
        geo::CVector3 q = r.fStrength > 0.01f ? r.vImpulse * (1.0f / r.fStrength) : geo::CVector3();
        fSum += hit * (0.8f * std::fabs(q.Dot(side)) + 0.2f);
    }
    // An event closes ten frames after its last counted contact and adds at most 2500: one event
    // stays below 3500, three full ones reach 7500 and verdict 1.
    if (nFrame - nFrameLast == 10 && nPartnerLast != kHitNone) {
        nPartnerLast = kHitNone;
        fTotal += fSum < 0 ? 0 : (fSum > 2500 ? 2500 : fSum);
        fSum = 0;
    }
}

int CHitLogger::GetPlayStyle() const {
    if (fTotal < 3500) return -1;
    return fTotal >= 7500 ? 1 : 0;
}

void CWallLogger::Drive(const SHitPushBack& r) {
    if (r.bHit && !r.bHitPrev) {
        ++nCount;
        fSum += r.fStrength;
    }
}

int CWallLogger::GetPlayStyle() const {
    if (fSum > 300000 || nCount > 30) return 1;
    if (fSum < 20000 && nCount < 7) return -1;
    return 0;
}

}  // namespace ek
