// Writer of the sound library's 3D configuration (config_3d.bin): a 32-byte
// header and 304-byte parameter sets, levels in dB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nsMkdata {

struct st3DRow {
    float distance, volume, reverb, lfe, lowPass, highPass, priority;
};
struct st3DSet {
    std::vector<st3DRow> rows;  // ten
    float radius = 4, innerCone = 30, outerCone = 120, coneGain = -1, panOffset = 0, dynamicsThreshold = -12;
};
struct st3DConfigDesc {
    int8_t endian = 1;
    uint8_t major = 2, minor = 3;
    float gameRange = 1, sonicSpeed = 340, dopplerLimit = 2, dynamicsRate = 1;
    uint32_t structSize = 304;
    std::vector<st3DSet> sets;
};

// The library's built-in set (the evaluator's defaults).
st3DSet BuiltIn3DSet();
// The game's file: set 0 built in, 1 near (car sounds), 2 far (city ambience).
st3DConfigDesc Game3DConfig();
std::string Sound3DConfigBytes(const st3DConfigDesc& desc);

}  // namespace nsMkdata
