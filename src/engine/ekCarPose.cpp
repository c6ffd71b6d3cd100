/*
 * Converts engine rotations and positions into picture placements, and wheel positions into body
 * sizes.
 */
#include "engine/ekCarPose.h"

namespace ek {

geo::CMatrix Placed(const geo::CMatrix& rot, const geo::CVector3& pos) {
    geo::CMatrix m = RotOnly(rot);
    m.SetRow(3, pos * 0.01f);
    return m;
}

void SetBodyDimension(SBodyData& b, const STireDimension& d) {
    b.fTrackF = 2 * d.vFront.x;
    b.fTrackR = 2 * d.vRear.x;
    b.fAxleF = d.vFront.z;
    // Negated so that a rear wheel at z = -130 gives an axle distance of 130.
    b.fAxleR = -d.vRear.z;
    b.fRide = b.fRadiusF = b.fRadiusR = d.vFront.y;
    b.nSpork = d.nSpork < 1 ? 1 : d.nSpork;
}

}  // namespace ek
