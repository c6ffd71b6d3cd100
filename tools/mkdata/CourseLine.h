// Writer of the course-line files: a u32 count, a flag byte, then x, y, z
// per point. Used by mkdata and by the tests.
#pragma once

#include <string>
#include <vector>

#include "common/Vector.h"

namespace nsMkdata {

int CourseLinePointCount(int course);                 // 880, 200, 760, 212
std::vector<stVector3> CourseLinePoints(int course);  // along the road centre, game units
// The point at which a race on the course reaches its goal: the line's count
// where the race ends at the start line after its laps, else the point of the
// goal's distance on a race shorter than one lap.
int CourseGoalPoint(int course);
std::string CourseLineFile(const std::vector<stVector3>& points, bool flag);

}  // namespace nsMkdata
