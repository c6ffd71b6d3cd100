// Sample files of the attract demo's overlays: the attract console's table,
// the demo objects' models with their motions (the big cone with its
// lettering, the title letters, the faces, the nitro bottle) and the clips of
// the demo's 2D widgets.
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
const std::string kDir = "data/model/attract/";

bool WriteAttract2d(const std::string& root, std::string& error) {
    const char text[] =
        "// attract console\n"
        "<<attract2d>>\n"
        ",fade_frame,fade_time\n"
        "param,4280,2.5\n"
        ",vat_01,vat_02,vat_03,vat_04\n"
        "voice_frame,60,120,180,0\n"
        ",se_30,se_31,se_32,se_33,se_34,se_35,se_36\n"
        "se_frame,10,20,30,40,50,60,70\n"
        "<<end_attract2d>>\n";
    return WriteDataFile(root, "data/csv/attract/attract2d.csv", text, error);
}

std::string Solid(uint8_t r, uint8_t g, uint8_t b) {
    return WriteDds(DDS_ARGB8888, 8, 8, 1, false, [=](int, int, int, int) { return stRGBA{r, g, b, 255}; });
}

// A 64 x 64 texture of one colour with the text in the opposite colour.
std::string Lettered(const std::string& text, uint8_t r, uint8_t g, uint8_t b) {
    const clTextLayout layout(text, 64, 64);
    return WriteDds(DDS_ARGB8888, 64, 64, 1, false, [&](int, int, int x, int y) {
        return layout.ink(x, y) ? stRGBA{uint8_t(255 - r), uint8_t(255 - g), uint8_t(255 - b), 255}
                                : stRGBA{r, g, b, 255};
    });
}

// A face: a round skin plate with eyes and a mouth.
std::string FaceTexture(uint8_t hair) {
    return WriteDds(DDS_ARGB8888, 32, 32, 1, false, [=](int, int, int x, int y) {
        const int dx = x - 16, dy = y - 16;
        if (dx * dx + dy * dy > 225) return stRGBA{hair, 40, 30, 255};
        if ((y >= 10 && y <= 13) && ((x >= 9 && x <= 12) || (x >= 19 && x <= 22))) return stRGBA{20, 20, 20, 255};
        if (y >= 21 && y <= 23 && x >= 11 && x <= 21) return stRGBA{170, 30, 40, 255};
        return stRGBA{235, 190, 160, 255};
    });
}

stMaterialDesc Unlit(int texture) {
    stMaterialDesc m;
    m.lighting = false;
    m.diffuseTexture = static_cast<int16_t>(texture);
    return m;
}

// One animated node under a still root, so the motion drives it.
stModelDesc Animated(const std::string& name, const std::vector<stMeshDesc>& meshes,
                     const std::vector<std::string>& textures) {
    stModelDesc d;
    for (std::size_t i = 0; i < textures.size(); ++i) d.materials.push_back(Unlit(static_cast<int>(i)));
    d.textures = textures;
    stNodeDesc base;
    base.name = name + "_root";
    d.nodes.push_back(base);
    stNodeDesc n;
    n.name = name;
    n.motion = true;
    n.meshes = meshes;
    d.nodes[0].children.push_back(1);
    d.nodes.push_back(n);
    d.roots = {0};
    return d;
}

// Tracks of one node: scale 0..2, rotation 3..5, translation 6..8.
stMotionDesc Motion(const std::string& name, float frames, int track, float from, float to) {
    stMotionDesc m;
    m.startFrame = 0;
    m.endFrame = frames;
    stMotionNodeDesc n;
    n.name = name;
    n.tracks[track] = {{0, from}, {frames, to}};
    m.nodes.push_back(n);
    return m;
}

// Blocks of 1.2 x 1.6 m (world units are decimetres), side by side.
std::vector<stMeshDesc> LetterBlocks(int count, float y) {
    std::vector<stMeshDesc> meshes;
    for (int i = 0; i < count; ++i) {
        stMeshDesc b = BoxMesh(12.0f, 16.0f, 4.0f, 0);
        for (std::size_t v = 0; v < b.positions.size(); v += 3) {
            b.positions[v] += 16.0f * (i - (count - 1) * 0.5f);
            b.positions[v + 1] += y;
        }
        meshes.push_back(b);
    }
    return meshes;
}

