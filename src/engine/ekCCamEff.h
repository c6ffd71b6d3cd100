// Camera motion the player car adds to its cameras: a decaying two-axis shake
// started by road markings, and a speed-dependent noise wobble.
#pragma once

#include "engine/geo/geoMath.h"

namespace ek {

class CCamEff {
public:
    geo::CAngle aStepA, aStepB;
    geo::CAngle aPhaseA, aPhaseB;
    float fAmpA = 0, fAmpB = 0;
    float fDecay = 0;
    float fOutA = 0, fOutB = 0;

    void SetFirst() { *this = CCamEff(); }
    // Ignored unless stronger than the shake still running on some axis.
    void Request(float ampA, float ampB, float decay, float degA, float degB);
    void Drive();
};

class CCamSway {
public:
    const float* pData = nullptr;  // t1 > t2 > t3 (mm/s), a1, a2, a3, frequency factor
    float fOut1 = 0, fOut2 = 0;

    void Init(const float* data) {
        pData = data;
        fOut1 = fOut2 = 0;
    }
    void Drive(float s, float speed);
};

}  // namespace ek
