// Sample data of the car, colour and course selection, the select stage and
// the single rule pages: their animations at the lengths the screens play,
// the pictures' texts, the turntable stage and the drive-off smoke.
#include <cmath>
#include <string>
#include <vector>

#include "common/SpriteAnimeHeader.h"
#include "mkdata/AnimeResource.h"
#include "mkdata/BitmapText.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"

namespace nsMkdata {

namespace {

struct stPlaced {
    int image;
    float x, y, scale;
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
            part.a = part.d = p.scale;
            out[f].push_back(part);
        }
    return WriteAnm(out);
}

std::string Anime(int frames, const std::vector<stPlaced>& pictures) {
    return Anime(frames, pictures, [](int, int) { return true; });
}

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
    const stFile files[] = {
        {48, Anime(275, {{1870, 0, 0, 1}, {1838, -8, -8, 1.4f}}, chosen(60, 195, 235))},
        {55, Anime(180, {{82, 240, 600, 1}, {83, 480, 600, 1}, {84, 720, 600, 1}, {85, 960, 600, 1}})},
        {56, Anime(131, {{1673, 0, 420, 10.0f}})},
        {58, Anime(120, {{1057, 420, 160, 6.0f}})},
        {59, Anime(40, {{64, 420, 160, 6.0f}}, [](int f, int) { return f < 10; })},
        {60, Anime(131, {{921, 560, 80, 2.0f}, {444, 560, 130, 2.0f}})},
        {61, Anime(285, {{1158, 0, 0, 1}, {1157, -8, -8, 1.4f}}, chosen(60, 195, 245))},
        {134, Anime(140, {{382, 400, 200, 4.0f}, {798, 400, 420, 2.0f}})},
        {136, Anime(225, {{382, 380, 160, 3.0f}, {798, 380, 320, 2.0f}, {383, 380, 440, 3.0f}, {799, 380, 600, 2.0f}})},
        {137, Anime(225, {{381, 380, 160, 3.0f}, {797, 380, 320, 2.0f}, {382, 380, 440, 3.0f}, {798, 380, 600, 2.0f}})},
    };
    for (const stFile& f : files)
        if (!WriteDataFile(root, sprite_anime_data_file[f.index], f.bytes, error)) return false;
    return true;
}

std::string SelectPictureText(int id, stRGBA*) {
    static const char* const kCities[4] = {"LONDON", "CHICAGO", "NEW YORK", "SAN FRANCISCO"};
    static const int kCityPictures[6][4] = {{920, 1057, 507, 508},   {1597, 1673, 1058, 1059},
                                            {847, 921, 444, 445},    {1056, 1158, 595, 596},
                                            {1055, 1157, 593, 594}, {82, 83, 84, 85}};
    for (int row = 0; row < 5; ++row)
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

// The turntable (a sixteen-sided disc of radius 260) with its eight place
// marks in the colours of a ring, on a floor before a back wall.
bool WriteStageModel(const std::string& root, std::string& error) {
    stModelDesc d;
    auto colour = [](float r, float g, float b) {
        stMaterialDesc m;
        m.diffuse[0] = r, m.diffuse[1] = g, m.diffuse[2] = b;
        return m;
    };
    d.materials = {colour(0.25f, 0.25f, 0.3f), colour(0.55f, 0.55f, 0.6f), colour(0.2f, 0.3f, 0.55f)};
    for (int k = 0; k < 8; ++k)
        d.materials.push_back(colour(0.3f + 0.09f * k, 0.9f - 0.1f * k, 0.2f + 0.05f * k));
    stNodeDesc root_;
    root_.name = "car_select";
    d.nodes.push_back(root_);
    // The colours go into the vertices too: the fixed pipeline the stage is
    // drawn with takes them from there, not from the material.
    auto add = [&](stNodeDesc n) {
        for (stMeshDesc& mesh : n.meshes) {
            const float* c = d.materials[size_t(mesh.material)].diffuse;
            mesh.colors.clear();
            for (size_t i = 0; i < mesh.positions.size() / 3; ++i) mesh.colors.insert(mesh.colors.end(), {c[0], c[1], c[2], 1.0f});
        }
        d.nodes[0].children.push_back(int(d.nodes.size()));
        d.nodes.push_back(n);
    };
    add(Box("floor", 3000, 2, 3000, 0, -2, 0, 0));
    for (int s = 0; s < 8; ++s) {
        stNodeDesc slab = Box(("disc" + std::to_string(s)).c_str(), 520 * std::sin(3.14159f / 16) * 2, 2, 520, 0, 0, 0, 1);
        slab.transform.rotation[1] = 3.14159f / 8 * s;
        add(slab);
    }
    for (int p = 0; p < 8; ++p) {
        const float a = (120.0f - 40.0f * p) * 3.14159f / 180.0f;
        add(Box(("place" + std::to_string(p)).c_str(), 30, 1, 30, 227 * std::cos(a), 1.5f, -227 * std::sin(a), 3 + p));
    }
    add(Box("wall", 3000, 800, 10, 0, 400, -900, 2));
    d.roots = {0};
    return WriteDataFile(root, "data/model/menu/car_select/car_select.bin", WriteModelContainer(d), error);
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
