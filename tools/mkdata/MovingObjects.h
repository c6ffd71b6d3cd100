// The cities' moving objects (trains, trams, planes, the airship, the Ferris
// wheel, search lights, barricades) with their motions, placed by rule on
// the course line and city layout. Used by mkdata and by tests that look
// for them on screen.
#pragma once

#include <string>
#include <vector>

#include "mkdata/ModelContainer.h"

namespace nsMkdata {

struct stMovingObject {
    std::string model, motion;  // data paths; either may be empty
    stModelDesc desc;
    stMotionDesc motionDesc;
};

// The course points the objects are placed by, per course 1..4:
// Chicago barricade, train; London barricades 1 and 2, Ferris wheel, airship
// lap 1 and later laps; San Francisco trams A..C, plane pairs 1..4;
// New York search lights 1 and 2.
struct stMovingObjectPoints {
    std::vector<float> points;
};
const stMovingObjectPoints& MovingObjectPoints(int course);

std::vector<stMovingObject> MovingObjects(int course);

}  // namespace nsMkdata
