/*
 * Validates a whole model or motion file once, so that the views can then read it in place without
 * testing the buffer's bounds again. Both open functions take the root offset from CheckHeader,
 * pass the arrays, lists and strings they follow through clChecker, and return a null view at the
 * first failure. The model path also walks the node tree and collects its nodes, then holds named
 * nodes and bone links to that set. The accessors index straight into the buffer, so they depend
 * on these checks and on the buffer outliving the views.
 */
#include "draw/ModelFormat.h"

#include <cmath>
#include <unordered_set>
#include <utility>
#include <vector>

#include "draw/MotionFormat.h"

namespace nsContainer {
// The size test comes before any field is read. The returned offset is itself still unchecked: the
// callers must test that a root record fits there.
uint32_t CheckHeader(const char* data, unsigned size, int kind) {
    if (!data || size < HEADER_SIZE) return 0;
    if (data[0] != 'B' || data[1] != 'I' || data[2] != 'K' || data[3] != 'E') return 0;
    uint16_t k, version;
    std::memcpy(&k, data + 4, 2);
    std::memcpy(&version, data + 6, 2);
    if (k != kind || version != 1) return 0;
    return U32(data, 8);
}
}  // namespace nsContainer

int clRecordView::listCount(uint32_t field) const {
    const uint32_t list = u32(field);
    if (!list) return 0;
    // The walk has no bound of its own. It ends because clChecker::list has already found the
    // terminating zero inside the buffer.
    int n = 0;
    while (nsContainer::U32(m_base, list + 4u * static_cast<uint32_t>(n)) != 0) ++n;
    return n;
}

// Each call counts the list again to check i, so a loop over n entries costs n squared; the
// overload that takes a count avoids this.
uint32_t clRecordView::listEntry(uint32_t field, int i) const {
    if (i < 0 || i >= listCount(field)) return 0;
    return nsContainer::U32(m_base, u32(field) + 4u * static_cast<uint32_t>(i));
}

const float* MDLMesh::floats(uint32_t field) const {
    const uint32_t o = u32(field);
    return o ? reinterpret_cast<const float*>(m_base + o) : nullptr;
}

const uint16_t* MDLMesh::indices() const {
    const uint32_t o = u32(0x3c);
    return o ? reinterpret_cast<const uint16_t*>(m_base + o) : nullptr;
}

const char* MDLRoot::textureName(int i) const {
    if (i < 0 || i >= textureCount()) return nullptr;
    const uint32_t entry = nsContainer::U32(m_base, u32(0x0c) + 4u * static_cast<uint32_t>(i));
    return entry ? m_base + entry : nullptr;
}

// A track without keys comes back as a null view. OpenMotionContainer skips the key data of such
// tracks unchecked, so this test keeps readers away from it.
MTNTrack MTNNode::track(int c) const {
    if (c < 0 || c >= TRACK_COUNT) return MTNTrack();
    MTNTrack t(m_base, u32(0x24 + 4u * static_cast<uint32_t>(c)));
    return (t && t.keyCount() > 0) ? t : MTNTrack();
}

namespace {

// Bounds checks over the whole buffer; every test works in 64 bits so that no
// count or offset can wrap.
class clChecker {
public:
    clChecker(const char* data, unsigned size) : m_data(data), m_size(size) {}

    // Offset 0 means absent and never fits. The off <= m_size test must come before the
    // subtraction, which would wrap otherwise. With a size of 100, offset 96 leaves 4 bytes: a
    // request for 4 fits, one for 8 does not.
    bool fits(uint64_t off, uint64_t bytes, unsigned align = 4) const {
        return off != 0 && off % align == 0 && off <= m_size && bytes <= m_size - off;
    }
    // These reads are unchecked; the record holding the field must have passed fits first.
    uint32_t u32(uint32_t off) const { return nsContainer::U32(m_data, off); }
    int32_t i32(uint32_t off) const { return nsContainer::I32(m_data, off); }
    float f32(uint32_t off) const { return nsContainer::F32(m_data, off); }
    // A zero-terminated string starting inside the buffer.
    bool string(uint32_t off) const {
        if (off == 0 || off >= m_size) return false;
        return std::memchr(m_data + off, 0, m_size - off) != nullptr;
    }
    // A 0-terminated offset list; fills the entries.
    bool list(uint32_t off, std::vector<uint32_t>& out) const {
        out.clear();
        // p only grows, so a list without a terminator ends in failure at the buffer's end instead
        // of looping.
        for (uint64_t p = off;; p += 4) {
            if (!fits(p, 4)) return false;
            const uint32_t e = u32(static_cast<uint32_t>(p));
            if (e == 0) return true;
            out.push_back(e);
        }
    }
    // An array of count records of the given size, when count > 0 and the
    // offset is set; a missing array reads as empty.
    bool array(uint32_t countField, uint64_t recordSize, int* count, uint32_t* off) const {
        *count = i32(countField);
        *off = u32(countField + 4);
        // The same rule as MDLRoot::arrayCount: a count of 5 with offset 0, or a negative count,
        // is an empty array and not damage. Zeroing the count keeps the callers' loops from
        // running.
        if (*count <= 0 || *off == 0) {
            *count = 0;
            return true;
        }
        return fits(*off, static_cast<uint64_t>(*count) * recordSize);
    }

