// The authored effects of the four cities: the effect list data/xcl/xcl_def.csv,
// per effect its .xclb, texture list and DDS textures, and one placement file
// per city that stands them on the pavement beside its course line. Units are
// the game's (decimetres); a particle of scale 1 is 2 units wide.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "mkdata/CityLayout.h"
#include "mkdata/CourseLine.h"
#include "mkdata/DdsFile.h"
#include "mkdata/EnvironmentSound.h"
#include "mkdata/Mkdata.h"
#include "mkdata/XclEffects.h"
#include "mkdata/XclbFile.h"

namespace nsMkdata {
namespace {

stXclbVec Vec(float x, float y, float z) {
    stXclbVec v;
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

stXclbColorKey Colour(int time, float a, float r, float g, float b) {
    stXclbColorKey k;
    k.time = time;
    k.base[0] = a;
    k.base[1] = r;
    k.base[2] = g;
    k.base[3] = b;
    return k;
}

// A looping emitter of `events` single shots of particle 0 per cycle of `life` seconds.
stXclbEmitter Stream(float life, int events, int shots, const char* key) {
    stXclbEmitter e;
    e.lifeMin = e.lifeMax = life;
    e.loop = true;
    e.emitMode = 0;
    e.eventCount = events;
    e.shotCount = shots;
    e.particleList = {0};
    e.batchKey = key;
    e.scale.valueBase = Vec(1, 1, 1);
    return e;
}

void Uniform(stXclbTrack& t, float value, float range, float velocity, float velocityRange) {
    t.valueUniform = t.velocityUniform = t.accelUniform = true;
    t.valueBase = Vec(value, value, value);
    t.valueRange = Vec(range, range, range);
    t.velocityBase = Vec(velocity, velocity, velocity);
    t.velocityRange = Vec(velocityRange, velocityRange, velocityRange);
}

// Steam from a street grate: grey puffs facing the screen that grow and fade.
stXclbDesc Steam() {
    stXclbDesc d;
    d.emitters.push_back(Stream(3.0f, 24, 1, "steam"));
    stXclbParticle p;
    p.drawKind = 2;
    p.lifeMin = 2.4f;
    p.lifeMax = 3.0f;
    p.translation.valueRange = Vec(8, 0, 8);
    p.translation.velocityBase = Vec(0, 14, 0);
    p.translation.velocityRange = Vec(5, 4, 5);
    Uniform(p.scale, 5, 2, 7, 2);
    p.rotation.valueRange = Vec(0, 0, 360);
    p.rotation.velocityRange = Vec(0, 0, 60);
    p.blendMode = 0;
    p.colorKeys = {Colour(0, 170, 190, 190, 195), Colour(100, 0, 235, 235, 240)};
    p.textureName = "steam.dds";
    d.particles.push_back(p);
    return d;
}

// A fountain: blue-white drops thrown up in a cone, falling back, added to the scene.
stXclbDesc Fountain() {
    stXclbDesc d;
    d.emitters.push_back(Stream(1.0f, 60, 3, "drop"));
    stXclbParticle p;
    p.drawKind = 2;
    p.lifeMin = 1.3f;
    p.lifeMax = 1.7f;
    p.translation.valueBase = Vec(0, 12, 0);
    p.translation.valueRange = Vec(4, 0, 4);
    p.translation.velocityBase = Vec(0, 48, 0);
    p.translation.velocityRange = Vec(26, 10, 26);
    p.translation.accelBase = Vec(0, -62, 0);
    Uniform(p.scale, 1.6f, 0.8f, 0, 0);
    p.blendMode = 2;
    p.colorKeys = {Colour(0, 230, 200, 225, 255), Colour(100, 90, 170, 200, 255)};
    p.textureName = "drop.dds";
    d.particles.push_back(p);
    return d;
}

// A neon sign: a free quad whose letters scroll, added to the scene. Each
// cycle's quad overlaps the next for a moment: the sign flickers brighter.
stXclbDesc Neon() {
    stXclbDesc d;
    stXclbEmitter e = Stream(4.0f, 1, 1, "neon");
    d.emitters.push_back(e);
    stXclbParticle p;
    p.drawKind = 1;
    p.lifeMin = p.lifeMax = 4.15f;
    p.translation.valueBase = Vec(0, 50, 0);
    p.scale.valueBase = Vec(30, 8, 1);
    p.blendMode = 2;
    p.textureName = "neon.dds";
    p.textureMode = 1;
    p.textureWidth = 128;
    p.textureHeight = 32;
    p.scrollSpeedX = 32;
    d.particles.push_back(p);
    return d;
}

// A banner on an upright quad stepping through the four frames of its atlas,
// some 5 m by 3 m, hung high enough to clear the passers-by.
stXclbDesc Flag() {
    stXclbDesc d;
    d.emitters.push_back(Stream(0.8f, 1, 1, "flag"));
    stXclbParticle p;
    p.drawKind = 3;
    p.lifeMin = p.lifeMax = 0.8f;
    p.translation.valueBase = Vec(0, 56, 0);
    p.scale.valueBase = Vec(24, 16, 1);
    p.blendMode = 0;
    p.textureName = "flag.dds";
    p.textureMode = 2;
    p.textureWidth = 128;
    p.textureHeight = 32;
    for (int f = 0; f < 4; ++f) {
        stXclbAnimKey k;
        k.time = 25 * f;
        k.x = 32 * f;
        k.width = 32;
        k.height = 32;
        p.animKeys.push_back(k);
    }
    d.particles.push_back(p);
    return d;
}

// Leaves falling and turning over on upright quads.
stXclbDesc Leaves() {
    stXclbDesc d;
    d.emitters.push_back(Stream(2.0f, 10, 1, "leaf"));
    stXclbParticle p;
    p.drawKind = 3;
    p.lifeMin = 3.5f;
    p.lifeMax = 4.5f;
    p.translation.valueBase = Vec(0, 70, 0);
    p.translation.valueRange = Vec(50, 10, 50);
    p.translation.velocityBase = Vec(0, -16, 0);
    p.translation.velocityRange = Vec(10, 4, 10);
    Uniform(p.scale, 2.2f, 0.5f, 0, 0);
    p.rotation.mode = 1;
    for (int i = 0; i <= 4; ++i) {
        stXclbKey k;
        k.time = 25 * i;
        k.value = Vec(90.0f * i, 0, 45.0f * ((i % 2) ? 1 : -1));
        p.rotation.keys.push_back(k);
    }
    p.blendMode = 0;
    p.textureName = "leaf.dds";
    d.particles.push_back(p);
    return d;
}

// Confetti drifting down, each piece its own colour.
stXclbDesc Confetti() {
    stXclbDesc d;
    d.emitters.push_back(Stream(1.0f, 40, 2, "kamifubuki"));
    stXclbParticle p;
    p.drawKind = 2;
    p.lifeMin = 3.0f;
    p.lifeMax = 4.0f;
    p.translation.valueBase = Vec(0, 90, 0);
    p.translation.valueRange = Vec(70, 10, 70);
    p.translation.velocityBase = Vec(0, -15, 0);
    p.translation.velocityRange = Vec(12, 5, 12);
    Uniform(p.scale, 1.2f, 0.3f, 0, 0);
    p.rotation.valueRange = Vec(0, 0, 360);
    p.rotation.velocityRange = Vec(0, 0, 540);
    p.blendMode = 0;
    stXclbColorKey a = Colour(0, 255, 100, 100, 100), b = Colour(100, 200, 100, 100, 100);
    for (stXclbColorKey* k : {&a, &b})
        for (int c = 1; c < 4; ++c) k->range[c] = 155;
    p.colorKeys = {a, b};
    p.textureName = "mbr_ef_kamifubuki01.dds";
    d.particles.push_back(p);
    return d;
}

// Fireworks: three timed bursts a cycle, sparks flying out between bounds,
// red, then yellow, then gone. They burst 40 m up, some 30 m across, so the
// street ahead shows them from the trigger on.
stXclbDesc Fireworks() {
    stXclbDesc d;
    stXclbEmitter e = Stream(3.0f, 0, 0, "spark");
    e.emitMode = 1;
    e.timings = {{0, 40}, {90, 40}, {180, 40}};
    e.translation.valueBase = Vec(0, 420, 0);
    e.translation.valueRange = Vec(150, 80, 150);
    d.emitters.push_back(e);
    stXclbParticle p;
    p.drawKind = 2;
    p.lifeMin = 1.1f;
    p.lifeMax = 1.5f;
    p.translation.mode = 2;
    p.translation.bounds[1].min = Vec(-150, -150, -150);
    p.translation.bounds[1].max = Vec(150, 150, 150);
    p.translation.bounds[2].base = Vec(0, -40, 0);
    Uniform(p.scale, 6.0f, 1.5f, 0, 0);
    p.blendMode = 2;
    p.colorKeys = {Colour(0, 255, 255, 40, 20), Colour(45, 255, 255, 230, 60), Colour(100, 0, 255, 200, 40)};
    p.textureName = "spark.dds";
    d.particles.push_back(p);
    return d;
}

// A short white flash, once: a burst some 25 m across that swells, holds
// its light for a moment and fades, large enough to read from the car a
// course point away.
stXclbDesc Flash() {
    stXclbDesc d;
    stXclbEmitter e = Stream(0.6f, 1, 1, "spark");
    e.loop = false;
    d.emitters.push_back(e);
    stXclbParticle p;
    p.drawKind = 2;
    p.lifeMin = p.lifeMax = 0.8f;
    p.translation.valueBase = Vec(0, 140, 0);
    Uniform(p.scale, 260, 0, 180, 0);
    p.blendMode = 2;
    p.colorKeys = {Colour(0, 255, 255, 255, 255), Colour(40, 255, 255, 255, 255), Colour(100, 0, 255, 255, 255)};
    p.textureName = "spark.dds";
    d.particles.push_back(p);
    return d;
}

// A soft round spot: alpha falls from the centre.
stRGBA Spot(int x, int y, int size, stRGBA c, float power) {
    const float h = 0.5f * static_cast<float>(size);
    const float r = std::hypot(static_cast<float>(x) + 0.5f - h, static_cast<float>(y) + 0.5f - h) / h;
    const float k = std::pow(std::max(0.0f, 1.0f - r), power);
    return {c.r, c.g, c.b, static_cast<uint8_t>(std::lround(255.0f * k))};
}

std::string SpotTexture(stRGBA c, float power) {
    return WriteDds(DDS_ARGB8888, 64, 64, 1, false, [=](int, int, int x, int y) { return Spot(x, y, 64, c, power); });
}

// The sign: magenta letters on black (black adds nothing), 128 x 32.
std::string NeonTexture() {
    return WriteDds(DDS_ARGB8888, 128, 32, 1, false, [](int, int, int x, int y) {
        const bool frame = y < 2 || y > 29;
        const int cell = x % 16;
        const bool letter = y >= 8 && y < 24 && cell >= 3 && cell < 13 && (cell < 5 || cell > 10 || y < 10 || y > 21);
        return (frame || letter) ? stRGBA{255, 40, 220, 255} : stRGBA{0, 0, 0, 255};
    });
}

// Four frames of a red and white banner, its stripes shifted a little each frame.
std::string FlagTexture() {
    return WriteDds(DDS_ARGB8888, 128, 32, 1, false, [](int, int, int x, int y) {
        const int frame = x / 32, u = x % 32;
        const int wave = static_cast<int>(std::lround(2.0 * std::sin((u + 8 * frame) * 0.4)));
        const bool red = ((y + wave) / 6) % 2 == 0;
        return red ? stRGBA{220, 30, 40, 255} : stRGBA{245, 245, 240, 255};
    });
}

std::string LeafTexture() {
    return WriteDds(DDS_ARGB8888, 32, 32, 1, false, [](int, int, int x, int y) {
        const float u = (static_cast<float>(x) - 15.5f) / 16.0f, v = (static_cast<float>(y) - 15.5f) / 16.0f;
        const bool in = u * u * 2.2f + v * v < 0.9f;
        return in ? stRGBA{200, static_cast<uint8_t>(110 + y * 2), 30, 255} : stRGBA{0, 0, 0, 0};
    });
}

std::string PaperTexture() {
    return WriteDds(DDS_ARGB8888, 16, 16, 1, false, [](int, int, int x, int y) {
        const bool in = x >= 2 && x < 14 && y >= 4 && y < 12;
        return in ? stRGBA{255, 255, 255, 255} : stRGBA{255, 255, 255, 0};
    });
}

struct stEffectFiles {
    const char* name;  // the folder and the base name
    stXclbDesc (*build)();
    std::vector<std::pair<const char*, std::string (*)()>> textures;
};

std::string SteamDds() { return SpotTexture({235, 235, 235, 255}, 1.5f); }
std::string DropDds() { return SpotTexture({210, 230, 255, 255}, 2.0f); }
std::string SparkDds() { return SpotTexture({255, 255, 255, 255}, 2.5f); }

// Row order is the effect list's: row 2, which the effect viewer starts with, is the fountain.
const stEffectFiles kEffects[] = {
    {"steam", Steam, {{"steam.dds", SteamDds}}},
    {"neon", Neon, {{"neon.dds", NeonTexture}}},
    {"fountain", Fountain, {{"drop.dds", DropDds}}},
    {"flag", Flag, {{"flag.dds", FlagTexture}}},
    {"leaf", Leaves, {{"leaf.dds", LeafTexture}}},
    {"kamifubuki", Confetti, {{"mbr_ef_kamifubuki01.dds", PaperTexture}}},
    {"fireworks", Fireworks, {{"spark.dds", SparkDds}}},
    {"flash", Flash, {{"spark.dds", SparkDds}}},
};

float Dist2D(const stVector3& a, const stVector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The centre of the pavement on one side (left -1, right +1) beside a point of the line.
stVector3 Pavement(int course, const stVector3& p, int side) {
    const stCityLayout& L = CityLayout(course);
    const stCityStation* best = nullptr;
    float d = 1e30f;
    for (const stCityStation& s : L.stations) {
        const float e = Dist2D(s.centre, p);
        if (e < d) {
            d = e;
            best = &s;
        }
    }
    if (!best) return p;
    const stVector3& a = side < 0 ? best->pt[0] : best->pt[5];
    const stVector3& b = side < 0 ? best->pt[1] : best->pt[4];
    return {0.5f * (a.x + b.x), 0.5f * (a.y + b.y), 0.5f * (a.z + b.z)};
}

// Degrees about the vertical that turn a quad's width along the road at point i.
int AlongRoad(const std::vector<stVector3>& line, int i) {
    const stVector3& a = line[static_cast<size_t>(i)];
    const stVector3& b = line[static_cast<size_t>((i + 1) % static_cast<int>(line.size()))];
    return static_cast<int>(std::lround(std::atan2(b.z - a.z, b.x - a.x) * 180.0 / M_PI));
}

int Nearest(const std::vector<stVector3>& line, float x, float z) {
    int best = 0;
    float d = 1e30f;
    for (size_t i = 0; i < line.size(); ++i) {
        const float e = std::hypot(line[i].x - x, line[i].z - z);
        if (e < d) {
            d = e;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

}  // namespace

std::vector<stXclPlacement> XclCoursePlacements(int course) {
    std::vector<stXclPlacement> out;
    if (course < 1 || course > 4) return out;
    const std::vector<stVector3> line = CourseLinePoints(course);
    const int n = static_cast<int>(line.size());
    if (n < 60) return out;
    // Placed at point + ahead (a share of the way to the next point), on the
    // pavement of one side (left -1, right +1) or over the road (0).
    auto at = [&](const char* name, int point, int side, int start, int startPoint, int end, int endPoint,
                  float ahead = 0) {
        const int i = ((point % n) + n) % n;
        const stVector3& a = line[static_cast<size_t>(i)];
        const stVector3& b = line[static_cast<size_t>((i + 1) % n)];
        const stVector3 p{a.x + (b.x - a.x) * ahead, a.y + (b.y - a.y) * ahead, a.z + (b.z - a.z) * ahead};
        stXclPlacement r;
        r.name = name;
        r.pos = side == 0 ? p : Pavement(course, p, side);
        r.rotate = AlongRoad(line, i);
        r.startType = start;
        r.startPoint = startPoint;
        r.endType = end;
        r.endPoint = endPoint;
        out.push_back(r);
    };
    // In view of the grid: steam and the sign a little ahead of the start
    // line, far enough for the chase camera to see them ahead rather than
    // off to the side: on Chicago's dense line by distance (about 21 m and
    // 37 m on, where they stood on its first, sparser line), elsewhere a
    // share of the first stretch (about 10 m and 17 m on), as the cabinet
    // run's grid picture has them.
    auto ahead = [&](const char* name, float metres, int side) {
        float left = metres * 10.0f;  // game units
        int i = 0;
        for (; i + 1 < n; ++i) {
            const float d = Dist2D(line[static_cast<size_t>(i)], line[static_cast<size_t>(i + 1)]);
            if (left < d) break;
            left -= d;
        }
        const float d = Dist2D(line[static_cast<size_t>(i)], line[static_cast<size_t>((i + 1) % n)]);
        at(name, i, side, 1, 0, 0, 0, d > 0 ? std::min(1.0f, left / d) : 0);
    };
    if (course == 1) {
        ahead("steam", 21.5f, 1);
        ahead("neon", 37.0f, -1);
    } else {
        at("steam", 0, 1, 1, 0, 0, 0, 0.35f);
        at("neon", 0, -1, 1, 0, 0, 0, 0.6f);
    }
    out.back().rotate += 90;  // a projecting sign: across the pavement, facing down the street
    at("flag", n / 6, 1, 1, 0, 0, 0);
    at("leaf", n / 3, -1, 1, 0, 0, 0);
    // A race shorter than a lap ends at its goal point: what stands beyond
    // it no player reaches.
    const int finish = CourseGoalPoint(course);
    // The second grate; New York's own course steam rises at points 20-50.
    at("steam", std::min(n, finish) / 2 + 5, -1, 1, 0, 0, 0);
    // The fountain plays over its stretch of road, every lap.
    int fountain = n / 2 + 25;
    stVector3 fountainPos = Pavement(course, line[static_cast<size_t>(fountain)], 1);
    for (const stEnvPlacement& e : CourseEnvPlacements(course))
        if (e.tone == 6 && e.kind == 0) {
            // The sound stands back from the line among the buildings: the
            // spray goes on the pavement on its side, where it can be seen.
            fountain = Nearest(line, e.a.x, e.a.z);
            const stVector3 l = Pavement(course, line[static_cast<size_t>(fountain)], -1);
            const stVector3 r = Pavement(course, line[static_cast<size_t>(fountain)], 1);
            fountainPos = Dist2D(l, e.a) < Dist2D(r, e.a) ? l : r;
            break;
        }
    // Its stretch stays within one lap, so a single-lap race reaches its start.
    const int before = std::max(1, fountain - 8), after = std::min(n - 1, fountain + 12);
    at("fountain", fountain, 1, 3, before, 3, after);
    out.back().pos = fountainPos;
    // Near the finish, once: they wait for the last lap where there are two.
    // An end point ends an effect whether or not it has started, so on the
    // two-lap cities, where the first lap passes it before the start may
    // fire, they end when their bursts are over.
    const bool twoLaps = course == 2 || course == 4;
    const int f = std::min(n, finish);
    // Each stands a little ahead of its trigger, where the chase view looks:
    // the confetti is falling and the flash lit before the car is there.
    at("fireworks", f - 32, 1, 2, f - 40, twoLaps ? 0 : 1, twoLaps ? 0 : f - 3);
    at("kamifubuki", f - 30, -1, 2, f - 36, twoLaps ? 0 : 1, twoLaps ? 0 : f - 2);
    // Over the road, not the pavement: a burst this wide beside the road
    // would sink half into the façades.
    at("flash", f - 12, 0, 2, f - 12, 0, 0, 0.7f);
    for (size_t i = 0; i < out.size(); ++i) out[i].id = static_cast<int>(i);
    return out;
}

std::string XclPlacementCsv(const std::vector<stXclPlacement>& rows) {
    std::string s;
    for (const stXclPlacement& r : rows)
        s += std::to_string(r.id) + "," + r.name + "," + Num(r.pos.x) + "," + Num(r.pos.y) + "," + Num(r.pos.z) +
             "," + std::to_string(r.rotate) + "," + std::to_string(r.startType) + "," +
             std::to_string(r.startPoint) + "," + std::to_string(r.endType) + "," + std::to_string(r.endPoint) +
             "\n";
    return s;
}

std::vector<std::string> XclEffectNames() {
    std::vector<std::string> v;
    for (const stEffectFiles& e : kEffects) v.push_back(e.name);
    return v;
}

stXclbDesc XclEffect(const std::string& name) {
    for (const stEffectFiles& e : kEffects)
        if (name == e.name) return e.build();
    return {};
}

namespace {

bool WriteXclData(const std::string& root, std::string& error) {
    std::string def;
    int row = 0;
    for (const stEffectFiles& e : kEffects) {
        def += std::to_string(row++) + "," + e.name + "," + e.name + "\n";
        const std::string dir = std::string("data/xcl/") + e.name + "/";
        if (!WriteDataFile(root, dir + e.name + ".xclb", WriteXclb(e.build()), error)) return false;
        std::string list;
        for (const auto& t : e.textures) {
            list += std::string(t.first) + "\n";
            if (!WriteDataFile(root, dir + t.first, t.second(), error)) return false;
        }
        // The list's last line is not read: it ends with a line of its own.
        list += "end\n";
        if (!WriteDataFile(root, dir + e.name + ".csv", list, error)) return false;
    }
    if (!WriteDataFile(root, "data/xcl/xcl_def.csv", def, error)) return false;
    static const char* const kPlacement[5] = {nullptr, "data/xcl/chicago.csv", "data/xcl/london.csv",
                                              "data/xcl/sanfrancisco.csv", "data/xcl/newyoke.csv"};
    for (int c = 1; c <= 4; ++c)
        if (!WriteDataFile(root, kPlacement[c], XclPlacementCsv(XclCoursePlacements(c)), error)) return false;
    return true;
}

}  // namespace
}  // namespace nsMkdata

MKDATA_WRITER("xcl/effects", nsMkdata::WriteXclData);
