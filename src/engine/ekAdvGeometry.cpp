/*
 * Builds a frame on a plane and crosses 2D lines using dot and cross products; the line formulas
 * divide by a term that is zero for parallel directions, so v must not run along vD.
 */
#include "engine/ekAdvGeometry.h"

#include <cmath>

namespace ek {

geo::CMatrix CPlain::GetMatrix() const {
    geo::CMatrix m;
    m.SetRow(0, geo::CVector3(vN.y, -vN.x, 0).Normal());
    m.SetRow(1, vN);
    m.SetRow(2, geo::CVector3(-vN.z * vN.x, -vN.z * vN.y, vN.x * vN.x + vN.y * vN.y).Normal());
    m.SetRow(3, vP);
    return m;
}

float CLine2D::GetIntersectLength(const geo::CVector2& v, const geo::CVector2& p) const {
    geo::CVector2 d = vP - p;
    float e = d.Dot(vD);
    float c = v.Dot(vD);
    // Squared perpendicular distance over squared sine: 3 away at a sine of 0.8 gives 3.75.
    float r = (d.Dot(d) - e * e) / (1.0f - c * c);
    return r > 0 ? sqrtf(r) : 0.0f;
}

geo::CVector2 CLine2D::GetIntersection(const geo::CVector2& v, const geo::CVector2& p) const {
    float s = (vP - p).Cross(vD) / v.Cross(vD);
    return p + v * s;
}

geo::CVector2 CLine2D::GetVectorProjection(const geo::CVector2& v, const geo::CVector2& w) const {
    return vD * (v.Cross(w) / v.Cross(vD));
}

}  // namespace ek
