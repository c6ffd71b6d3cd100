#include "mkdata/CityModels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "mkdata/CityLayout.h"
#include "mkdata/DdsFile.h"
#include "mkdata/CourseLine.h"
#include "mkdata/Mkdata.h"

namespace nsMkdata {
namespace {

const char* const kAreaFile[4] = {"map_chicago", "map_london", "map_san_francisco", "map_new_york"};
const char* const kAttractFile[4] = {"map_atract_chicago", "map_atract_london", "map_atract_san_francisco",
                                     "map_atract_new_york"};
const char* const kDir[4] = {"chicago", "london", "sanfrancisco", "newyork"};
const char* const kPrefix[4] = {"chi", "lon", "san", "ny"};
const int kBlocks[4] = {24, 57, 24, 61};
// How many following areas each area's list draws, for the view ahead, and
// how many before it: the chase camera stands behind the car, so the road
// under and behind the car must outlast the switch to the next area.
constexpr int kAhead = 2;
constexpr int kBehind = 1;
// How far past the goal the finish list draws the road (game units, 0.1 m).
constexpr float kFinishRunOut = 10000.0f;

struct stRGB {
    float r, g, b;
};
// Per city: asphalt, pavement, building A, building B, sky.
const stRGB kColours[4][5] = {
    {{0.32f, 0.32f, 0.33f}, {0.62f, 0.60f, 0.56f}, {0.55f, 0.27f, 0.20f}, {0.45f, 0.55f, 0.62f}, {0.55f, 0.70f, 0.90f}},
    {{0.30f, 0.30f, 0.31f}, {0.66f, 0.64f, 0.60f}, {0.70f, 0.66f, 0.55f}, {0.60f, 0.56f, 0.48f}, {0.62f, 0.68f, 0.76f}},
    {{0.34f, 0.34f, 0.35f}, {0.70f, 0.68f, 0.64f}, {0.85f, 0.55f, 0.60f}, {0.55f, 0.75f, 0.70f}, {0.50f, 0.72f, 0.95f}},
    {{0.20f, 0.20f, 0.22f}, {0.35f, 0.35f, 0.36f}, {0.18f, 0.20f, 0.26f}, {0.22f, 0.22f, 0.28f}, {0.02f, 0.03f, 0.08f}},
};

stMaterialDesc Colour(const stRGB& c, bool lit = true) {
    stMaterialDesc m;
    m.diffuse[0] = c.r;
    m.diffuse[1] = c.g;
    m.diffuse[2] = c.b;
    m.lighting = lit;
    m.cull = false;
    return m;
}

// Mesh builder with flat normals per quad.
struct stMeshBuilder {
    stMeshDesc mesh;
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};

