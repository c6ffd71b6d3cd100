// The race effects' sample data: each city's effect settings (colour control,
// fog, bloom, the tone rows along a dark stretch), the nitro screen effect's
// settings for both views, the speed-line and lens-flare textures and New
// York's depth-only building model. The tables place their column titles and
// keys at different cells per section, as edited tables do; they hold no
// comment lines, since a rewrite by the nitro settings menu would drop them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "mkdata/CityLayout.h"
#include "mkdata/CourseLine.h"
#include "mkdata/DdsFile.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"
#include "mkdata/MovingObjects.h"

namespace nsMkdata {
namespace {

constexpr float kPi = 3.14159265358979f;

struct stCity {
    const char* file;
    float gamma, contrast;
    bool fog;
    float fogNear, fogFar, fogColour[3];
    bool bloom;
    float dispersionRev, dispersionSun, skyMin, skyMax, attenuation, bright, skyColour[3];
};

// London greyer, New York with more contrast and at night without bloom,
// San Francisco's sky warm.
const stCity kCities[4] = {
    {"map_effect_chicago.csv",
     1.0f,
     0.08f,
     true,
     4000,
     40000,
     {0.72f, 0.78f, 0.86f},
     true,
     4,
     9,
     0.1f,
     0.7f,
     6,
     1.0f,
     {1.0f, 0.96f, 0.86f}},
    {"map_effect_london.csv",
     0.94f,
     -0.16f,
     true,
     2500,
     26000,
     {0.66f, 0.68f, 0.7f},
     true,
     5,
     8,
     0.08f,
     0.45f,
     4,
     1.0f,
     {0.92f, 0.92f, 0.94f}},
    {"map_effect_sanfrancisco.csv",
     1.04f,
     0.05f,
     true,
     5000,
     48000,
     {0.86f, 0.78f, 0.66f},
     true,
     4,
     10,
     0.15f,
     0.8f,
     5,
     1.0f,
     {1.0f, 0.8f, 0.55f}},
    {"map_effect_newyork.csv",
     1.15f,
     0.12f,
     true,
     3000,
     30000,
     {0.04f, 0.05f, 0.09f},
     false,
     6,
     6,
     0,
     0,
     1,
     1.0f,
     {0, 0, 0}},
};

std::string F(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

// A line with the cells at the given positions.
std::string Line(std::vector<std::pair<int, std::string>> cells) {
    std::vector<std::string> row;
    for (const auto& c : cells) {
        if (static_cast<int>(row.size()) <= c.first) row.resize(static_cast<size_t>(c.first) + 1);
        row[static_cast<size_t>(c.first)] = c.second;
    }
    std::string s;
    for (size_t i = 0; i < row.size(); ++i) s += (i ? "," : "") + row[i];
    return s + "\n";
}

// The middle point of the dark stretch, on the part of the line a race
// drives: in Chicago under the elevated track where the race reaches it,
// elsewhere beside the tallest block the race passes.
int DarkPoint(int course) {
    const std::vector<stVector3> pts = CourseLinePoints(course);
    const int n = static_cast<int>(pts.size());
    // Room for the 20-point stretch between the grid and the goal.
    const int first = 11, last = std::min(n, CourseGoalPoint(course)) - 11;
    if (last < first) return 0;
    if (course == 1) {
        const int train = static_cast<int>(MovingObjectPoints(1).points[1]);
        if (train >= first && train <= last) return train;
    }
    const stCityLayout& city = CityLayout(course);
    int best = first;
    float tallest = -1;
    for (const stCityBlock& b : city.blocks) {
        if (b.height <= tallest) continue;
        const float cx = (b.corner[0].x + b.corner[2].x) * 0.5f;
        const float cz = (b.corner[0].y + b.corner[2].y) * 0.5f;
        int nearest = -1;
        float nearestD = 1e30f;
        for (int i = 0; i < n; ++i) {
            const float d = (pts[i].x - cx) * (pts[i].x - cx) + (pts[i].z - cz) * (pts[i].z - cz);
            if (d < nearestD) nearestD = d, nearest = i;
        }
        if (nearest < first || nearest > last) continue;
        tallest = b.height;
        best = nearest;
    }
    return best;
}

std::string CourseEffectTable(int course) {
    const stCity& c = kCities[course - 1];
    const int n = CourseLinePointCount(course);
    const int mid = DarkPoint(course);
    // About 20 points, kept inside the line (the rows do not wrap).
    const int start = std::max(0, std::min(mid - 10, n - 21)), end = start + 20;
    std::string t;
    t += Line({{0, "<<color-control>>"}});
    t += Line({{0, "Key"}, {1, "Param"}, {2, "Note"}});
    t += Line({{0, "Enable"}, {1, "1"}});
    t += Line({{0, "Gamma"}, {1, F(c.gamma)}});
    t += Line({{0, "Contrast"}, {1, F(c.contrast)}});
    t += Line({{0, "<<end-color-control>>"}});
    t += Line({{1, "<<fog>>"}});
    t += Line({{1, "Key"}, {3, "Param1"}, {4, "Param2"}, {5, "Param3"}});
    t += Line({{1, "Enable"}, {3, c.fog ? "1" : "0"}});
    t += Line({{1, "Near"}, {3, F(c.fogNear)}});
    t += Line({{1, "Far"}, {3, F(c.fogFar)}});
    t += Line({{1, "Color"}, {3, F(c.fogColour[0])}, {4, F(c.fogColour[1])}, {5, F(c.fogColour[2])}});
    t += Line({{1, "<<end-fog>>"}});
    t += Line({{2, "<<bloom>>"}});
    t += Line({{2, "Key"}, {4, "Param1"}, {5, "Param2"}, {6, "Param3"}});
    t += Line({{2, "Enable"}, {4, c.bloom ? "1" : "0"}});
    t += Line({{2, "DispersionRev"}, {4, F(c.dispersionRev)}});
    t += Line({{2, "DispersionSun"}, {4, F(c.dispersionSun)}});
    t += Line({{2, "SkyMinRate"}, {4, F(c.skyMin)}});
    t += Line({{2, "SkyMaxRate"}, {4, F(c.skyMax)}});
    t += Line({{2, "SkyAttenuation"}, {4, F(c.attenuation)}});
    t += Line({{2, "SkyColor"}, {4, F(c.skyColour[0])}, {5, F(c.skyColour[1])}, {6, F(c.skyColour[2])}});
    t += Line({{2, "BrightRate"}, {4, F(c.bright)}});
    t += Line({{2, "<<end-bloom>>"}});
    t += Line({{0, "<<tone-mapping>>"}});
    t += Line({{0, "Key"}, {2, "Param"}});
    t += Line({{0, "Enable"}, {2, "1"}});
    t += Line({{0, "<<data>>"}});
    t += Line({{0, "StartPoint"}, {2, std::to_string(start)}});
    t += Line({{0, "EndPoint"}, {2, std::to_string(end)}});
    t += Line({{0, "Rate"}, {2, "0.7"}});
    t += Line({{0, "InCounter"}, {2, "0.1"}});
    t += Line({{0, "OutCounter"}, {2, "-0.05"}});
    t += Line({{0, "Bloom"}, {2, "0.5"}});
    t += Line({{0, "FocusOut"}, {2, "8"}});
    t += Line({{0, "FocusWait"}, {2, "60"}});
    t += Line({{0, "FocusReverse"}, {2, "120"}});
    t += Line({{0, "<<end-data>>"}});
    t += Line({{0, "<<end-tone-mapping>>"}});
    return t;
}

// One view's five blocks; "Param" stands one cell right of the keys.
std::string NitroView(const char* marker, const char* end, bool firstPerson) {
    const int k = firstPerson ? 1 : 0, v = k + 1;
    std::string t;
    auto row = [&](const char* key, const std::string& value) { t += Line({{k, key}, {v, value}}); };
    t += Line({{0, marker}});
    t += Line({{k, "<<system>>"}});
    t += Line({{k, "Key"}, {v, "Param"}});
    row("Pattern", "1");
    row("BlurRate", "0.8");
    t += Line({{k, "<<end-system>>"}});
    t += Line({{k, "<<monitor3d-screen>>"}});
    t += Line({{k, "Key"}, {v, "Param"}});
    row("1stLength", "100");
    row("1stStart", "0");
    row("1stEnd", "50");
    row("2ndLength", "70");
    row("2ndStart", "200");
    row("2ndEnd", "260");
    row("RestoreStart", "280");
    row("RestoreEnd", "300");
    t += Line({{k, "<<end-monitor3d-screen>>"}});
    t += Line({{k, "<<dof>>"}});
    t += Line({{k, "Key"}, {v, "Param"}});
    // Game units (decimetres): sharp from 2 or 3 m to 150 m, fully soft
    // beyond 600 m at full nitro.
    row("NearMax", firstPerson ? "0.5" : "0.3");
    row("FarMax", "0.8");
    row("FocusNear", firstPerson ? "20" : "30");
    row("FocusFar", "1500");
    row("MaxNear", firstPerson ? "8" : "6");
    row("MaxFar", "6000");
    row("1stRate", "1");
    row("1stStart", "0");
    row("1stEnd", "30");
    row("2ndRate", "1");
    row("2ndStart", "30");
    row("2ndEnd", "240");
    row("RestoreStart", "240");
    row("RestoreEnd", "300");
    t += Line({{k, "<<end-dof>>"}});
    t += Line({{k, "<<dashline>>"}});
    t += Line({{k, "Key"}, {v, "Param"}});
    row("OnStart", "0");
    row("OnEnd", "15");
    row("OffStart", "240");
    row("OffEnd", "300");
    row("MaxRate", "0.6");
    t += Line({{k, "<<end-dashline>>"}});
    t += Line({{k, "<<camera>>"}});
    t += Line({{k, "Key"}, {v, "Param"}});
    // A small pull-back along the camera's own axes (y up, z backwards).
    row("1stPosY", firstPerson ? "0.5" : "1");
    row("1stPosZ", firstPerson ? "3" : "6");
    row("1stStart", "0");
    row("1stEnd", "20");
    row("2ndPosY", firstPerson ? "0.3" : "0.6");
    row("2ndPosZ", firstPerson ? "2" : "4");
    row("2ndStart", "120");
    row("2ndEnd", "200");
    row("RestoreStart", "240");
    row("RestoreEnd", "300");
    t += Line({{k, "<<end-camera>>"}});
    t += Line({{0, end}});
    return t;
}

bool WriteEffectTables(const std::string& root, std::string& error) {
    for (int course = 1; course <= 4; ++course)
        if (!WriteDataFile(root, std::string("data/csv/effect/map/") + kCities[course - 1].file,
                           CourseEffectTable(course), error))
            return false;
    const std::string nitro = NitroView("<<1stview>>", "<<end-1stview>>", true) +
                              NitroView("<<3rdview>>", "<<end-3rdview>>", false);
    return WriteDataFile(root, "data/csv/effect/nitro.csv", nitro, error);
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::min(std::max(v, 0.0f), 1.0f) * 255.0f + 0.5f); }

// White streaks radiating from the centre, clear in the middle third.
std::string DashLine() {
    constexpr int n = 256;
    return WriteDds(DDS_ARGB8888, n, n, 1, false, [](int, int, int x, int y) {
        const float u = (x + 0.5f) / n * 2 - 1, v = (y + 0.5f) / n * 2 - 1;
        const float r = std::sqrt(u * u + v * v);
        const float a = std::atan2(v, u);
        // 48 streaks of uneven width and strength.
        const float k = a / (2 * kPi) * 48.0f;
        const int i = static_cast<int>(std::floor(k)) & 63;
        const float frac = k - std::floor(k);
        const float width = 0.18f + 0.5f * static_cast<float>((i * 37) % 11) / 11.0f;
        const float streak = std::max(0.0f, 1.0f - std::fabs(frac - 0.5f) * 2.0f / width);
        const float strength = 0.35f + 0.65f * static_cast<float>((i * 53) % 7) / 7.0f;
        const float radial = std::min(std::max((r - 1.0f / 3.0f) / 0.45f, 0.0f), 1.0f);
        return stRGBA{255, 255, 255, Byte(streak * strength * radial)};
    });
}

// A quarter sprite: the centre at texture corner (0, 0), the edge at (1, 1).
std::string FlareDds(int kind) {
    constexpr int n = 64;
    return WriteDds(DDS_ARGB8888, n, n, 1, false, [kind](int, int, int x, int y) {
        const float u = (x + 0.5f) / n, v = (y + 0.5f) / n;
        const float r = std::sqrt(u * u + v * v);
        float a = 0;
        stRGBA c{255, 255, 255, 0};
        if (kind == 0) {  // a ring
            a = std::exp(-((r - 0.72f) / 0.09f) * ((r - 0.72f) / 0.09f)) * 0.6f;
            c = {200, 230, 255, 0};
        } else if (kind == 1) {  // a soft disc
            a = std::pow(std::max(0.0f, 1.0f - r), 2.0f) * 0.55f;
            c = {255, 240, 210, 0};
        } else {  // a hexagonal iris
            const float h = std::max(u * 0.8660254f + v * 0.5f, v);
            a = h < 0.78f ? 0.16f + 0.18f * (h / 0.78f) : std::max(0.0f, 0.34f - (h - 0.78f) * 6.0f);
            c = {190, 255, 220, 0};
        }
        c.a = Byte(a);
        return c;
    });
}

// Closed prisms on the New York blocks beside the course, drawn into the
// scene's depth only.
std::string NewYorkDepth() {
    const stCityLayout& city = CityLayout(4);
    stModelDesc d;
    stMaterialDesc m;
    m.lighting = false;
    d.materials = {m};
    stNodeDesc node;
    node.name = "ny_depth";
    node.named = true;
    float radius = 0;
    for (const stCityBlock& b : city.blocks) {
        stMeshDesc mesh;
        const float y0 = b.ground, y1 = b.ground + b.height;
        float cx = 0, cz = 0;
        for (const stVector2& c : b.corner) cx += c.x / 4, cz += c.y / 4;
        for (int level = 0; level < 2; ++level)
            for (const stVector2& c : b.corner) {
                mesh.positions.insert(mesh.positions.end(), {c.x, level ? y1 : y0, c.y});
                mesh.normals.insert(mesh.normals.end(), {0, 1, 0});
            }
        // Four sides and the roof, both windings, so culling never hides them.
        const uint16_t faces[5][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}, {4, 5, 6, 7}};
        for (const auto& f : faces)
            mesh.indices.insert(mesh.indices.end(),
                                {f[0], f[1], f[2], f[0], f[2], f[3], f[0], f[2], f[1], f[0], f[3], f[2]});
        float r = 0;
        for (const stVector2& c : b.corner) r = std::max(r, std::hypot(c.x - cx, c.y - cz));
        mesh.boundCenter[0] = cx, mesh.boundCenter[1] = (y0 + y1) / 2, mesh.boundCenter[2] = cz;
        mesh.boundRadius = std::hypot(r, (y1 - y0) / 2);
        radius = std::max(radius, std::hypot(std::hypot(cx, cz), (y0 + y1) / 2) + mesh.boundRadius);
        node.meshes.push_back(mesh);
    }
    node.boundRadius = radius;
    d.nodes = {node};
    d.roots = {0};
    return WriteModelContainer(d);
}

bool WriteEffectModels(const std::string& root, std::string& error) {
    return WriteDataFile(root, "data/model/effect/dashline/ef_C_Line01.dds", DashLine(), error) &&
           WriteDataFile(root, "data/model/effect/lensflare/ef_lensflare01.dds", FlareDds(0), error) &&
           WriteDataFile(root, "data/model/effect/lensflare/ef_lensflare02.dds", FlareDds(1), error) &&
           WriteDataFile(root, "data/model/effect/lensflare/ef_lensflare03.dds", FlareDds(2), error) &&
           WriteDataFile(root, "data/model/stage/newyork_other/ny_depth.bin", NewYorkDepth(), error);
}

}  // namespace

MKDATA_WRITER("csv/effect", WriteEffectTables);
MKDATA_WRITER("model/effect", WriteEffectModels);

}  // namespace nsMkdata
