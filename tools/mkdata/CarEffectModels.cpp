// The car effects' models: each car's lamp lenses (brake, position and head
// lamps for day and night, the wing's brake lamp, the translucent lens),
// the own car's spark flash, and the exhaust flames with their motions:
// the shift fire, the nitro muffler flame and the waste-gate puffs. Flames
// are unlit, orange-white and added to the picture.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mkdata/CarEffects.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"

namespace nsMkdata {

namespace {

// Blend factors: the source weighted by its alpha, plus the whole of what is already in the
// picture.
constexpr uint32_t kSrcAlpha = 0x302, kOne = 1;

// The sample cars' sizes by car id 1..8: length, width, bonnet, boot, roof,
// head-lamp width (as the car models are built).
struct stLampShape {
    // The lamp width counts for head lamps only; tail lamps use a fixed 3.0 in Pair.
    float length, width, bonnet, boot, roof, lampWidth;
};
const stLampShape kLamp[8] = {
    {44.0f, 17.6f, 9.2f, 9.6f, 14.6f, 3.2f}, {43.0f, 16.9f, 8.0f, 9.0f, 12.8f, 4.2f},
    {44.5f, 17.6f, 8.4f, 9.2f, 13.4f, 2.6f}, {42.0f, 17.2f, 8.2f, 8.8f, 12.4f, 3.0f},
    {42.5f, 18.4f, 8.6f, 9.0f, 13.0f, 3.6f}, {46.0f, 17.9f, 9.0f, 10.0f, 13.6f, 3.8f},
    {43.0f, 17.6f, 7.6f, 8.8f, 12.3f, 4.4f}, {45.0f, 18.1f, 9.4f, 10.2f, 14.8f, 2.8f},
};

// Unlit material drawn from both sides. With added false the blend factors keep the descriptor's
// defaults.
stMaterialDesc Glow(float r, float g, float b, bool added = true) {
    stMaterialDesc m;
    m.lighting = false;
    m.cull = false;
    m.diffuse[0] = r, m.diffuse[1] = g, m.diffuse[2] = b, m.diffuse[3] = 1;
    if (added) m.blendSrc = kSrcAlpha, m.blendDst = kOne;
    return m;
}

// A box moved to (x, y, z) by shifting its vertices, so the node needs no transform. The bounding
// centre must move with them; the radius stays as BoxMesh set it, since a shift does not change
// it.
stMeshDesc Box(float sx, float sy, float sz, int material, float x, float y, float z, float r, float g, float b) {
    stMeshDesc m = BoxMesh(sx, sy, sz, material);
    for (size_t i = 0; i + 2 < m.positions.size(); i += 3) {
        m.positions[i] += x;
        m.positions[i + 1] += y;
        m.positions[i + 2] += z;
    }
    // Replaces whatever colours the mesh had with one RGBA per vertex, counted from the positions
    // so the two arrays stay in step.
    m.colors.clear();
    for (size_t i = 0; i < m.positions.size() / 3; ++i) m.colors.insert(m.colors.end(), {r, g, b, 1});
    m.boundCenter[0] = x, m.boundCenter[1] = y, m.boundCenter[2] = z;
    return m;
}

// Takes the meshes by value and moves them into the node, so the radius has to be worked out
// before that move.
stNodeDesc Node(const std::string& name, std::vector<stMeshDesc> meshes, bool motion = false) {
    stNodeDesc n;
    n.name = name;
    n.named = true;
    n.motion = motion;
    float radius = 0;
    // The sum of the absolute offsets is never less than the true distance, so the sphere about
    // the node's origin holds every mesh. It can be generous: a centre at (3, 4, 0) with radius 1
    // gives 8, where 6 would do.
    for (const stMeshDesc& m : meshes) radius = std::max(radius, m.boundRadius + std::abs(m.boundCenter[0]) +
                                                                    std::abs(m.boundCenter[1]) + std::abs(m.boundCenter[2]));
    n.boundRadius = radius;
    n.meshes = std::move(meshes);
    return n;
}

// Indices into LampModel's material list; the order there must match.
enum { MAT_BRAKE, MAT_POSITION, MAT_OFF, MAT_HEAD, MAT_ALPHA, MAT_GROW };

// One lens per side at the tail (or head) lamps.
std::vector<stMeshDesc> Pair(const stLampShape& s, bool head, float w, float h, float depth, int material, float r,
                             float g, float b) {
    const float L = s.length / 2, hw = s.width / 2;
    // Lenses sit 1.6 below the bonnet or boot line and just outside the body's end. For car 1 the
    // tail gives y = 9.6 - 1.6 = 8 and z = -22.05.
    const float y = (head ? s.bonnet : s.boot) - 1.6f, z = head ? L + 0.05f : -L - 0.05f;
    // The lamp's width, not the lens's own w, sets the centre, so lenses of different widths stay
    // concentric. For car 1 the tail centres are at x = +-(8.8 - 1.5 - 1) = +-6.3.
    const float lw = head ? s.lampWidth : 3.0f;
    std::vector<stMeshDesc> out;
    for (float side : {1.0f, -1.0f})
        out.push_back(Box(w, h, depth, material, side * (hw - lw / 2 - 1.0f), y, z, r, g, b));
    return out;
}

// Takes a car id of 1 to 8, unchecked. The tail lenses share one centre and differ in depth, from
// 0.2 for the unlit one to 0.4 for the glow, so their faces do not coincide.
stModelDesc LampModel(int car) {
    const stLampShape& s = kLamp[car - 1];
    stModelDesc d;
    d.materials = {Glow(1.0f, 0.12f, 0.08f), Glow(0.5f, 0.05f, 0.04f), Glow(0.3f, 0.04f, 0.04f, false),
                   Glow(1.0f, 1.0f, 0.92f), Glow(0.9f, 0.35f, 0.25f), Glow(0.55f, 0.04f, 0.03f)};
    // Glow has made this material additive; the translucent lens must drop that and rely on its
    // flag and half alpha instead.
    d.materials[MAT_ALPHA].blendSrc = 0, d.materials[MAT_ALPHA].blendDst = 0;
    d.materials[MAT_ALPHA].flags = 1;  // translucent
    d.materials[MAT_ALPHA].diffuse[3] = 0.5f;
    // Car 1 gets a wing height of 15.6 and a depth of -19, which puts its wing lamp at z = -20.8.
    const float wingY = s.roof + 1.0f, wingZ = -s.length / 2 + 3.0f;
    // Both sets have the same geometry and materials and differ only in the name's suffix.
    for (const char* t : {"m", "n"}) {
        const std::string k = t;
        d.nodes.push_back(Node("ef_brake_" + k, Pair(s, false, 3.0f, 1.2f, 0.25f, MAT_BRAKE, 1, 0.12f, 0.08f)));
        d.nodes.push_back(Node("ef_position_off_" + k, Pair(s, false, 3.0f, 1.2f, 0.2f, MAT_OFF, 0.3f, 0.04f, 0.04f)));
        d.nodes.push_back(Node("ef_position_" + k, Pair(s, false, 2.6f, 0.8f, 0.3f, MAT_POSITION, 0.5f, 0.05f, 0.04f)));
        d.nodes.push_back(Node("ef_alpha_posi_" + k, Pair(s, false, 3.2f, 1.4f, 0.35f, MAT_ALPHA, 0.9f, 0.35f, 0.25f)));
        d.nodes.push_back(
            Node("ef_brake_nw_" + k, {Box(4.0f, 0.5f, 0.3f, MAT_BRAKE, 0, wingY, wingZ - 1.8f, 1, 0.12f, 0.08f)}));
    }
    d.nodes.push_back(Node("ef_brakegrow", Pair(s, false, 4.2f, 2.2f, 0.4f, MAT_GROW, 0.55f, 0.04f, 0.03f)));
    d.nodes.push_back(
        Node("ef_brakegrow_nw", {Box(5.5f, 1.2f, 0.4f, MAT_GROW, 0, wingY, wingZ - 1.8f, 0.55f, 0.04f, 0.03f)}));
    d.nodes.push_back(Node("ef_headlight", Pair(s, true, s.lampWidth, 1.2f, 0.25f, MAT_HEAD, 1, 1, 0.92f)));
    // There is no hierarchy, so each node is a root. This has to follow the last push_back, or
    // later nodes would be missing from the list.
    for (int i = 0; i < static_cast<int>(d.nodes.size()); ++i) d.roots.push_back(i);
    return d;
}

// A flame: a bright core inside a wider orange shell along -z.
std::vector<stMeshDesc> Flame(float width, float length, float z0) {
    // Each box is centred half its own length behind z0, so both start there. With width 0.8 and
    // length 3 the shell reaches -3 and the core, 0.36 wide, reaches -2.1.
    return {Box(width, width, length, 1, 0, 0, z0 - length / 2, 1.0f, 0.45f, 0.1f),
            Box(width * 0.45f, width * 0.45f, length * 0.7f, 0, 0, 0, z0 - length * 0.35f, 1.0f, 0.92f, 0.7f)};
}

// Material 0 is the bright core and 1 the orange shell; the boxes passed in refer to them by these
// numbers.
stModelDesc FlameModel(std::vector<stNodeDesc> nodes) {
    stModelDesc d;
    d.materials = {Glow(1.0f, 0.92f, 0.7f), Glow(1.0f, 0.45f, 0.1f)};
    d.nodes = std::move(nodes);
    for (int i = 0; i < static_cast<int>(d.nodes.size()); ++i) d.roots.push_back(i);
    return d;
}

// Scale tracks 0..2 of each node from `from` to `to` over the frames, and back when it loops.
stMotionDesc Swell(const std::vector<std::string>& nodes, float frames, float from, float to, bool loop) {
    // At 60 frames a second the shift fire's 12 frames last 0.2 s. The looping nitro flame goes
    // 0.85 at frame 0, 1.15 at frame 4 and 0.85 at frame 8, so it restarts without a jump.
    stMotionDesc m;
    m.startFrame = 0;
    m.endFrame = frames;
    m.frameRate = 60;
    for (const std::string& n : nodes) {
        stMotionNodeDesc k;
        k.name = n;
        // All three axes get the same keys, so the flame keeps its proportions.
        for (int t = 0; t < 3; ++t) {
            if (loop)
                k.tracks[t] = {{0, from}, {frames / 2, to}, {frames, from}};
            else
                k.tracks[t] = {{0, from}, {frames, to}};
        }
        m.nodes.push_back(k);
    }
    return m;
}

// Writes the lamp models car by car, then builds the shared effects in memory and writes them. A
// failed write returns at once and leaves earlier files in place.
bool WriteCarEffectModels(const std::string& root, std::string& error) {
    for (int car = 1; car <= 8; ++car) {
        // The codes and kLamp are both indexed by car id minus one, so their orders must agree.
        const std::string code = kCarEffectCodes[car - 1];
        // Built once per car; both stems receive the same bytes.
        const std::string lamp = WriteModelContainer(LampModel(car));
        for (const char* stem : {"_lamp.bin", "_a01_lamp.bin"})
            if (!WriteDataFile(root, "data/model/effect/ef_" + code + "/ef_" + code + stem, lamp, error)) return false;
    }
    const std::string dir = "data/model/effect/";
    // The own car's spark flash: crossed streaks.
    stModelDesc spark = FlameModel({Node("ef_sparks", {Box(0.15f, 2.4f, 0.15f, 0, 0, 0, 0, 1, 0.95f, 0.7f),
                                                       Box(2.4f, 0.15f, 0.15f, 0, 0, 0, 0, 1, 0.95f, 0.7f),
                                                       Box(0.5f, 0.5f, 0.5f, 1, 0, 0, 0, 1, 0.6f, 0.2f)})});
    // The shift fire: a flash, an explosion and a flame, played once.
    stModelDesc shift = FlameModel({Node("ef_af_flash", {Box(1.4f, 1.4f, 0.2f, 0, 0, 0, -0.2f, 1, 0.95f, 0.8f)}, true),
                                    Node("ef_af_explode", {Box(1.2f, 1.2f, 1.2f, 1, 0, 0, -0.8f, 1, 0.5f, 0.12f)}, true),
                                    Node("ef_af_fire", Flame(0.7f, 2.6f, 0), true)});
    // The node name is repeated in the motion below, and the two strings must stay equal for the
    // track to name this node.
    stModelDesc muffler = FlameModel({Node("polymsh15", Flame(0.8f, 3.0f, 0), true)});
    stModelDesc gasFire = FlameModel({Node("ef_wgas_fire", Flame(0.6f, 2.0f, 0), true)});
    stModelDesc gasExp = FlameModel({Node("ef_wgas_exp", {Box(1.0f, 1.0f, 1.0f, 1, 0, 0, -0.6f, 1, 0.5f, 0.12f)}, true)});
    // Each model that has a motion is followed by its _m file; the spark flash has none, and its
    // node leaves the motion flag off. Paths are relative to dir.
    const struct {
        const char* path;
        std::string bytes;
    } files[] = {
        {"spark/ef_sparks01.bin", WriteModelContainer(spark)},
        {"after_fire/ef_afuterfire01.bin", WriteModelContainer(shift)},
        {"after_fire/ef_afuterfire01_m.bin",
         WriteMotionContainer(Swell({"ef_af_flash", "ef_af_explode", "ef_af_fire"}, 12, 0.4f, 1.3f, false))},
        {"nitro/ef_mufflerfire01.bin", WriteModelContainer(muffler)},
        {"nitro/ef_mufflerfire01_m.bin", WriteMotionContainer(Swell({"polymsh15"}, 8, 0.85f, 1.15f, true))},
        {"after_fire/ef_wgas_fire01.bin", WriteModelContainer(gasFire)},
        {"after_fire/ef_wgas_fire01_m.bin", WriteMotionContainer(Swell({"ef_wgas_fire"}, 8, 0.5f, 1.2f, false))},
        {"after_fire/ef_wgas_exp01.bin", WriteModelContainer(gasExp)},
        {"after_fire/ef_wgas_exp01_m.bin", WriteMotionContainer(Swell({"ef_wgas_exp"}, 8, 0.3f, 1.4f, false))},
    };
    for (const auto& f : files)
        if (!WriteDataFile(root, dir + f.path, f.bytes, error)) return false;
    return true;
}

}  // namespace

MKDATA_WRITER("model/car_effects", WriteCarEffectModels);

}  // namespace nsMkdata
