// The sample effects and their placement along each city's course line.
#pragma once

#include <string>
#include <vector>

#include "common/Vector.h"
#include "mkdata/XclbFile.h"

namespace nsMkdata {

struct stXclPlacement {
    int id = 0;
    std::string name;
    stVector3 pos{0, 0, 0};
    int rotate = 0;  // degrees
    int startType = 0, startPoint = 0, endType = 0, endPoint = 0;
};

// The rows of course 1..4's placement file; none for other courses.
std::vector<stXclPlacement> XclCoursePlacements(int course);
std::string XclPlacementCsv(const std::vector<stXclPlacement>& rows);
// The effect list's names in row order, and each effect as written.
std::vector<std::string> XclEffectNames();
stXclbDesc XclEffect(const std::string& name);

}  // namespace nsMkdata
