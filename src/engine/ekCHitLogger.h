// Play-style verdicts from the player car's contacts: how hard it rams the
// human-driven cars and how often and how hard it meets the walls.
#pragma once

#include <cstdint>

#include "engine/ekCHit.h"

namespace ek {

class CHitLogger {
public:
    int32_t nFrame = 0;
    int32_t nFrameLast = 0;
    float fSum = 0;
    int32_t nPartnerLast = kHitNone;
    float fTotal = 0;

    void Drive(const SHitPushBack& car, const geo::CVector3& vel, const geo::CVector3& side, float unused);
    // -1 gentle, 0 normal, 1 rough.
    int GetPlayStyle() const;
};

class CWallLogger {
public:
    float fSum = 0;
    int32_t nCount = 0;

    void Drive(const SHitPushBack& course);
    int GetPlayStyle() const;
};

}  // namespace ek
