/*
 * Ranks the registered cars by odometer and turns each one's place and gaps into a speed
 * multiplier. After Init and one Regist per car, CBandDriver::Drive sorts the bands, writes
 * target, lead and last-place terms into them, and then lets each band compute its own output.
 * Only the target is eased in over time; the other terms act at once.
 */
#include "engine/ekCBand.h"

#include <cmath>

#include "engine/ekCElapse.h"
#include "engine/ekFunx.h"

namespace ek {

namespace {
float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
}  // namespace

void CBand::Init(const SBandData& d, int index) {
    pData = &d;
    nIndex = index;
    Reset();
}

void CBand::Reset() {
    fTime = 0;
    fRest = 20000000.0f;
    fTarget = fLead = fLast = fBoost = 0;
    fOut = 1.0f;
    nPlace = 0;
    fOdo = 0;
}

float CBand::DriveConvergeBoost(float target, float current) const {
    const float dt = CElapse::fdT;
    float diff = target - current;
    // Snapping when the difference is tiny, under 0.000067 at a 1/60 s step, lets the value settle
    // instead of stepping back and forth across the target.
    if (std::fabs(diff) < 0.004f * dt) return target;
    return current + (diff < 0 ? -1.0f : 1.0f) * UnivWedge(std::fabs(diff), 0, 0.2f, 0.004f, 0.024f) * dt;
}

void CBand::Drive() {
    fTime += CElapse::fdT;
    fBoost = DriveConvergeBoost(fTarget, fBoost);
    // The factor comes after the clamp, so it can carry the result outside 0.5 .. 1.32.
    fOut = Clamp(fBoost + 1 + fLead + fLast, 0.5f, 1.32f) * pData->fFactor;
    if ((pData->nKind & 0xff) == 0) fOut = 1.0f;
}

void CBandDriver::Init(float startOdo, float endOdo, int capacity) {
    fStartOdo = startOdo;
    fEndOdo = endOdo;
    // A repeated Init without End keeps the arrays and the first capacity; only the range and
    // count start over.
    if (!pRegist) {
        nCapacity = capacity;
        pRegist = new CBand*[capacity]();
        pSorted = new CBand*[capacity]();
    }
    nNum = 0;
}

void CBandDriver::End() {
    delete[] pRegist;
    delete[] pSorted;
    pRegist = pSorted = nullptr;
}

bool CBandDriver::Regist(CBand* band) {
    if (nNum >= nCapacity) return false;
    pRegist[nNum++] = band;
    return true;
}

void CBandDriver::SetSorted() {
    for (int i = 0; i < nNum; ++i) pSorted[i] = pRegist[i];
    // The strict comparison leaves cars with equal odometers in registration order.
    for (int i = 0; i < nNum; ++i)
        for (int j = 0; j + 1 < nNum - i; ++j)
            if (pSorted[j + 1]->fOdo > pSorted[j]->fOdo) {
                CBand* t = pSorted[j];
                pSorted[j] = pSorted[j + 1];
                pSorted[j + 1] = t;
            }
}

void CBandDriver::Drive() {
    if (nNum < 1) return;
    SetSorted();
    const int n = nNum;
    auto gap = [&](int j) { return pSorted[j - 1]->fOdo - pSorted[j]->fOdo; };
    auto lead = [&](int j) { return pSorted[0]->fOdo - pSorted[j]->fOdo; };
    for (int j = 0; j < n; ++j) {
        CBand& b = *pSorted[j];
        b.nPlace = j;
        b.fRest = fEndOdo - b.fOdo;
        b.fTarget = j > 0 ? 0.022f : 0;
        float close = 0;
        // Closeness to the car ahead pushes, closeness to the car behind holds back: gaps of 6000
        // ahead and 15000 behind give 15000 - 6000 = 9000, a boost of 0.015.
        if (j >= 1) close += std::fmax(0.0f, 21000 - gap(j));
        if (j < n - 1) close -= std::fmax(0.0f, 21000 - gap(j + 1));
        b.fTarget += Clamp(close, 0, 21000) * 1.6666667e-6f;
        b.fLead = lead(j) * 7.692308e-7f;
        b.fLast = 0;
    }
    if (n >= 4) {
        // Ramps from 81 to 161 behind the leader.
        pSorted[n - 2]->fTarget += Clamp((lead(n - 2) - 81) * 0.0125f, 0, 1) * 0.023f;
        pSorted[n - 1]->fTarget += Clamp((lead(n - 1) - 81) * 0.0125f, 0, 1) * 0.047f;
    }
    if (n >= 2) pSorted[n - 1]->fLast = Clamp(gap(n - 1) * 2.087912e-6f, 0, 0.35f);
    for (int i = 0; i < n; ++i) pRegist[i]->Drive();
}

}  // namespace ek
