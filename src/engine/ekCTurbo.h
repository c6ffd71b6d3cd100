// Turbo boost with its blow-off event, and the back-fire detector of sharp
// throttle lifts and rev drops.
#pragma once

#include <cstdint>

namespace ek {

class CTurbo {
public:
    static const float fBoostTbl[4][18];

    const float* pRow = nullptr;
    float fBoost = 0;
    int32_t nHold = 0;
    float fHoldThrottle = 0;
    float fHist[6] = {};  // oldest first
    uint8_t bBlowOff = 0;
    uint8_t bBlowOffPrev = 0;

    // Row from the power tune level: 0 or less row 0, 1-3 row 1, 4-6 row 2, above row 3.
    static int TypeFromLevel(int level);
    void Init(int type);
    void Drive(float rev, float throttle, bool shiftUp);
    bool GetBlowOffTrig() const { return bBlowOff && !bBlowOffPrev; }
};

class CFire {
public:
    float fThrottleHist[6] = {};
    float fRevHist[6] = {};
    int32_t nTimer = 0;
    int32_t nHold = 0;
    float fHoldThrottle = 0;

    void Init() { *this = CFire(); }
    void Drive(float rev, float throttle, bool shiftUp);
    bool GetFire() const { return nTimer == 26; }
};

}  // namespace ek
