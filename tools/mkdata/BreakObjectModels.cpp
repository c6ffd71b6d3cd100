/*
 * Builds the breakable objects' standing and after-break models from simple boxes, and prints the
 * piece table as C++ source. Everything solid goes through the same eight-corner form: corners are
 * laid out in kSign order, faces are taken in kFace order, and each face gets an outward normal.
 * BreakObjectPieces feeds both the broken models and the printed table, so a change to a piece
 * needs the table to be generated again. The writer at the end makes the standing models first,
 * then the after-break ones, with the small colour textures they name.
 */
#include "mkdata/BreakObjectModels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "mkdata/BreakObjects.h"
#include "mkdata/DdsFile.h"
#include "mkdata/Mkdata.h"
#include "race_draw/BOBase.h"
#include "race_draw/BOPieceKinds.h"

namespace nsMkdata {
namespace {

struct stRGB3 {
    float r, g, b;
};

// One colour per type, as the thing is painted.
stRGB3 KindColour(int type) {
    switch (type) {
        case 0:
            return {0.95f, 0.55f, 0.05f};  // arrow board
        case 1:
        case 2:
        case 23:
            return {0.50f, 0.32f, 0.16f};  // benches
        case 3:
            return {0.15f, 0.45f, 0.75f};  // bicycle
        case 4:
        case 5:
        case 9:
            return {0.95f, 0.35f, 0.05f};  // cones, drum
        case 6:
        case 27:
            return {0.55f, 0.70f, 0.80f};  // bus stop, roof
        case 7:
        case 20:
        case 21:
        case 22:
            return {0.10f, 0.40f, 0.85f};  // signs
        case 8:
            return {0.70f, 0.55f, 0.35f};  // carton
        case 10:
        case 11:
        case 12:
            return {0.20f, 0.50f, 0.25f};  // bins
        case 13:
        case 19:
        case 25:
            return {0.90f, 0.85f, 0.15f};  // fences, guard
        case 14:
        case 24:
        case 26:
        case 15:
            return {0.85f, 0.85f, 0.80f};  // pipes, posts
        case 16:
            return {0.80f, 0.15f, 0.15f};
        case 17:
            return {0.15f, 0.25f, 0.70f};
        case 18:
            return {0.95f, 0.75f, 0.10f};
        case 28:
            return {0.15f, 0.55f, 0.15f};  // shrub
        case 29:
            return {0.85f, 0.10f, 0.10f};  // hydrant
        case 30:
            return {0.80f, 0.05f, 0.05f};  // telephone box
        default:
            return {0.90f, 0.20f, 0.45f};  // letters
    }
}

// The name itself carries the colour, and WriteColourTexture reads it back from there, so both
// must keep the same format. Adding 0.5 rounds to the nearest step: {0.95, 0.55, 0.05} gives 242,
// 140, 13 and so "bo_f28c0d.dds". Types of equal colour share a name.
std::string ColourTextureName(const stRGB3& c) {
    char name[32];
    std::snprintf(name, sizeof name, "bo_%02x%02x%02x.dds", static_cast<int>(c.r * 255 + 0.5f),
                  static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f));
    return name;
}

// Adds the texture to the model but only returns the material; the caller must append it. The
// index is read before the push, so it points at the new entry.
stMaterialDesc Material(stModelDesc& m, const stRGB3& c) {
    stMaterialDesc mat;
    mat.diffuseTexture = static_cast<int16_t>(m.textures.size());
    m.textures.push_back(ColourTextureName(c));
    return mat;
}

// Corner signs in table order: x, y, z of BR_D .. FR_U.
const int kSign[8][3] = {{1, -1, -1}, {-1, -1, -1}, {-1, -1, 1}, {1, -1, 1},
                         {1, 1, -1},  {-1, 1, -1},  {-1, 1, 1},  {1, 1, 1}};
// The faces in normal order (back, left, front, right, bottom, top).
const int kFace[6][4] = {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}, {0, 1, 2, 3}, {4, 5, 6, 7}};

// The plain mean of the eight corners, which lies inside a convex solid; FaceNormal relies on that
// to tell outside from inside.
void Centre(const float (*c)[3], float out[3]) {
    out[0] = out[1] = out[2] = 0;
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k) out[k] += c[i][k] / 8.0f;
}

