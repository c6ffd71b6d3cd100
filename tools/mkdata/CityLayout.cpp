/*
 * Walks a course's road and derives cross-sections, building blocks and a sun direction from it,
 * in game units. CityLayout is the way in: the first request for a course runs Build, and later
 * ones return the kept result. Build records all stations before it places blocks, because each
 * block corner is tested against the whole road. Heights come from a hash of block index and
 * course, so they repeat on every run.
 */
#include "mkdata/CityLayout.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "roadprobe/RoadProbe.h"

namespace nsMkdata {
namespace {

constexpr float kGame = 0.01f;  // engine mm to game units

stVector3 Game(const nsRoadProbe::stRoadSample& s) { return {s.x * kGame, s.y * kGame, s.z * kGame}; }

// Deterministic 0..1 for a block's index.
float Hash01(uint32_t i) {
    i ^= i >> 16;
    i *= 0x7feb352du;
    i ^= i >> 15;
    i *= 0x846ca68bu;
    i ^= i >> 16;
    // The low 24 bits fit a float exactly, so the result can reach 0 but stays below 1.
    return static_cast<float>(i & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Height of a block by the city's style.
float BlockHeight(int course, uint32_t i) {
    const float r = Hash01(i * 2654435761u + static_cast<uint32_t>(course));
    switch (course) {
        case 1:
            return 400.0f + 1000.0f * r;  // Chicago towers, 40..140 m
        case 2:
            return 100.0f + 60.0f * r;  // London terraces, 10..16 m
        case 3:
            return 70.0f + 50.0f * r;  // San Francisco houses, 7..12 m
        default:
            return 500.0f + 1200.0f * r;  // New York towers, 50..170 m
    }
}

stVector3 Sun(int course) {
    // Entry 0 is a filler so that the course number indexes directly; the vectors get unit length
    // below.
    static const stVector3 kSun[5] = {
        {0, 1, 0}, {0.45f, 0.6f, 0.3f}, {-0.3f, 0.45f, 0.5f}, {0.5f, 0.7f, -0.35f}, {-0.4f, 0.75f, -0.3f}};
    stVector3 s = kSun[course];
    const float l = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
    return {s.x / l, s.y / l, s.z / l};
}

void Build(stCityLayout& L) {
    nsRoadProbe::clRoadWalker w(L.course);
    L.length = w.length() * kGame;
    const float mmStep = kCityStationStep / kGame;
    // Stopping half a step early avoids a sliver where the road closes: 26 m gives stations at 0,
    // 10 and 20 m and a 6 m closing gap, while 24 m stops at 10 m and leaves 14 m.
    for (float odo = 0; odo < w.length() - 0.5f * mmStep; odo += mmStep) {
        stCityStation s;
        s.odo = odo;
        const nsRoadProbe::stRoadSample c = w.at(odo, 0);
        s.centre = Game(c);
        const float kerb = kCityKerbWidth / kGame, pave = kCityPavementWidth / kGame;
        const float px[6] = {c.leftPX - kerb - pave, c.leftPX - kerb,        c.leftPX, c.rightPX,
                             c.rightPX + kerb,       c.rightPX + kerb + pave};
        for (int k = 0; k < 6; ++k) s.pt[k] = Game(w.at(odo, px[k]));
        L.stations.push_back(s);
    }
    L.sun = Sun(L.course);

    // Blocks: every sixth station on each side, 2 m behind the pavement,
    // 30 m along the road and 12 m deep, kept only when every corner stays
    // clear of the road and its pavements everywhere on the course.
    const size_t n = L.stations.size();
    uint32_t index = 0;
    for (size_t i = 0; i + 3 < n; i += 6) {
        // The index also advances for rejected blocks, so dropping one leaves the heights of the
        // others unchanged.
        for (int side = 0; side < 2; ++side, ++index) {
            const int outer = side == 0 ? 0 : 5, inner = side == 0 ? 1 : 4;
            stCityBlock b;
            float ground = 0;
            for (int e = 0; e < 2; ++e) {
                const stCityStation& s = L.stations[i + 3 * e];
                float dx = s.pt[outer].x - s.pt[inner].x, dz = s.pt[outer].z - s.pt[inner].z;
                const float l = std::sqrt(dx * dx + dz * dz);
                if (l <= 0) continue;
                dx /= l;
                dz /= l;
                b.corner[e] = {s.pt[outer].x + 20.0f * dx, s.pt[outer].z + 20.0f * dz};
                // Filling 0 and 3, then 1 and 2, keeps the corners in order around the outline, as
                // wall building needs.
                b.corner[3 - e] = {s.pt[outer].x + 140.0f * dx, s.pt[outer].z + 140.0f * dz};
                ground += 0.5f * s.pt[outer].y;
            }
            b.ground = ground;
            b.height = BlockHeight(L.course, index);
            bool clear = true;
            for (const stVector2& q : b.corner) {
                for (const stCityStation& s : L.stations) {
                    // PX 0 need not lie midway between the edges, so both sides are measured and
                    // the wider one counts.
                    const float half = std::hypot(s.pt[0].x - s.centre.x, s.pt[0].z - s.centre.z);
                    const float half2 = std::hypot(s.pt[5].x - s.centre.x, s.pt[5].z - s.centre.z);
                    const float keep = std::fmax(half, half2) + 10.0f;  // 1 m to spare
                    // A stVector2 holds z in its y.
                    if (std::hypot(q.x - s.centre.x, q.y - s.centre.z) < keep) {
                        clear = false;
                        break;
                    }
                }
                if (!clear) break;
            }
            if (clear) L.blocks.push_back(b);
        }
    }
}

}  // namespace

const stCityLayout& CityLayout(int course) {
    static std::unique_ptr<stCityLayout> s_cache[5];
    if (course < 1 || course > 4) course = 1;
    if (!s_cache[course]) {
        s_cache[course] = std::make_unique<stCityLayout>();
        // Must be set before Build, which reads it for the road, sun and heights.
        s_cache[course]->course = course;
        Build(*s_cache[course]);
    }
    return *s_cache[course];
}

}  // namespace nsMkdata
