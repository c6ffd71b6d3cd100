// Sample data of the car, colour and course selection, the select stage and
// the single rule pages: their animations at the lengths the screens play,
// the pictures' texts, the turntable stage and the drive-off smoke.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/SpriteAnimeHeader.h"
#include "mkdata/AnimeResource.h"
#include "mkdata/PictureWords.h"
#include "mkdata/DdsFile.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"
#include "mkdata/SpriteResource.h"

namespace nsMkdata {

namespace {

struct stPlaced {
    int image;
    float x, y, scale;
    float scaleY = 0;  // when set, the height's own scale
};

// `frames` frames showing `pictures`; each drifts a little per frame so that
// two frames differ on screen. `pick` may leave a picture out of a frame.
template <class tPick>
std::string Anime(int frames, const std::vector<stPlaced>& pictures, tPick pick) {
    std::vector<std::vector<stAnmPart>> out(frames);
    for (int f = 0; f < frames; ++f)
        for (size_t k = 0; k < pictures.size(); ++k) {
            if (!pick(f, int(k))) continue;
            const stPlaced& p = pictures[k];
            stAnmPart part;
            part.image = p.image;
            part.tx = p.x + 0.25f * float(f % 60);
            part.ty = p.y;
            part.a = p.scale;
            part.d = p.scaleY > 0 ? p.scaleY : p.scale;
            out[f].push_back(part);
        }
    return WriteAnm(out);
}

std::string Anime(int frames, const std::vector<stPlaced>& pictures) {
    return Anime(frames, pictures, [](int, int) { return true; });
}

// The course's name plate, wide; every city's plate takes the place of 921
// or 444, so each is written at that size.
constexpr float kNameScaleX = 5.0f, kNameScaleY = 1.25f;
const stPictureScaleRegistrar kNameScales[] = {{847, kNameScaleX, kNameScaleY},
                                               {921, kNameScaleX, kNameScaleY},
                                               {444, kNameScaleX, kNameScaleY},
                                               {445, kNameScaleX, kNameScaleY}};

bool WriteSelectAnime(const std::string& root, std::string& error) {
    struct stFile {
        int index;
        std::string bytes;
    };
    // Chips: the small picture while idle or leaving, the large one while chosen.
    auto chosen = [](int grownFrom, int leaveFrom, int decideFrom) {
        return [=](int f, int k) {
            const bool large = (f >= grownFrom && f < leaveFrom) || f >= decideFrom;
            return k == (large ? 1 : 0);
        };
    };
    // The course screen (1360 x 768): under the PIN banner (upper left) the
    // city's card with its name plate, the map at the right under the
    // countdown, the four course chips along the bottom.
    const stFile files[] = {
        // colour chips on the car strip's dots, in a row below the name plate
        {48, Anime(275, {{1870, -6, 214, 1.2f}, {1838, -16, 204, 1.5f}}, chosen(60, 195, 235))},
        {55, Anime(180, {{82, 240, 600, 1}, {83, 480, 600, 1}, {84, 720, 600, 1}, {85, 960, 600, 1}})},
        {56, Anime(131, {{1673, 16, 236, 13.25f, 4.5f}})},
        {58, Anime(120, {{1057, 900, 110, 6.0f}})},
        {59, Anime(40, {{64, 900, 110, 6.0f}}, [](int f, int) { return f < 10; })},
        // the shown name, and in the change's second half the arriving one
        {60,
         Anime(131, {{921, 280, 340, kNameScaleX, kNameScaleY}, {444, 280, 340, kNameScaleX, kNameScaleY}},
               [](int f, int k) { return (f >= 126) == (k == 1); })},
        {61, Anime(285, {{1158, -48, -48, 2.5f}, {1157, -64, -64, 3.0f}}, chosen(60, 195, 245))},
        // The rule pages: the general page's heading over its line in the
        // middle; the second page the general rule (left) beside the PIN
        // player's or the guest's rule (right), each heading over its line.
        {134, Anime(140, {{382, 552, 100, 4.0f}, {798, 616, 400, 2.0f}})},
        {136, Anime(225, {{382, 260, 180, 3.0f}, {798, 292, 400, 2.0f}, {383, 908, 180, 3.0f}, {799, 940, 400, 2.0f}})},
        {137, Anime(225, {{381, 260, 180, 3.0f}, {797, 292, 400, 2.0f}, {382, 908, 180, 3.0f}, {798, 940, 400, 2.0f}})},
    };
    for (const stFile& f : files)
        if (!WriteDataFile(root, sprite_anime_data_file[f.index], f.bytes, error)) return false;
    return true;
}

std::string SelectPictureText(int id, stRGBA*) {
    // The city pictures, name plates and chips; the silhouettes (1597, 1673,
    // 1058, 1059) are the card behind the name plate and stay plain.
    static const char* const kCities[4] = {"LONDON", "CHICAGO", "NEW YORK", "SAN FRANCISCO"};
    static const int kCityPictures[4][4] = {
        {920, 1057, 507, 508}, {847, 921, 444, 445}, {1056, 1158, 595, 596}, {1055, 1157, 593, 594}};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k)
            if (kCityPictures[row][k] == id) return kCities[k];
    switch (id) {
        case 1870: return "COLOUR";
        case 1838: return "COLOUR\nCHOSEN";
        case 381: return "PIN PLAYER\nRULES";
        case 797: return "YOUR RECORD\nIS SAVED";
        case 382: return "RACE\n7 RIVALS";
        case 798: return "BEAT THE\nGHOSTS";
        case 383: return "GUEST\nRULES";
        case 799: return "REGISTER\nA PIN";
        default: break;
    }
    static const int kSmall[8] = {2283, 2233, 2117, 2275, 1894, 2125, 2022, 2030};
    static const int kLarge[8] = {2267, 2225, 2093, 2259, 1862, 2101, 2006, 2014};
    for (int car = 0; car < 8; ++car)
        for (const int* first : {kSmall, kLarge})
            if (id >= first[car] && id < first[car] + 8) {
                int colour = id - first[car];
                if (car == 3 && colour < 2) colour = 1 - colour;
                return "COLOUR " + std::to_string(colour + 1);
            }
    return std::string();
}

stNodeDesc Box(const char* name, float sx, float sy, float sz, float x, float y, float z, int material) {
    stNodeDesc n;
    n.name = name;
    n.transform.translation[0] = x;
    n.transform.translation[1] = y;
    n.transform.translation[2] = z;
    n.meshes.push_back(BoxMesh(sx, sy, sz, material));
    return n;
}

// A quad with corners a, b, c, d counter-clockwise seen from its front,
// texture coordinates (0,0), (1,0), (1,1), (0,1) and normal n.
stMeshDesc Quad(const float (&q)[4][3], const float (&n)[3], int material) {
    stMeshDesc m;
    m.material = material;
    static const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        m.positions.insert(m.positions.end(), q[k], q[k] + 3);
        m.normals.insert(m.normals.end(), n, n + 3);
        m.texCoords.insert(m.texCoords.end(), uv[k], uv[k] + 2);
    }
    m.indices = {0, 1, 2, 0, 2, 3};
    float r = 0;
    for (const auto& p : q) r = std::max(r, std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]));
    m.boundRadius = r;
    return m;
}

