// Wheel positions of a car in millimetres, from the game's car type record.
#pragma once

#include <cstdint>

#include "engine/ekSConfigPlay.h"
#include "engine/geo/geoGeometry.h"

namespace ek {

struct STireDimension {
    geo::CVector3 vFront;
    geo::CVector3 vRear;
    int32_t nSpork = 1;

    STireDimension() = default;
    // Keeps the values even when they are out of range, after reporting it.
    explicit STireDimension(const SConfigCarType& t);
    bool IsInvalid() const;
};

}  // namespace ek
