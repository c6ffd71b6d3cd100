// Read-only views of the records of a "BIKE" model container. The file stays
// as it was read: offsets are resolved against the buffer start on access, so
// the same bytes work in a 64-bit build. A view is only ever made by
// OpenModelContainer, which first checks every offset, count and list end
// against the buffer; a default-constructed view is null and reads as empty.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/Vector.h"

// A node's local transform: the matrix T * Rz * Ry * Rx * S.
struct MDLTransform {
    float scale[3];
    float rotation[3];  // radians about x, y, z
    float translation[3];
};
static_assert(sizeof(MDLTransform) == 36, "MDLTransform is the file's 36-byte record");

// Header of every container (12 bytes at offset 0).
namespace nsContainer {
enum emKind { KIND_MODEL = 0, KIND_MOTION = 1 };
constexpr unsigned HEADER_SIZE = 12;
// The root record's offset, or 0 when the magic, kind or version differ, the
// buffer is shorter than the header or the header names no root.
uint32_t CheckHeader(const char* data, unsigned size, int kind);

// Little-endian field reads at a byte offset of a validated buffer.
inline uint32_t U32(const char* base, uint32_t off) {
    uint32_t v;
    std::memcpy(&v, base + off, 4);
    return v;
}
inline int32_t I32(const char* base, uint32_t off) { return static_cast<int32_t>(U32(base, off)); }
inline float F32(const char* base, uint32_t off) {
    float v;
    std::memcpy(&v, base + off, 4);
    return v;
}
inline int16_t I16(const char* base, uint32_t off) {
    int16_t v;
    std::memcpy(&v, base + off, 2);
    return v;
}
}  // namespace nsContainer

// Common part of every record view: the buffer and the record's offset.
class clRecordView {
public:
    clRecordView() = default;
    clRecordView(const char* base, uint32_t off) : m_base(base), m_off(off) {}
    explicit operator bool() const { return m_base != nullptr && m_off != 0; }
    bool operator==(const clRecordView& o) const { return m_base == o.m_base && m_off == o.m_off; }
    bool operator!=(const clRecordView& o) const { return !(*this == o); }
    uint32_t offset() const { return m_off; }
    const char* base() const { return m_base; }

protected:
    // A null view reads as zeros, so a reader that skips the test stays safe.
    uint32_t u32(uint32_t field) const { return *this ? nsContainer::U32(m_base, m_off + field) : 0; }
    int32_t i32(uint32_t field) const { return static_cast<int32_t>(u32(field)); }
    float f32(uint32_t field) const { return *this ? nsContainer::F32(m_base, m_off + field) : 0.0f; }
    int16_t i16(uint32_t field) const {
        return *this ? nsContainer::I16(m_base, m_off + field) : int16_t(-1);
    }
    clVector3f vec3(uint32_t field) const { return clVector3f(f32(field), f32(field + 4), f32(field + 8)); }
    MDLTransform transform(uint32_t field) const {
        MDLTransform t{};
        if (*this) std::memcpy(&t, m_base + m_off + field, sizeof t);
        return t;
    }
    // The zero-terminated name at an offset field, or null.
    const char* name(uint32_t field) const {
        const uint32_t o = u32(field);
        return o ? m_base + o : nullptr;
    }
    // Entries of a 0-terminated offset list.
    int listCount(uint32_t field) const;
    uint32_t listEntry(uint32_t field, int i) const;
    // Entry i of a list whose count is known: no walk to the list's end.
    uint32_t listEntry(uint32_t field, int i, int count) const {
        if (i < 0 || i >= count) return 0;
        return nsContainer::U32(m_base, u32(field) + 4u * static_cast<uint32_t>(i));
    }

    const char* m_base = nullptr;
    uint32_t m_off = 0;
};

class MDLMaterialAnim : public clRecordView {
public:
    using clRecordView::clRecordView;
    enum { SIZE = 16 };
    float stepU() const { return f32(0x00); }
    float stepV() const { return f32(0x04); }
    int cellCount() const { return i32(0x08); }
    float cellSpeed() const { return f32(0x0c); }
};

