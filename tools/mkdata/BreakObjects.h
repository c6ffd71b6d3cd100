// Writers of the breakable street objects' files: the parameter table
// data/csv/break_object/break_object.csv and the placement files
// data/editor/object_bin_file/ajust_game/[atract_]<city>.bin (a signed count,
// 8 unread bytes, then 160-byte records). Used by mkdata and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Vector.h"

namespace nsMkdata {

struct stBOPlacement {
    int32_t type;
    stVector3 pos;     // ground point
    float yaw = 0;     // radians about y
    float height = 0;  // model origin above the ground point
};

// How far a street object's road face stands over the road's edge (0.3 m).
constexpr float kBreakObjectIntoRoad = 3.0f;

// Half extents (x, z) and half height of type 0..42's box, game units.
stVector3 BreakObjectHalfSize(int type);
// The file with the given records; count is written as given (fixtures may lie).
std::string BreakObjectPlacementFile(const std::vector<stBOPlacement>& objects, int32_t count);
std::string BreakObjectPlacementFile(const std::vector<stBOPlacement>& objects);
// The parameter table, both sections.
std::string BreakObjectCsv();
// The course's placement by rule along the city layout's kerbs.
std::vector<stBOPlacement> BreakObjectPlacement(int course, bool attract);

}  // namespace nsMkdata