// A flat polygon of `sides` sides and radius r at height y, facing up.
stMeshDesc Disc(float r, float y, int sides, int material) {
    stMeshDesc m;
    m.material = material;
    for (int k = 0; k <= sides; ++k) {
        const float a = 2 * 3.14159265f * float(k) / float(sides);
        const float p[3] = {k ? r * std::cos(a) : 0.0f, y, k ? -r * std::sin(a) : 0.0f};
        m.positions.insert(m.positions.end(), p, p + 3);
        m.normals.insert(m.normals.end(), {0, 1, 0});
        m.texCoords.insert(m.texCoords.end(), {0.5f + p[0] / (2 * r), 0.5f - p[2] / (2 * r)});
    }
    for (int k = 1; k <= sides; ++k)
        m.indices.insert(m.indices.end(), {0, uint16_t(k), uint16_t(k % sides + 1)});
    m.boundRadius = r;
    return m;
}

// A texture of `text` in light ink on grey (the vertices' colour tints both).
std::string TextTexture(const std::string& text, int w, int h) {
    const clTextLayout layout(text, w, h);
    return WriteDds(DDS_ARGB8888, w, h, 1, false, [&layout, h](int, int, int x, int y) {
        // Texture rows run from the bottom of the face up.
        return layout.ink(x, h - 1 - y) ? stRGBA{255, 255, 255, 255} : stRGBA{140, 140, 140, 255};
    });
}

