// The eight sample cars and six wheel families: body models for three levels
// of detail, normal and aero, with every part node; tyre models carrying the
// car's own rim; wheel models; and every texture the car tables name. Each car
// has its own proportions (length, width, roof line, bonnet and boot, arches,
// lamps and exhausts). Models are in game units: y up, forward +z, left +x.
#include <cmath>
#include <string>
#include <vector>

#include "mkdata/DdsFile.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"

namespace nsMkdata {
namespace {

constexpr float PI = 3.14159265f;
// The radius is also the height of the tyre nodes in Wheels, so the rubber's lowest point lies at
// y = 0. It is close to PI only by coincidence of value; the two are used for different things.
constexpr float TIRE_RADIUS = 3.14f;

// One car's proportions, from which Body derives every mesh and node. The origin is the middle of
// the car, so z runs from -length / 2 at the tail to length / 2 at the nose.
struct stCarShape {
    // The code prefixes each texture file and each texture name inside the models. The rows stand
    // in the same order as kCarEffectCodes in CarEffects.cpp, which finds a car by id - 1.
    const char* code;
    const char* dir;
    // The widths are repeated in kCarWidth of CarEffects.cpp, so a changed width has to be changed
    // there too.
    float length, width, roof, bonnet;  // roof and bonnet heights
    // cabinFront must lie well ahead of cabinRear: TopHeight needs the windscreen's 6 units and
    // the rear window's 5 not to overlap if the roof is to reach its full height, and the glass
    // box is cabinFront - cabinRear - 3 long. The tightest row is ncec, where the rise ends at -2
    // and the drop starts at -3.5.
    float cabinFront, cabinRear;        // z of the windscreen foot and the rear window foot
    float boot;                         // boot deck height
    // Body tests only for 1 and 4; another value is built as one pipe a side.
    int exhausts;                       // 1, 2 or 4
    float lampWidth;                    // head lamp width
};

// By car id 1..8.
const stCarShape kShapes[8] = {
    {"grb", "car/sub_grb", 44.0f, 17.6f, 14.6f, 9.2f, 8.0f, -12.0f, 9.6f, 4, 3.2f},
    {"fc3s", "car/maz_fc3s", 43.0f, 16.9f, 12.8f, 8.0f, 6.0f, -13.5f, 9.0f, 1, 4.2f},
    {"se3p", "car/maz_se3p", 44.5f, 17.6f, 13.4f, 8.4f, 7.5f, -12.5f, 9.2f, 2, 2.6f},
    {"ncec", "car/maz_ncec", 42.0f, 17.2f, 12.4f, 8.2f, 4.0f, -8.5f, 8.8f, 2, 3.0f},
    {"z34", "car/nis_z34", 42.5f, 18.4f, 13.0f, 8.6f, 4.5f, -11.0f, 9.0f, 2, 3.6f},
    {"bnr34", "car/nis_bnr34", 46.0f, 17.9f, 13.6f, 9.0f, 8.5f, -12.5f, 10.0f, 2, 3.8f},
    {"fd3s", "car/maz_fd3s", 43.0f, 17.6f, 12.3f, 7.6f, 5.0f, -11.5f, 8.8f, 2, 4.4f},
    {"cz4a", "car/mit_cz4a", 45.0f, 18.1f, 14.8f, 9.4f, 7.0f, -13.0f, 10.2f, 4, 2.8f},
};

// The car tables' hues, in body colour order.
const stRGBA kHues[8] = {{235, 235, 235, 255}, {25, 25, 28, 255},    {200, 20, 25, 255}, {25, 60, 200, 255},
                         {240, 200, 20, 255},  {170, 172, 178, 255}, {20, 150, 60, 255}, {240, 110, 20, 255}};
// Paired by index with kHues; the name becomes the suffix of the paint texture's file.
const char* const kHueNames[8] = {"white", "black", "red", "blue", "yellow", "silver", "green", "orange"};

// Body materials.
enum { MAT_PAINT, MAT_GLASS, MAT_TRIM, MAT_CHROME, MAT_HEAD_LIT, MAT_TAIL_LIT, MAT_LENS_OFF, MAT_COUNT };

// A smooth step from 0 at e0 to 1 at e1, flat outside. The edges may be given in falling order, as
// TopHeight does: Smooth(8, 2, 5) has t = -3 / -6 = 0.5 and returns 0.5. Equal edges would divide
// by zero.
float Smooth(float e0, float e1, float x) {
    float t = (x - e0) / (e1 - e0);
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return t * t * (3 - 2 * t);
}

// What BodyShell needs for one body. The shape is borrowed by pointer and must outlive the struct;
// sections counts the steps along the car and around the steps about its outline.
struct stBodyParams {
    const stCarShape* s;
    bool aero;
    int sections, around;
};

// Half the body's width at z, before the outline is rounded. It expects z within half the length.
float HalfWidth(const stBodyParams& p, float z) {
    const stCarShape& s = *p.s;
    const float L = s.length / 2;
    // The sixth power keeps the flanks nearly straight and pulls in only the ends. Halfway to the
    // nose the loss is 0.35 / 64, about half a percent; at the nose it is 35 percent, so a half
    // width of 8.8 falls to 5.72.
    float w = s.width / 2 * (1.0f - 0.35f * std::pow(std::fabs(z) / L, 6.0f));
    // Arches over the wheels; wider on the aero body.
    const float arch = p.aero ? 0.9f : 0.4f;
    // The bulges centre on z = 14 and -14, where Wheels puts the axles; move both together. A
    // bulge has its full height at the axle and about 0.61 of it 3 units away.
    for (float wz : {14.0f, -14.0f}) w += arch * std::exp(-(z - wz) * (z - wz) / 18.0f);
    return w;
}

// Top height of the section at z: bonnet, windscreen, roof, rear window, boot.
float TopHeight(const stCarShape& s, float z) {
    // The height is built up from smooth steps along z, so the order of the lines does not matter.
    // For grb it is 11.9 at z = 5, halfway up the windscreen, 14.6 on the roof and 12.1 at z =
    // -9.5, halfway down the rear window.
    const float L = s.length / 2;
    float h = s.bonnet + (s.roof - s.bonnet) * Smooth(s.cabinFront, s.cabinFront - 6.0f, z);
    // The full drop is roof - boot, taken off the roof height reached by the line above, so behind
    // cabinRear exactly the boot height is left.
    h -= (s.roof - s.boot) * Smooth(s.cabinRear + 5.0f, s.cabinRear, z);
    // With the 2 units taken off here, grb's bonnet of 9.2 ends at 7.2 on the very nose.
    h -= 2.0f * Smooth(L - 4.0f, L, z);  // nose
    h -= 1.2f * Smooth(-L + 3.0f, -L, z);
    return h;
}

// Lofts the shell as a grid of rings, one per section from tail to nose, then closes both ends
// with a fan. HalfWidth and TopHeight give each ring its size. The vertex count, (sections + 1) *
// (around + 1) + 2, must fit the 16-bit indices; the finest level has 49 * 41 + 2 = 2011.
stMeshDesc BodyShell(const stBodyParams& p) {
    const stCarShape& s = *p.s;
    stMeshDesc m;
    m.material = MAT_PAINT;
    const float L = s.length / 2;
    // The underside of the shell; the aero body sits 0.6 lower.
    const float floorY = p.aero ? 1.2f : 1.8f;
    for (int k = 0; k <= p.sections; ++k) {
        const float v = static_cast<float>(k) / p.sections;
        const float z = -L + v * s.length;
        const float w = HalfWidth(p, z), top = TopHeight(s, z);
        // The last step repeats the first position with u = 1 instead of 0. Without that extra
        // vertex the last strip would run the texture backwards across the whole atlas.
        for (int a = 0; a <= p.around; ++a) {
            const float u = static_cast<float>(a) / p.around;
            const float th = u * 2 * PI;
            const float c = std::cos(th), sn = std::sin(th);
            // Powers below 1 push the circle out towards a box with rounded corners. At 45 degrees
            // x is about 0.89 of the half width, where a circle would have 0.71. The sign is put
            // back by hand since the power is taken of the absolute value.
            const float x = w * (c < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(c), 0.35f);
            const float yk = (sn < 0 ? -1.0f : 1.0f) * std::pow(std::fabs(sn), 0.6f);
            // The cabin narrows towards the roof (tumblehome).
            float xx = x;
            // Only the upper part of the outline narrows, and the two steps, one from each end of
            // the cabin, multiply to zero over the bonnet and the boot. In mid cabin at 45 degrees
            // yk is about 0.81, so the width shrinks by 0.25 * 0.51, or 13 percent.
            if (yk > 0.3f)
                xx *= 1.0f - 0.25f * (yk - 0.3f) * Smooth(s.cabinFront + 1, s.cabinFront - 3, z) *
                                 Smooth(s.cabinRear - 1, s.cabinRear + 3, z);
            // Maps yk from -1..1 onto floorY..top, so each ring fills the full height at its z.
            const float y = floorY + (top - floorY) * (yk + 1) / 2;
            m.positions.insert(m.positions.end(), {xx, y, z});
            const float nl = std::sqrt(c * c + sn * sn);
            // The normal is taken from the angle on a plain circle, with no z part, so neither the
            // squared outline nor the slopes along the car enter it.
            m.normals.insert(m.normals.end(), {c / nl, sn / nl, 0.0f});
            // Starting at the left flank, u is 0 there, 0.25 at the top centre, 0.5 on the right
            // flank and 0.75 underneath; v is 0 at the tail and 1 at the nose. PaintBox, Vinyl and
            // Shadow all count on this layout.
            m.texCoords.insert(m.texCoords.end(), {u, v});
        }
    }
    // One more than p.around, for the repeated seam vertex; the index sums below depend on it.
    const int ring = p.around + 1;
    for (int k = 0; k < p.sections; ++k)
        for (int a = 0; a < p.around; ++a) {
            // i0 and i1 are neighbours on one ring, i2 and i3 the same two on the next ring
            // towards the nose; the four make two triangles.
            const uint16_t i0 = static_cast<uint16_t>(k * ring + a), i1 = static_cast<uint16_t>(i0 + 1),
                           i2 = static_cast<uint16_t>(i0 + ring), i3 = static_cast<uint16_t>(i2 + 1);
            m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
        }
    // Nose and tail caps.
    for (int end = 0; end < 2; ++end) {
        const int k = end ? p.sections : 0;
        // Read before the insert, so it is the index the centre vertex is about to get. The fan
        // reuses the end ring's vertices, which keep their sideways normals; only the centre's
        // normal points along z.
        const uint16_t centre = static_cast<uint16_t>(m.positions.size() / 3);
        const float z = end ? L : -L;
        m.positions.insert(m.positions.end(), {0.0f, (floorY + TopHeight(s, z)) / 2, z});
        m.normals.insert(m.normals.end(), {0.0f, 0.0f, end ? 1.0f : -1.0f});
        m.texCoords.insert(m.texCoords.end(), {0.5f, end ? 1.0f : 0.0f});
        for (int a = 0; a < p.around; ++a) {
            const uint16_t i0 = static_cast<uint16_t>(k * ring + a), i1 = static_cast<uint16_t>(i0 + 1);
            if (end)
                m.indices.insert(m.indices.end(), {centre, i0, i1});
            else
                m.indices.insert(m.indices.end(), {centre, i1, i0});
        }
    }
    // Half the diagonal of the box length by width by roof, measured from the centre set on the
    // next line. For grb it is sqrt(484 + 77.4 + 53.3), about 24.8.
    m.boundRadius = std::sqrt(L * L + s.width * s.width / 4 + s.roof * s.roof / 4);
    m.boundCenter[1] = s.roof / 2;
    return m;
}

// Makes a named node at a place relative to its parent. It may carry no meshes; such nodes serve
// as bare positions.
stNodeDesc Part(const std::string& name, float x, float y, float z, std::vector<stMeshDesc> meshes,
                bool visible = true) {
    stNodeDesc n;
    n.name = name;
    n.named = true;
    n.visible = visible;
    n.transform.translation[0] = x;
    n.transform.translation[1] = y;
    n.transform.translation[2] = z;
    n.meshes = std::move(meshes);
    // Only the radii are compared, not the meshes' centres. A mesh that stands away from the
    // node's origin must therefore have the distance in its own radius, as gtWing arranges. The
    // extra 1.0 leaves a margin and gives empty nodes some size too.
    for (const stMeshDesc& m : n.meshes) n.boundRadius = std::fmax(n.boundRadius, m.boundRadius);
    n.boundRadius += 1.0f;
    return n;
}

// Appends a node and links it to its parent, which must already be in the list.
void Child(stModelDesc& d, int parent, stNodeDesc node) {
    // The list's size before the push is the new node's index. Were the node pushed first, the
    // link would point one past it.
    d.nodes[static_cast<size_t>(parent)].children.push_back(static_cast<int>(d.nodes.size()));
    d.nodes.push_back(std::move(node));
}

// A painted part at (x, y, z) of the body: its UVs continue the body's atlas
// (u around the body, top centre 0.25; v along it) so colour and decals run
// over it as over the shell.
stMeshDesc PaintBox(const stCarShape& s, float sx, float sy, float sz, float x, float z) {
    // The mesh stays centred on its own origin; x and z serve only the texture coordinates. The
    // caller must therefore place the node at the same x and z, or the paint no longer lines up
    // with the shell.
    stMeshDesc m = BoxMesh(sx, sy, sz, MAT_PAINT);
    const float hw = s.width / 2;
    for (size_t i = 0; i < m.positions.size() / 3; ++i) {
        const float px = m.positions[3 * i] + x, pz = m.positions[3 * i + 2] + z;
        // The top half of the shell is flattened onto u = 0..0.5. With a half width of 8.8, px =
        // 8.8 gives 0, 0 gives 0.25, 4.4 gives 0.125 and -8.8 gives 0.5.
        m.texCoords[2 * i] = 0.25f - 0.25f * px / hw;
        m.texCoords[2 * i + 1] = (pz + s.length / 2) / s.length;
    }
    return m;
}

// Builds one whole car model: materials first, then the shell as node 0, then the parts under it.
// The level, 0 to 2, changes only the fineness of the shell; the nodes and the other meshes are
// the same at each level.
stModelDesc Body(const stCarShape& s, bool aero, int level) {
    static const int kSections[3] = {48, 30, 14}, kAround[3] = {40, 26, 12};
    const stBodyParams p{&s, aero, kSections[level], kAround[level]};
    const std::string c = s.code;
    stModelDesc d;
    // The order is fixed by the material indices below: 0 paint, 1 specular, 2 environment, then
    // one texture for each material from MAT_GLASS on. That is why those materials use 2 + m:
    // glass, 1, takes 3 and the unlit lens, 6, takes 8. WriteCarModels must write files with these
    // same endings.
    d.textures = {c + (aero ? "_body02_col.dds" : "_body01_col_01.dds"),
                  c + (aero ? "_body02_spe.dds" : "_body01_spe.dds"),
                  c + "_glass_env.dds",
                  c + "_glass.dds",
                  c + "_trim.dds",
                  c + "_chrome.dds",
                  c + "_lamp_head.dds",
                  c + "_lamp_tail.dds",
                  c + "_lamp_off.dds"};
    // The meshes store the MAT_ values as indices, so the list needs all of them in enum order,
    // and needs them before anything is set below.
    d.materials.resize(MAT_COUNT);
    d.materials[MAT_PAINT].diffuseTexture = 0;
    // Glass, trim, chrome and lenses carry their colour in small textures of their own.
    for (int m = MAT_GLASS; m < MAT_COUNT; ++m)
        d.materials[static_cast<size_t>(m)].diffuseTexture = static_cast<int16_t>(2 + m);

    d.materials[MAT_PAINT].specularTexture = 1;
    // The specular texture does double duty as the mask for reflections.
    d.materials[MAT_PAINT].reflectionTexture = 1;
    d.materials[MAT_PAINT].environmentTexture = 2;
    auto colour = [&d](int m, float r, float g, float b, float a) {
        d.materials[m].diffuse[0] = r;
        d.materials[m].diffuse[1] = g;
        d.materials[m].diffuse[2] = b;
        d.materials[m].diffuse[3] = a;
    };
    colour(MAT_GLASS, 0.15f, 0.18f, 0.22f, 0.6f);
    d.materials[MAT_GLASS].environmentTexture = 2;
    d.materials[MAT_GLASS].flags = 0x01;  // translucent
    colour(MAT_TRIM, 0.08f, 0.08f, 0.09f, 1);
    colour(MAT_CHROME, 0.85f, 0.85f, 0.88f, 1);
    d.materials[MAT_CHROME].shininess = 80;
    colour(MAT_HEAD_LIT, 1.0f, 1.0f, 0.85f, 0.8f);
    // The lit lenses turn lighting off, so their colour does not hang on the scene's light; the
    // unlit lens leaves it at its default.
    d.materials[MAT_HEAD_LIT].lighting = false;
    d.materials[MAT_HEAD_LIT].flags = 0x01;
    colour(MAT_TAIL_LIT, 1.0f, 0.1f, 0.05f, 0.85f);
    d.materials[MAT_TAIL_LIT].lighting = false;
    d.materials[MAT_TAIL_LIT].flags = 0x01;
    colour(MAT_LENS_OFF, 0.45f, 0.45f, 0.5f, 0.7f);
    d.materials[MAT_LENS_OFF].flags = 0x01;

    const float L = s.length / 2, hw = s.width / 2;
    stNodeDesc root = Part("body", 0, 0, 0, {BodyShell(p)});
    // Replaces the radius worked out by Part, which knows nothing of the shell's raised centre.
    root.boundRadius = L + 4;
    // Pushed directly, as Child needs an existing parent. It must come first: the calls below name
    // it as parent 0.
    d.nodes.push_back(root);
    d.roots = {0};

    const float roofZ = (s.cabinFront + s.cabinRear) / 2;
    // The lip, both GT wings and the vapour nodes share this z, 3 units in from the tail.
    const float wingZ = -L + 3.0f;
    // Glass house: windscreen and side windows as a thin box on the cabin.
    Child(d, 0,
          Part("glass", 0, s.roof - 2.2f, roofZ,
               {BoxMesh(s.width * 0.62f, 3.6f, s.cabinFront - s.cabinRear - 3.0f, MAT_GLASS)}));
    Child(d, 0,
          Part("NULL_FIN", 0, s.roof + 0.6f, s.cabinRear + 2.0f,
               {PaintBox(s, 0.4f, 1.2f, 3.0f, 0, s.cabinRear + 2.0f)}));
    Child(
        d, 0,
        Part("NULL_WING_LIP", 0, s.boot + 0.3f, wingZ, {PaintBox(s, s.width * 0.7f, 0.6f, 1.5f, 0, wingZ)}));
    // The GT wings stand above the roof line at the back: a blade on two
    // stays that run from the boot lid up to its underside (a stay centred
    // on the blade would poke through it, a cross from behind).
    const auto gtWing = [&](float height, float span, float thick, float chord) {
        std::vector<stMeshDesc> m = {BoxMesh(span, thick, chord, MAT_TRIM)};
        // The blade's centre is the node's origin, so the stays hang below it. For grb's first
        // wing, height 16.1, boot 9.6 and thickness 0.5 give a stay of 6.25. Its centre goes to
        // -3.375, so it runs from -0.25, the blade's underside, to -6.5, which is the boot height.
        const float stay = height - s.boot - thick / 2;
        for (float side : {-0.3f, 0.3f}) {
            stMeshDesc st = BoxMesh(0.5f, stay, 1.0f, MAT_TRIM);
            for (size_t i = 0; i + 2 < st.positions.size(); i += 3) {
                st.positions[i] += side * span;
                st.positions[i + 1] -= thick / 2 + stay / 2;
            }
            // The bounds must follow the vertices just moved. The radius grows by the offsets as
            // well, because Part looks at the radius alone.
            st.boundCenter[0] = side * span, st.boundCenter[1] = -(thick / 2 + stay / 2);
            st.boundRadius += std::fabs(side * span) + thick / 2 + stay / 2;
            m.push_back(st);
        }
        return m;
    };
    // The height is given twice, as the node's y and to gtWing. The two must agree, or the stays
    // end above or below the boot lid.
    Child(d, 0, Part("NULL_WING_GT_ST", 0, s.roof + 1.5f, wingZ, gtWing(s.roof + 1.5f, s.width * 0.9f, 0.5f, 3.0f)));
    Child(d, 0, Part("NULL_WING_GT_3D", 0, s.roof + 1.0f, wingZ, gtWing(s.roof + 1.0f, s.width * 0.95f, 0.8f, 3.4f)));
    // The panel is centred between the windscreen foot and the nose and stops 1.5 units short of
    // each. For grb that is z = 9.5 to 20.5. The five bonnet nodes share this place and differ
    // only in their meshes.
    const float bonnetZ = (s.cabinFront + L) / 2, bonnetLen = L - s.cabinFront - 3.0f;
    Child(d, 0,
          Part("NULL_BONNET_PLAIN", 0, s.bonnet + 0.05f, bonnetZ,
               {PaintBox(s, s.width * 0.6f, 0.2f, bonnetLen, 0, bonnetZ)}));
    Child(d, 0,
          Part("NULL_BONNET_VENT", 0, s.bonnet + 0.05f, bonnetZ,
               {PaintBox(s, s.width * 0.6f, 0.2f, bonnetLen, 0, bonnetZ),
                BoxMesh(4.0f, 0.4f, 2.0f, MAT_TRIM)}));
    Child(d, 0,
          Part("NULL_BONNET_CARBON", 0, s.bonnet + 0.05f, bonnetZ,
               {BoxMesh(s.width * 0.6f, 0.2f, bonnetLen, MAT_TRIM)}));
    Child(d, 0,
          Part("NULL_BONNET_SCOOP", 0, s.bonnet + 0.05f, bonnetZ,
               {PaintBox(s, s.width * 0.6f, 0.2f, bonnetLen, 0, bonnetZ),
                PaintBox(s, 3.0f, 1.2f, 3.0f, 0, bonnetZ)}));
    Child(d, 0,
          Part("NULL_BONNET_SCOOP_CARBON", 0, s.bonnet + 0.05f, bonnetZ,
               {BoxMesh(s.width * 0.6f, 0.2f, bonnetLen, MAT_TRIM), BoxMesh(3.0f, 1.2f, 3.0f, MAT_TRIM)}));
    // Lamps: lit and unlit lens geometry.
    const float headY = s.bonnet - 1.6f, tailY = s.boot - 1.6f;
    auto lamps = [](int mat, float width) {
        return std::vector<stMeshDesc>{BoxMesh(width, 1.2f, 0.4f, mat)};
    };
    // These four carry no mesh of their own; the lenses are hung under them below, so that a whole
    // lamp state belongs to one node.
    Child(d, 0, Part("NULL_HL_ON", 0, headY, L - 0.1f, {}));
    Child(d, 0, Part("NULL_HL_OFF", 0, headY, L - 0.1f, {}));
    Child(d, 0, Part("NULL_RL_HALF", 0, tailY, -L + 0.1f, {}));
    Child(d, 0, Part("NULL_RL_OFF", 0, tailY, -L + 0.1f, {}));
    // Valid only straight after the four calls above, since it counts back from the end of the
    // list. A Child call put in between would shift all four indices.
    const int lampNodes[4] = {static_cast<int>(d.nodes.size()) - 4, static_cast<int>(d.nodes.size()) - 3,
                              static_cast<int>(d.nodes.size()) - 2, static_cast<int>(d.nodes.size()) - 1};
    // In step with lampNodes: head lit, head unlit, tail lit, tail unlit. The tests k < 2 below
    // rest on this order.
    const int lampMat[4] = {MAT_HEAD_LIT, MAT_LENS_OFF, MAT_TAIL_LIT, MAT_LENS_OFF};
    for (int k = 0; k < 4; ++k) {
        const float lw = k < 2 ? s.lampWidth : 3.0f;
        // The lens's outer edge stays 1 unit inside the flank, whatever its width. For grb, 8.8 -
        // 1.6 - 1 = 6.2, so the head lens covers x = 4.6 to 7.8. Its y and z are 0 because the
        // lamp node already stands at the right place.
        for (float side : {1.0f, -1.0f}) {
            stNodeDesc lens =
                Part(std::string(k < 2 ? "lens_h" : "lens_t") + (side > 0 ? "_l" : "_r") + std::to_string(k),
                     side * (hw - lw / 2 - 1.0f), 0, 0, lamps(lampMat[k], lw));
            // Undoes what Part set. It has to come before Child, which stores its own copy of the
            // node.
            lens.named = false;
            Child(d, lampNodes[k], lens);
        }
    }
    // Bare positions across the head lamp, from the flank inwards; for grb x goes from 7.2 down to
    // 4.8.
    for (int i = 1; i <= 5; ++i)
        for (float side : {1.0f, -1.0f})
            Child(d, 0,
                  Part(std::string("HL_NULL_") + (side > 0 ? "L" : "R") + std::to_string(i),
                       side * (hw - 1.0f - 0.6f * i), headY, L, {}));
    // The names and the count of four a side match the TR_ rows that CarEffectCsv writes, so the
    // two must change together. For grb x goes from 7.1 down to 5.0.
    for (int i = 1; i <= 4; ++i)
        for (float side : {1.0f, -1.0f})
            Child(d, 0,
                  Part(std::string("TR_") + (side > 0 ? "L" : "R") + std::to_string(i),
                       side * (hw - 1.0f - 0.7f * i), tailY, -L, {}));
    // Exhaust tips: one, two or four chrome pipes, with their effect nodes.
    const int perSide = s.exhausts == 4 ? 2 : 1;
    // A single pipe is made in the first, left pass and the loop then stops, so its node is
    // exhaust_l0 although it sits at x = -4. Four pipes stand at x = 4 and 5.6 and their mirror
    // images.
    for (float side : {1.0f, -1.0f}) {
        if (s.exhausts == 1 && side < 0) break;
        for (int e = 0; e < perSide; ++e) {
            const float x = s.exhausts == 1 ? -4.0f : side * (4.0f + 1.6f * e);
            Child(d, 0,
                  Part(std::string("exhaust_") + (side > 0 ? "l" : "r") + std::to_string(e), x, 1.6f,
                       -L - 0.4f, {BoxMesh(1.0f, 1.0f, 1.6f, MAT_CHROME)}));
        }
    }
    // One flame node just behind each real tip.
    for (float side : {1.0f, -1.0f}) {
        // Repeats the conditions of the pipe loop, so there is one node to each pipe, numbered
        // from 1 here and from 0 there. A pipe is 1.6 long and centred at -L - 0.4, so its rear
        // end is at -L - 1.2, just where the node goes.
        if (s.exhausts == 1 && side < 0) break;
        for (int e = 0; e < perSide; ++e)
            Child(d, 0,
                  Part(std::string("EF_MF_") + (side > 0 ? "L" : "R") + std::to_string(e + 1),
                       s.exhausts == 1 ? -4.0f : side * (4.0f + 1.6f * e), 1.6f, -L - 1.2f, {}));
    }
    Child(d, 0, Part("NITRO", 0, s.boot + 0.2f, -L + 8.0f, {BoxMesh(1.6f, 1.6f, 4.0f, MAT_CHROME)}));
    // A pair of bare nodes at the tips of each wing: 1 is the lip, 2 and 3 the GT wings. The
    // heights and half spans repeat the numbers used for those wings above, so a moved or widened
    // wing needs its line here changed as well.
    for (int w = 1; w <= 3; ++w) {
        const float y = w == 1 ? s.boot + 0.3f : s.roof + (w == 2 ? 1.5f : 1.0f);
        const float span = s.width * (w == 1 ? 0.35f : 0.47f);
        Child(d, 0, Part("w" + std::to_string(w) + "_vapor_l", span, y, wingZ, {}));
        Child(d, 0, Part("w" + std::to_string(w) + "_vapor_r", -span, y, wingZ, {}));
    }
    // Added last, so the nodes before them have the same indices in the normal and the aero model.
    if (aero) {
        // Splitter and side skirts.
        Child(d, 0, Part("aero_splitter", 0, 1.0f, L - 0.5f, {BoxMesh(s.width, 0.4f, 2.0f, MAT_TRIM)}));
        Child(d, 0, Part("aero_skirt_l", hw + 0.2f, 1.2f, 0, {BoxMesh(0.6f, 0.8f, 18.0f, MAT_TRIM)}));
        Child(d, 0, Part("aero_skirt_r", -hw - 0.2f, 1.2f, 0, {BoxMesh(0.6f, 0.8f, 18.0f, MAT_TRIM)}));
    }
    return d;
}

// A tyre (or wheel) ring of radius r around the x axis, width w, with UVs
// inside [u0, u1] x [v0, v1].
stMeshDesc Cylinder(float r, float w, int seg, int material, float u0, float v0, float u1, float v1) {
    // Only the running surface is made, open at both sides; RimFace covers the middle. Each step
    // around adds two vertices, one per side, and the last step repeats the first so that v can
    // reach v1.
    stMeshDesc m;
    m.material = material;
    for (int k = 0; k <= seg; ++k) {
        const float a = 2 * PI * k / seg, c = std::cos(a), s = std::sin(a);
        for (int side = 0; side < 2; ++side) {
            m.positions.insert(m.positions.end(), {side ? w / 2 : -w / 2, r * s, r * c});
            m.normals.insert(m.normals.end(), {0.0f, s, c});
            m.texCoords.insert(m.texCoords.end(), {u0 + (u1 - u0) * side, v0 + (v1 - v0) * k / seg});
        }
    }
    for (int k = 0; k < seg; ++k) {
        // Step k owns vertices 2k and 2k + 1, and the next step the two after them.
        const uint16_t a = static_cast<uint16_t>(2 * k), b = static_cast<uint16_t>(a + 1),
                       c = static_cast<uint16_t>(a + 2), d = static_cast<uint16_t>(a + 3);
        m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
    }
    m.boundRadius = std::sqrt(r * r + w * w / 4);
    return m;
}

// A rim face on both sides at x = +-w/2, mapped into the quarter u, v in 0.5..1.
stMeshDesc RimFace(float r, float w, int seg, int spokes, int material) {
    // Each side is a fan of its own: a centre vertex, then seg + 1 around it, the last repeating
    // the first.
    stMeshDesc m;
    m.material = material;
    for (int side = 0; side < 2; ++side) {
        const float x = side ? w / 2 : -w / 2;
        const uint16_t centre = static_cast<uint16_t>(m.positions.size() / 3);
        m.positions.insert(m.positions.end(), {x, 0.0f, 0.0f});
        m.normals.insert(m.normals.end(), {side ? 1.0f : -1.0f, 0.0f, 0.0f});
        m.texCoords.insert(m.texCoords.end(), {0.75f, 0.75f});
        for (int k = 0; k <= seg; ++k) {
            // The absolute cosine peaks once per spoke, so the radius swings between r at a spoke
            // and 0.55 r midway between two. With 5 spokes the peaks lie 72 degrees apart and the
            // first dip is at 36. Zero spokes give a plain disc.
            const float a = 2 * PI * k / seg;
            // Spokes reach the rim; between them the face dips to the hub.
            const float rr =
                spokes > 0 ? r * (0.55f + 0.45f * std::pow(std::fabs(std::cos(a * spokes / 2)), 0.3f)) : r;
            m.positions.insert(m.positions.end(), {x, rr * std::sin(a), rr * std::cos(a)});
            m.normals.insert(m.normals.end(), {side ? 1.0f : -1.0f, 0.0f, 0.0f});
            // rr never exceeds r, so the coordinates stay within 0.5..1, the part that RimTexture
            // fills with the rim's colour.
            m.texCoords.insert(m.texCoords.end(),
                               {0.75f + 0.25f * std::sin(a) * rr / r, 0.75f + 0.25f * std::cos(a) * rr / r});
        }
        for (int k = 0; k < seg; ++k) {
            const uint16_t a = static_cast<uint16_t>(centre + 1 + k), b = static_cast<uint16_t>(a + 1);
            // The two faces look opposite ways, so their triangles take opposite orders.
            if (side)
                m.indices.insert(m.indices.end(), {centre, a, b});
            else
                m.indices.insert(m.indices.end(), {centre, b, a});
        }
    }
    m.boundRadius = r;
    return m;
}

// The order is front left, front right, rear left, rear right. Wheels works out the position from
// the index, so both name lists must keep it.
const char* const TIRE_NODE[4] = {"TIRE_FL", "TIRE_FR", "TIRE_RL", "TIRE_RR"};
const char* const TIRE_ROT_NODE[4] = {"TIRE_ROT_FL", "TIRE_ROT_FR", "TIRE_ROT_RL", "TIRE_ROT_RR"};

// Tyre nodes at (+-7, 3.14, +-14); the rubber on the tyre node, the rim on its spin node.
stModelDesc Wheels(const std::vector<std::string>& textures, int level, int spokes, bool rubberInRim) {
    static const int kSeg[3] = {24, 16, 8};
    stModelDesc d;
    d.textures = textures;
    d.materials.resize(2);
    d.materials[0].diffuseTexture = 0;
    d.materials[1].diffuseTexture = 0;
    // The rubber shares the rim's texture, so it is darkened through its diffuse colour.
    d.materials[1].diffuse[0] = d.materials[1].diffuse[1] = d.materials[1].diffuse[2] = 0.25f;
    stNodeDesc root;
    root.name = "tire_root";
    root.boundRadius = 30;
    d.nodes.push_back(root);
    d.roots = {0};
    for (int i = 0; i < 4; ++i) {
        // Odd indices are on the right, at -x; the first two are in front.
        const float x = i % 2 ? -7.0f : 7.0f, z = i < 2 ? 14.0f : -14.0f;
        // The rubber uses u = 0..0.5 only, which keeps it off the rim's quarter of the texture.
        stMeshDesc rubber = Cylinder(TIRE_RADIUS, 2.2f, kSeg[level], 1, 0.0f, 0.0f, 0.5f, 1.0f);
        stNodeDesc tire = Part(TIRE_NODE[i], x, TIRE_RADIUS, z, {});
        if (!rubberInRim) tire.meshes.push_back(rubber);
        Child(d, 0, tire);
        // Read just after Child, while the tyre node is still the last one.
        const int tireIndex = static_cast<int>(d.nodes.size()) - 1;
        // The rim is 2.3 wide against the rubber's 2.2, so each face stands 0.05 proud of the
        // tyre. It takes twice the segments to show the spokes.
        std::vector<stMeshDesc> rim = {RimFace(TIRE_RADIUS * 0.7f, 2.3f, kSeg[level] * 2, spokes, 0)};
        if (rubberInRim) rim.push_back(rubber);
        Child(d, tireIndex, Part(TIRE_ROT_NODE[i], 0, 0, 0, rim));
    }
    return d;
}

// The wheel families, two colours each: a spoke count and two rim colours.
struct stWheelFamily {
    // Serves as both the directory and the file prefix.
    const char* name;
    int spokes;
    stRGBA colour[2];
};
const stWheelFamily kFamilies[6] = {
    {"re30", 10, {{150, 100, 40, 255}, {210, 212, 218, 255}}},
    {"te37", 6, {{160, 110, 40, 255}, {245, 245, 245, 255}}},
    {"gtc", 5, {{190, 190, 195, 255}, {220, 220, 230, 255}}},
    {"supe", 7, {{120, 120, 125, 255}, {230, 230, 235, 255}}},
    {"bl10", 12, {{235, 235, 240, 255}, {200, 200, 205, 255}}},
    {"x401", 8, {{240, 240, 245, 255}, {30, 30, 32, 255}}},
};

// A rim texture: the rim colour over the quarter u, v in 0.5..1, dark rubber elsewhere.
std::string RimTexture(stRGBA rim, stRGBA rubber) {
    // Texel 32 of 64 is where u and v reach 0.5, the corner from which RimFace's coordinates run.
    return WriteDds(DDS_DXT1, 64, 64, 1, false,
                    [=](int, int, int x, int y) { return (x >= 32 && y >= 32) ? rim : rubber; });
}

std::string Solid(stRGBA c, int size = 16) {
    return WriteDds(DDS_DXT1, size, size, 1, false, [c](int, int, int, int) { return c; });
}

// Paint with panel shading: a little darker towards the sills.
std::string Paint(stRGBA c) {
    return WriteDds(DDS_DXT1, 128, 128, 1, false, [c](int, int, int x, int) {
        const float around = std::fabs(std::cos(2 * PI * (x + 0.5f) / 128));
        // The factor stays between 0.8 and 1, so the products below fit a byte.
        const float k = 0.8f + 0.2f * around;
        return stRGBA{static_cast<uint8_t>(c.r * k), static_cast<uint8_t>(c.g * k),
                      static_cast<uint8_t>(c.b * k), 255};
    });
}

// Decal k (2..17) in the body's UV atlas (u around the body, v along it),
// opaque where the graphic is, transparent elsewhere. Each has its own colours.
std::string Vinyl(int k) {
    // The ink is picked by k % 4, so decals that share a shape still differ in colour: 14 and 15
    // take the third and fourth.
    const stRGBA ink[4] = {{250, 250, 250, 255}, {20, 20, 20, 255}, {255, 40, 160, 255}, {40, 220, 255, 255}};
    return WriteDds(DDS_ARGB8888, 128, 128, 1, false, [k, ink](int, int, int x, int y) {
        // The half moves the sample to the texel's centre.
        const float u = (x + 0.5f) / 128, v = (y + 0.5f) / 128;
        // Distances from the top centre line (u 0.25) and the two sides (u 0 and 0.5).
        const float top = std::fabs(u - 0.25f), side = std::fmin(std::fabs(u - 0.5f), std::fmin(u, 1 - u));
        bool on = false;
        // The tests use top and side, so a graphic appears alike on the left and right unless u
        // itself takes part, as in the flames.
        switch (k) {
            case 2:
                on = top < 0.04f;
                break;  // single stripe
            case 3:
                on = std::fabs(top - 0.05f) < 0.02f;
                break;  // double stripe
            case 4:
                // 24 steps along the car, each second one inked, give 12 bars.
                on = top < 0.06f && static_cast<int>(v * 24) % 2 == 0;
                break;  // tyre track
            case 5:
            case 6:
            case 7:
                // The edge waves between v = 0.3 and 0.6 and the ink runs from there to the nose;
                // k only shifts the wave.
                on = side < 0.12f && v > 0.45f + 0.15f * std::sin(u * 60 + k);
                break;  // flames
            case 8:
            case 9:
                // Slanting bands, with one in three inked for decal 8 and one in four for 9.
                on = side < 0.1f && (static_cast<int>(v * 10 + u * 10) % (k - 5)) == 0;
                break;
            case 10:
            case 11:
                // Chevrons that repeat each 0.2 along the car; the slope is 2 for decal 10 and 3
                // for 11.
                on = std::fmod(std::fabs(v - 0.5f) + side * (k - 8), 0.2f) < 0.06f && side < 0.15f;
                break;
            case 12:
            case 13:
                on = side < 0.05f || (top < 0.03f && k == 13);
                break;  // competition bands
            case 14:
            case 15:
                on = side < 0.1f && std::fabs(v - 0.5f) < 0.1f;
                break;  // rising sun block
            default:
                // Reached by 16 and 17, which differ only in ink.
                on = side < 0.12f && static_cast<int>(v * 16) % 3 != 0 && static_cast<int>(u * 40) % 2 == 0;
                break;
        }
        stRGBA c = ink[k % 4];
        // Transparent texels keep the ink's colour, so filtering along an edge does not blend in a
        // foreign one.
        c.a = on ? 255 : 0;
        return c;
    });
}

// Ambient occlusion, darker under the fin and wing of its row.
std::string Shadow(int row) {
    // The row packs two choices: odd means a fin, and (row % 6) / 2 is the wing, 0 to 2. Row 3 is
    // thus wing 1 with a fin. Rows 6 to 11 repeat 0 to 5, and wings 1 and 2 are shaded alike.
    const bool fin = row % 2 == 1;
    const int wing = (row % 6) / 2;
    return WriteDds(DDS_DXT1, 64, 64, 1, false, [=](int, int, int x, int y) {
        const float u = (x + 0.5f) / 64, v = (y + 0.5f) / 64;
        float g = 0.75f + 0.25f * std::fabs(std::sin(PI * u * 2));  // sills darker
        // A patch at the tail around the top centre. For grb the wing's centre is at v = 3 / 44,
        // about 0.07, and the fin of the next line at 12 / 44, about 0.27, inside its band.
        if (wing > 0 && v < 0.15f && std::fabs(u - 0.25f) < 0.2f) g *= 0.75f;
        if (fin && v > 0.25f && v < 0.35f && std::fabs(u - 0.25f) < 0.05f) g *= 0.8f;
        const uint8_t b = static_cast<uint8_t>(255 * g);
        return stRGBA{b, b, b, 255};
    });
}

// Writes all the cars, then the wheel families, then the shared shadow. The first failed write
// ends the run with false, and files written before it stay.
bool WriteCarModels(const std::string& root, std::string& error) {
    auto put = [&](const std::string& rel, const std::string& bytes) {
        return WriteDataFile(root, rel, bytes, error);
    };
    const stRGBA cityTint[4] = {
        {150, 160, 200, 255}, {140, 140, 150, 255}, {200, 180, 150, 255}, {170, 150, 200, 255}};
    for (const stCarShape& s : kShapes) {
        const std::string dir = std::string("data/model/") + s.dir + "/", c = s.code;
        static const char* const kLevels[3] = {"", "_middle", "_low"};
        for (int level = 0; level < 3; ++level) {
            // The index picks both the file's suffix and the mesh detail, 0 being the finest.
            if (!put(dir + "normal" + kLevels[level] + ".bin", WriteModelContainer(Body(s, false, level))))
                return false;
            if (!put(dir + "aeroA" + kLevels[level] + ".bin", WriteModelContainer(Body(s, true, level))))
                return false;
        }
        static const char* const kTires[3] = {"TIRE_H_ROOT.bin", "TIRE_M_ROOT.bin", "TIRE_L_ROOT.bin"};
        // All three tyre levels name the one rim texture written just below.
        for (int level = 0; level < 3; ++level)
            if (!put(dir + kTires[level],
                     WriteModelContainer(Wheels({c + "_tire_low_col.dds"}, level, 5, false))))
                return false;
        // The car's own rim is plain silver.
        if (!put(dir + c + "_tire_low_col.dds", RimTexture({200, 200, 205, 255}, {35, 35, 38, 255})))
            return false;
        for (const char* t : {"_body01_col_01.dds", "_body02_col.dds"})
            if (!put(dir + c + t, Solid({128, 128, 128, 255}))) return false;
        for (const char* t : {"_body01_spe.dds", "_body02_spe.dds", "_tire_spe.dds", "_wheel_spe.dds"})
            if (!put(dir + c + t, Solid({90, 90, 90, 255}))) return false;
        if (!put(dir + c + "_wheel_col.dds", Solid({200, 200, 205, 255}))) return false;
        // Four texels a side suffice for flat colours. The endings must match those listed in
        // Body, or a model names a texture that is not there.
        const struct {
            const char* name;
            stRGBA colour;
        } small[6] = {{"_glass.dds", {40, 48, 60, 160}},      {"_trim.dds", {22, 22, 25, 255}},
                      {"_chrome.dds", {215, 215, 222, 255}},  {"_lamp_head.dds", {255, 250, 220, 220}},
                      {"_lamp_tail.dds", {255, 30, 20, 230}}, {"_lamp_off.dds", {120, 120, 130, 200}}};
        for (const auto& t : small)
            if (!put(dir + c + t.name,
                     WriteDds(DDS_ARGB8888, 4, 4, 1, false, [&t](int, int, int, int) { return t.colour; })))
                return false;
        // Face 2 is +y in the usual cube map order, so the glass and paint reflect a lighter tone
        // from above.
        if (!put(dir + c + "_glass_env.dds", WriteDds(DDS_DXT1, 8, 8, 1, true, [](int, int face, int, int) {
                     return face == 2 ? stRGBA{120, 135, 160, 255} : stRGBA{40, 45, 55, 255};
                 })))
            return false;
        for (int n = 0; n < 8; ++n)
            if (!put(dir + c + "_col_" + kHueNames[n] + ".dds", Paint(kHues[n]))) return false;
        // The numbers are padded to two digits and start at 02.
        for (int v = 2; v <= 17; ++v)
            if (!put(dir + c + "_vinyl" + (v < 10 ? "0" : "") + std::to_string(v) + ".dds", Vinyl(v)))
                return false;
        for (int i = 0; i < 12; ++i)
            if (!put(dir + c + "_shadow" + (i < 10 ? "0" : "") + std::to_string(i) + ".dds", Shadow(i)))
                return false;
        for (int i = 0; i < 4; ++i)
            if (!put(dir + c + "_env_" + std::to_string(i + 1) + ".dds", Solid(cityTint[i]))) return false;
    }
    static const char* const kSuffix[3] = {"_high.bin", "_mid.bin", "_low.bin"};
    for (const stWheelFamily& f : kFamilies) {
        const std::string dir = std::string("data/model/wheel/") + f.name + "/", w = f.name;
        for (int level = 0; level < 3; ++level) {
            // The low wheel carries its own rubber: a car with a chosen wheel has no low tyre model.
            const std::string tex = level == 2 ? w + "_tire_col1.dds" : w + "_col1.dds";
            // The same test for level 2 chooses the texture with a dark part and moves the rubber
            // onto the spin node; the two belong together.
            if (!put(dir + w + kSuffix[level],
                     WriteModelContainer(Wheels({tex}, level, f.spokes, level == 2))))
                return false;
        }
        // The wheel models name only the first colour's textures; the second set is written beside
        // them under the same pattern.
        for (int k = 0; k < 2; ++k) {
            const std::string n = std::to_string(k + 1);
            if (!put(dir + w + "_col" + n + ".dds", Solid(f.colour[k]))) return false;
            if (!put(dir + w + "_tire_col" + n + ".dds", RimTexture(f.colour[k], {35, 35, 38, 255})))
                return false;
        }
        if (!put(dir + w + "_tire_spe.dds", Solid({80, 80, 80, 255}))) return false;
    }
    return WriteDataFile(root, "data/model/shadow/shadow_car00.dds",
                         WriteDds(DDS_ARGB8888, 32, 32, 1, false,
                                  [](int, int, int x, int y) {
                                      // A rounded box, full under the car and fading over
                                      // its outer quarter to nothing short of the quad's
                                      // edge, so it reads as the car's own shadow on a dark
                                      // road, not as a faint haze, and its corners stay
                                      // under the car.
                                      const float dx = (x - 15.5f) / 16, dy = (y - 15.5f) / 16;
                                      // Fourth powers give a square with rounded corners. Up to
                                      // 0.5 the shadow is full, at 0.9 it is gone. At dx = 0.8, dy
                                      // = 0 the value is 0.64, so a = 0.65 and alpha is 130. The
                                      // outermost texels have dx near 0.97 and a value of about
                                      // 0.94, so the border is fully clear.
                                      const float r2 = std::sqrt(dx * dx * dx * dx + dy * dy * dy * dy);
                                      const float a = std::fmin(1.0f, std::fmax(0.0f, (0.9f - r2) / 0.4f));
                                      return stRGBA{0, 0, 0, static_cast<uint8_t>(200 * a)};
                                  }),
                         error);
}

MKDATA_WRITER("model/car", WriteCarModels);

}  // namespace
}  // namespace nsMkdata
