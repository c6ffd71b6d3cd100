// One sample of a recorded run, 48 bytes, the same in memory and (packed) in
// the run file: where the car was on the road, how fast, its attitude, its
// time rate, the strongest contacts of the sampling period and its effect word.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/geo/geoGeometry.h"

namespace ek {

struct SSampleInfo091028 {
    float fOdo = 0;
    float fPX = 0;
    float fHeight = 0;
    float fSpeed = 0;
    geo::CEuler Rot;  // order 4
    int32_t nAreaId = 0;
    float fBoost = 1.0f;
    float fWall = 0;
    float fHit = 0;
    int16_t nHitId = 0;
    int16_t nFlags = 0;

    // The sample at fraction t between this one and next; angles take the shorter way.
    SSampleInfo091028 Bridge(const SSampleInfo091028& next, float t) const;
    void Reset();
    // Keeps the strongest wall and car contact of a sampling period.
    void HitInfoMerge(const SSampleInfo091028& o);
    void HitInfoOverWrite(const SSampleInfo091028& o);
    float GetPathLength(const SSampleInfo091028& o) const;
    void Print() const;
};

static_assert(sizeof(geo::CEuler) == 12, "three angles, padding, order");
static_assert(sizeof(SSampleInfo091028) == 48, "48-byte sample");
static_assert(offsetof(SSampleInfo091028, Rot) == 16 && offsetof(SSampleInfo091028, nAreaId) == 28 &&
                  offsetof(SSampleInfo091028, fBoost) == 32 && offsetof(SSampleInfo091028, nHitId) == 44 &&
                  offsetof(SSampleInfo091028, nFlags) == 46,
              "sample field offsets");

}  // namespace ek