class MDLMaterial : public clRecordView {
public:
    using clRecordView::clRecordView;
    enum { SIZE = 180 };
    enum emFlag {
        FLAG_TRANSLUCENT = 0x01,
        FLAG_UV_SCROLL = 0x02,
        FLAG_CELL_ANIME = 0x04,
        FLAG_COLOR_UV_SCROLL = 0x08,
        FLAG_RECEIVE_SHADOW = 0x10,
        FLAG_ROAD_REFLECTION = 0x20,
        FLAG_SUBTRACT = 0x40,
    };
    uint32_t flags() const { return u32(0x00); }
    bool cullEnable() const { return byte(0x04) != 0; }
    uint32_t cullFace() const { return u32(0x08); }
    bool alphaTest() const { return byte(0x0c) != 0; }
    uint32_t alphaFunc() const { return u32(0x10); }
    float alphaRef() const { return f32(0x14); }
    bool blendEnable() const { return byte(0x18) != 0; }
    uint32_t blendSrc() const { return u32(0x1c); }
    uint32_t blendDst() const { return u32(0x20); }
    bool depthTest() const { return byte(0x24) != 0; }
    bool depthWrite() const { return byte(0x25) != 0; }
    bool lighting() const { return byte(0x26) != 0; }
    // RGBA into out[4].
    void ambient(float* out) const { color(0x28, out); }
    void diffuse(float* out) const { color(0x38, out); }
    void specular(float* out) const { color(0x48, out); }
    void emission(float* out) const { color(0x58, out); }
    float shininess() const { return f32(0x68); }
    MDLMaterialAnim animRecord() const { return MDLMaterialAnim(m_base, u32(0x9c)); }
    // Indices into the model's texture names; range-check against textureCount.
    int diffuseTexture() const { return i16(0xa8); }
    int specularTexture() const { return i16(0xaa); }
    int reflectionTexture() const { return i16(0xac); }
    int environmentTexture() const { return i16(0xae); }
    int normalTexture() const { return i16(0xb0); }
    int colorTexture() const { return i16(0xb2); }

private:
    unsigned char byte(uint32_t field) const {
        return *this ? static_cast<unsigned char>(m_base[m_off + field]) : 0;
    }
    void color(uint32_t field, float* out) const {
        if (*this)
            std::memcpy(out, m_base + m_off + field, 16);
        else
            std::memset(out, 0, 16);
    }
};

// A triangle list with per-vertex arrays. Every present array holds
// vertexCount entries and every index is below vertexCount.
class MDLMesh : public clRecordView {
public:
    using clRecordView::clRecordView;
    enum { SIZE = 76 };
    int triangleCount() const { return i32(0x04); }
    int materialIndex() const { return i32(0x08); }
    clVector3f boundCenter() const { return vec3(0x0c); }
    float boundRadius() const { return f32(0x18); }
    int vertexCount() const { return i32(0x1c); }
    const float* positions() const { return floats(0x20); }  // 3 per vertex
    const float* normals() const { return floats(0x24); }    // 3 per vertex, or null
    const float* colors() const { return floats(0x28); }     // 4 per vertex, or null
    const float* texCoords() const { return floats(0x2c); }  // 2 per vertex, or null
    bool hasTexCoords2() const { return u32(0x30) != 0; }
    const float* texCoords3() const { return floats(0x34); }  // 2 per vertex, or null
    const uint16_t* indices() const;                          // 3 per triangle
    int boneCount() const { return i32(0x40); }
    uint32_t boneMask() const { return u32(0x44); }
    // Slot k of vertex i is element k * vertexCount + i; null when not skinned.
    const float* boneWeights() const { return floats(0x48); }

private:
    const float* floats(uint32_t field) const;
};