// Newell's normal of a face, turned outwards from the solid's centre.
void FaceNormal(const float (*c)[3], int f, float n[3], bool* flipped) {
    // The sum runs over all four edges, so a slightly bent quad still gets a sensible average
    // normal. The face must have some area, because the result is divided by its length.
    n[0] = n[1] = n[2] = 0;
    float fc[3] = {0, 0, 0}, bc[3];
    for (int i = 0; i < 4; ++i) {
        const float* a = c[kFace[f][i]];
        const float* b = c[kFace[f][(i + 1) % 4]];
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
        for (int k = 0; k < 3; ++k) fc[k] += a[k] / 4.0f;
    }
    Centre(c, bc);
    // Positive when the normal points the same way as the line from the solid's centre to the
    // face's centre. For an upright box only the bottom face comes out negative: its corner order
    // yields +y while the face lies towards -y.
    const float d = n[0] * (fc[0] - bc[0]) + n[1] * (fc[1] - bc[1]) + n[2] * (fc[2] - bc[2]);
    *flipped = d < 0;
    const float s = (d < 0 ? -1.0f : 1.0f) / std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int k = 0; k < 3; ++k) n[k] *= s;
}

// A closed hexahedron, one flat-shaded quad per face, wound outwards.
stMeshDesc Hexahedron(const float (*c)[3], int material) {
    stMeshDesc m;
    m.material = material;
    for (int f = 0; f < 6; ++f) {
        float n[3];
        bool flipped;
        FaceNormal(c, f, n, &flipped);
        // Each face has four vertices of its own, as a shared corner could hold only one normal.
        // That makes 24 vertices, with base going 0, 4, 8 up to 20.
        const uint16_t base = static_cast<uint16_t>(m.positions.size() / 3);
        for (int i = 0; i < 4; ++i) {
            // A flipped face is walked backwards so its winding agrees with the normal, which
            // FaceNormal has already turned.
            const float* p = c[kFace[f][flipped ? 3 - i : i]];
            m.positions.insert(m.positions.end(), {p[0], p[1], p[2]});
            m.normals.insert(m.normals.end(), {n[0], n[1], n[2]});
            // Texture coordinates follow the walking order, not the corner: (0,0), (1,0), (1,1),
            // (0,1).
            m.texCoords.insert(m.texCoords.end(), {i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f});
        }
        // Two triangles split the quad along its first-to-third diagonal.
        m.indices.insert(m.indices.end(),
                         {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                          static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
    }
    // The bounding sphere is centred on the corners' mean and reaches the farthest corner; half
    // sizes 1, 2, 2 without taper give radius 3.
    float r = 0;
    Centre(c, m.boundCenter);
    for (int i = 0; i < 8; ++i) {
        float d = 0;
        for (int k = 0; k < 3; ++k) d += (c[i][k] - m.boundCenter[k]) * (c[i][k] - m.boundCenter[k]);
        r = std::max(r, std::sqrt(d));
    }
    m.boundRadius = r;
    return m;
}

// A box of half sizes (hx, hy, hz) around (x, y, z), the top scaled by taper.
void BoxCorners(float x, float y, float z, float hx, float hy, float hz, float taper, float out[8][3]) {
    // Only corners with a positive y sign are tapered, and only in x and z, so the height stays
    // the same. With hx = 3 and taper 0.6 the bottom reaches 3 and the top 1.8 from the axis.
    for (int i = 0; i < 8; ++i) {
        const float t = kSign[i][1] > 0 ? taper : 1.0f;
        out[i][0] = x + kSign[i][0] * hx * t;
        out[i][1] = y + kSign[i][1] * hy;
        out[i][2] = z + kSign[i][2] * hz * t;
    }
}

stMeshDesc Box(float x, float y, float z, float hx, float hy, float hz, float taper, int material) {
    float c[8][3];
    BoxCorners(x, y, z, hx, hy, hz, taper, c);
    return Hexahedron(c, material);
}

// 3 x 5 block glyphs, rows top down, bit 2 the left column.
const unsigned char* Glyph(char ch) {
    static const struct {
        char c;
        unsigned char rows[5];
    } kGlyphs[] = {
        {'3', {7, 1, 7, 1, 7}}, {'D', {6, 5, 5, 5, 6}}, {'A', {2, 5, 7, 5, 5}}, {'!', {2, 2, 2, 0, 2}},
        {'G', {7, 4, 5, 5, 7}}, {'E', {7, 4, 7, 4, 7}}, {'K', {5, 5, 6, 5, 5}}, {'O', {7, 5, 5, 5, 7}},
        {'M', {5, 7, 7, 5, 5}}, {'U', {5, 5, 5, 5, 7}}, {'R', {6, 5, 6, 5, 5}}, {'I', {7, 2, 2, 2, 7}},
        {'N', {6, 5, 5, 5, 5}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'S', {7, 4, 7, 1, 7}}};
    // A character without a glyph gives null; LetterMeshes then leaves its place blank but still
    // counts its columns.
    for (const auto& g : kGlyphs)
        if (g.c == ch) return g.rows;
    return nullptr;
}

// The letters of a letter object's name ("m_da" -> "DA", "m_exclamation" -> "!").
std::string LetterText(int type) {
    // The two-character prefix is skipped on the raw pointer, so a letter object's name must be at
    // least that long.
    std::string stem = BOModelName(type) + 2;
    if (stem == "exclamation") return "!";
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return stem;
}

// Each letter takes three columns plus one of space, less the space after the last, so two letters
// need 7. The cell is the largest square that fits both ways: for hx = 7, hy = 10 it is min(14 /
// 7, 20 / 5) = 2. Left then is -7 and top is 5, which centres the text on the origin.
void LetterMeshes(int type, float hx, float hy, float hz, std::vector<stMeshDesc>* out) {
    const std::string text = LetterText(type);
    const int columns = static_cast<int>(text.size()) * 4 - 1;
    const float cell = std::min(2 * hx / static_cast<float>(columns), 2 * hy / 5.0f);
    const float left = -0.5f * cell * static_cast<float>(columns), top = 2.5f * cell;
    for (size_t k = 0; k < text.size(); ++k) {
        const unsigned char* rows = Glyph(text[k]);
        if (!rows) continue;
        // Every set bit becomes a box one cell square and the full depth of the object. Shifting 4
        // right by the column tests bit 2 first, so letters read left to right along +x.
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 3; ++col)
                if (rows[r] & (4 >> col))
                    out->push_back(Box(left + cell * (static_cast<float>(k * 4 + col) + 0.5f),
                                       top - cell * (static_cast<float>(r) + 0.5f), 0, cell / 2, cell / 2, hz,
                                       1.0f, 0));
    }
}

stModelDesc OneNode(const std::string& name, const stRGB3& colour, std::vector<stMeshDesc> meshes) {
    stModelDesc m;
    m.materials.push_back(Material(m, colour));
    stNodeDesc node;
    node.name = name;
    float r = 0;
    // The node's sphere is centred on its origin, so each mesh counts with its centre's distance
    // plus its own radius. This has to come before the meshes are moved into the node.
    for (const stMeshDesc& mesh : meshes)
        r = std::max(r, std::sqrt(mesh.boundCenter[0] * mesh.boundCenter[0] +
                                  mesh.boundCenter[1] * mesh.boundCenter[1] +
                                  mesh.boundCenter[2] * mesh.boundCenter[2]) +
                            mesh.boundRadius);
    node.meshes = std::move(meshes);
    node.boundRadius = r;
    m.nodes.push_back(node);
    m.roots = {0};
    return m;
}

// Corners are relative to the piece's own centre and the place is kept apart in `at`, which later
// becomes the node's translation. Adding the place to the corners as well would shift the piece
// twice.
stBOPieceShape Piece(const std::string& name, float x, float y, float z, float hx, float hy, float hz,
                     float taper) {
    stBOPieceShape p;
    p.node = name;
    p.at[0] = x, p.at[1] = y, p.at[2] = z;
    BoxCorners(0, 0, 0, hx, hy, hz, taper, p.corner);
    // Normals are stored in kFace order, the order in which the table prints them. The flip flag
    // is not needed here, since Hexahedron works it out again when it winds the faces.
    for (int f = 0; f < 6; ++f) {
        bool flipped;
        FaceNormal(p.corner, f, p.normal[f], &flipped);
    }
    return p;
}

// The standing models whose after-break shape breaks only in part: the whole
// kinds' knocked-over models, the telephone box's two impacts.
struct stWholeAfter {
    const char* stem;
    int type;
};
// BreakObjectAfterModel looks here only after the piece kinds, so a stem that also appeared there
// would never reach this table.
const stWholeAfter kWholeAfter[] = {
    {"bo_bicycle_break", 3},        {"bo_busstopsign_break", 7},    {"bo_cardboard_break", 8},
    {"bo_dust_box1_break", 10},     {"bo_dust_box02_break", 11},    {"bo_fence01_break", 13},
    {"bo_roadway_sign1_break", 20}, {"bo_roadway_sign2_break", 21}, {"bo_roadway_sign3_break", 22},
    {"bo_telephone_break_low", 30}, {"bo_telephone_break_high", 30}};

// Finds the shortest text that reads back as the same float, so the generated table loses nothing.
// It starts at 6 digits and ends at 9, which are enough for every float.
std::string FloatText(float v) {
    if (v == 0.0f) v = 0.0f;  // no negative zero
    char b[32];
    for (int p = 6; p <= 9; ++p) {
        std::snprintf(b, sizeof b, "%.*g", p, static_cast<double>(v));
        if (std::strtof(b, nullptr) == v) break;
    }
    std::string s = b;
    // A whole number such as 3 prints without a point, and "3f" is not a valid literal; it becomes
    // "3.0f". A text with an exponent is already valid.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s + "f";
}

std::string Triple(const float* v) {
    return "{" + FloatText(v[0]) + ", " + FloatText(v[1]) + ", " + FloatText(v[2]) + "}";
}

}  // namespace