    void Quad(const stVector3& a, const stVector3& b, const stVector3& c, const stVector3& d) {
        if (mesh.positions.size() / 3 + 4 > 65000) return;
        const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const float vx = d.x - a.x, vy = d.y - a.y, vz = d.z - a.z;
        float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (len > 0) {
            nx /= len;
            ny /= len;
            nz /= len;
        }
        if (ny < -0.5f) {  // roads and tops face up
            nx = -nx;
            ny = -ny;
            nz = -nz;
        }
        const uint16_t base = static_cast<uint16_t>(mesh.positions.size() / 3);
        for (const stVector3* p : {&a, &b, &c, &d}) {
            mesh.positions.insert(mesh.positions.end(), {p->x, p->y, p->z});
            mesh.normals.insert(mesh.normals.end(), {nx, ny, nz});
            mesh.texCoords.insert(mesh.texCoords.end(), {0.0f, 0.0f});
            const float v[3] = {p->x, p->y, p->z};
            for (int i = 0; i < 3; ++i) {
                lo[i] = std::min(lo[i], v[i]);
                hi[i] = std::max(hi[i], v[i]);
            }
        }
        mesh.indices.insert(mesh.indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                                 base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
    }
    bool Empty() const { return mesh.indices.empty(); }
    stMeshDesc Done(int material) {
        mesh.material = material;
        float r = 0;
        for (int i = 0; i < 3; ++i) {
            mesh.boundCenter[i] = 0.5f * (lo[i] + hi[i]);
            r += 0.25f * (hi[i] - lo[i]) * (hi[i] - lo[i]);
        }
        mesh.boundRadius = std::sqrt(r);
        return mesh;
    }
};

// Unlit meshes show their vertex colours, not the material's.
stMeshDesc Tint(stMeshDesc mesh, const stRGB& c) {
    const size_t n = mesh.positions.size() / 3;
    mesh.colors.clear();
    for (size_t i = 0; i < n; ++i) mesh.colors.insert(mesh.colors.end(), {c.r, c.g, c.b, 1.0f});
    return mesh;
}

stVector3 Lerp(const stVector3& a, const stVector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
stVector3 Up(const stVector3& a, float dy) { return {a.x, a.y + dy, a.z}; }

// Stations [first, last) of race area a (the last race area takes the rest).
void AreaStations(int course, int area, size_t* first, size_t* last) {
    const size_t n = CityLayout(course).stations.size();
    const int R = kBlocks[course - 1];
    *first = n * static_cast<size_t>(area) / static_cast<size_t>(R);
    *last = area >= R - 2 ? n : n * static_cast<size_t>(area + 1) / static_cast<size_t>(R);
}

// Each material takes a small texture of its colour: the materials then
// differ in their texture, and the draw layer applies each one.
std::string ColourTexture(const float* d) {
    char name[64];
    std::snprintf(name, sizeof name, "city_%02x%02x%02x.dds", static_cast<int>(d[0] * 255 + 0.5f),
                  static_cast<int>(d[1] * 255 + 0.5f), static_cast<int>(d[2] * 255 + 0.5f));
    return name;
}

stModelDesc OneNodeModel(const std::string& name, std::vector<stMaterialDesc> materials,
                         std::vector<stMeshDesc> meshes) {
    stModelDesc m;
    m.materials = std::move(materials);
    for (stMaterialDesc& mat : m.materials) {
        mat.diffuseTexture = static_cast<int16_t>(m.textures.size());
        m.textures.push_back(ColourTexture(mat.diffuse));
        mat.diffuse[0] = mat.diffuse[1] = mat.diffuse[2] = 1.0f;
    }
    stNodeDesc node;
    node.name = name;
    node.meshes = std::move(meshes);
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (const stMeshDesc& mesh : node.meshes)
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], mesh.boundCenter[i] - mesh.boundRadius);
            hi[i] = std::max(hi[i], mesh.boundCenter[i] + mesh.boundRadius);
        }
    if (!node.meshes.empty())
        for (int i = 0; i < 3; ++i) node.boundCenter[i] = 0.5f * (lo[i] + hi[i]);
    node.boundRadius = node.meshes.empty() ? 0 : 0.9f * std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
    m.nodes.push_back(node);
    m.roots = {0};
    return m;
}

void Box(stMeshBuilder& b, const stVector2 c[4], float ground, float height) {
    stVector3 f[4], t[4];
    for (int i = 0; i < 4; ++i) {
        f[i] = {c[i].x, ground, c[i].y};
        t[i] = {c[i].x, ground + height, c[i].y};
    }
    for (int i = 0; i < 4; ++i) b.Quad(f[i], f[(i + 1) % 4], t[(i + 1) % 4], t[i]);
    b.Quad(t[0], t[1], t[2], t[3]);
}

}  // namespace

int CityAreaBlockCount(int course) { return course >= 1 && course <= 4 ? kBlocks[course - 1] : 0; }