bool WriteAttractModels(const std::string& root, std::string& error) {
    auto put = [&](const std::string& rel, const std::string& bytes) {
        return WriteDataFile(root, kDir + rel, bytes, error);
    };
    // The cone rises out of the ground: its motion starts below where it ends.
    const stModelDesc cone = Animated("big_cone", {BoxMesh(4.0f, 6.0f, 4.0f, 0)}, {"big_cone_moji.dds"});
    // The letter blocks grow from nothing to their size.
    const stModelDesc moji1 = Animated("moji1", LetterBlocks(5, 0.0f), {"moji1_col.dds"});
    const stModelDesc moji2 = Animated("moji2", LetterBlocks(7, -20.0f), {"moji2_col.dds"});
    stModelDesc bottle;
    bottle.materials = {Unlit(0)};
    bottle.textures = {"bottle_col.dds"};
    stNodeDesc body;
    body.name = "bottle";
    body.meshes.push_back(BoxMesh(1.0f, 3.0f, 1.0f, 0));
    bottle.nodes.push_back(body);
    bottle.roots = {0};

    bool ok = put("bo_big_cone_at.bin", WriteModelContainer(cone)) &&
              put("bo_big_cone_at_m.bin", WriteMotionContainer(Motion("big_cone", 60, 7, -6.0f, 0.0f))) &&
              put("big_cone_moji.dds", Lettered("CONE", 250, 120, 20)) &&
              put("jp/big_cone_moji_jp.dds", Lettered("JP", 250, 200, 20)) &&
              put("jp/moji1_3dmax.bin", WriteModelContainer(moji1)) &&
              put("jp/moji1_3dmax_m.bin", WriteMotionContainer(Motion("moji1", 40, 0, 0.01f, 1.0f))) &&
              put("jp/moji1_col.dds", Solid(240, 240, 60)) &&
              put("jp/moji2_3dMAX.bin", WriteModelContainer(moji2)) &&
              put("jp/moji2_3dMAX_m.bin", WriteMotionContainer(Motion("moji2", 90, 0, 0.01f, 1.0f))) &&
              put("jp/moji2_col.dds", Solid(60, 220, 240)) && put("bottle.bin", WriteModelContainer(bottle)) &&
              put("bottle_col.dds", Solid(40, 90, 240));
    for (const char* face : {"a", "b"}) {
        const std::string stem = std::string("face_") + face + "_at";
        const stModelDesc plate = Animated("face", {BoxMesh(3.0f, 3.0f, 0.2f, 0)}, {stem + "_col.dds"});
        stModelDesc still = plate;
        still.nodes[1].motion = false;
        ok = ok && put(stem + ".bin", WriteModelContainer(plate)) &&
             put(stem + "_m.bin", WriteMotionContainer(Motion("face", 30, 4, 0.0f, 6.2831853f))) &&
             put(stem + "02.bin", WriteModelContainer(still)) &&
             put(stem + "_col.dds", FaceTexture(face[0] == 'a' ? 90 : 200));
    }
    return ok;
}

stAnmPart Part(int image, float x, float y, float sx, float sy) {
    stAnmPart p;
    p.image = image;
    p.a = sx, p.d = sy;
    p.tx = x, p.ty = y;
    return p;
}

// n frames of the given parts, the first part's alpha pulsing.
std::string Clip(int n, const std::vector<stAnmPart>& parts) {
    std::vector<std::vector<stAnmPart>> frames(static_cast<std::size_t>(n), parts);
    for (int f = 0; f < n; ++f) frames[static_cast<std::size_t>(f)][0].mul[3] = 160 + (f % 32) * 3;
    return WriteAnm(frames);
}

bool WriteAttractDemoAnime(const std::string& root, std::string& error) {
    const float fullW = kScreenW / kImage, fullH = kScreenH / kImage;
    const struct {
        int file;
        std::string bytes;
    } files[] = {
        // Nitro band over the lower screen, showcase background over all of it.
        {1, Clip(32, {Part(274, 0, 560, fullW, 2.0f), Part(275, 480, 600, 6.0f, 1.5f)})},
        {2, Clip(64, {Part(273, 0, 0, fullW, fullH)})},
        {3, Clip(121, {Part(1117, 480, 80, 6.0f, 2.0f)})},
        {4, Clip(60, {Part(806, 0, 0, fullW, fullH), Part(654, 200, 200, 2.0f, 2.5f), Part(1010, 600, 200, 2.0f, 2.5f),
                      Part(1009, 900, 200, 2.0f, 2.5f)})},
        {5, Clip(30, {Part(1116, 0, 0, 1.0f, 1.0f)})},
        {7, Clip(200, {Part(803, 0, 0, fullW, fullH), Part(260, 420, 40, 8.0f, 2.0f), Part(820, 420, 600, 8.0f, 1.0f)})},
        {15, Clip(90, {Part(653, 380, 300, 9.0f, 2.5f)})},
    };
    for (const auto& f : files)
        if (!WriteDataFile(root, sprite_anime_data_file[f.file], f.bytes, error)) return false;
    return true;
}

}  // namespace

}  // namespace nsMkdata

MKDATA_WRITER("csv/attract/attract2d", nsMkdata::WriteAttract2d);
MKDATA_WRITER("model/attract", nsMkdata::WriteAttractModels);
// After "anime/resource", whose generic files these replace.
MKDATA_WRITER("anime/resource/attract_demo", nsMkdata::WriteAttractDemoAnime);
