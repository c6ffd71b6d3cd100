/*
 * Turns in-memory descriptions of models and motions into binary images, and builds sample
 * descriptions to feed them. Both container writers start with a 12-byte header and a root record,
 * then append tables, strings and arrays to a clBlob and patch their offsets into the records that
 * refer to them. Offsets count from the start of the image, where the header sits, so 0 can stand
 * for an absent part. BoxMesh and StripMesh supply the samples' geometry, and WriteSampleModels
 * encodes four of the samples and writes them as files.
 */
#include "mkdata/ModelContainer.h"

#include <cmath>
#include <cstring>

#include "mkdata/Mkdata.h"

namespace nsMkdata {
namespace {

// A growing byte image: records are reserved first and filled at their offsets.
class clBlob {
public:
    // Pads to the alignment, then appends zeroed bytes and returns where they begin: at size 13, a
    // request for 12 bytes adds 3 of padding and returns 16. Records are addressed by offset
    // because growth may move the buffer, which would leave a pointer dangling. Fields nobody sets
    // stay zero.
    uint32_t reserve(size_t bytes, size_t align = 4) {
        while (m_bytes.size() % align) m_bytes.push_back('\0');
        const uint32_t off = static_cast<uint32_t>(m_bytes.size());
        m_bytes.resize(m_bytes.size() + bytes, '\0');
        return off;
    }
    // Copies the value in the host's byte order, without needing an aligned address. The four
    // bytes at off must have been reserved already.
    void u32(uint32_t off, uint32_t v) { std::memcpy(&m_bytes[off], &v, 4); }
    void u16(uint32_t off, uint16_t v) { std::memcpy(&m_bytes[off], &v, 2); }
    void f32(uint32_t off, float v) { std::memcpy(&m_bytes[off], &v, 4); }
    void bytes(uint32_t off, const void* p, size_t n) {
        if (n) std::memcpy(&m_bytes[off], p, n);
    }
    // Strings are packed without alignment, each with its terminating zero; the next reserve of a
    // record pads after them.
    uint32_t string(const std::string& s) {
        const uint32_t off = reserve(s.size() + 1, 1);
        bytes(off, s.c_str(), s.size() + 1);
        return off;
    }
    template <class T>
    uint32_t array(const std::vector<T>& v) {
        // An empty array gives 0, so the field that takes it looks the same as one that was never
        // set.
        if (v.empty()) return 0;
        const uint32_t off = reserve(v.size() * sizeof(T));
        bytes(off, v.data(), v.size() * sizeof(T));
        return off;
    }
    // A 0-terminated list of offsets.
    uint32_t list(const std::vector<uint32_t>& entries) {
        // One entry more than the list holds: reserve zeroed it, so it ends the list without being
        // written. An empty list therefore still takes four bytes and has an offset of its own.
        const uint32_t off = reserve((entries.size() + 1) * 4);
        for (size_t i = 0; i < entries.size(); ++i) u32(off + 4 * static_cast<uint32_t>(i), entries[i]);
        return off;
    }
    // Fills 36 bytes: scale at 0, rotation at 12, translation at 24.
    void xform(uint32_t off, const stXform& t) {
        bytes(off, t.scale, 12);
        bytes(off + 12, t.rotation, 12);
        bytes(off + 24, t.translation, 12);
    }
    void header(uint16_t kind, uint32_t root) {
        bytes(0, "BIKE", 4);
        u16(4, kind);
        u16(6, 1);
        u32(8, root);
    }
    const std::string& str() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Lays out one 76-byte mesh record and appends its arrays behind it. The vertex count comes from
// positions alone, so the other per-vertex arrays need matching lengths or must be empty. Nesting
// array inside u32 works although array grows the blob, because the argument is evaluated before
// u32 takes the address of its field.
uint32_t WriteMesh(clBlob& b, const stMeshDesc& m) {
    const uint32_t off = b.reserve(76);
    const int vertices = static_cast<int>(m.positions.size() / 3);
    b.u32(off + 0x04, static_cast<uint32_t>(m.indices.size() / 3));
    b.u32(off + 0x08, static_cast<uint32_t>(m.material));
    b.bytes(off + 0x0c, m.boundCenter, 12);
    b.f32(off + 0x18, m.boundRadius);
    b.u32(off + 0x1c, static_cast<uint32_t>(vertices));
    b.u32(off + 0x20, b.array(m.positions));
    b.u32(off + 0x24, b.array(m.normals));
    b.u32(off + 0x28, b.array(m.colors));
    b.u32(off + 0x2c, b.array(m.texCoords));
    b.u32(off + 0x30, b.array(m.texCoords2));
    b.u32(off + 0x34, b.array(m.texCoords3));
    b.u32(off + 0x3c, b.array(m.indices));
    b.u32(off + 0x40, static_cast<uint32_t>(m.boneCount));
    b.u32(off + 0x44, m.boneMask);
    b.u32(off + 0x48, b.array(m.boneWeights));
    return off;
}

}  // namespace

std::string WriteModelContainer(const stModelDesc& d) {
    clBlob b;
    b.reserve(12);
    const uint32_t root = b.reserve(44);
    b.header(0, root);

    std::vector<uint32_t> nodeOff(d.nodes.size());
    // The nodes get their 100 bytes before anything refers to them, at 56 + 100 * i (12 of header
    // and 44 of root come first). Tables, child lists and bone links can thus hold node offsets
    // before the nodes are filled in.
    for (auto& o : nodeOff) o = b.reserve(100);

    if (!d.materials.empty()) {
        const uint32_t mats = b.reserve(180 * d.materials.size());
        for (size_t i = 0; i < d.materials.size(); ++i) {
            const stMaterialDesc& m = d.materials[i];
            const uint32_t o = mats + 180 * static_cast<uint32_t>(i);
            const float ambient[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
            b.u32(o + 0x00, m.flags);
            b.bytes(o + 0x04, m.cull ? "\1" : "\0", 1);
            b.bytes(o + 0x0c, m.alphaTest ? "\1" : "\0", 1);
            b.u32(o + 0x08, 0x405);
            b.u32(o + 0x10, 0x201);
            // The material's own factors count only when both are set; otherwise bit 0 of flags
            // picks the translucent pair, and without it the factors are 1 and 0 with blending
            // off. A material with blendSrc set but blendDst 0 therefore falls back to what its
            // flags say.
            const bool ownBlend = m.blendSrc != 0 && m.blendDst != 0;
            b.u32(o + 0x1c, ownBlend ? m.blendSrc : m.flags & 1 ? 0x302 : 1);  // translucent: SRC_ALPHA,
            b.u32(o + 0x20, ownBlend ? m.blendDst : m.flags & 1 ? 0x303 : 0);  // ONE_MINUS_SRC_ALPHA
            b.bytes(o + 0x18, ownBlend || (m.flags & 1) ? "\1" : "\0", 1);
            // Depth test, depth write, lighting.
            const char tests[3] = {1, m.depthWrite ? '\1' : '\0', m.lighting ? '\1' : '\0'};
            b.bytes(o + 0x24, tests, 3);
            b.bytes(o + 0x28, ambient, 16);
            b.bytes(o + 0x38, m.diffuse, 16);
            b.bytes(o + 0x48, white, 16);
            b.f32(o + 0x68, m.shininess);
            for (uint32_t t = 0xa8; t <= 0xb2; t += 2) b.u16(o + t, 0xFFFF);
            const int16_t textures[6] = {m.diffuseTexture,     m.specularTexture, m.reflectionTexture,
                                         m.environmentTexture, m.normalTexture,   m.colorTexture};
            // The cast stores an unset texture, -1, as 0xFFFF.
            for (uint32_t t = 0; t < 6; ++t) b.u16(o + 0xa8 + 2 * t, static_cast<uint16_t>(textures[t]));
            if (m.anim) {
                // Lands behind the whole material table, whose 180-byte records were reserved in
                // one piece and so stay contiguous.
                const uint32_t a = b.reserve(16);
                b.f32(a, m.stepU);
                b.f32(a + 4, m.stepV);
                b.u32(a + 8, static_cast<uint32_t>(m.cellCount));
                b.f32(a + 12, m.cellSpeed);
                b.u32(o + 0x9c, a);
            }
        }
        b.u32(root + 0x00, static_cast<uint32_t>(d.materials.size()));
        b.u32(root + 0x04, mats);
    }
    if (!d.textures.empty()) {
        const uint32_t table = b.reserve(4 * d.textures.size());
        for (size_t i = 0; i < d.textures.size(); ++i)
            b.u32(table + 4 * static_cast<uint32_t>(i), b.string(d.textures[i]));
        b.u32(root + 0x08, static_cast<uint32_t>(d.textures.size()));
        b.u32(root + 0x0c, table);
    }

    std::vector<uint32_t> names(d.nodes.size());
    for (size_t i = 0; i < d.nodes.size(); ++i) names[i] = b.string(d.nodes[i].name);
    // Writes a table of (name offset, node offset) pairs for the nodes with the chosen flag, then
    // its count and offset into two adjacent root fields. With no such node both fields stay zero.
    // A node in both tables shares one name string, written above.
    auto namedTable = [&](bool motion, uint32_t countField) {
        std::vector<size_t> which;
        for (size_t i = 0; i < d.nodes.size(); ++i)
            if (motion ? d.nodes[i].motion : d.nodes[i].named) which.push_back(i);
        if (which.empty()) return;
        const uint32_t t = b.reserve(8 * which.size());
        for (size_t k = 0; k < which.size(); ++k) {
            b.u32(t + 8 * static_cast<uint32_t>(k), names[which[k]]);
            b.u32(t + 8 * static_cast<uint32_t>(k) + 4, nodeOff[which[k]]);
        }
        b.u32(countField, static_cast<uint32_t>(which.size()));
        b.u32(countField + 4, t);
    };
    namedTable(false, root + 0x10);
    namedTable(true, root + 0x24);

    std::vector<uint32_t> roots;
    // Roots, children and bone links are indices into d.nodes and must be in range; here they
    // become file offsets.
    for (int r : d.roots) roots.push_back(nodeOff[static_cast<size_t>(r)]);
    // Unlike the mesh and child lists, this one is written even when empty, so its field points at
    // a terminator rather than being 0.
    b.u32(root + 0x18, b.list(roots));

    if (!d.boneLinks.empty()) {
        const uint32_t t = b.reserve(12 * d.boneLinks.size());
        for (size_t i = 0; i < d.boneLinks.size(); ++i) {
            const uint32_t o = t + 12 * static_cast<uint32_t>(i);
            b.u32(o, nodeOff[static_cast<size_t>(d.boneLinks[i].skinNode)]);
            b.u32(o + 4, nodeOff[static_cast<size_t>(d.boneLinks[i].boneNode)]);
            b.u32(o + 8, static_cast<uint32_t>(d.boneLinks[i].boneId));
        }
        b.u32(root + 0x1c, static_cast<uint32_t>(d.boneLinks.size()));
        b.u32(root + 0x20, t);
    }

    for (size_t i = 0; i < d.nodes.size(); ++i) {
        const stNodeDesc& n = d.nodes[i];
        const uint32_t o = nodeOff[i];
        b.u32(o, n.visible ? 1 : 0);
        b.xform(o + 0x04, n.transform);
        b.bytes(o + 0x28, n.boundCenter, 12);
        b.f32(o + 0x34, n.boundRadius);
        if (!n.meshes.empty()) {
            std::vector<uint32_t> meshes;
            // Mesh records and their arrays go out before the list, which needs their offsets.
            for (const stMeshDesc& m : n.meshes) meshes.push_back(WriteMesh(b, m));
            b.u32(o + 0x38, b.list(meshes));
        }
        if (!n.children.empty()) {
            std::vector<uint32_t> children;
            for (int c : n.children) children.push_back(nodeOff[static_cast<size_t>(c)]);
            b.u32(o + 0x3c, b.list(children));
        }
        b.xform(o + 0x40, n.bindTransform);
    }
    return b.str();
}

// Follows the model writer's scheme with kind 1 and a 20-byte root. A node takes 72 bytes: its
// 36-byte base transform, then nine track offsets from 0x24 on, 0 where a track is empty. The
// table pairs each node's name with its record, in the order of d.nodes.
std::string WriteMotionContainer(const stMotionDesc& d) {
    clBlob b;
    b.reserve(12);
    const uint32_t root = b.reserve(20);
    b.header(1, root);
    b.f32(root, d.startFrame);
    b.f32(root + 4, d.endFrame);
    b.f32(root + 8, d.frameRate);
    if (!d.nodes.empty()) {
        const uint32_t table = b.reserve(8 * d.nodes.size());
        b.u32(root + 0x0c, static_cast<uint32_t>(d.nodes.size()));
        b.u32(root + 0x10, table);
        for (size_t i = 0; i < d.nodes.size(); ++i) {
            const stMotionNodeDesc& n = d.nodes[i];
            const uint32_t node = b.reserve(72);
            b.xform(node, n.base);
            for (uint32_t c = 0; c < 9; ++c) {
                if (n.tracks[c].empty()) continue;
                const uint32_t track = b.reserve(12);
                // Keys are flattened into time and value, while the stored count stays in keys:
                // three keys give six floats and a count of 3.
                std::vector<float> keys;
                for (const stKey& k : n.tracks[c]) {
                    keys.push_back(k.time);
                    keys.push_back(k.value);
                }
                b.u32(track, 1);
                b.u32(track + 4, static_cast<uint32_t>(n.tracks[c].size()));
                b.u32(track + 8, b.array(keys));
                // Track 4, for instance, has its offset at 0x24 + 16 = 0x34.
                b.u32(node + 0x24 + 4 * c, track);
            }
            b.u32(table + 8 * static_cast<uint32_t>(i), b.string(n.name));
            b.u32(table + 8 * static_cast<uint32_t>(i) + 4, node);
        }
    }
    return b.str();
}

// Builds six separate faces of four vertices and two triangles, so 36 indices in all. Faces share
// no vertices because a corner needs a different normal on each of its three faces.
stMeshDesc BoxMesh(float sx, float sy, float sz, int material) {
    stMeshDesc m;
    m.material = material;
    const float h[3] = {sx / 2, sy / 2, sz / 2};
    // Each face: its normal axis and sign, and two in-plane axes.
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            // Taking the axes in cyclic order makes u cross v point along +axis, as y cross z
            // gives x. The corners below therefore run counter-clockwise seen from the positive
            // side.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const uint16_t first = static_cast<uint16_t>(m.positions.size() / 3);
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                float p[3];
                p[axis] = sign * h[axis];
                p[u] = c[0] * h[u];
                p[v] = c[1] * h[v];
                float n[3] = {0, 0, 0};
                n[axis] = static_cast<float>(sign);
                m.positions.insert(m.positions.end(), p, p + 3);
                m.normals.insert(m.normals.end(), n, n + 3);
                m.texCoords.push_back((c[0] + 1) / 2);
                m.texCoords.push_back((c[1] + 1) / 2);
            }
            // Counter-clockwise seen from outside.
            const uint16_t a = first, b = static_cast<uint16_t>(first + 1),
                           c = static_cast<uint16_t>(first + 2), d = static_cast<uint16_t>(first + 3);
            // On the negative face the same corners run clockwise seen from outside, so both
            // triangles swap their last two vertices.
            if (sign > 0)
                m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
            else
                m.indices.insert(m.indices.end(), {a, c, b, a, d, c});
        }
    // Half the box's diagonal, the distance from its centre to a corner: about 0.87 for a unit
    // cube.
    m.boundRadius = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
    return m;
}

// Lays segments + 1 rows of two vertices, -x side first, from z = 0 to -length. segments must be
// at least 1, as z is divided by it, and at most 32767, so that the last vertex index, 2 *
// segments + 1, fits 16 bits.
stMeshDesc StripMesh(float width, float length, int segments, int material) {
    stMeshDesc m;
    m.material = material;
    for (int s = 0; s <= segments; ++s) {
        const float z = -length * static_cast<float>(s) / static_cast<float>(segments);
        for (int side = 0; side < 2; ++side) {
            m.positions.insert(m.positions.end(), {side ? width / 2 : -width / 2, 0.0f, z});
            m.normals.insert(m.normals.end(), {0.0f, 1.0f, 0.0f});
            // The second coordinate is the row number, so a repeating texture is laid once per
            // segment.
            m.texCoords.insert(m.texCoords.end(), {static_cast<float>(side), static_cast<float>(s)});
        }
        // The last row only closes the segment before it and starts none of its own.
        if (s == segments) break;
        // Row s starts at vertex 2s: segment 1 has a = 2 and the triangles 2, 3, 5 and 2, 5, 4,
        // counter-clockwise seen from above.
        const uint16_t a = static_cast<uint16_t>(2 * s);
        m.indices.insert(m.indices.end(), {a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 3), a,
                                           static_cast<uint16_t>(a + 3), static_cast<uint16_t>(a + 2)});
    }
    m.boundCenter[2] = -length / 2;
    m.boundRadius = std::sqrt(width * width / 4 + length * length / 4);
    return m;
}