stModelDesc CityRoadModel(int course, int area) {
    const stCityLayout& city = CityLayout(course);
    const stRGB* col = kColours[course - 1];
    size_t first, last;
    AreaStations(course, area, &first, &last);
    stMeshBuilder road, pave, kerb, marks;
    const size_t n = city.stations.size();
    for (size_t s = first; s < last && n > 1; ++s) {
        const stCityStation& a = city.stations[s];
        const stCityStation& b = city.stations[(s + 1) % n];  // closed road
        road.Quad(a.pt[2], a.pt[3], b.pt[3], b.pt[2]);
        kerb.Quad(a.pt[1], a.pt[2], b.pt[2], b.pt[1]);
        kerb.Quad(a.pt[3], a.pt[4], b.pt[4], b.pt[3]);
        pave.Quad(Up(a.pt[0], 2), Up(a.pt[1], 2), Up(b.pt[1], 2), Up(b.pt[0], 2));
        pave.Quad(Up(a.pt[4], 2), Up(a.pt[5], 2), Up(b.pt[5], 2), Up(b.pt[4], 2));
        // Dashed lane marks at a third and two thirds of the road's width.
        if (s % 2 == 0)
            for (float t : {1.0f / 3.0f, 2.0f / 3.0f}) {
                const stVector3 pa = Up(Lerp(a.pt[2], a.pt[3], t), 0.3f), pb = Up(Lerp(b.pt[2], b.pt[3], t), 0.3f);
                const float dx = pb.x - pa.x, dz = pb.z - pa.z, len = std::sqrt(dx * dx + dz * dz);
                if (len <= 0) continue;
                const float hx = -dz / len * 1.0f, hz = dx / len * 1.0f;  // 0.1 m either side
                marks.Quad({pa.x - hx, pa.y, pa.z - hz}, {pa.x + hx, pa.y, pa.z + hz},
                           {pb.x + hx, pb.y, pb.z + hz}, {pb.x - hx, pb.y, pb.z - hz});
            }
    }
    std::vector<stMeshDesc> meshes;
    if (!road.Empty()) meshes.push_back(road.Done(0));
    if (!kerb.Empty()) meshes.push_back(kerb.Done(1));
    if (!pave.Empty()) meshes.push_back(pave.Done(2));
    if (!marks.Empty()) meshes.push_back(marks.Done(3));
    return OneNodeModel("road", {Colour(col[0]), Colour({0.75f, 0.75f, 0.72f}), Colour(col[1]),
                                 Colour({0.95f, 0.95f, 0.90f})},
                        std::move(meshes));
}

stModelDesc CityBuildingModel(int course, int area) {
    const stCityLayout& city = CityLayout(course);
    const stRGB* col = kColours[course - 1];
    size_t first, last;
    AreaStations(course, area, &first, &last);
    stMeshBuilder a, b, windows;
    for (size_t k = 0; k < city.blocks.size(); ++k) {
        const stCityBlock& blk = city.blocks[k];
        // A block belongs to the area of the station nearest its road face.
        const float fx = 0.5f * (blk.corner[0].x + blk.corner[1].x), fz = 0.5f * (blk.corner[0].y + blk.corner[1].y);
        size_t best = 0;
        float bestD = 1e30f;
        for (size_t s = 0; s < city.stations.size(); ++s) {
            const float dx = city.stations[s].centre.x - fx, dz = city.stations[s].centre.z - fz;
            const float d = dx * dx + dz * dz;
            if (d < bestD) {
                bestD = d;
                best = s;
            }
        }
        if (best < first || best >= last) continue;
        Box(k % 2 ? b : a, blk.corner, blk.ground, blk.height);
        // Window bands on the road face (lit at night in New York).
        for (float h = 30; h + 15 < blk.height; h += 40) {
            const stVector3 p0{blk.corner[0].x, blk.ground + h, blk.corner[0].y};
            const stVector3 p1{blk.corner[1].x, blk.ground + h, blk.corner[1].y};
            windows.Quad(Lerp(p0, p1, 0.08f), Lerp(p0, p1, 0.92f), Up(Lerp(p0, p1, 0.92f), 15),
                         Up(Lerp(p0, p1, 0.08f), 15));
        }
    }
    const bool night = course == 4;
    std::vector<stMeshDesc> meshes;
    if (!a.Empty()) meshes.push_back(a.Done(0));
    if (!b.Empty()) meshes.push_back(b.Done(1));
    // Windows are lit like the walls: a model that mixes lit and unlit
    // meshes leaves the next model drawn white.
    if (!windows.Empty()) meshes.push_back(windows.Done(2));
    const stMaterialDesc win = night ? Colour({1.0f, 0.85f, 0.45f}) : Colour({0.30f, 0.38f, 0.48f});
    return OneNodeModel("buildings", {Colour(col[2]), Colour(col[3]), win}, std::move(meshes));
}

stCityDisc CityDisc(int course) {
    const stCityLayout& city = CityLayout(course);
    stCityDisc d;
    for (const stCityStation& s : city.stations) {
        d.cx += s.centre.x;
        d.cz += s.centre.z;
    }
    if (!city.stations.empty()) {
        d.cx /= static_cast<float>(city.stations.size());
        d.cz /= static_cast<float>(city.stations.size());
    }
    for (const stCityStation& s : city.stations)
        d.radius = std::max(d.radius, std::hypot(s.centre.x - d.cx, s.centre.z - d.cz));
    d.radius += 3000;
    return d;
}

