// The race effects' sample models, motions, textures and the debris colour
// table, and the pieces tests build their fixtures from.
#pragma once

#include <string>
#include <vector>

#include "common/Vector.h"
#include "mkdata/ModelContainer.h"

namespace nsMkdata {

// The debris colour table: a heading, the cities' two colours each, New
// York's default and its 20 light colours.
std::string DestroyPatCsv();
// A null model whose nodes are named by format with each number, standing at
// the given places (one per number).
std::string SteamNullModel(const char* format, const std::vector<int>& numbers,
                           const std::vector<stVector3>& places);
// Where the steam stands on New York: by the course between line points 20
// and 50, the first half for area 4, the second for area 5.
std::vector<stVector3> SteamPlaces(int area);
// The nitro flame atlas: 4 x 2 frames, frame i a flame of its own height with
// its number drawn in the top left corner.
stModelDesc NitroFlameModel();

}  // namespace nsMkdata
