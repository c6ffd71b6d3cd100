// World units are 0.1 m: the orbits run 8 to 14 m out and 1.5 to 4 m up,
// looking at the roof. The car faces +z, so angle 0 is in front of it.
#include "mkdata/FinishCamera.h"

#include <cmath>
#include <cstring>

#include "mkdata/Mkdata.h"

namespace nsMkdata {

namespace {

// Start (0) and end (1) values of one path; FinishCamPath blends linearly between them while the
// angle covers half a turn.
struct stOrbit {
    float radius0, radius1;  // m
    float height0, height1;  // m
    float side;              // +1 round the car's left, -1 its right
};

const stOrbit kOrbits[3] = {
    {8.0f, 12.0f, 1.5f, 3.0f, 1.0f},
    {14.0f, 10.0f, 4.0f, 2.0f, -1.0f},
    {10.0f, 14.0f, 2.5f, 4.0f, 1.0f},
};

constexpr float kUnitsPerMetre = 10.0f;
constexpr float kRoof = 1.4f;  // m

// Shifting rather than copying fixes the byte order on any host: 600 (0x258) comes out as 58 02 00
// 00.
void Put(std::string& b, uint32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

void PutF(std::string& b, float f) {
    uint32_t v;
    std::memcpy(&v, &f, sizeof v);
    Put(b, v);
}

}  // namespace

std::vector<stFinishCamRecord> FinishCamPath(int k) {
    // A k outside 0..2 falls back to path 0 instead of reading past the table.
    const stOrbit& o = kOrbits[k < 0 || k > 2 ? 0 : k];
    const float pi = 3.14159265f;
    std::vector<stFinishCamRecord> path(FINISH_CAM_RECORDS);
    for (int f = 0; f < FINISH_CAM_RECORDS; ++f) {
        // Dividing by 599 lets the last record reach u = 1, so path 0 runs from eye (0, 15, 80) to
        // (0, 30, -120), give or take rounding.
        const float u = static_cast<float>(f) / (FINISH_CAM_RECORDS - 1);
        const float a = pi * u;
        const float r = (o.radius0 + (o.radius1 - o.radius0) * u) * kUnitsPerMetre;
        const float h = (o.height0 + (o.height1 - o.height0) * u) * kUnitsPerMetre;
        stFinishCamRecord& rec = path[f];
        // The sine stays at or above zero over the half turn, so side alone decides which flank is
        // passed.
        rec.eye[0] = o.side * r * std::sin(a);
        rec.eye[1] = h;
        rec.eye[2] = r * std::cos(a);
        rec.target[0] = 0.0f;
        rec.target[1] = kRoof * kUnitsPerMetre;
        rec.target[2] = 0.0f;
        rec.roll = 0.0f;
    }
    return path;
}

// The count is written as given, not taken from records, so a caller can make the two disagree.
// Each record is seven floats, 28 bytes.
std::string FinishCamBytes(int32_t count, const std::vector<stFinishCamRecord>& records) {
    std::string b;
    b.reserve(4 + 28 * records.size());
    Put(b, static_cast<uint32_t>(count));
    for (const stFinishCamRecord& r : records) {
        for (float v : r.eye) PutF(b, v);
        for (float v : r.target) PutF(b, v);
        PutF(b, r.roll);
    }
    return b;
}

bool WriteFinishCameras(const std::string& root, std::string& error) {
    for (int k = 0; k < 3; ++k) {
        const std::vector<stFinishCamRecord> path = FinishCamPath(k);
        // File names count from 1, so path 0 goes to finish_cam1.bin.
        const std::string rel = "data/finish/camera/finish_cam" + std::to_string(k + 1) + ".bin";
        if (!WriteDataFile(root, rel, FinishCamBytes(static_cast<int32_t>(path.size()), path), error)) return false;
    }
    return true;
}

}  // namespace nsMkdata

MKDATA_WRITER("finish/camera", nsMkdata::WriteFinishCameras);