stModelDesc CitySkylineModel(int course) {
    const stCityLayout& city = CityLayout(course);
    const stCityDisc disc = CityDisc(course);
    const float cx = disc.cx, cz = disc.cz, radius = disc.radius;
    stMeshBuilder b;
    const int towers = 48;
    for (int i = 0; i < towers; ++i) {
        const float a0 = 6.2831853f * i / towers, a1 = 6.2831853f * (i + 0.7f) / towers;
        const float h = 600 + 500 * static_cast<float>((i * 7919) % 5) + (course == 2 ? -300 : 0);
        const stVector3 p0{cx + radius * std::cos(a0), 0, cz + radius * std::sin(a0)};
        const stVector3 p1{cx + radius * std::cos(a1), 0, cz + radius * std::sin(a1)};
        b.Quad(p0, p1, Up(p1, h), Up(p0, h));
    }
    const stRGB c = kColours[course - 1][3];
    const stRGB shade{c.r * 0.6f, c.g * 0.6f, c.b * 0.7f};
    // The city's ground between and behind the blocks, just below the lowest
    // road, so no view down past the pavements finds the sky.
    float low = 1e30f;
    for (const stCityStation& s : city.stations)
        for (const stVector3& p : s.pt) low = std::min(low, p.y);
    if (city.stations.empty()) low = 0;
    low -= 3;
    stMeshBuilder ground;
    ground.Quad({cx - radius, low, cz - radius}, {cx + radius, low, cz - radius}, {cx + radius, low, cz + radius},
                {cx - radius, low, cz + radius});
    const stRGB& pave = kColours[course - 1][1];
    const stRGB earth{pave.r * 0.6f, pave.g * 0.6f, pave.b * 0.6f};
    return OneNodeModel("skyline", {Colour(shade, false), Colour(earth, false)},
                        {Tint(b.Done(0), shade), Tint(ground.Done(1), earth)});
}

stModelDesc CitySkyModel(int course) {
    // A box around the city and its skyline: the sky colour on the sides and
    // top. The courses reach far from the origin, so it is centred on the city;
    // its far corners stay well inside the race view's far clip and the range
    // its 16-bit depth tells apart from the cleared depth.
    const stCityDisc disc = CityDisc(course);
    const float R = disc.radius + 5000;
    stMeshBuilder b;
    const stVector2 c[4] = {
        {disc.cx - R, disc.cz - R}, {disc.cx + R, disc.cz - R}, {disc.cx + R, disc.cz + R}, {disc.cx - R, disc.cz + R}};
    Box(b, c, -R, 2 * R);
    const stRGB& colour = kColours[course - 1][4];
    return OneNodeModel("sky", {Colour(colour, false)}, {Tint(b.Done(0), colour)});
}

