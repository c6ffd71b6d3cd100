// The car effects' tables: each car's effect file (lamp models and the
// tail-light glow placements) and the start-smoke table of the four
// courses, with the fixtures the tests read.
#pragma once

#include <string>

namespace nsMkdata {

extern const char* const kCarEffectCodes[8];

// The effect file of car id 1..8.
std::string CarEffectCsv(int car);

// One phase of the start-smoke table, the same for both rear wheels.
struct stStartSmokePhase {
    float frames = 0, interval = 1, count = 1;  // emission frames, interval, particles per emission
    float scale = 2.0f, grow = 0.08f;
    float grey = 0.6f, alpha = 0.8f, fade = 0.012f, hold = 40.0f;
    float lift = 0.1f, back = -0.3f;  // velocity up and along the car
    float spread = 5;                 // the count cells of the value groups
};

// The table over the four courses, each course's phases from `phases`.
std::string StartSmokeCsv(const stStartSmokePhase phases[3]);
std::string StartSmokeSampleCsv();
// Predictable phases: 60 frames, interval 2, 3 particles, every count cell 1.
std::string StartSmokeFixture();
// The fixture cut after its London lines (no end marker).
std::string StartSmokeFixtureTruncated();
// The fixture with phase 0's particle count cell 2147483647.
std::string StartSmokeFixtureHugeCount();

}  // namespace nsMkdata
