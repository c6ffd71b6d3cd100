// The city ambience: the environment bank (SE_ENVIRONMENT.vbk, 40 tones on
// bus 2 with the far 3D set) and the per-city placement files that put its
// emitters beside each course's centre line. Each tone has one dominant
// frequency, exported so tests can tell from a capture which one sounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Vector.h"
#include "mkdata/SoundBank.h"

namespace nsMkdata {

constexpr int kEnvironmentBankId = 2;
constexpr int kEnvironmentToneNum = 40;

double EnvironmentFrequency(int tone);
// Whether the tone loops: the counted ambience does; the bell, the cheer,
// the siren and the rushes of speed play out.
bool EnvironmentLoops(int tone);
std::vector<stToneDesc> GameEnvironmentTones();

struct stEnvPlacement {
    uint32_t tone = 0;
    uint32_t kind = 0;  // 0 point, 1 line
    stVector3 a{0, 0, 0}, b{0, 0, 0};
    float radius = 0, height = 0, volume = 1;
};
// A placement file: count, 8 unused bytes, 48-byte records.
std::string EnvPlacementBytes(const std::vector<stEnvPlacement>& records);
// The emitters of course 1..4 beside its generated centre line; none for 0.
std::vector<stEnvPlacement> CourseEnvPlacements(int course);

}  // namespace nsMkdata