std::string CityAreaCsv(int course) {
    const int k = course - 1;
    const int R = kBlocks[k];
    const int points = CourseLinePointCount(course);
    const std::string pfx = kPrefix[k];
    char buf[160];
    auto name = [&](const char* kind, int area) {
        std::snprintf(buf, sizeof buf, "%s_%s_%02d", pfx.c_str(), kind, area);
        return std::string(buf);
    };
    std::string csv = "<<data-directory>>\n";
    csv += std::string("data/model/stage/") + kDir[k] + "/\n<<model-data>>\n";
    for (int a = 0; a < R - 1; ++a) csv += name("road", a) + "\n" + name("bld", a) + "\n";
    csv += pfx + "_bkg_01\n<</model-data>>\n";
    csv += "<<split-data>>\n";
    auto entries = [&](int a) {
        std::string e;
        for (int d = -kBehind; d <= kAhead; ++d) {
            // Nothing before the start area: behind a circuit's grid the last
            // area's blocks would stand in the opening camera's view.
            if (a + d < 0) continue;
            const int b = (a + d) % (R - 1);
            e += name("road", b) + ",1,1\n";
            e += name("bld", b) + ",1,0\n";
        }
        e += pfx + "_bkg_01,0,0\n";
        return e;
    };
    // After the finish the map draws the finish list wherever the car rolls
    // on, and the finish camera circles the car for ten seconds, looking back
    // along the road too: the areas from the one before the goal's to the one
    // holding the point kFinishRunOut past the goal (over the start line on a
    // circuit, up to the line's end otherwise).
    const int goal = CourseGoalPoint(course);
    const bool circuit = goal >= points;
    const std::vector<stVector3> line = CourseLinePoints(course);
    int runOut = goal % points;
    for (float run = 0; run < kFinishRunOut;) {
        const int next = runOut + 1;
        if (next >= points && !circuit) break;
        const stVector3& a = line[static_cast<size_t>(runOut)];
        const stVector3& b = line[static_cast<size_t>(next % points)];
        run += std::hypot(b.x - a.x, b.z - a.z);
        runOut = next % points;
    }
    int goalArea = R - 2, runOutArea = R - 2;
    for (int a = 0; a < R - 1; ++a) {
        const int start = points * a / R;
        const int end = a == R - 2 ? points - 1 : points * (a + 1) / R - 1;
        if (start <= goal && goal <= end) goalArea = a;
        if (start <= runOut && runOut <= end) runOutArea = a;
        std::snprintf(buf, sizeof buf, "<<area>>,area_%02d,%d,%d\n", a, start, end);
        const std::string header = buf;  // entries() reuses buf
        csv += header + entries(a) + "<</area>>\n";
    }
    std::string finish;
    const int span = (runOutArea - goalArea + (R - 1)) % (R - 1);
    for (int d = -kBehind; d <= span + kAhead; ++d) {
        const int b = (goalArea + d + (R - 1)) % (R - 1);
        if (!circuit && goalArea + d > R - 2) break;
        finish += name("road", b) + ",1,1\n";
        finish += name("bld", b) + ",1,0\n";
    }
    csv += "<<area>>,FINISH\n" + finish + pfx + "_bkg_01,0,0\n<</area>>\n";
    csv += "<</split-data>>\n";
    return csv;
}

namespace {

bool WriteCities(const std::string& root, std::string& error) {
    for (int c = 1; c <= 4; ++c) {
        const int k = c - 1;
        const std::string csv = CityAreaCsv(c);
        if (!WriteDataFile(root, std::string("data/csv/map/area/") + kAreaFile[k] + ".csv", csv, error) ||
            !WriteDataFile(root, std::string("data/csv/map/area/") + kAttractFile[k] + ".csv", csv, error))
            return false;
        const std::string dir = std::string("data/model/stage/") + kDir[k] + "/";
        char buf[160];
        for (int a = 0; a < kBlocks[k] - 1; ++a) {
            std::snprintf(buf, sizeof buf, "%s_road_%02d.bin", kPrefix[k], a);
            if (!WriteDataFile(root, dir + buf, WriteModelContainer(CityRoadModel(c, a)), error)) return false;
            std::snprintf(buf, sizeof buf, "%s_bld_%02d.bin", kPrefix[k], a);
            if (!WriteDataFile(root, dir + buf, WriteModelContainer(CityBuildingModel(c, a)), error)) return false;
        }
        if (!WriteDataFile(root, dir + kPrefix[k] + "_bkg_01.bin", WriteModelContainer(CitySkylineModel(c)), error) ||
            !WriteDataFile(root, dir + kPrefix[k] + "_sky.bin", WriteModelContainer(CitySkyModel(c)), error))
            return false;
        // The colour textures the models name, in the city's directory.
        std::vector<stModelDesc> models = {CitySkylineModel(c), CitySkyModel(c), CityRoadModel(c, 0),
                                           CityBuildingModel(c, 0)};
        for (const stModelDesc& m : models)
            for (const std::string& t : m.textures) {
                unsigned v = 0;
                std::sscanf(t.c_str(), "city_%6x", &v);
                const stRGBA px{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
                                255};
                if (!WriteDataFile(root, dir + t, WriteDds(DDS_ARGB8888, 4, 4, 1, false,
                                                           [px](int, int, int, int) { return px; }),
                                   error))
                    return false;
            }
    }
    return true;
}

}  // namespace
}  // namespace nsMkdata

MKDATA_WRITER("stage/cities", nsMkdata::WriteCities);