// The order of the pieces matters: the table pairs piece i with the kind's recordNames[i], so
// reordering them here moves shapes to other records.
std::vector<stBOPieceShape> BreakObjectPieces(int k) {
    std::vector<stBOPieceShape> out;
    switch (BOPieceKind(k).type) {
        case 0: {
            // The right half is the board's reference piece, given to the digit.
            stBOPieceShape r;
            // The corners and normals are copied as given, without a pass through Piece or
            // FaceNormal, so recomputed rounding cannot change the reference digits.
            r.node = "ab_right";
            r.at[0] = 3.0f, r.at[1] = 0.0f, r.at[2] = 0.0f;
            const float c[8][3] = {{1.5207f, -3.7546f, -3.9176f}, {-3.2265f, -3.7546f, -3.9176f},
                                   {-3.2265f, -3.7546f, 3.8396f}, {3.1718f, -3.7546f, 3.8396f},
                                   {1.5207f, 3.7546f, -1.6378f},  {-3.2265f, 3.7546f, -1.6378f},
                                   {-3.2265f, 3.7546f, 1.5597f},  {3.1718f, 3.7546f, 1.5597f}};
            const float n[6][3] = {{0, 0.290507f, -0.956873f},         {-1, 0, 0}, {0, 0.290519f, 0.956869f},
                                   {0.880035f, -0.13797f, -0.454426f}, {0, -1, 0}, {0, 1, 0}};
            for (int i = 0; i < 8; ++i)
                for (int j = 0; j < 3; ++j) r.corner[i][j] = c[i][j];
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 3; ++j) r.normal[i][j] = n[i][j];
            out.push_back(r);
            out.push_back(Piece("ab_left", -3.0f, 0.0f, 0.0f, 3.0f, 3.75f, 1.5f, 0.6f));
            break;
        }
        // Centres at x = 6, 2, -2 and -6 with half width 2 make four blocks that touch, 16 wide in
        // all.
        case 1:
            for (int i = 0; i < 4; ++i)  // rubble4 .. rubble1, right to left
                out.push_back(Piece("bo_benti01_rubble" + std::to_string(4 - i),
                                    6.0f - 4.0f * static_cast<float>(i), 0, 0, 2.0f, 4.0f, 3.0f, 1.0f));
            break;
        case 2:
            // Centres at -5.3, 0 and 5.3 with half width 2.65 touch as well. Here the numbers rise
            // from left to right.
            for (int i = 0; i < 3; ++i)
                out.push_back(Piece("bo_benti02_rubble" + std::to_string(i + 1),
                                    -5.3f + 5.3f * static_cast<float>(i), 0, 0, 2.65f, 4.0f, 3.0f, 1.0f));
            break;
        case 4:
            // Stacked along the vertical only, so both orders of composing
            // the node with the object give the same place.
            out.push_back(Piece("big_cone_body", 0, -2.0f, 0, 3.0f, 6.0f, 3.0f, 0.6f));
            // The body spans y -8 to 4 and the head 4 to 8. The body's top half width, 3 * 0.6 =
            // 1.8, equals the head's base, so the outline has no step.
            out.push_back(Piece("big_cone_head", 0, 6.0f, 0, 1.8f, 2.0f, 1.8f, 0.5f));
            break;
        case 6:
            out.push_back(Piece("bo_frame01", 0, 11.0f, 0, 15.0f, 2.0f, 6.0f, 1.0f));
            // Ten panels 3 wide, centred from -13.5 to 13.5, fill exactly the frame's width of -15
            // to 15.
            for (int i = 0; i < 10; ++i) {
                char name[16];
                std::snprintf(name, sizeof name, "bo_acrylic%02d", i + 1);
                out.push_back(
                    Piece(name, -13.5f + 3.0f * static_cast<float>(i), -2.0f, -5.5f, 1.5f, 9.0f, 0.3f, 1.0f));
            }
            break;
        case 16:
        case 17:
        case 18: {
            // Types 16, 17 and 18 become "hanbai01", "hanbai02" and "hanbai03".
            const std::string n = "hanbai0" + std::to_string(BOPieceKind(k).type - 15);
            out.push_back(Piece(n + "_top", 0, 4.5f, 0, 4.0f, 4.5f, 4.0f, 1.0f));
            out.push_back(Piece(n + "_under", 0, -4.5f, 0, 4.0f, 4.5f, 4.0f, 1.0f));
            break;
        }
        // Every remaining kind splits into four quarters of a 20 by 8 slab. The upper pair runs
        // left to right and the lower pair right to left, so an index does not give the side in
        // the same way for both.
        default:
            out.push_back(Piece("top01", -5.0f, 2.0f, 0, 5.0f, 2.0f, 1.0f, 1.0f));
            out.push_back(Piece("top02", 5.0f, 2.0f, 0, 5.0f, 2.0f, 1.0f, 1.0f));
            out.push_back(Piece("under_right", 5.0f, -2.0f, 0, 5.0f, 2.0f, 1.0f, 1.0f));
            out.push_back(Piece("under_left", -5.0f, -2.0f, 0, 5.0f, 2.0f, 1.0f, 1.0f));
    }
    return out;
}

