// Two shapes on top of the geometry library: a plane (the car's contact plane)
// and a 2D line (road edges and section start lines).
#pragma once

#include "engine/geo/geoGeometry.h"

namespace ek {

struct CPlain {
    geo::CVector3 vN{0, 1, 0};  // unit normal
    geo::CVector3 vP;           // a point on the plane

    // X along (ny, -nx, 0), Y the normal, Z = X x Y; the normal must not be
    // parallel to world Z.
    geo::CMatrix GetMatrix() const;
};

struct CLine2D {
    geo::CVector2 vD{-1, 0};  // unit direction
    geo::CVector2 vP;         // a point on the line

    CLine2D() = default;
    CLine2D(const geo::CVector2& d, const geo::CVector2& p) : vD(d), vP(p) {}

    // Distance from p along the unit direction v to this line; never negative.
    float GetIntersectLength(const geo::CVector2& v, const geo::CVector2& p) const;
    // Where the line through p along v meets this line.
    geo::CVector2 GetIntersection(const geo::CVector2& v, const geo::CVector2& p) const;
    // The part of w along this line when w is split along this line and v.
    geo::CVector2 GetVectorProjection(const geo::CVector2& v, const geo::CVector2& w) const;
};

}  // namespace ek
