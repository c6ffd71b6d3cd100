// The cities' moving objects and their motions, placed by rule on the course
// line and the city layout every run: Chicago's barricade and elevated train,
// San Francisco's trams and planes, New York's search lights, London's
// airship, Ferris wheel and barricades. Each stands or moves near the course
// points at which the course map shows it, and each motion runs past the
// frames the map starts it at.
#include "mkdata/MovingObjects.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "mkdata/CityLayout.h"
#include "mkdata/CourseLine.h"
#include "mkdata/DdsFile.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {
namespace {

constexpr float kPi = 3.14159265f;

stVector3 Lerp(const stVector3& a, const stVector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// The road cross-section nearest to a point of the course line.
const stCityStation* NearestStation(const stCityLayout& layout, const stVector3& a) {
    const stCityStation* near = nullptr;
    float best = 0;
    for (const stCityStation& st : layout.stations) {
        const float dx = st.centre.x - a.x, dz = st.centre.z - a.z;
        if (!near || dx * dx + dz * dz < best) near = &st, best = dx * dx + dz * dz;
    }
    return near;
}

stMaterialDesc Colour(float r, float g, float b, bool lit = true) {
    stMaterialDesc m;
    m.diffuse[0] = r;
    m.diffuse[1] = g;
    m.diffuse[2] = b;
    m.lighting = lit;
    m.cull = false;
    return m;
}

stMeshDesc Box(float sx, float sy, float sz, float x, float y, float z, int material) {
    stMeshDesc m = BoxMesh(sx, sy, sz, material);
    for (size_t i = 0; i + 2 < m.positions.size(); i += 3) {
        m.positions[i] += x;
        m.positions[i + 1] += y;
        m.positions[i + 2] += z;
    }
    m.boundCenter[0] = x;
    m.boundCenter[1] = y;
    m.boundCenter[2] = z;
    m.boundRadius = 0.5f * std::sqrt(sx * sx + sy * sy + sz * sz);
    return m;
}

void Place(stXform* x, const stVector3& p, float heading) {
    x->translation[0] = p.x;
    x->translation[1] = p.y;
    x->translation[2] = p.z;
    x->rotation[1] = heading;
}

int AddNode(stModelDesc* d, int parent, stNodeDesc n) {
    const int i = static_cast<int>(d->nodes.size());
    if (parent >= 0)
        d->nodes[static_cast<size_t>(parent)].children.push_back(i);
    else
        d->roots.push_back(i);
    d->nodes.push_back(std::move(n));
    return i;
}

stNodeDesc Node(const std::string& name, std::vector<stMeshDesc> meshes = {}, bool motion = false) {
    stNodeDesc n;
    n.name = name;
    n.named = true;
    n.motion = motion;
    n.meshes = std::move(meshes);
    float r = 0;
    for (const stMeshDesc& m : n.meshes) {
        const float c = std::sqrt(m.boundCenter[0] * m.boundCenter[0] + m.boundCenter[1] * m.boundCenter[1] +
                                  m.boundCenter[2] * m.boundCenter[2]);
        r = std::fmax(r, c + m.boundRadius);
    }
    n.boundRadius = r;
    return n;
}

// Each material takes a small texture of its colour, named by the colour,
// as the city models do: the draw layer then applies every material's own.
std::string ColourTextureName(const float* d) {
    char name[64];
    std::snprintf(name, sizeof name, "city_%02x%02x%02x.dds", static_cast<int>(d[0] * 255 + 0.5f),
                  static_cast<int>(d[1] * 255 + 0.5f), static_cast<int>(d[2] * 255 + 0.5f));
    return name;
}

void TextureMaterials(stModelDesc* d) {
    for (stMaterialDesc& m : d->materials) {
        if (m.diffuseTexture >= 0) continue;
        m.diffuseTexture = static_cast<int16_t>(d->textures.size());
        d->textures.push_back(ColourTextureName(m.diffuse));
        m.diffuse[0] = m.diffuse[1] = m.diffuse[2] = 1.0f;
    }
}

// Sampling of the course line at a fractional point (the line is closed).
struct stLine {
    int course;
    std::vector<stVector3> pts;
    explicit stLine(int c) : course(c), pts(CourseLinePoints(c)) {}
    int Count() const { return static_cast<int>(pts.size()); }
    stVector3 At(float p) const {
        const int n = Count();
        float f = std::fmod(p, static_cast<float>(n));
        if (f < 0) f += static_cast<float>(n);
        const int i = static_cast<int>(f) % n;
        return Lerp(pts[static_cast<size_t>(i)], pts[static_cast<size_t>((i + 1) % n)], f - std::floor(f));
    }
    float Heading(float p) const {
        const stVector3 a = At(p), b = At(p + 1);
        return std::atan2(b.x - a.x, b.z - a.z);
    }
    // On the road's cross-section nearest point p: side +1 right, -1 left;
    // t 0 at the centre, 1 at the road edge, 2 at the kerb's outer edge, 3 at
    // the pavement's outer edge, beyond that further out along the same line.
    stVector3 Side(float p, int side, float t) const {
        const stVector3 a = At(p);
        const stCityStation* st = NearestStation(CityLayout(course), a);
        if (!st) return a;
        const int e = side > 0 ? 3 : 2, k = side > 0 ? 4 : 1, o = side > 0 ? 5 : 0;
        const stVector3 c = st->centre;
        if (t <= 1) return Lerp(c, st->pt[e], t);
        if (t <= 2) return Lerp(st->pt[e], st->pt[k], t - 1);
        return Lerp(st->pt[k], st->pt[o], t - 2);
    }
};

// Keys of a node moving from course point a to b between two frames,
// `lift` above the road, at `side`/`t` of the cross-section.
void PathKeys(const stLine& line, stMotionNodeDesc* n, float f0, float f1, float a, float b, int side, float t,
              float lift, float step = 20) {
    const int count = static_cast<int>(std::ceil((f1 - f0) / step));
    float prevHeading = 0;
    for (int k = 0; k <= count; ++k) {
        const float f = k == count ? f1 : f0 + step * static_cast<float>(k);
        const float p = a + (b - a) * (f - f0) / (f1 - f0);
        const stVector3 pos = line.Side(p, side, t);
        float heading = b >= a ? line.Heading(p) : line.Heading(p) + kPi;
        // Keep the heading continuous so the interpolation takes the short way.
        if (k > 0) {
            while (heading - prevHeading > kPi) heading -= 2 * kPi;
            while (heading - prevHeading < -kPi) heading += 2 * kPi;
        }
        prevHeading = heading;
        n->tracks[6].push_back({f, pos.x});
        n->tracks[7].push_back({f, pos.y + lift});
        n->tracks[8].push_back({f, pos.z});
        n->tracks[4].push_back({f, heading});
    }
}

// ---- models ----

stModelDesc Barricade(const stLine& line, float p, const char* name) {
    stModelDesc d;
    d.materials = {Colour(0.9f, 0.15f, 0.1f), Colour(0.95f, 0.95f, 0.95f)};
    stNodeDesc n = Node(name, {Box(120, 8, 4, 0, 14, 0, 0), Box(120, 8, 4, 0, 26, 0, 1), Box(4, 30, 4, -55, 15, 0, 1),
                               Box(4, 30, 4, 55, 15, 0, 1)});
    // Across the right pavement, facing the road.
    Place(&n.transform, line.Side(p, 1, 2.5f), line.Heading(p) + kPi / 2);
    AddNode(&d, -1, n);
    TextureMaterials(&d);
    return d;
}

// A tram body with its sound nodes at the ends; the root follows the motion.
stModelDesc Tram(const std::string& name, const std::vector<std::string>& soundNodes) {
    stModelDesc d;
    d.materials = {Colour(0.75f, 0.18f, 0.15f), Colour(0.92f, 0.86f, 0.66f), Colour(0.2f, 0.22f, 0.25f)};
    const int root = AddNode(&d, -1,
                             Node(name, {Box(26, 14, 90, 0, 10, 0, 0), Box(26, 14, 90, 0, 24, 0, 1),
                                         Box(28, 3, 94, 0, 32, 0, 2)},
                                  true));
    for (size_t i = 0; i < soundNodes.size(); ++i) {
        stNodeDesc s = Node(soundNodes[i]);
        s.transform.translation[1] = 20;
        s.transform.translation[2] = soundNodes.size() > 1 ? (i == 0 ? 40.0f : -40.0f) : 0.0f;
        AddNode(&d, root, s);
    }
    TextureMaterials(&d);
    return d;
}

stModelDesc Plane(const std::string& name, const std::string& emitter) {
    stModelDesc d;
    d.materials = {Colour(0.92f, 0.92f, 0.95f), Colour(0.2f, 0.3f, 0.6f)};
    const int root = AddNode(&d, -1,
                             Node(name, {Box(28, 28, 220, 0, 0, 0, 0), Box(260, 5, 40, 0, 0, 10, 1),
                                         Box(90, 4, 24, 0, 4, -95, 1), Box(4, 40, 30, 0, 22, -95, 1)},
                                  true));
    stNodeDesc e = Node(emitter);
    e.transform.translation[2] = -110;
    AddNode(&d, root, e);
    TextureMaterials(&d);
    return d;
}

stModelDesc Airship() {
    stModelDesc d;
    d.materials = {Colour(0.78f, 0.78f, 0.74f), Colour(1, 1, 1)};
    d.materials[1].diffuseTexture = 0;
    d.textures = {"lon_alpha_25.dds"};
    AddNode(&d, -1,
            Node("hikosen", {Box(90, 90, 320, 0, 0, 0, 0), Box(94, 50, 160, 0, 0, 0, 1), Box(30, 20, 60, 0, -55, 0, 0)},
                 true));
    TextureMaterials(&d);
    return d;
}

constexpr float kWheelRadius = 600;

stModelDesc FerrisWheel(const stLine& line, float p) {
    stModelDesc d;
    d.materials = {Colour(0.85f, 0.85f, 0.88f), Colour(0.35f, 0.35f, 0.4f)};
    // Well behind the right pavement, its plane along the road.
    stVector3 at = line.Side(p, 1, 3.0f + 900.0f / kCityPavementWidth);
    stNodeDesc frame = Node("lon_frame", {Box(20, kWheelRadius + 40, 20, 0, (kWheelRadius + 40) / 2, -120, 1),
                                          Box(20, kWheelRadius + 40, 20, 0, (kWheelRadius + 40) / 2, 120, 1)});
    Place(&frame.transform, at, line.Heading(p));
    const int root = AddNode(&d, -1, frame);
    std::vector<stMeshDesc> rim;
    for (int k = 0; k < 20; ++k) {
        // A spoke and a rim segment every eighteenth of a turn, turned about x.
        const float a = 2 * kPi * static_cast<float>(k) / 20;
        stMeshDesc spoke = Box(6, 6, kWheelRadius, 0, 0, kWheelRadius / 2, 0);
        stMeshDesc seg = Box(10, 10, 2 * kPi * kWheelRadius / 20 + 10, 0, 0, 0, 0);
        for (stMeshDesc* m : {&spoke, &seg}) {
            for (size_t i = 0; i + 2 < m->positions.size(); i += 3) {
                float y = m->positions[i + 1], z = m->positions[i + 2];
                if (m == &seg) y += kWheelRadius;
                m->positions[i + 1] = y * std::cos(a) - z * std::sin(a);
                m->positions[i + 2] = y * std::sin(a) + z * std::cos(a);
            }
            for (size_t i = 0; i + 2 < m->normals.size(); i += 3) {
                const float y = m->normals[i + 1], z = m->normals[i + 2];
                m->normals[i + 1] = y * std::cos(a) - z * std::sin(a);
                m->normals[i + 2] = y * std::sin(a) + z * std::cos(a);
            }
            m->boundCenter[0] = m->boundCenter[1] = m->boundCenter[2] = 0;
            m->boundRadius = kWheelRadius + 10;
        }
        rim.push_back(spoke);
        rim.push_back(seg);
    }
    stNodeDesc wheel = Node("lon_wheel", rim, true);
    wheel.transform.translation[1] = kWheelRadius + 40;
    const int w = AddNode(&d, root, wheel);
    for (int k = 0; k < 20; ++k) {
        const float a = 2 * kPi * static_cast<float>(k) / 20;
        stNodeDesc g = Node("g_" + std::to_string(k + 1));
        g.transform.translation[1] = kWheelRadius * std::cos(a);
        g.transform.translation[2] = kWheelRadius * std::sin(a);
        AddNode(&d, w, g);
    }
    TextureMaterials(&d);
    return d;
}

stMotionDesc FerrisMotion() {
    stMotionDesc m;
    m.endFrame = 1800;
    stMotionNodeDesc n;
    n.name = "lon_wheel";
    n.base.translation[1] = kWheelRadius + 40;
    n.tracks[3] = {{0, 0}, {1800, 2 * kPi}};
    m.nodes = {n};
    return m;
}

stModelDesc Gondola() {
    stModelDesc d;
    d.materials = {Colour(0.2f, 0.45f, 0.75f)};
    AddNode(&d, -1, Node("gondora", {Box(40, 44, 40, 0, -30, 0, 0)}));
    TextureMaterials(&d);
    return d;
}

// A search light at its foot on one side of the road, its beam sweeping.
stModelDesc SearchLight(const stLine& line, float p, int side, const std::string& stem) {
    stModelDesc d;
    d.materials = {Colour(0.25f, 0.25f, 0.28f), Colour(1.0f, 0.97f, 0.8f, false)};
    stNodeDesc foot = Node(stem, {Box(40, 30, 40, 0, 15, 0, 0)});
    Place(&foot.transform, line.Side(p, side, 3.0f + 200.0f / kCityPavementWidth), line.Heading(p));
    const int root = AddNode(&d, -1, foot);
    stNodeDesc sweep = Node(stem + "_sweep", {}, true);
    sweep.transform.translation[1] = 30;
    const int s = AddNode(&d, root, sweep);
    stNodeDesc beam = Node(stem + "_beam", {Box(24, 2400, 24, 0, 1200, 0, 1)});
    beam.transform.rotation[0] = 0.45f;  // leant forward off the vertical
    AddNode(&d, s, beam);
    TextureMaterials(&d);
    return d;
}

stMotionDesc SearchLightMotion(const std::string& stem) {
    stMotionDesc m;
    m.endFrame = 360;
    stMotionNodeDesc n;
    n.name = stem + "_sweep";
    n.base.translation[1] = 30;
    n.tracks[4] = {{0, -1.2f}, {180, 1.2f}, {360, -1.2f}};
    m.nodes = {n};
    return m;
}

// The elevated train crosses the road over point p; its track stands still.
stModelDesc ChicagoTrain(const stLine& line, float p) {
    stModelDesc d;
    d.materials = {Colour(0.55f, 0.58f, 0.6f), Colour(0.25f, 0.22f, 0.2f)};
    stNodeDesc track = Node("chi_el_track", {Box(60, 12, 3000, 0, 0, 0, 1), Box(12, 150, 12, 0, -75, -500, 1),
                                             Box(12, 150, 12, 0, -75, 500, 1)});
    stVector3 at = line.At(p);
    at.y += 150;
    Place(&track.transform, at, line.Heading(p) + kPi / 2);
    const int root = AddNode(&d, -1, track);
    stNodeDesc car = Node("chi_train", {Box(30, 32, 280, 0, 22, 0, 0)}, true);
    car.transform.translation[2] = -700;
    AddNode(&d, root, car);
    TextureMaterials(&d);
    return d;
}

// It starts when the player is four points (about 100 m) short of the track
// and, at half a motion frame a game frame, crosses the road about 95 frames
// later, as a car at race speed comes under it; from the track's end it
// would still be far to the side then.
stMotionDesc ChicagoTrainMotion() {
    stMotionDesc m;
    m.endFrame = 150;
    stMotionNodeDesc n;
    n.name = "chi_train";
    n.tracks[8] = {{0, -700}, {150, 1500}};
    m.nodes = {n};
    return m;
}

std::string ColourDds(const std::string& name) {
    unsigned v = 0;
    std::sscanf(name.c_str(), "city_%6x", &v);
    const stRGBA px{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
    return WriteDds(DDS_ARGB8888, 4, 4, 1, false, [px](int, int, int, int) { return px; });
}

// The banner in two versions: stripes, and the local one in other colours.
std::string BannerDds(stRGBA ink, stRGBA paper) {
    return WriteDds(DDS_ARGB8888, 16, 16, 1, false,
                    [=](int, int, int, int y) { return (y / 4) % 2 ? ink : paper; });
}

struct stOut {
    const std::string& root;
    std::string& error;
    bool Model(const std::string& rel, const stModelDesc& d) {
        if (!WriteDataFile(root, rel, WriteModelContainer(d), error)) return false;
        const std::string dir = rel.substr(0, rel.rfind('/') + 1);
        for (const std::string& t : d.textures)
            if (t.compare(0, 5, "city_") == 0 && !WriteDataFile(root, dir + t, ColourDds(t), error)) return false;
        return true;
    }
    bool Motion(const std::string& rel, const stMotionDesc& m) {
        return WriteDataFile(root, rel, WriteMotionContainer(m), error);
    }
};

#define STAGE "data/model/stage/"

}  // namespace

const stMovingObjectPoints& MovingObjectPoints(int course) {
    // Where each object stands or turns up, by course point: the middle of
    // the stretch on which the map shows it.
    static const stMovingObjectPoints points[4] = {
        {{10, 228}},
        {{124, 196, 140, 107, 169}},
        {{89, 194, 260, 333, 337, 340, 353}},
        {{62, 93}},
    };
    return points[course >= 1 && course <= 4 ? course - 1 : 0];
}

std::vector<stMovingObject> MovingObjects(int course) {
    std::vector<stMovingObject> out;
    const stLine line(course);
    const auto& p = MovingObjectPoints(course).points;
    auto add = [&](const std::string& model, const std::string& motion, const stModelDesc& d,
                   const stMotionDesc& m) { out.push_back({model, motion, d, m}); };
    switch (course) {
        case 1:
            add(STAGE "chicago_other/Barricade.bin", "", Barricade(line, p[0], "Barricade"), {});
            add(STAGE "chicago_other/chi_train.bin", STAGE "chicago_other/chi_train_m.bin", ChicagoTrain(line, p[1]),
                ChicagoTrainMotion());
            break;
        case 2: {
            add(STAGE "london_other/lon_barricade.bin", "", Barricade(line, p[0], "lon_barricade"), {});
            add(STAGE "london_other/lon_barricade_2.bin", "", Barricade(line, p[1], "lon_barricade_2"), {});
            add(STAGE "london_other/lon_frame.bin", STAGE "london_other/lon_frame_m.bin", FerrisWheel(line, p[2]),
                FerrisMotion());
            add(STAGE "london_other/gondora.bin", "", Gondola(), {});
            // Lap 1 from frame 2000 on, over the road ahead of point 107 on to
            // past 130; the later laps' reversed flight from frame 970 on, from
            // past point 10 back towards 169.
            stMotionDesc lap1, rev;
            lap1.endFrame = 3000;
            rev.endFrame = 2400;
            stMotionNodeDesc n;
            n.name = "hikosen";
            stMotionNodeDesc r = n;
            PathKeys(line, &n, 0, 2000, p[3] + 10, p[3] + 10, 1, 4, 700, 2000);
            PathKeys(line, &n, 2000, 3000, p[3] + 10, p[3] + 40, 1, 4, 700, 25);
            PathKeys(line, &r, 0, 970, p[4] + 50, p[4] + 50, -1, 4, 700, 970);
            PathKeys(line, &r, 970, 2400, p[4] + 50, p[4] - 5, -1, 4, 700, 25);
            lap1.nodes = {n};
            rev.nodes = {r};
            add(STAGE "london_other/hikosen_N60.bin", STAGE "london_other/hikosen_N60_m.bin", Airship(), lap1);
            out.push_back({"", STAGE "london_other/hikosen_N60_rev_m.bin", {}, rev});
            break;
        }
        case 3: {
            // Trams back and forth in the oncoming lane over their stretches.
            const char* const tram[3] = {"A", "B", "C"};
            const float range[3][2] = {{60, 118}, {175, 214}, {246, 275}};
            for (int i = 0; i < 3; ++i) {
                const std::string stem = std::string("san_train") + tram[i];
                std::vector<std::string> nodes = i == 1 ? std::vector<std::string>{"trainB1", "trainB2"}
                                                        : std::vector<std::string>{std::string("train") + tram[i]};
                stMotionDesc m;
                m.endFrame = 1200;
                stMotionNodeDesc n;
                n.name = stem;
                PathKeys(line, &n, 0, 1200, range[i][0], range[i][1], -1, 0.5f, 0);
                m.nodes = {n};
                add(STAGE "sanfrancisco_other/" + stem + ".bin", STAGE "sanfrancisco_other/" + stem + "_m.bin",
                    Tram(stem, nodes), m);
            }
            // Planes in pairs over the bay: from their start frame they cross
            // above the road from ahead of their point to behind it.
            const float start[4] = {630, 550, 400, 370};
            for (int k = 0; k < 4; ++k)
                for (int s = 0; s < 2; ++s) {
                    const std::string name = std::string(s ? "B_" : "A_") + std::to_string(k + 1);
                    const std::string emitter = std::string(s ? "emitterB" : "emitterA") + std::to_string(k + 1);
                    stMotionDesc m;
                    m.endFrame = start[k] + 500;
                    stMotionNodeDesc n;
                    n.name = name;
                    const float at = p[3 + k];
                    PathKeys(line, &n, 0, start[k], at + 20, at + 20, s ? 1 : -1, 2, 900, start[k]);
                    PathKeys(line, &n, start[k], start[k] + 500, at + 20, at - 15, s ? 1 : -1, 2, 900, 25);
                    m.nodes = {n};
                    add(STAGE "sanfrancisco_other/" + name + ".bin", STAGE "sanfrancisco_other/" + name + "_m.bin",
                        Plane(name, emitter), m);
                }
            break;
        }
        case 4:
            add(STAGE "newyork_other/area7_sl_anim.bin", STAGE "newyork_other/area7_sl_anim_m.bin",
                SearchLight(line, p[0], 1, "area7_sl"), SearchLightMotion("area7_sl"));
            add(STAGE "newyork_other/area9_sl_anim.bin", STAGE "newyork_other/area9_sl_anim_m.bin",
                SearchLight(line, p[1], -1, "area9_sl"), SearchLightMotion("area9_sl"));
            break;
        default: break;
    }
    return out;
}

namespace {

bool WriteMovingObjects(const std::string& root, std::string& error) {
    stOut out{root, error};
    for (int c = 1; c <= 4; ++c)
        for (const stMovingObject& o : MovingObjects(c)) {
            if (!o.model.empty() && !out.Model(o.model, o.desc)) return false;
            if (!o.motion.empty() && !out.Motion(o.motion, o.motionDesc)) return false;
        }
    return WriteDataFile(root, STAGE "london_other/lon_alpha_25.dds",
                         BannerDds({200, 30, 30, 255}, {240, 240, 240, 255}), error) &&
           WriteDataFile(root, STAGE "london_other/jp/lon_alpha_25_jp.dds",
                         BannerDds({30, 30, 200, 255}, {240, 240, 240, 255}), error);
}

}  // namespace
}  // namespace nsMkdata

MKDATA_WRITER("stage/moving_objects", nsMkdata::WriteMovingObjects);