stModelDesc BreakObjectModel(int type) {
    const stVector3 h = BreakObjectHalfSize(type);  // x, height, depth
    const stRGB3 colour = KindColour(type);
    std::vector<stMeshDesc> meshes;
    if (type >= BO_TYPE_LETTER_FIRST) {
        LetterMeshes(type, h.x, h.y, h.z, &meshes);
    } else if (type == 4 || type == 5 || type == 9 || type == 15) {
        meshes.push_back(Box(0, 0, 0, h.x, h.y, h.z, 0.35f, 0));  // cones and posts narrow to the top
    } else if (type == 28) {
        meshes.push_back(Box(0, 0, 0, h.x, h.y, h.z, 0.7f, 0));
    } else if (type == 6 || type == 27) {
        // A roof on two posts.
        meshes.push_back(Box(0, h.y - 1.5f, 0, h.x, 1.5f, h.z, 1.0f, 0));
        // The roof takes the top 3 units. A post centred at -1.5 with half height h.y - 1.5 runs
        // from -h.y up to h.y - 3, exactly the roof's underside.
        meshes.push_back(Box(-h.x + 1.0f, -1.5f, 0, 0.6f, h.y - 1.5f, 0.6f, 1.0f, 0));
        meshes.push_back(Box(h.x - 1.0f, -1.5f, 0, 0.6f, h.y - 1.5f, 0.6f, 1.0f, 0));
    } else if (type == 7 || (type >= 20 && type <= 22) || type == 26) {
        // A panel on a pole.
        meshes.push_back(Box(0, -0.35f * h.y, 0, 0.3f, 0.65f * h.y, 0.3f, 1.0f, 0));
        // The pole ends at 0.3 * h.y, where the panel begins and goes on to h.y. The half width is
        // at least 2, so an object with a thin half size still shows a panel wider than its pole.
        meshes.push_back(Box(0, 0.65f * h.y, 0, std::max(h.x, 2.0f), 0.35f * h.y, h.z * 0.5f, 1.0f, 0));
    } else {
        meshes.push_back(Box(0, 0, 0, h.x, h.y, h.z, 1.0f, 0));
    }
    return OneNode(BOModelName(type), colour, std::move(meshes));
}

