// Writers of the course light CSVs, used by mkdata and by the tests.
#pragma once

#include <string>

namespace nsMkdata {

// data/csv/race/light/light_<city>.csv of course 1..4.
std::string CourseLightCsv(int course);
// data/csv/break_object_light/<city>_lighting.csv: 6 stretches for Chicago, 20
// for New York, an empty block for the other two.
std::string BreakObjectLightingCsv(int course);

}  // namespace nsMkdata
