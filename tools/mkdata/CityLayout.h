// The city layout of each course, computed by rule from the engine's
// compiled-in courses on every run: the road from the road frame's walk,
// kerbs and pavements beyond both edges, building blocks behind the
// pavements and the city's sun. The ground-collision and scenery writers
// share it. Game units (engine millimetres x 0.01, so decimetres), y up.
#pragma once

#include <vector>

#include "common/Vector.h"

namespace nsMkdata {

constexpr float kCityKerbWidth = 3.0f;       // 0.3 m
constexpr float kCityPavementWidth = 40.0f;  // 4 m
constexpr float kCityStationStep = 100.0f;   // 10 m between road cross-sections

// One cross-section of the road, left (negative PX) to right:
// pavement outer, kerb outer, road edge, road edge, kerb outer, pavement outer.
struct stCityStation {
    float odo;  // engine mm from the start line
    stVector3 pt[6];
    stVector3 centre;
};

struct stCityBlock {
    stVector2 corner[4];  // x, z; the first two face the road
    float ground;         // height of its foot
    float height;         // above the foot
};

struct stCityLayout {
    int course = 0;
    float length = 0;                     // game units
    std::vector<stCityStation> stations;  // the road is closed: the last joins the first
    std::vector<stCityBlock> blocks;
    stVector3 sun;  // unit vector toward the sun
};

// Course 1..4 (Chicago, London, San Francisco, New York); computed once.
const stCityLayout& CityLayout(int course);

}  // namespace nsMkdata