    const char* m_data;
    unsigned m_size;
};

// Once this passes, positions, indices and weights can be read up to the mesh's own counts with no
// further test.
bool CheckMesh(const clChecker& c, uint32_t mesh) {
    if (!c.fits(mesh, MDLMesh::SIZE)) return false;
    const int32_t triangles = c.i32(mesh + 0x04);
    const int32_t vertices = c.i32(mesh + 0x1c);
    if (triangles < 0 || vertices < 0) return false;
    const uint64_t nv = static_cast<uint64_t>(vertices);
    // Optional per-vertex arrays: checked when present.
    const struct {
        uint32_t field;
        uint64_t floats;
    } arrays[] = {{0x24, 3}, {0x28, 4}, {0x2c, 2}, {0x30, 2}, {0x34, 2}};
    // The floats column is the number of floats per vertex: the array at 0x28 with 100 vertices
    // needs 100 * 4 * 4 = 1600 bytes.
    for (const auto& a : arrays) {
        const uint32_t o = c.u32(mesh + a.field);
        if (o && !c.fits(o, nv * a.floats * 4)) return false;
    }
    const uint32_t positions = c.u32(mesh + 0x20);
    // Unlike the arrays above, positions may not be missing once there are vertices, since fits
    // refuses offset 0.
    if (vertices > 0 && !c.fits(positions, nv * 12)) return false;
    if (triangles > 0) {
        const uint32_t idx = c.u32(mesh + 0x3c);
        const uint64_t n = static_cast<uint64_t>(triangles) * 3;
        if (!c.fits(idx, n * 2, 2)) return false;
        // Indices are 16-bit and must stay below the vertex count. A mesh with triangles but no
        // vertices therefore fails at its first index.
        for (uint64_t i = 0; i < n; ++i) {
            uint16_t v;
            std::memcpy(&v, c.m_data + idx + 2 * i, 2);
            if (v >= nv) return false;
        }
    }
    const int32_t bones = c.i32(mesh + 0x40);
    if (bones < 0) return false;
    // One float per bone slot and vertex: 2 bones and 100 vertices need 800 bytes. The mesh's bone
    // count is the number of slots, each as long as the vertex array.
    if (bones > 0 && !c.fits(c.u32(mesh + 0x48), static_cast<uint64_t>(bones) * nv * 4)) return false;
    return true;
}

// Walks the node tree from the root list without recursion, so that a deep
// chain cannot exhaust the stack; a node reached twice (a cycle or a shared
// child) or deeper than the stated bound makes the file damaged.
bool CheckTree(const clChecker& c, uint32_t rootList, std::unordered_set<uint32_t>& nodes) {
    std::vector<std::pair<uint32_t, int>> pending;  // node, depth
    std::vector<uint32_t> entries;
    if (rootList) {
        if (!c.list(rootList, entries)) return false;
        // Pushed in reverse, so that the stack pops the nodes in file order.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) pending.push_back({*it, 1});
    }
    while (!pending.empty()) {
        const uint32_t node = pending.back().first;
        const int depth = pending.back().second;
        pending.pop_back();
        if (depth > MDLRoot::MAX_NODE_DEPTH) return false;
        // The fit is tested before any field of the node is read. The insert fails for a node
        // already seen, which also guarantees that the walk ends.
        if (!c.fits(node, MDLNode::SIZE) || !nodes.insert(node).second) return false;
        if (const uint32_t meshes = c.u32(node + 0x38)) {
            if (!c.list(meshes, entries)) return false;
            // The meshes must be finished here, because entries is refilled with the children
            // below.
            for (uint32_t m : entries)
                if (!CheckMesh(c, m)) return false;
        }
        if (const uint32_t children = c.u32(node + 0x3c)) {
            if (!c.list(children, entries)) return false;
            for (auto it = entries.rbegin(); it != entries.rend(); ++it) pending.push_back({*it, depth + 1});
        }
    }
    return true;
}

// Needs the set that CheckTree filled. A null name or node is accepted, but a node outside the
// tree is not: its lists were never checked, and an MDLNode view counts them as soon as it is
// made.
bool CheckNamedNodes(const clChecker& c, uint32_t countField, const std::unordered_set<uint32_t>& nodes) {
    int n;
    uint32_t off;
    if (!c.array(countField, MDLNamedNode::SIZE, &n, &off)) return false;
    for (int i = 0; i < n; ++i) {
        const uint32_t e = off + static_cast<uint32_t>(i) * MDLNamedNode::SIZE;
        const uint32_t name = c.u32(e), node = c.u32(e + 4);
        if (name && !c.string(name)) return false;
        if (node && !nodes.count(node)) return false;
    }
    return true;
}

}  // namespace