// The view counts its mesh and child lists once when it is made, so that a
// walk over n children costs n, not n squared.
class MDLNode : public clRecordView {
public:
    enum { SIZE = 100 };
    MDLNode() = default;
    MDLNode(const char* base, uint32_t off)
        : clRecordView(base, off), m_meshes(listCount(0x38)), m_children(listCount(0x3c)) {}
    bool visible() const { return u32(0x00) != 0; }
    MDLTransform transform() const { return clRecordView::transform(0x04); }
    clVector3f boundCenter() const { return vec3(0x28); }
    float boundRadius() const { return f32(0x34); }
    int meshCount() const { return m_meshes; }
    MDLMesh mesh(int i) const { return MDLMesh(m_base, listEntry(0x38, i, m_meshes)); }
    int childCount() const { return m_children; }
    MDLNode child(int i) const { return MDLNode(m_base, listEntry(0x3c, i, m_children)); }
    MDLTransform bindTransform() const { return clRecordView::transform(0x40); }

private:
    int m_meshes = 0, m_children = 0;
};

class MDLNamedNode : public clRecordView {
public:
    using clRecordView::clRecordView;
    enum { SIZE = 8 };
    const char* name() const { return clRecordView::name(0x00); }  // may be null
    MDLNode node() const { return MDLNode(m_base, u32(0x04)); }    // a node of the tree, or null
};

class MDLBoneLink : public clRecordView {
public:
    using clRecordView::clRecordView;
    enum { SIZE = 12 };
    MDLNode skinNode() const { return MDLNode(m_base, u32(0x00)); }
    MDLNode boneNode() const { return MDLNode(m_base, u32(0x04)); }
    int boneId() const { return i32(0x08); }
};

class MDLRoot : public clRecordView {
public:
    using clRecordView::clRecordView;
    enum { SIZE = 44 };
    // The deepest node tree the loader takes (a root node is at depth 1). Real
    // models nest a few tens of levels; the tree's users walk it recursively,
    // and this bound keeps that walk far from any stack's end.
    enum { MAX_NODE_DEPTH = 256 };
    // Counts are 0 where the file gives a count without its array.
    int materialCount() const { return arrayCount(0x00); }
    MDLMaterial material(int i) const { return MDLMaterial(m_base, element(0x00, i, MDLMaterial::SIZE)); }
    int textureCount() const { return arrayCount(0x08); }
    const char* textureName(int i) const;  // null for an index outside the table or an empty entry
    int namedNodeCount() const { return arrayCount(0x10); }
    MDLNamedNode namedNode(int i) const { return MDLNamedNode(m_base, element(0x10, i, MDLNamedNode::SIZE)); }
    int rootNodeCount() const { return listCount(0x18); }
    MDLNode rootNode(int i) const { return MDLNode(m_base, listEntry(0x18, i)); }
    int boneLinkCount() const { return arrayCount(0x1c); }
    MDLBoneLink boneLink(int i) const { return MDLBoneLink(m_base, element(0x1c, i, MDLBoneLink::SIZE)); }
    int motionNodeCount() const { return arrayCount(0x24); }
    MDLNamedNode motionNode(int i) const {
        return MDLNamedNode(m_base, element(0x24, i, MDLNamedNode::SIZE));
    }

private:
    int arrayCount(uint32_t countField) const {
        const int n = i32(countField);
        return (n > 0 && u32(countField + 4) != 0) ? n : 0;
    }
    // Element i of the array whose count sits at countField; 0 when out of range.
    uint32_t element(uint32_t countField, int i, uint32_t size) const {
        if (i < 0 || i >= arrayCount(countField)) return 0;
        return u32(countField + 4) + static_cast<uint32_t>(i) * size;
    }
};

// Checks the header and every record of a model held in data[0, size) and
// returns its root, or a null view when anything lies outside the buffer, is
// misaligned, is reached twice through the node tree, lies deeper than
// MDLRoot::MAX_NODE_DEPTH or names a node outside the tree. The buffer is not
// changed.
MDLRoot OpenModelContainer(const char* data, unsigned size);