// Each stem listed must be one that BreakObjectAfterModel knows; an unknown one would yield an
// empty model.
std::vector<std::string> BreakObjectAfterStems() {
    std::vector<std::string> out;
    for (int k = 0; k < BO_PIECE_KINDS; ++k) {
        out.push_back(BOPieceKind(k).afterModel);
        if (BOPieceKind(k).pushModel) out.push_back(BOPieceKind(k).pushModel);
    }
    for (const stWholeAfter& w : kWholeAfter) out.push_back(w.stem);
    return out;
}

stModelDesc BreakObjectAfterModel(const std::string& stem) {
    for (int k = 0; k < BO_PIECE_KINDS; ++k) {
        const stBOPieceKind& kind = BOPieceKind(k);
        // Not every kind has a push model, so the pointer is tested before the comparison.
        if (kind.pushModel && stem == kind.pushModel) {
            // Thrown whole: the standing shape, leaning.
            stModelDesc m = BreakObjectModel(kind.type);
            // The node still has the standing model's name and must take the stem's.
            m.nodes[0].name = stem;
            m.nodes[0].transform.rotation[2] = 0.3f;
            return m;
        }
        if (stem != kind.afterModel) continue;
        stModelDesc m;
        m.materials.push_back(Material(m, KindColour(kind.type)));
        // Node 0 carries the stem and no mesh. The pieces follow it as nodes 1 and up, so two
        // pieces give the roots 0, 1, 2.
        m.nodes.push_back({});
        m.nodes[0].name = stem;
        m.roots = {0};
        // Every piece a root of its own: with the object's matrix the
        // identity, its node matrix is its world matrix.
        for (const stBOPieceShape& p : BreakObjectPieces(k)) {
            stNodeDesc n;
            n.name = p.node;
            n.named = true;
            for (int i = 0; i < 3; ++i) n.transform.translation[i] = p.at[i];
            // The mesh uses the very corners the piece table prints, which keeps the drawn piece
            // and its record in agreement.
            n.meshes.push_back(Hexahedron(p.corner, 0));
            // Measured from the node's origin, without its translation. The extra distance matters
            // where the corners are not centred on that origin, as in the arrow board's right
            // half.
            n.boundRadius =
                n.meshes[0].boundRadius + std::sqrt(n.meshes[0].boundCenter[0] * n.meshes[0].boundCenter[0] +
                                                    n.meshes[0].boundCenter[1] * n.meshes[0].boundCenter[1] +
                                                    n.meshes[0].boundCenter[2] * n.meshes[0].boundCenter[2]);
            m.roots.push_back(static_cast<int>(m.nodes.size()));
            m.nodes.push_back(n);
        }
        return m;
    }
    for (const stWholeAfter& w : kWholeAfter) {
        if (stem != w.stem) continue;
        // Knocked over and dented: the standing shape, squashed.
        stModelDesc m = BreakObjectModel(w.type);
        m.nodes[0].name = stem;
        // The scale acts on height alone: the high impact on the telephone box leaves 60 percent
        // of it, every other entry 85 percent.
        m.nodes[0].transform.scale[1] = stem == std::string("bo_telephone_break_high") ? 0.6f : 0.85f;
        return m;
    }
    return stModelDesc();
}

