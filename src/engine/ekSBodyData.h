// The body geometry of a car's setting: track, axle distances, ride height,
// wheel radii and spoke count, in millimetres. The contact plane, the body
// model and the player car read it.
#pragma once

#include <cstdint>

namespace ek {

struct SBodyData {
    float fTrackF;  // front track
    float fTrackR;  // rear track
    float fAxleF;   // front axle distance ahead of the origin
    float fAxleR;   // rear axle distance behind it
    float fRide;    // wheel-centre height of the level car
    float fV5, fV6, fV7, fV8, fV9;
    float fSteerRatio;  // steering to wheel angle
    float fRadiusF;     // front wheel radius
    float fRadiusR;     // rear wheel radius
    int32_t nSpork;     // spokes: the wheel's rotational symmetry, at least 1
};

}  // namespace ek
