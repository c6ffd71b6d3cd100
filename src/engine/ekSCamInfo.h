// A camera in compact form (position, backward direction, roll, field of
// view) that can be blended and built from a few presets, and its conversion
// to and from the game's camera record with its view matrix.
#pragma once

#include <cstdint>

#include "engine/ekSInfo.h"
#include "engine/geo/geoGeometry.h"

namespace ek {

class CSlit;

struct SCamInfo {
    geo::CVector3 vPos;   // mm
    geo::CVector3 vBack;  // unit, from the looked-at point toward the camera
    geo::CAngle aRoll;
    int16_t nSpare = 0;
    float fFov = 0;  // degrees

    void Set(const SInfoCarCamera& c);
    SInfoCarCamera Get() const;
    SCamInfo Bridge(const SCamInfo& b, float t) const;
    void Print() const;
};

SCamInfo Camlet_FixedPos(const geo::CVector3& eye, const geo::CVector3& target, float fov);
SCamInfo Camlet_TenMcFront(const CSlit& frame, float x);
SCamInfo Camlet_TenRiRoll(const CSlit& frame, float t);
SCamInfo Camlet_TenMcAndRi(const geo::CVector3& car, const geo::CVector3& rival);

}  // namespace ek