stModelDesc SampleCar() {
    stModelDesc d;
    d.textures = {"ot_m1_body.dds", "ot_m1_tire.dds"};
    d.materials.resize(2);
    d.materials[0].diffuseTexture = 0;
    d.materials[1].diffuseTexture = 1;
    d.materials[1].diffuse[0] = d.materials[1].diffuse[1] = d.materials[1].diffuse[2] = 0.2f;
    stNodeDesc body;
    body.name = "body";
    body.meshes.push_back(BoxMesh(1.8f, 1.2f, 4.2f, 0));
    body.transform.translation[1] = 0.9f;
    body.boundRadius = body.meshes[0].boundRadius;
    body.named = true;
    d.nodes.push_back(body);
    const char* wheels[4] = {"wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr"};
    for (int i = 0; i < 4; ++i) {
        stNodeDesc w;
        w.name = wheels[i];
        w.meshes.push_back(BoxMesh(0.3f, 0.7f, 0.7f, 1));
        w.transform.translation[0] = (i % 2) ? 0.85f : -0.85f;
        // Relative to the body at height 0.9, so the wheel's centre is at 0.35, half its 0.7
        // height, and it just touches y = 0.
        w.transform.translation[1] = -0.55f;
        w.transform.translation[2] = (i < 2) ? -1.3f : 1.3f;
        w.boundRadius = w.meshes[0].boundRadius;
        w.named = true;
        // The size before the push is the wheel's own index, so the children become 1 to 4. They
        // go to d.nodes[0] because body was copied in above, and a change to the local one would
        // not reach the model.
        d.nodes[0].children.push_back(static_cast<int>(d.nodes.size()));
        d.nodes.push_back(w);
    }
    d.roots = {0};
    return d;
}