// The text depends only on the piece kinds and shapes, so repeated runs give equal strings and a
// test can compare them directly.
std::string BreakObjectPieceTableSource() {
    std::string s =
        "// Generated by mkdata --piece-table from the after-break models' piece\n"
        "// shapes; the test of the breakable objects regenerates and compares it.\n"
        "#include \"race_draw/BOPieceTable.h\"\n\n"
        "const stBOPieceParam kBOPieceParam[BO_PIECE_RECORDS] = {\n";
    for (int k = 0; k < BO_PIECE_KINDS; ++k) {
        const stBOPieceKind& kind = BOPieceKind(k);
        const std::vector<stBOPieceShape> pieces = BreakObjectPieces(k);
        // The shorter of the kind's count and the shape list sets the number of records. Records
        // follow one another without gaps, so a kind's first index is the sum of the records
        // before it.
        for (int i = 0; i < kind.pieces && i < static_cast<int>(pieces.size()); ++i) {
            const stBOPieceShape& p = pieces[static_cast<size_t>(i)];
            s += std::string("    // ") + kind.afterModel + " " + kind.recordNames[i] + " (" + p.node + ")\n";
            // Between records only the ground sound, the corners and the normals differ; the other
            // fields are the same constants throughout.
            s += "    {" + std::to_string(kind.groundSound) + ", 1, 30.0f, 2.0f, {0, 0}, 0, 0, 0, 0,\n     {";
            for (int v = 0; v < 8; ++v) s += (v ? ", " : "") + Triple(p.corner[v]);
            s += "},\n     {";
            for (int n = 0; n < 6; ++n) s += (n ? ", " : "") + Triple(p.normal[n]);
            s += "},\n     {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, nullptr, nullptr},\n";
        }
    }
    s += "};\n";
    return s;
}