MDLRoot OpenModelContainer(const char* data, unsigned size) {
    const uint32_t root = nsContainer::CheckHeader(data, size, nsContainer::KIND_MODEL);
    const clChecker c(data, size);
    // A zero root stops the test before fits, so null data is never read.
    if (!root || !c.fits(root, MDLRoot::SIZE)) return MDLRoot();

    int n;
    uint32_t off;
    if (!c.array(root + 0x00, MDLMaterial::SIZE, &n, &off)) return MDLRoot();
    for (int i = 0; i < n; ++i) {
        // The animation record lies outside the material array, so it needs its own check; offset
        // 0 means the material has none.
        const uint32_t anim = c.u32(off + static_cast<uint32_t>(i) * MDLMaterial::SIZE + 0x9c);
        if (anim && !c.fits(anim, MDLMaterialAnim::SIZE)) return MDLRoot();
    }
    if (!c.array(root + 0x08, 4, &n, &off)) return MDLRoot();
    for (int i = 0; i < n; ++i) {
        const uint32_t name = c.u32(off + 4u * static_cast<uint32_t>(i));
        if (name && !c.string(name)) return MDLRoot();
    }

    std::unordered_set<uint32_t> nodes;
    if (!CheckTree(c, c.u32(root + 0x18), nodes)) return MDLRoot();
    if (!CheckNamedNodes(c, root + 0x10, nodes) || !CheckNamedNodes(c, root + 0x24, nodes)) return MDLRoot();

    if (!c.array(root + 0x1c, MDLBoneLink::SIZE, &n, &off)) return MDLRoot();
    for (int i = 0; i < n; ++i) {
        const uint32_t e = off + static_cast<uint32_t>(i) * MDLBoneLink::SIZE;
        // The two node offsets of a link, skin node and bone node; either may be 0.
        for (uint32_t field : {0u, 4u}) {
            const uint32_t node = c.u32(e + field);
            if (node && !nodes.count(node)) return MDLRoot();
        }
    }
    return MDLRoot(data, root);
}

MTNRoot OpenMotionContainer(const char* data, unsigned size) {
    const uint32_t root = nsContainer::CheckHeader(data, size, nsContainer::KIND_MOTION);
    const clChecker c(data, size);
    if (!root || !c.fits(root, MTNRoot::SIZE)) return MTNRoot();
    // Finite values are required first, because comparisons with NaN would let it through. The
    // range is taken in double so that two large floats cannot overflow. An end equal to start is
    // accepted.
    const float start = c.f32(root), end = c.f32(root + 4);
    if (!std::isfinite(start) || !std::isfinite(end) || end < start ||
        static_cast<double>(end) - start > MTNRoot::MAX_FRAME_RANGE)
        return MTNRoot();

    int n;
    uint32_t off;
    if (!c.array(root + 0x0c, MTNNodeEntry::SIZE, &n, &off)) return MTNRoot();
    for (int i = 0; i < n; ++i) {
        const uint32_t e = off + static_cast<uint32_t>(i) * MTNNodeEntry::SIZE;
        const uint32_t name = c.u32(e), node = c.u32(e + 4);
        if (!c.string(name) || !c.fits(node, MTNNode::SIZE)) return MTNRoot();
        for (int t = 0; t < MTNNode::TRACK_COUNT; ++t) {
            const uint32_t track = c.u32(node + 0x24 + 4u * static_cast<uint32_t>(t));
            if (!track) continue;
            if (!c.fits(track, MTNTrack::SIZE)) return MTNRoot();
            const int32_t per = c.i32(track), keys = c.i32(track + 4);
            if (keys <= 0) continue;  // no keys: the channel keeps its base value
            // Each key takes one 4-byte value more than per: 10 keys with per 3 need 10 * 4 * 4 =
            // 160 bytes.
            if (per < 1 ||
                !c.fits(c.u32(track + 8), static_cast<uint64_t>(keys) * (1 + static_cast<uint64_t>(per)) * 4))
                return MTNRoot();
        }
    }
    return MTNRoot(data, root);
}