stModelDesc SampleRoad() {
    stModelDesc d;
    d.textures = {"road_asphalt.dds"};
    d.materials.resize(1);
    d.materials[0].diffuseTexture = 0;
    d.materials[0].flags = 0x20;  // road reflection
    stNodeDesc road;
    road.name = "road";
    // Twenty segments of 10 units each. The node's bounds repeat the mesh's: centre at z = -100
    // and a radius of about 100.2.
    road.meshes.push_back(StripMesh(12.0f, 200.0f, 20, 0));
    road.boundCenter[2] = -100.0f;
    road.boundRadius = road.meshes[0].boundRadius;
    d.nodes.push_back(road);
    d.roots = {0};
    return d;
}

stModelDesc SampleArm() {
    stModelDesc d;
    d.materials.resize(1);
    stNodeDesc base, arm;
    base.name = "base";
    base.meshes.push_back(BoxMesh(1, 1, 1, 0));
    base.motion = true;
    // This is arm's place in d.nodes below, so the order there has to stay base, arm.
    base.children = {1};
    arm.name = "arm";
    arm.meshes.push_back(BoxMesh(0.4f, 2, 0.4f, 0));
    arm.transform.translation[1] = 1.5f;
    arm.motion = true;
    d.nodes = {base, arm};
    d.roots = {0};
    return d;
}

