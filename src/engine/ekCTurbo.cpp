/*
 * Turns rev and throttle into a boost value and watches for sudden changes, one step per Drive
 * call. Both detectors compare the newest sample with the one five calls back, and both replace
 * the throttle for a while after an upshift. Init must run before CTurbo::Drive, which reads
 * through pRow.
 */
#include "engine/ekCTurbo.h"

namespace ek {

#define EK_BOOST_LOW -0.5f, -0.5f, -0.45f, -0.35f, -0.1f, -0.05f, 0, 0, 0, 0.05f
const float CTurbo::fBoostTbl[4][18] = {
    {EK_BOOST_LOW, 0.35f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f},
    {EK_BOOST_LOW, 0.55f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f},
    {EK_BOOST_LOW, 0.8f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f, 1.2f},
    {EK_BOOST_LOW, 0.9f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f},
};
#undef EK_BOOST_LOW

int CTurbo::TypeFromLevel(int level) {
    if (level <= 0) return 0;
    if (level <= 3) return 1;
    if (level <= 6) return 2;
    return 3;
}

void CTurbo::Init(int type) {
    *this = CTurbo();
    pRow = fBoostTbl[type < 0 ? 0 : (type > 3 ? 3 : type)];
}

void CTurbo::Drive(float rev, float throttle, bool shiftUp) {
    if (shiftUp) {
        fHoldThrottle = 0.6f * throttle;
        nHold = 10;
    }
    // Nine calls see the held throttle, the shift call included: it applies at counts 10 down to
    // 2, and at 1 the real throttle is back.
    if (nHold >= 2) throttle = fHoldThrottle;
    if (nHold > 0) --nHold;

    float x = (rev < 0 ? 0 : (rev > 1 ? 1 : rev)) * 16;
    int i = static_cast<int>(x);
    // Rev 1 gives index 16, so entry 17 exists to keep the i + 1 read inside the row.
    if (i > 16) i = 16;
    float row = pRow[i] + (pRow[i + 1] - pRow[i]) * (x - i);
    float target = pRow[0] + throttle * (row - pRow[0]);
    fBoost += (target - fBoost) * 0.3f;

    for (int k = 0; k < 5; ++k) fHist[k] = fHist[k + 1];
    fHist[5] = fBoost;
    float p = fHist[0];

    bBlowOffPrev = bBlowOff;
    if (bBlowOff) {
        if (fBoost < 0 || fBoost - p < -0.05f) bBlowOff = 0;
    } else if (p > 0.2f && fBoost - p < -0.27f) {
        bBlowOff = 1;
    }
}

void CFire::Drive(float rev, float throttle, bool shiftUp) {
    if (shiftUp) {
        fHoldThrottle = 0;
        nHold = 10;
    }
    if (nHold >= 2) throttle = fHoldThrottle;
    if (nHold > 0) --nHold;

    for (int k = 0; k < 5; ++k) {
        fThrottleHist[k] = fThrottleHist[k + 1];
        fRevHist[k] = fRevHist[k + 1];
    }
    fThrottleHist[5] = throttle;
    fRevHist[5] = rev;
    float a = fThrottleHist[0], r = fRevHist[0];

    // New triggers are ignored until the count is back at 0. GetFire answers at 26, 12 calls after
    // a start at 38 and 9 after a start at 35.
    if (nTimer > 0) {
        --nTimer;
    } else if (r > 0.7f) {
        if (a > 0.8f && a - throttle > 0.5f)
            nTimer = 38;
        else if (r - rev > 0.5f)
            nTimer = 35;
    }
}

}  // namespace ek
