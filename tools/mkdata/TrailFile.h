// Recorded-run files written from plain tables, independently of the engine's
// recorder, so that the engine's reader and writer are checked against a
// second implementation of the format. Also the damaged files the tests need.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nsMkdata {

// One 48-byte sample, field by field.
struct stTrailSample {
    float odo = 0, px = 0, height = 0, speed = 0;
    int16_t rot[3] = {0, 0, 0};
    int32_t order = 4;
    int32_t areaId = 0;
    float boost = 1, wall = 0, hit = 0;
    int16_t hitId = 0, flags = 0;
};

struct stTrail {
    uint32_t version = 0x00100115;
    std::vector<int32_t> areas;
    int32_t stage = 0;
    uint32_t seed = 0;
    float lapSec = 0;
    float startSec = 8.16f;  // not written by the old version
    float period = 0.05f;
    std::vector<stTrailSample> samples;
    // Written in place of the true counts when set (damaged fixtures).
    bool overrideAreaCount = false;
    int32_t areaCount = 0;
    bool overrideSampleCount = false;
    int32_t sampleCount = 0;
};

// The complete file: header, plane-packed and delta-coded samples, byte sum.
std::string TrailBytes(const stTrail& t);

// A plain run on a city (1..4): count samples at a steady 100 km/h from
// startOdo, 3 frames at fps apart.
stTrail SampleTrail(int city, int count, float startOdo, float fps);

// The end offset of every field of the file and the loader's step code for a
// file cut inside that field.
struct stTrailField {
    size_t end;
    int code;
};
std::vector<stTrailField> TrailFields(const stTrail& t);

}  // namespace nsMkdata
