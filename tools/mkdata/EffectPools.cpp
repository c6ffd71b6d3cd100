// The sample data of the race's particle pools and effect managers: smoke
// puffs, spark streaks, nitro flames with numbered frames, leaves, light
// cones, glows, spots and streaks, tyre treads, vapour wisps, debris pieces,
// the hydrant's water column, New York's steam and snow, and the debris
// colour table. Each shows what it is at a glance.
#include "mkdata/EffectPools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mkdata/CourseLine.h"
#include "mkdata/DdsFile.h"
#include "mkdata/Mkdata.h"
#include "mkdata/TextDraw.h"

namespace nsMkdata {
namespace {

const float kPi = 3.14159265f;
// Used together as source and destination factors, these add a sprite's colour, weighted by its
// alpha, to what is already drawn, so overlapping sprites only get brighter.
const uint32_t kSrcAlpha = 0x302, kOne = 1;
const std::string kEffect = "data/model/effect/";

// Clamps before the cast, since converting a float outside 0..255 to uint8_t is undefined. The
// added 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.4 gives 255. The texture
// formulas below rely on this clamp and may overshoot 1.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::min(std::max(v, 0.0f), 1.0f) * 255.0f + 0.5f); }

// A quad in the x-y plane (normal +z), u along x and v along y over the given ranges.
stMeshDesc Quad(float x0, float x1, float y0, float y1, int material, float u1 = 1, float v1 = 1) {
    stMeshDesc m;
    m.material = material;
    m.positions = {x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0};
    m.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    // u1 and v1 below 1 map only the corner of the texture that starts at (0, 0). NitroFlameModel
    // passes 0.25 and 0.5 to show one cell of a 4 by 2 atlas.
    m.texCoords = {0, 0, u1, 0, u1, v1, 0, v1};
    m.indices = {0, 1, 2, 0, 2, 3};
    m.boundCenter[0] = (x0 + x1) / 2;
    m.boundCenter[1] = (y0 + y1) / 2;
    // Half the diagonal, so the sphere around the quad's centre just touches its corners: a 1 x 1
    // quad gets 0.707.
    m.boundRadius = 0.5f * std::hypot(x1 - x0, y1 - y0);
    return m;
}

// A quad lying in the x-z plane (normal +y).
stMeshDesc FlatQuad(float sx, float sz, int material) {
    stMeshDesc m;
    m.material = material;
    const float x = sx / 2, z = sz / 2;
    m.positions = {-x, 0, -z, x, 0, -z, x, 0, z, -x, 0, z};
    m.normals = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
    m.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};
    m.indices = {0, 1, 2, 0, 2, 3};
    m.boundRadius = 0.5f * std::hypot(sx, sz);
    return m;
}

// Replaces the vertex colours with one opaque RGBA per vertex. The count comes from the positions,
// three floats to a vertex, so the mesh must have its positions before it is tinted.
void Tint(stMeshDesc* m, float r, float g, float b) {
    m->colors.clear();
    for (size_t i = 0; i < m->positions.size() / 3; ++i) m->colors.insert(m->colors.end(), {r, g, b, 1});
}

stMaterialDesc Unlit(bool translucent, uint32_t src = 0, uint32_t dst = 0) {
    stMaterialDesc m;
    m.lighting = false;
    // The quads, leaves and crossed strips are single sheets with no back faces of their own, so
    // with culling on they would vanish when seen from behind.
    m.cull = false;
    m.flags = translucent ? 1 : 0;
    m.blendSrc = src;
    m.blendDst = dst;
    // Index 0 is the one texture OneNode stores, so a material made here fits a OneNode model
    // without further setup.
    m.diffuseTexture = 0;
    return m;
}

// A soft sprite or light: translucent to its edges, so it writes no depth
// (its clear corners would hide what the later passes draw behind it).
stMaterialDesc Glow(uint32_t src = 0, uint32_t dst = 0) {
    stMaterialDesc m = Unlit(true, src, dst);
    m.depthWrite = false;
    return m;
}

// Wraps meshes in a model with exactly one material, one texture and one root node. Each mesh must
// therefore use material index 0, as the callers here pass it.
stModelDesc OneNode(const std::string& name, const stMaterialDesc& material, const std::string& texture,
                    std::vector<stMeshDesc> meshes, bool motion = false) {
    stModelDesc d;
    d.materials = {material};
    d.textures = {texture};
    stNodeDesc node;
    node.name = name;
    node.named = true;
    node.motion = motion;
    node.meshes = std::move(meshes);
    // Grows the node's sphere, centred on the node's origin, until it holds each mesh's own
    // sphere: distance to the mesh's centre plus its radius. The rubbing spark, a strip from y 0
    // to 1, has its centre at 0.5 and radius 0.506, which gives about 1.006.
    for (const stMeshDesc& m : node.meshes)
        node.boundRadius = std::max(node.boundRadius, std::hypot(std::hypot(m.boundCenter[0], m.boundCenter[1]),
                                                                 m.boundCenter[2]) + m.boundRadius);
    d.nodes = {node};
    d.roots = {0};
    return d;
}

using tdTexel = std::function<stRGBA(float u, float v)>;

// u, v of the texel centre, 0..1 along x and along the rows.
std::string Texture(int w, int h, const tdTexel& f) {
    // Sampling at texel centres keeps u and v strictly between 0 and 1: at width 64 the first
    // column is 0.0078 and the last 0.9922. Formulas symmetric about 0.5 thus give symmetric
    // pictures.
    return WriteDds(DDS_ARGB8888, w, h, 1, false,
                    [&](int, int, int x, int y) { return f((x + 0.5f) / w, (y + 0.5f) / h); });
}

// A soft puff: full in the middle, fading to nothing at the edge.
std::string Puff(uint8_t r, uint8_t g, uint8_t b, float strength) {
    return Texture(64, 64, [=](float u, float v) {
        // The distance is 0 at the centre, 1 at the middle of each side and up to 1.41 towards the
        // corners. The max keeps the base of pow from going negative there, which would give NaN.
        // Halfway out at strength 0.8 the alpha is 0.8 * 0.5^1.5 = 0.283, stored as 72.
        const float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
        return stRGBA{r, g, b, Byte(strength * std::pow(std::max(0.0f, 1.0f - d), 1.5f))};
    });
}

// ---- the models ----

struct stFile {
    // A finished file held in memory, its path already complete from data/ on.
    std::string path, bytes;
};

// Only collects; nothing reaches the disk until WriteEffectPools has run every builder. rel must
// not repeat the kEffect prefix, which is put in front here.
void Add(std::vector<stFile>* out, const std::string& rel, const std::string& bytes) {
    out->push_back({kEffect + rel, bytes});
}

void Smoke(std::vector<stFile>* out) {
    struct {
        const char* stem;
        uint8_t r, g, b;
        float a;
    } const kinds[4] = {{"ef_ch_smoke_w01", 240, 240, 240, 0.8f},
                        {"ef_ch_smoke_start", 150, 150, 155, 0.85f},
                        {"ef_steamer_pt01", 215, 225, 232, 0.6f},
                        {"ef_snowsmoke01", 250, 252, 255, 0.7f}};
    for (const auto& k : kinds) {
        // The stem names the model file, its node and its texture, so the model and the picture it
        // refers to stay matched when a kind is added or renamed.
        const std::string tex = std::string(k.stem) + ".dds";
        Add(out, std::string("smoke/") + k.stem + ".bin",
            WriteModelContainer(OneNode(k.stem, Glow(), tex, {Quad(-0.5f, 0.5f, -0.5f, 0.5f, 0)})));
        Add(out, "smoke/" + tex, Puff(k.r, k.g, k.b, k.a));
    }
}

void Sparks(std::vector<stFile>* out) {
    // The strip starts at y 0 instead of being centred, so a streak extends from its origin along
    // +y and scaling it in y keeps that end in place. The _ADD_BOTH suffix belongs to the file
    // name only; node and texture go without it.
    Add(out, "spark/ef_ch_spark_rub_ADD_BOTH.bin",
        WriteModelContainer(OneNode("ef_ch_spark_rub", Glow(kSrcAlpha, kOne), "ef_ch_spark_rub.dds",
                                    {Quad(-0.08f, 0.08f, 0.0f, 1.0f, 0)})));
    Add(out, "spark/ef_ch_spark_rub.dds", Texture(16, 64, [](float u, float v) {
            // Opacity peaks on the middle line and rises along the streak from 0.35 at v 0 to 1 at
            // v 1, while green rises from 0.72 to 0.97, so the colour runs from orange to yellow.
            const float across = std::max(0.0f, 1.0f - std::fabs(u - 0.5f) * 2.0f);
            return stRGBA{255, Byte(0.72f + 0.25f * v), 70, Byte(across * (0.35f + 0.65f * v))};
        }));
    Add(out, "spark/cp_pixcam_particle.bin",
        WriteModelContainer(OneNode("cp_pixcam_particle", Glow(kSrcAlpha, kOne), "cp_pixcam_particle.dds",
                                    {Quad(-0.5f, 0.5f, -0.5f, 0.5f, 0)})));
    Add(out, "spark/cp_pixcam_particle.dds", Texture(32, 32, [](float u, float v) {
            const float x = std::fabs(u - 0.5f) * 2, y = std::fabs(v - 0.5f) * 2;
            // Each arm is thin in one direction, gone beyond a sixth of the half width, and fades
            // linearly along the other. Taking the larger of the two arms keeps the crossing from
            // growing brighter than either.
            const float star = std::max(std::max(0.0f, 1.0f - x * 6) * (1 - y), std::max(0.0f, 1.0f - y * 6) * (1 - x));
            const float core = std::max(0.0f, 1.0f - std::hypot(x, y) * 2.5f);
            return stRGBA{255, 236, 170, Byte(std::max(star, core))};
        }));
}

void Nitro(std::vector<stFile>* out) {
    Add(out, "nitro/ef_tirefire01.bin", WriteModelContainer(NitroFlameModel()));
    // Frame i, 64 x 64 at column i mod 4 and row i div 4: a flame of height
    // 20 + 5i rising from the cell's first row, its number in the far corner.
    auto digits = std::make_shared<std::vector<clTextLayout>>();
    // The eight digit layouts are made once, before the texel function runs, instead of once per
    // texel. The shared pointer keeps the function cheap to copy while its copies use the same
    // layouts.
    for (int frame = 0; frame < 8; ++frame) digits->emplace_back(std::to_string(frame), 15, 21, 0, 0);
    Add(out, "nitro/ef_tirefire01.dds", WriteDds(DDS_ARGB8888, 256, 128, 1, false, [digits](int, int, int x, int y) {
            // Splits a texel into its cell and the position inside it. Texel (200, 70) lies in
            // column 3, row 1 at (8, 6), which makes it frame 7. The 4 by 2 grid must agree with
            // the steps and the cell count in NitroFlameModel.
            const int col = x / 64, row = y / 64, lx = x % 64, ly = y % 64;
            const int frame = row * 4 + col;
            // The digit in a 15 x 21 box at the cell's top left as the quad
            // shows it (the picture's rows run bottom up).
            if (lx >= 4 && lx < 19 && ly <= 58 && ly > 37 && (*digits)[frame].ink(lx - 4, 58 - ly))
                return stRGBA{255, 255, 255, 255};
            // The tallest flame, frame 7, is 55 texels high and so stays inside its 64-texel cell;
            // a larger step per frame would be cut off at the cell's end.
            const float h = 20.0f + 5.0f * frame;
            const float t = ly / h;
            // The outline is a triangle around column 40, 16 texels to each side at its base and
            // closing to a point at h. It spans columns 24 to 56, clear of the digit box, which
            // ends at column 18.
            if (t < 1.0f && std::fabs(lx - 40.0f) < 16.0f * (1.0f - t))
                return stRGBA{255, Byte(0.55f + 0.4f * (1 - t)), Byte(0.15f * (1 - t)), 255};
            return stRGBA{0, 0, 0, 0};
        }));
    Add(out, "nitro/ef_mufflerfire02.bin",
        WriteModelContainer(OneNode("ef_mufflerfire02", Glow(kSrcAlpha, kOne), "ef_mufflerfire02.dds",
                                    {Quad(-0.5f, 0.5f, -0.5f, 0.5f, 0)})));
    Add(out, "nitro/ef_mufflerfire02.dds", Texture(32, 32, [](float u, float v) {
            // Shrinking the v distance by 0.6 stretches the flame along v. The core reaches 0 at a
            // distance of 0.625, so the colour runs from blue in the middle to orange-red while
            // the alpha fades more slowly.
            const float d = std::hypot(u - 0.5f, (v - 0.5f) * 0.6f) * 2;
            const float core = std::max(0.0f, 1.0f - d * 1.6f);
            const float a = std::max(0.0f, 1.0f - d);
            return stRGBA{Byte(0.3f + 0.7f * (1 - core)), Byte(0.45f + 0.2f * core), Byte(0.4f + 0.6f * core), Byte(a)};
        }));
}

void Leaves(std::vector<stFile>* out) {
    const uint8_t colour[3][3] = {{120, 72, 30}, {214, 178, 48}, {84, 140, 52}};
    for (int i = 0; i < 3; ++i) {
        const std::string stem = "ef_fallenleaves" + std::to_string(i + 1);
        Add(out, "fallenleaves/" + stem + ".bin",
            WriteModelContainer(OneNode(stem, Unlit(true), stem + ".dds", {FlatQuad(2.0f, 3.0f, 0)})));
        // The texture function copies this pointer, not the colour, so it is valid only while
        // Leaves and its colour table are still in scope.
        const uint8_t* c = colour[i];
        Add(out, "fallenleaves/" + stem + ".dds", Texture(32, 32, [c](float u, float v) {
                // A leaf: a pointed oval with a paler middle vein.
                const float x = (u - 0.5f) * 2, y = (v - 0.5f) * 2;
                // The leaf's half width at this height: 0.75 at the middle, 0.45 at y 0.8 and
                // nearly 0 at the tips.
                const float half = 0.75f * std::sqrt(std::max(0.0f, 1.0f - y * y));
                // Clear texels keep the leaf's colour, so texture filtering along the outline
                // blends towards the same colour and leaves no dark fringe.
                if (std::fabs(x) > half) return stRGBA{c[0], c[1], c[2], 0};
                const bool vein = std::fabs(x) < 0.07f;
                // The vein is lightened in red and green only. The cap is needed for the second
                // colour, where 214 + 50 = 264 would wrap round to 8 in a byte.
                return stRGBA{static_cast<uint8_t>(std::min(255, c[0] + (vein ? 50 : 0))),
                              static_cast<uint8_t>(std::min(255, c[1] + (vein ? 50 : 0))), c[2], 255};
            }));
    }
}

void Lights(std::vector<stFile>* out) {
    // The fog cone along +z: a pale four-sided cone, brightest at the lamp.
    stMeshDesc cone;
    const float len = 60, r = 14;
    // Vertex 0 is the tip at the lamp, vertices 1 to 4 are the far corners. The colours, texture
    // coordinates and indices below follow this order.
    cone.positions = {0, 0, 0, -r, -r, len, r, -r, len, r, r, len, -r, r, len};
    // A cone is drawn at each of a lamp's five head nodes, a few units apart:
    // together they add what one cone of 0.35 would, short of white.
    cone.colors = {1, 1, 1, 0.07f, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0};
    cone.texCoords = {0.5f, 0, 0, 1, 1, 1, 0, 1, 1, 1};
    cone.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    // Four side triangles sharing the tip. The far end stays open, which does not show because the
    // far corners have alpha 0.
    cone.indices = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
    cone.boundCenter[2] = len / 2;
    // The far corners lie r * 1.414 from the axis, so 1.5 covers them with a little to spare: the
    // radius is 36.6, the farthest corner 35.9 from the centre.
    cone.boundRadius = std::hypot(len / 2, r * 1.5f);
    // Added light writing no depth, so the particles drawn after it still show behind it.
    const stMaterialDesc fog = Glow(kSrcAlpha, kOne);
    Add(out, "light/ef_light_fog.bin", WriteModelContainer(OneNode("ef_light_fog", fog, "ef_light_fog.dds", {cone})));
    // A flat, opaque tint: the cone's fade comes from its vertex alphas alone.
    Add(out, "light/ef_light_fog.dds", Texture(8, 8, [](float, float) { return stRGBA{230, 235, 255, 255}; }));
    Add(out, "light/ef_taillight01.bin",
        WriteModelContainer(OneNode("ef_taillight01", Glow(kSrcAlpha, kOne), "ef_taillight01.dds",
                                    {Quad(-1.5f, 1.5f, -1.5f, 1.5f, 0)})));
    Add(out, "light/ef_taillight01.dds", Puff(255, 40, 30, 0.9f));
    Add(out, "light/ef_headlight01.dds", Puff(255, 250, 235, 1.0f));
    Add(out, "light/ef_headlight02.dds", Texture(64, 64, [](float u, float v) {
            const float x = std::fabs(u - 0.5f) * 2, y = std::fabs(v - 0.5f) * 2;
            float a = 0;
            // Draws thin rays through the centre at steps of 45 degrees, each about 0.07 wide to
            // either side and fading with distance from the centre. As x and y are absolute
            // values, a ray is mirrored into all four quadrants, so the diagonal at k 1 appears as
            // both diagonals.
            for (int k = 0; k < 4; ++k) {
                const float t = k * kPi / 4;
                const float along = std::fabs(x * std::cos(t) + y * std::sin(t));
                const float across = std::fabs(-x * std::sin(t) + y * std::cos(t));
                (void)along;
                a = std::max(a, std::max(0.0f, 1.0f - across * 14) * std::max(0.0f, 1.0f - std::hypot(x, y)));
            }
            return stRGBA{235, 240, 255, Byte(a)};
        }));
    Add(out, "light/car_taillight2.dds", Texture(64, 16, [](float u, float v) {
            const float across = std::max(0.0f, 1.0f - std::fabs(v - 0.5f) * 2);
            // Strongest at u 0 and gone at u 1, so the streak has a definite start along u and is
            // soft across v.
            return stRGBA{255, 30, 20, Byte(across * (1.0f - u))};
        }));
    // v 0 is the spot's near edge, v 1 its far edge. The spot adds its
    // colour (0.4 times the texture) squared: a lamp pair's two spots give
    // the road near the car about 50 of 255, fading along the beam and across.
    Add(out, "light/car_lightspot_a3.dds", Texture(64, 64, [](float u, float v) {
            const float x = (u - 0.5f) * 2;
            // Along the middle line the light climbs over the first eighth of v to about 0.73,
            // then falls to 0.2 at the far edge. The ramp avoids a hard line at the near edge. The
            // brightness lies in the colour, so the alpha stays 255.
            const float bright = 0.8f * std::max(0.0f, 1.0f - x * x) * (1.0f - 0.75f * v) * std::min(1.0f, v * 8);
            const uint8_t c = Byte(bright);
            return stRGBA{c, c, Byte(bright * 0.92f), 255};
        }));
}

void Marks(std::vector<stFile>* out) {
    // Eight tread periods run along v, the first 0.3 of each a fainter groove. The right half is
    // shifted by half a period, so its blocks sit beside the left half's grooves. The pattern
    // repeats without a seam in v.
    Add(out, "black_mark/sp_ef_tiya.dds", Texture(64, 64, [](float u, float v) {
            // Grey tread blocks across the mark, its edges fading.
            const bool groove = std::fmod(v * 8.0f + (u < 0.5f ? 0.0f : 0.5f), 1.0f) < 0.3f;
            // The fourth power keeps the mark nearly solid until close to its edges: halfway from
            // the middle to the edge it is still 0.94.
            const float edge = std::max(0.0f, 1.0f - std::pow(std::fabs(u - 0.5f) * 2, 4.0f));
            return stRGBA{150, 150, 150, Byte(edge * (groove ? 0.35f : 0.9f))};
        }));
    Add(out, "vapor/ef_smoke_w_uvs01.dds", Texture(32, 64, [](float u, float v) {
            const float across = std::max(0.0f, 1.0f - std::fabs(u - 0.5f) * 2);
            // Two whole waves fit along v, so the wisp joins itself when the texture repeats in
            // that direction. The u term slants the bands.
            const float wisp = 0.6f + 0.4f * std::sin(v * 4 * kPi + u * 3);
            return stRGBA{255, 255, 255, Byte(across * wisp * 0.8f)};
        }));
}

stMeshDesc Piece(float sx, float sy, float sz, float r, float g, float b) {
    stMeshDesc m = BoxMesh(sx, sy, sz, 0);
    Tint(&m, r, g, b);
    return m;
}

void Debris(std::vector<stFile>* out) {
    struct {
        const char* stem;
        stMeshDesc mesh;
        uint8_t r, g, b;
    } kinds[5] = {
        {"bo_leaf_prt", FlatQuad(1.2f, 1.6f, 0), 70, 150, 50},
        {"bo_peper_prt", Piece(2.6f, 0.1f, 3.4f, 0.35f, 0.35f, 0.35f), 245, 245, 235},
        {"bo_dust_prt", Piece(1.6f, 1.4f, 1.8f, 0.3f, 0.3f, 0.3f), 130, 115, 95},
        {"bo_pet_prt", Piece(0.9f, 2.6f, 0.9f, 0.35f, 0.35f, 0.35f), 120, 190, 230},
        {"bo_cup_prt", Piece(1.1f, 1.4f, 1.1f, 0.35f, 0.35f, 0.35f), 235, 225, 200},
    };
    // Piece has already tinted the four boxes, while FlatQuad makes no vertex colours, so the leaf
    // gets its tint here. Index 0 must remain the leaf.
    Tint(&kinds[0].mesh, 0.3f, 0.3f, 0.3f);
    for (auto& k : kinds) {
        const std::string tex = std::string(k.stem) + ".dds";
        stMaterialDesc m = Unlit(true);
        Add(out, std::string("destory_effect/") + k.stem + ".bin", WriteModelContainer(OneNode(k.stem, m, tex, {k.mesh})));
        // Copied out because a by-value capture of k would copy the whole entry, its mesh
        // included, into the texture function.
        const uint8_t r = k.r, g = k.g, b = k.b;
        const bool leaf = std::string(k.stem) == "bo_leaf_prt";
        Add(out, "destory_effect/" + tex, Texture(16, 16, [=](float u, float v) {
                const float shade = 0.8f + 0.2f * std::sin((u + v) * 9);
                // The leaf is cut to the oval that touches the texture's four sides; the other
                // pieces keep every texel opaque, since their boxes are covered whole.
                const bool inside = !leaf || std::fabs(u - 0.5f) * 2 < std::sqrt(std::max(0.0f, 1 - (2 * v - 1) * (2 * v - 1)));
                return stRGBA{Byte(r / 255.0f * shade), Byte(g / 255.0f * shade), Byte(b / 255.0f * shade),
                              static_cast<uint8_t>(inside ? 255 : 0)};
            }));
    }
}

void Hydrant(std::vector<stFile>* out) {
    // The column: four crossed strips rising 30 units, wider at the top.
    stMeshDesc column;
    const int sides = 4;
    for (int s = 0; s < sides; ++s) {
        // Each strip passes through the axis and shows on both sides, so half a turn is enough: 0,
        // 45, 90 and 135 degrees.
        const float a = s * kPi / sides;
        const float cx = std::cos(a), cz = std::sin(a);
        // Must be read before this strip's vertices are added. It is 0, 4, 8 and 12 in turn, and
        // the strip's indices count from it.
        const uint16_t base = static_cast<uint16_t>(column.positions.size() / 3);
        const float w0 = 1.2f, w1 = 3.5f, h = 30.0f;
        column.positions.insert(column.positions.end(),
                                {-w0 * cx, 0, -w0 * cz, w0 * cx, 0, w0 * cz, w1 * cx, h, w1 * cz, -w1 * cx, h, -w1 * cz});
        // The strip runs along (cx, cz), and (-cz, cx) is that direction turned by 90 degrees,
        // hence the sheet's normal.
        column.normals.insert(column.normals.end(), {-cz, 0, cx, -cz, 0, cx, -cz, 0, cx, -cz, 0, cx});
        column.texCoords.insert(column.texCoords.end(), {0, 0, 1, 0, 1, 1, 0, 1});
        column.colors.insert(column.colors.end(), {1, 1, 1, 0.85f, 1, 1, 1, 0.85f, 1, 1, 1, 0.5f, 1, 1, 1, 0.5f});
        column.indices.insert(column.indices.end(),
                              {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                               static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
    }
    column.boundCenter[1] = 15;
    // From the centre at height 15, a top corner of the unscaled column is hypot(15, 3.5) = 15.4
    // away, so 16 encloses it.
    column.boundRadius = 16;
    Add(out, "ffw/ef_ffw_obj01.bin",
        WriteModelContainer(OneNode("ef_ffw_column", Glow(), "ef_ffw_obj01.dds", {column}, true)));
    Add(out, "ffw/ef_ffw_obj01.dds", Texture(32, 64, [](float u, float v) {
            const float across = std::max(0.0f, 1.0f - std::fabs(u - 0.5f) * 2);
            const float streak = 0.75f + 0.25f * std::sin(u * 31 + v * 7);
            return stRGBA{200, 225, 255, Byte(across * streak)};
        }));
    // Swelling and falling back, looping over 40 frames.
    stMotionDesc motion;
    motion.startFrame = 0;
    motion.endFrame = 40;
    motion.frameRate = 60;
    stMotionNodeDesc node;
    // The same name as the node of the column model above, so the tracks refer to that node;
    // change both together.
    node.name = "ef_ffw_column";
    // In each track the first and last keys are equal, so the loop restarts without a jump. At 60
    // frames a second one swell lasts two thirds of a second.
    node.tracks[1] = {{0, 0.85f}, {20, 1.1f}, {40, 0.85f}};  // scale y
    node.tracks[0] = {{0, 1.0f}, {20, 1.15f}, {40, 1.0f}};   // scale x
    node.tracks[2] = {{0, 1.0f}, {20, 1.15f}, {40, 1.0f}};   // scale z
    motion.nodes = {node};
    Add(out, "ffw/ef_ffw_obj01m.bin", WriteMotionContainer(motion));
    Add(out, "ffw/ef_ffw_ptc01.bin",
        WriteModelContainer(OneNode("ef_ffw_ptc01", Glow(), "ef_ffw_ptc01.dds", {Quad(-0.5f, 0.5f, -0.5f, 0.5f, 0)})));
    Add(out, "ffw/ef_ffw_ptc01.dds", Puff(215, 235, 255, 0.75f));
}

void Steam(std::vector<stFile>* out) {
    for (int i = 1; i <= 2; ++i) {
        const std::string stem = "ef_steamer_uv0" + std::to_string(i);
        stMaterialDesc m = Glow();
        m.flags |= 0x02;  // the wisps scroll up the plume
        m.anim = true;
        m.stepU = 0;
        // The second wisp scrolls twice as fast as the first, -0.008 against -0.004, so the two do
        // not move in step.
        m.stepV = -0.004f * i;
        // w is half the width: the sheets are 28 by 55 and 36 by 70 units, standing on y 0 so that
        // the plume rises from its node.
        const float w = i == 1 ? 14.0f : 18.0f, h = i == 1 ? 55.0f : 70.0f;
        Add(out, "steamer/" + stem + ".bin",
            WriteModelContainer(OneNode(stem, m, stem + ".dds", {Quad(-w, w, 0, h, 0)})));
        Add(out, "steamer/" + stem + ".dds", Texture(32, 64, [i](float u, float v) {
                const float across = std::max(0.0f, 1.0f - std::fabs(u - 0.5f) * 2);
                // Three whole waves along v keep the scrolling pattern continuous where the
                // texture wraps; adding i shifts the phase so that the two wisps differ.
                const float wisp = 0.55f + 0.45f * std::sin(v * 6 * kPi + u * 5 + i);
                // Zero at both ends of v and highest at a quarter, 0.75, so the wrap falls where
                // nothing is visible. The 1.4 below can lift the product to 1.05, which Byte caps.
                const float fade = std::min(1.0f, v * 4) * (1.0f - v);
                return stRGBA{235, 238, 242, Byte(across * wisp * fade * 1.4f)};
            }));
    }
    const char* kFormat[2] = {"area4_ef_%d", "area5_ef_%d"};
    for (int area = 4; area <= 5; ++area) {
        const std::vector<stVector3> places = SteamPlaces(area);
        std::vector<int> numbers;
        // Node numbers count from 1 while the places count from 0: area 4's first place becomes
        // area4_ef_1.
        for (size_t n = 0; n < places.size(); ++n) numbers.push_back(static_cast<int>(n) + 1);
        Add(out, "steamer/area" + std::to_string(area) + "_ef_null.bin",
            SteamNullModel(kFormat[area - 4], numbers, places));
    }
}

void Snow(std::vector<stFile>* out) {
    stMeshDesc flake = BoxMesh(2.5f, 2.5f, 2.5f, 0);
    Add(out, "snow/ef_snow01.bin", WriteModelContainer(OneNode("ef_snow01", Unlit(true), "ef_snow01.dds", {flake})));
    Add(out, "snow/ef_snow01.dds", Texture(8, 8, [](float u, float v) {
            const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
            // The alpha falls only to about 0.3 in the corners, so every face of the flake's box
            // stays visible.
            return stRGBA{255, 255, 255, Byte(1.0f - 0.5f * d)};
        }));
}

// Builds all files in memory first, then writes them in the order they were added. The first
// failed write ends the run and leaves the files written before it in place.
bool WriteEffectPools(const std::string& root, std::string& error) {
    std::vector<stFile> files;
    Smoke(&files);
    Sparks(&files);
    Nitro(&files);
    Leaves(&files);
    Lights(&files);
    Marks(&files);
    Debris(&files);
    Hydrant(&files);
    Steam(&files);
    Snow(&files);
    for (const stFile& f : files)
        if (!WriteDataFile(root, f.path, f.bytes, error)) return false;
    // Written directly because the table lies outside the kEffect directory that Add puts in front
    // of its paths.
    return WriteDataFile(root, "data/csv/break_object_light/destroy_pat.csv", DestroyPatCsv(), error);
}

}  // namespace

stModelDesc NitroFlameModel() {
    stMaterialDesc m = Unlit(true);
    // Added to the translucent bit set by Unlit, not in place of it, which gives flags of 5.
    m.flags |= 0x04;  // cells
    m.anim = true;
    // One cell is a quarter of the atlas wide and half of it high. These steps, the count of 8,
    // the quad's texture range and the 256 x 128 picture drawn in Nitro describe the same grid and
    // must change together.
    m.stepU = 0.25f;
    m.stepV = 0.5f;
    m.cellCount = 8;
    m.cellSpeed = 0;
    // One cell of the atlas; the manager offsets each flame to its frame.
    return OneNode("ef_tirefire01", m, "ef_tirefire01.dds", {Quad(-0.5f, 0.5f, -0.5f, 0.5f, 0, 0.25f, 0.5f)});
}

// Builds the colour table as text: a title line, seven city rows and twenty New York stretches, 27
// data rows in all. The row order follows the light index, so a new row belongs in its place and
// not simply at the end.
std::string DestroyPatCsv() {
    std::string s = "name,red,green,blue\n";
    auto row = [&](const char* name, float r, float g, float b) {
        char buf[96];
        // snprintf cuts a row that exceeds the buffer, which would also lose its line end. The
        // longest row here takes 40 characters of the 96.
        std::snprintf(buf, sizeof buf, "%s,%.3f,%.3f,%.3f\n", name, static_cast<double>(r), static_cast<double>(g),
                      static_cast<double>(b));
        s += buf;
    };
    // Light index -2 (no light area) first, then every other index.
    row("chicago_no_light", 0.55f, 0.55f, 0.58f);
    row("london_no_light", 0.50f, 0.52f, 0.56f);
    row("sanfrancisco_no_light", 0.62f, 0.58f, 0.52f);
    row("chicago", 0.80f, 0.78f, 0.72f);
    row("london", 0.72f, 0.74f, 0.78f);
    row("sanfrancisco", 0.90f, 0.84f, 0.74f);
    row("newyork", 0.45f, 0.47f, 0.55f);
    // New York's 20 light stretches alternate dark and bright: cold, then warm.
    for (int i = 0; i < 20; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "newyork_light_%d", i);
        // Even stretches, starting with newyork_light_0, get the cold colour and odd ones the
        // warm.
        if (i % 2)
            row(name, 0.95f, 0.78f, 0.52f);
        else
            row(name, 0.50f, 0.60f, 0.80f);
    }
    return s;
}

// Builds a model without meshes: a root and one named child node per number, placed at the
// matching entry of places. format must hold exactly one int conversion, since each number is
// printed through it.
std::string SteamNullModel(const char* format, const std::vector<int>& numbers, const std::vector<stVector3>& places) {
    stModelDesc d;
    stNodeDesc root;
    root.name = "null_root";
    // The root goes in first so that it is node 0, the index that the child links and d.roots use.
    // The vector holds a copy, so later changes must go through d.nodes[0].
    d.nodes.push_back(root);
    for (size_t i = 0; i < numbers.size(); ++i) {
        stNodeDesc n;
        char name[64];
        std::snprintf(name, sizeof name, format, numbers[i]);
        n.name = name;
        n.named = true;
        // With fewer places than numbers the remaining nodes are still written, with their default
        // transform.
        if (i < places.size()) {
            n.transform.translation[0] = places[i].x;
            n.transform.translation[1] = places[i].y;
            n.transform.translation[2] = places[i].z;
        }
        // The size before the push is the index the new node is about to get: 1 for the first
        // child, then 2. Swapping these two lines would make every link one too high.
        d.nodes[0].children.push_back(static_cast<int>(d.nodes.size()));
        d.nodes.push_back(n);
    }
    d.roots = {0};
    return WriteModelContainer(d);
}

// Picks every fourth point of New York's course line within the area's range: 22, 26, 30 and 34
// for area 4, and 37, 41 and 45 for area 5.
std::vector<stVector3> SteamPlaces(int area) {
    const std::vector<stVector3> line = CourseLinePoints(4);
    std::vector<stVector3> out;
    const int first = area == 4 ? 22 : 37, last = area == 4 ? 34 : 48;
    // The direction needs the following point as well, so the loop stops one short of the line's
    // end. A shorter line gives fewer places, or none.
    for (int p = first; p <= last && p + 1 < static_cast<int>(line.size()); p += 4) {
        const stVector3& a = line[static_cast<size_t>(p)];
        const stVector3& b = line[static_cast<size_t>(p + 1)];
        float dx = b.x - a.x, dz = b.z - a.z;
        const float l = std::hypot(dx, dz);
        // Two points at the same spot have no direction. Skipping the division avoids NaN, and the
        // place then falls on the line itself.
        if (l > 0) dx /= l, dz /= l;
        // In the lane beside the centre, left and right in turn.
        const float side = (p / 4) % 2 ? 18.0f : -18.0f;
        // (-dz, dx) is the line's direction turned by 90 degrees. Heading along +x with side 18,
        // the place lies 18 units towards +z; the height is the line's own.
        out.push_back({a.x - dz * side, a.y, a.z + dx * side});
    }
    return out;
}

MKDATA_WRITER("model/effect_pools", WriteEffectPools);

}  // namespace nsMkdata