const char kStageName[] = "CAR SELECT";

// The turntable (a sixteen-sided disc of radius 260) with its eight numbered
// place marks, on a floor inside a ring of wall panels bearing the stage's
// name. Disc and floor are translucent over a dark underfloor: the cars drawn
// mirrored below them show through.
bool WriteStageModel(const std::string& root, std::string& error) {
    const std::string dir = "data/model/menu/car_select/";
    stModelDesc d;
    auto colour = [](float r, float g, float b, float a = 1.0f, int texture = -1) {
        stMaterialDesc m;
        m.diffuse[0] = r, m.diffuse[1] = g, m.diffuse[2] = b, m.diffuse[3] = a;
        m.diffuseTexture = int16_t(texture);
        if (a < 1.0f) m.flags = 0x01;  // translucent
        return m;
    };
    enum { MAT_UNDER, MAT_FLOOR, MAT_DISC, MAT_WALL, MAT_PLACE };
    d.materials = {colour(0.2f, 0.2f, 0.25f), colour(0.72f, 0.74f, 0.84f, 0.75f), colour(0.82f, 0.82f, 0.88f, 0.55f),
                   colour(0.3f, 0.42f, 0.75f, 1.0f, 8)};
    for (int k = 0; k < 8; ++k) {
        d.materials.push_back(colour(0.45f + 0.07f * k, 0.95f - 0.08f * k, 0.35f + 0.05f * k, 1.0f, k));
        d.textures.push_back("place" + std::to_string(k + 1) + ".dds");
    }
    d.textures.push_back("wall_name.dds");
    stNodeDesc root_;
    root_.name = "car_select";
    d.nodes.push_back(root_);
    // The colours go into the vertices too: the fixed pipeline the stage is
    // drawn with takes them from there, not from the material.
    auto add = [&](const char* name, stMeshDesc mesh) {
        const float* c = d.materials[size_t(mesh.material)].diffuse;
        for (size_t i = 0; i < mesh.positions.size() / 3; ++i) mesh.colors.insert(mesh.colors.end(), c, c + 4);
        stNodeDesc n;
        n.name = name;
        n.meshes.push_back(mesh);
        d.nodes[0].children.push_back(int(d.nodes.size()));
        d.nodes.push_back(n);
    };
    const float up[3] = {0, 1, 0};
    auto flat = [&up](float x0, float z0, float x1, float z1, float y, int material) {
        const float q[4][3] = {{x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {x0, y, z0}};
        return Quad(q, up, material);
    };
    add("under", flat(-1500, -1500, 1500, 1500, -300, MAT_UNDER));
    add("floor", flat(-1500, -1500, 1500, 1500, -1.5f, MAT_FLOOR));
    add("disc", Disc(260, 0, 16, MAT_DISC));
    // Place p's mark, its number reading from outside the ring.
    for (int p = 0; p < 8; ++p) {
        const float a = (120.0f - 40.0f * p) * 3.14159265f / 180.0f;
        const float dx = -std::cos(a), dz = std::sin(a);  // towards the centre
        const float rx = -dz, rz = dx;                     // to the right of a viewer facing it
        const float cx = 227 * std::cos(a), cz = -227 * std::sin(a), h = 16, y = 1.5f;
        const float q[4][3] = {{cx - h * rx - h * dx, y, cz - h * rz - h * dz},
                               {cx + h * rx - h * dx, y, cz + h * rz - h * dz},
                               {cx + h * rx + h * dx, y, cz + h * rz + h * dz},
                               {cx - h * rx + h * dx, y, cz - h * rz + h * dz}};
        add(("place" + std::to_string(p)).c_str(), Quad(q, up, MAT_PLACE + p));
    }
    // Eight panels facing the centre.
    for (int k = 0; k < 8; ++k) {
        const float a = 3.14159265f / 4 * float(k), R = 1100, w = 2 * R * std::tan(3.14159265f / 8);
        const float ox = std::cos(a), oz = -std::sin(a);  // outwards
        const float rx = -oz, rz = ox;                    // to the right of a viewer at the centre
        const float cx = R * ox, cz = R * oz, y0 = -1.5f, y1 = 600;
        const float q[4][3] = {{cx - w / 2 * rx, y0, cz - w / 2 * rz},
                               {cx + w / 2 * rx, y0, cz + w / 2 * rz},
                               {cx + w / 2 * rx, y1, cz + w / 2 * rz},
                               {cx - w / 2 * rx, y1, cz - w / 2 * rz}};
        const float n[3] = {-ox, 0, -oz};
        add(("wall" + std::to_string(k)).c_str(), Quad(q, n, MAT_WALL));
    }
    d.roots = {0};
    for (int p = 0; p < 8; ++p)
        if (!WriteDataFile(root, dir + "place" + std::to_string(p + 1) + ".dds", TextTexture(std::to_string(p + 1), 16, 16),
                           error))
            return false;
    return WriteDataFile(root, dir + "wall_name.dds", TextTexture(kStageName, 150, 100), error) &&
           WriteDataFile(root, dir + "car_select.bin", WriteModelContainer(d), error);
}

// A few grey puffs that grow and rise over 60 frames.
bool WriteSmoke(const std::string& root, std::string& error) {
    const std::string dir = "data/model/menu/billboard/CarSelect/";
    stModelDesc d;
    stMaterialDesc grey;
    grey.diffuse[0] = grey.diffuse[1] = grey.diffuse[2] = 0.7f;
    grey.diffuse[3] = 0.6f;
    grey.lighting = false;
    d.materials = {grey};
    stNodeDesc base;
    base.name = "smoke";
    d.nodes.push_back(base);
    stMotionDesc m;
    m.startFrame = 0;
    m.endFrame = 60;
    for (int k = 0; k < 4; ++k) {
        stNodeDesc puff = Box(("puff" + std::to_string(k)).c_str(), 12, 12, 1, 8.0f * (k - 1.5f), 6, 0, 0);
        for (stMeshDesc& mesh : puff.meshes)
            for (size_t i = 0; i < mesh.positions.size() / 3; ++i)
                mesh.colors.insert(mesh.colors.end(), grey.diffuse, grey.diffuse + 4);
        puff.motion = true;
        d.nodes[0].children.push_back(int(d.nodes.size()));
        d.nodes.push_back(puff);
        stMotionNodeDesc n;
        n.name = puff.name;
        n.base = puff.transform;
        for (int axis = 0; axis < 3; ++axis) n.tracks[axis] = {{0, 0.3f}, {60, 2.5f}};
        n.tracks[7] = {{0, 6}, {60, 40.0f + 6.0f * k}};
        m.nodes.push_back(n);
    }
    d.roots = {0};
    return WriteDataFile(root, dir + "ef_cs_smoke_set.bin", WriteModelContainer(d), error) &&
           WriteDataFile(root, dir + "ef_cs_smoke_set_m.bin", WriteMotionContainer(m), error);
}

bool WriteSelectModels(const std::string& root, std::string& error) {
    return WriteStageModel(root, error) && WriteSmoke(root, error);
}

}  // namespace

}  // namespace nsMkdata

// After "anime/resource", whose generic files these replace.
MKDATA_WRITER("anime/resource/select_screens", nsMkdata::WriteSelectAnime);
MKDATA_WRITER("model/menu/car_select", nsMkdata::WriteSelectModels);
MKDATA_PICTURE_TEXT(nsMkdata::SelectPictureText);
