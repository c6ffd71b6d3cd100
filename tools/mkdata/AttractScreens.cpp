// Sample files of the attract screens: the link marker and error asterisks,
// the advisory picture, the title layout with its serial places and the link
// indicator; the title model; the lighting table the title reads.
#include <string>
#include <vector>

#include "common/SpriteAnimeHeader.h"
#include "mkdata/AnimeResource.h"
#include "mkdata/PictureWords.h"
#include "mkdata/DdsFile.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"

namespace nsMkdata {

namespace {

constexpr float kScreenW = 1360.0f, kScreenH = 768.0f, kImage = 64.0f;

stAnmPart Part(int image, float x, float y, float sx = 1.0f, float sy = 1.0f) {
    stAnmPart p;
    p.image = image;
    p.a = sx, p.d = sy;
    p.tx = x, p.ty = y;
    return p;
}

// An asterisk that blinks over eight frames (looped by its players).
std::string Asterisk(float x, float y) {
    std::vector<std::vector<stAnmPart>> frames(8);
    for (int f = 0; f < 8; ++f) {
        stAnmPart p = Part(606, x, y);
        p.mul[3] = f < 4 ? 256 : 96;
        frames[f].push_back(p);
    }
    return WriteAnm(frames);
}

// The advisory picture grows in over 30 frames and then stays (looped by
// the logo screen's fiction notice, which holds it for two seconds).
std::string Fiction() {
    std::vector<std::vector<stAnmPart>> frames(120);
    for (int f = 0; f < 120; ++f) {
        stAnmPart p = Part(859, 360, 184, 10.0f, 6.25f);
        p.mul[3] = 256 * (f < 30 ? f + 1 : 30) / 30;
        frames[f].push_back(p);
    }
    return WriteAnm(frames);
}

// 24 frames; frame 20 is the title: background over the screen, the logo in
// the middle, the maker mark in the top right, the serial label and the
// thirteen serial places in a row in the top left.
std::string TitleLayout() {
    static const int places[13] = {262, 263, 264, 265, 266, 267, 271, 268, 269, 270, 261, 385, 386};
    std::vector<std::vector<stAnmPart>> frames(24);
    for (int f = 0; f < 24; ++f) {
        std::vector<stAnmPart>& parts = frames[f];
        parts.push_back(Part(803, 0, 0, kScreenW / kImage, kScreenH / kImage));
        if (f < 20) continue;
        // The title logo in the middle, under the title model.
        parts.push_back(Part(260, 340, 340, 680.0f / 64, 160.0f / 64));
        parts.push_back(Part(213, 1180, 40, 2.0f, 2.0f));
        // The serial number in the top left corner, clear of the notices in
        // the middle and the credit corner along the bottom.
        parts.push_back(Part(387, 40, 40, 1.0f, 0.75f));
        for (int i = 0; i < 13; ++i) parts.push_back(Part(places[i], 120.0f + 40.0f * i, 40, 0.6f, 0.75f));
    }
    return WriteAnm(frames);
}

// The link indicator: 20 frames of image 480, brightening.
std::string LinkIndicator() {
    std::vector<std::vector<stAnmPart>> frames(20);
    for (int f = 0; f < 20; ++f) {
        // Above the credit display in the bottom right corner.
        stAnmPart p = Part(480, 1200, 560, 1.5f, 1.5f);
        p.mul[3] = 128 + 6 * f;
        frames[f].push_back(p);
    }
    return WriteAnm(frames);
}

bool WriteAttractAnime(const std::string& root, std::string& error) {
    const struct {
        int file;
        std::string bytes;
    } files[] = {
        {82, Asterisk(1300, 24)}, {83, Asterisk(1300, 96)}, {88, Fiction()},
        {140, TitleLayout()},     {142, LinkIndicator()},
    };
    for (const auto& f : files)
        if (!WriteDataFile(root, sprite_anime_data_file[f.file], f.bytes, error)) return false;
    return true;
}

// The title model: a plate with raised letter bars inside an outline box, all
// in one material with an orange texture, so the title shows in a colour of
// its own.
stModelDesc TitleModel() {
    stModelDesc d;
    stMaterialDesc m;
    m.lighting = false;
    m.diffuseTexture = 0;  // the colour is the texture's: unlit draws show it as it is
    d.materials = {m};
    // Named as the boot preload names a model's texture.
    d.textures = {"Valorn_col.dds"};
    stNodeDesc plate;
    plate.name = "title";
    plate.meshes.push_back(BoxMesh(14.0f, 3.0f, 0.3f, 0));
    d.nodes.push_back(plate);
    auto add = [&](const char* name, float x, float y, float sx, float sy) {
        stNodeDesc n;
        n.name = name;
        n.transform.translation[0] = x;
        n.transform.translation[1] = y;
        n.transform.translation[2] = 0.3f;
        n.meshes.push_back(BoxMesh(sx, sy, 0.3f, 0));
        d.nodes[0].children.push_back(int(d.nodes.size()));
        d.nodes.push_back(n);
    };
    // Outline.
    add("top", 0, 2.0f, 16.0f, 0.3f);
    add("bottom", 0, -2.0f, 16.0f, 0.3f);
    add("left", -8.0f, 0, 0.3f, 4.3f);
    add("right", 8.0f, 0, 0.3f, 4.3f);
    // Letter bars.
    for (int i = 0; i < 6; ++i) add("letter", -5.5f + 2.2f * i, 0, 0.5f, 2.2f);
    d.roots = {0};
    return d;
}

bool WriteTitleModel(const std::string& root, std::string& error) {
    const std::string orange =
        WriteDds(DDS_ARGB8888, 4, 4, 1, false, [](int, int, int, int) { return stRGBA{255, 140, 26, 255}; });
    return WriteDataFile(root, "data/model/title/jp/Valorn.bin", WriteModelContainer(TitleModel()), error) &&
           WriteDataFile(root, "data/model/title/jp/Valorn_col.dds", orange, error);
}

// The waiting screens' lights: twelve values a line (ambient, diffuse and
// specular colours).
bool WriteSeqLighting(const std::string& root, std::string& error) {
    const std::string text =
        "// lights of the menu scenes\n"
        "<<lighting_data>>\n"
        ",,ambient,,,diffuse,,,specular,,,direction,,\n"
        // the rival-car views: ambient, diffuse and specular RGB, then the direction
        ",Wait Rival Car Light1,0.3,0.3,0.3,0.8,0.8,0.8,0.5,0.5,0.5,0.5,1.0,0.8\n"
        ",Wait Rival Car Light2,0.2,0.2,0.25,0.6,0.6,0.7,0.3,0.3,0.3,-0.6,0.4,-0.5\n"
        // the select stage: ambient, diffuse, specular RGB and the position
        ",Select Light1,0.35,0.3,0.25,1.0,0.9,0.75,0.6,0.55,0.5,300,500,400\n"
        ",Select Light2,0.1,0.12,0.18,0.3,0.4,0.6,0.1,0.1,0.2,-400,200,-300\n"
        // the profile's two lights (from above) and the dress-up light per part kind
        ",Check Profile Light1,0.3,0.3,0.3,0.85,0.82,0.78,0.6,0.6,0.6,0.2,1.0,-0.4\n"
        ",,0.05,0.05,0.08,0.3,0.35,0.45,0.2,0.2,0.3,-0.6,0.5,0.5\n"
        ",Dress Up Parts Wheel,0.3,0.3,0.3,0.8,0.8,0.8,0.7,0.7,0.7,0.3,1.0,-0.5\n"
        ",Dress Up Parts Vinyl,0.3,0.3,0.3,0.8,0.8,0.8,0.7,0.7,0.7,0.3,1.0,-0.5\n"
        ",Dress Up Parts Aero,0.3,0.3,0.3,0.8,0.8,0.8,0.7,0.7,0.7,0.3,1.0,-0.5\n"
        ",Dress Up Parts Bonnet,0.3,0.3,0.3,0.8,0.8,0.8,0.7,0.7,0.7,0.3,1.0,-0.5\n"
        ",Dress Up Parts Fin,0.3,0.3,0.3,0.8,0.8,0.8,0.7,0.7,0.7,0.3,1.0,-0.5\n"
        ",Dress Up Parts Wing,0.3,0.3,0.3,0.8,0.8,0.8,0.7,0.7,0.7,0.3,1.0,-0.5\n"
        // the continue car: a warm key light from above and a cool fill
        ",Continue Light1,0.3,0.28,0.26,0.9,0.85,0.8,0.6,0.6,0.6,0.3,1.0,0.6\n"
        ",,0.06,0.06,0.1,0.25,0.3,0.45,0.1,0.1,0.15,-0.7,0.3,-0.5\n"
        // the entry list: ambient, diffuse, specular RGB and the direction
        ",Wait Rival Car and Entry List Light1,0.35,0.35,0.35,0.8,0.8,0.8,0.4,0.4,0.4,0.3,0.6,1\n"
        ",Wait Rival Car and Entry List Light2,0.1,0.1,0.12,0.3,0.3,0.35,0.1,0.1,0.1,-0.5,0.2,-1\n"
        "<<end_lighting_data>>\n";
    return WriteDataFile(root, "data/csv/load_csv/seq_lighting.csv", text, error);
}

// The title's pictures: digits and dash of the serial places; the error
// asterisk (the other pictures' words are in ScreenWords.cpp).
std::string AttractPictureText(int id, stRGBA*) {
    if (id >= 261 && id <= 270) return std::to_string(id - 261);
    if (id == 271) return "-";
    if (id == 606) return "*";
    return std::string();
}

}  // namespace

}  // namespace nsMkdata

MKDATA_PICTURE_TEXT(nsMkdata::AttractPictureText);
// After "anime/resource", whose generic files these replace.
MKDATA_WRITER("anime/resource/attract_screens", nsMkdata::WriteAttractAnime);
MKDATA_WRITER("model/title", nsMkdata::WriteTitleModel);
MKDATA_WRITER("csv/load_csv/seq_lighting", nsMkdata::WriteSeqLighting);
