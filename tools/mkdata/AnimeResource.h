// Sample 2D animation files (.anm): a builder for tests and one file for
// every row of the animation file table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nsMkdata {

struct stAnmPart {
    int32_t image;
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    int32_t mul[4] = {256, 256, 256, 256};
    int32_t add[4] = {0, 0, 0, 0};
    int32_t blend = 0;
};

// Each frame lists its parts; frames are stored one after the other.
std::string WriteAnm(const std::vector<std::vector<stAnmPart>>& frames);

}  // namespace nsMkdata