// Uses the node names of SampleArm, since a motion container identifies its nodes by name and
// holds no indices. The arm's base also repeats the model's 1.5 offset in y.
stMotionDesc SampleArmMotion() {
    stMotionDesc m;
    m.startFrame = 0;
    m.endFrame = 30;
    m.frameRate = 30;
    stMotionNodeDesc base, arm;
    base.name = "base";
    base.tracks[4] = {{0, 0.0f}, {30, 3.14159265f}};  // turns half a circle about y
    arm.name = "arm";
    arm.base.translation[1] = 1.5f;
    arm.tracks[5] = {{0, 0.0f}, {15, 0.5f}, {30, 0.0f}};  // swings about z and back
    m.nodes = {base, arm};
    return m;
}

stModelDesc SampleSkinStrip() {
    stModelDesc d;
    d.materials.resize(1);
    stNodeDesc skin, bone0, bone1;
    skin.name = "skin";
    stMeshDesc strip = StripMesh(1.0f, 4.0f, 4, 0);
    const int vertices = static_cast<int>(strip.positions.size() / 3);
    strip.boneCount = 2;
    strip.boneMask = 0x3;
    // The first ten weights belong to the first bone and the next ten to the second. Vertices 4
    // and 5 form row 2 and get t = 0.5, which puts 0.5 at places 4, 5, 14 and 15. A vertex's two
    // weights add up to 1.
    strip.boneWeights.resize(2 * static_cast<size_t>(vertices));
    for (int i = 0; i < vertices; ++i) {
        // Weight shifts from the first bone to the second along the strip.
        const float t = static_cast<float>(i / 2) / 4.0f;
        strip.boneWeights[static_cast<size_t>(i)] = 1 - t;
        strip.boneWeights[static_cast<size_t>(vertices + i)] = t;
    }
    skin.meshes.push_back(strip);
    skin.children = {1, 2};
    bone0.name = "bone0";
    bone1.name = "bone1";
    bone1.transform.translation[2] = -4.0f;
    // Equal to the bone's starting transform; both put it at z = -4, the far end of the strip.
    bone1.bindTransform.translation[2] = -4.0f;
    bone0.motion = bone1.motion = true;
    d.nodes = {skin, bone0, bone1};
    d.roots = {0};
    // Bone ids 0 and 1 follow the order of the two weight slots, and the node indices that of
    // d.nodes.
    d.boneLinks = {{0, 1, 0}, {0, 2, 1}};
    return d;
}

namespace {
// The four containers are encoded in memory before the first write. A failed write ends the loop
// and leaves the files before it in place.
bool WriteSampleModels(const std::string& root, std::string& error) {
    const struct {
        const char* path;
        std::string bytes;
    } files[] = {
        {"data/model/stage/sample/road.bin", WriteModelContainer(SampleRoad())},
        {"data/model/sample/arm.bin", WriteModelContainer(SampleArm())},
        {"data/model/sample/arm_m.bin", WriteMotionContainer(SampleArmMotion())},
        {"data/model/sample/skin_strip.bin", WriteModelContainer(SampleSkinStrip())},
    };
    for (const auto& f : files)
        if (!WriteDataFile(root, f.path, f.bytes, error)) return false;
    return true;
}
}  // namespace

MKDATA_WRITER("model/sample", WriteSampleModels);

}  // namespace nsMkdata