namespace {

bool WriteColourTexture(const std::string& root, const std::string& dir, const std::string& name,
                        std::set<std::string>* done, std::string& error) {
    // The key includes the folder, so a colour used in both folders is written once in each. A
    // repeated name counts as success.
    if (!done->insert(dir + name).second) return true;
    unsigned v = 0;
    // Reads back the six digits set by ColourTextureName: "f28c0d" gives 242, 140, 13 as the casts
    // cut out one byte each. A name of another form would leave v at 0, which is black.
    std::sscanf(name.c_str(), "bo_%6x", &v);
    const stRGBA px{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
                    255};
    return WriteDataFile(root, dir + name,
                         WriteDds(DDS_ARGB8888, 4, 4, 1, false, [px](int, int, int, int) { return px; }),
                         error);
}

// Textures go first and land beside the model, since the model refers to them by bare file name.
// The first failure ends the whole run.
bool WriteModel(const std::string& root, const std::string& dir, const std::string& stem,
                const stModelDesc& m, std::set<std::string>* done, std::string& error) {
    for (const std::string& t : m.textures)
        if (!WriteColourTexture(root, dir, t, done, error)) return false;
    return WriteDataFile(root, dir + stem + ".bin", WriteModelContainer(m), error);
}

bool WriteBreakObjectModels(const std::string& root, std::string& error) {
    // One set serves both loops, so a texture shared by many models is written only once per
    // folder.
    std::set<std::string> done;
    const std::string intact = "data/model/effect/destroy_object/",
                      after = "data/model/effect/break_object_after/";
    for (int t = 0; t < BO_TYPE_NUM; ++t)
        if (!WriteModel(root, intact, BOModelName(t), BreakObjectModel(t), &done, error)) return false;
    for (const std::string& stem : BreakObjectAfterStems())
        if (!WriteModel(root, after, stem, BreakObjectAfterModel(stem), &done, error)) return false;
    return true;
}

}  // namespace
}  // namespace nsMkdata

// This stands outside the namespace, so the function needs its qualified name; that also reaches
// into the unnamed namespace within it.
MKDATA_WRITER("model/break_objects", nsMkdata::WriteBreakObjectModels);
