/*
 * Collects vertex data in CPU lists, packs it into GL buffer objects and draws it through the
 * fixed-function client arrays. A mesh first takes an attribute mask, since lists and primitives
 * are refused without it; the lists and primitives follow, then transfer, and after that setup and
 * draw for each use. Offsets, strides and component sizes worked out on the way to the buffer are
 * what setup later hands to GL, so drawing does not need the CPU lists. Which client arrays are on
 * is remembered in one global mask shared by every mesh, so changing meshes switches only the
 * difference.
 */
#include "graphics/mesh/MeshVBO.h"

#include <algorithm>
#include <cstdint>

#include "graphics/GL.h"

// Attribute bits of the client arrays the mesh code last left on, zero when none. It mirrors GL
// state rather than any one mesh, so code that switches these arrays directly makes it wrong, and
// the next setup would then skip an enable or disable it needs.
unsigned long g_mesh_attribute = 0;

namespace {

// Indexed by the kind given to addPrimitive, so the order is part of the interface: kind 2 is
// separate triangles, kind 5 a triangle strip.
const GLenum kModes[7] = {GL_POINTS,     GL_LINES,          GL_TRIANGLES, GL_QUADS,
                          GL_LINE_STRIP, GL_TRIANGLE_STRIP, GL_QUAD_STRIP};

// Clamps before the cast, because converting an out-of-range float to unsigned char is undefined.
// The fraction is cut off, not rounded: 0.5 gives 127.5 and is stored as 127, while 1.2 is stored
// as 255.
unsigned char ColorByte(float c) {
    return static_cast<unsigned char>(std::min(std::max(c * 255.0f, 0.0f), 255.0f));
}

// Texture units take consecutive bits upward from MESH_ATTR_TEXTURE0, so unit 2 is that bit
// shifted left by two.
unsigned long TextureBit(int unit) { return MESH_ATTR_TEXTURE0 << unit; }

// With a buffer bound, GL reads its pointer arguments as byte positions inside that buffer; this
// makes such a pointer from a number.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes)); }

// Every index must select an element of the source list: damaged model files
// reach the indexed set operations.
bool IndicesValid(const unsigned short* idx, int n, int count) {
    if (n < 0 || (n > 0 && !idx)) return false;
    for (int i = 0; i < n; ++i)
        if (idx[i] >= count) return false;
    return true;
}

// Handles only the three arrays that have no unit. Texture and index bits may be set in the
// argument and are passed over here; callers deal with them separately.
void DisableArrays(unsigned long bits) {
    if (bits & MESH_ATTR_VERTEX) glDisableClientState(GL_VERTEX_ARRAY);
    if (bits & MESH_ATTR_NORMAL) glDisableClientState(GL_NORMAL_ARRAY);
    if (bits & MESH_ATTR_COLOR) glDisableClientState(GL_COLOR_ARRAY);
}
void EnableArrays(unsigned long bits) {
    if (bits & MESH_ATTR_VERTEX) glEnableClientState(GL_VERTEX_ARRAY);
    if (bits & MESH_ATTR_NORMAL) glEnableClientState(GL_NORMAL_ARRAY);
    if (bits & MESH_ATTR_COLOR) glEnableClientState(GL_COLOR_ARRAY);
}
// Texture coordinate arrays are switched per client unit, so each unit is selected first. The last
// one touched stays selected on return.
void DisableTextureArrays(unsigned long bits) {
    for (int u = 0; u < clMeshVBO::TEXTURE_UNITS; ++u) {
        if (!(bits & TextureBit(u))) continue;
        glClientActiveTexture(GL_TEXTURE0 + u);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
}

}  // namespace

struct clMeshVBO::stPimpl {
    bool indexed = false;
    bool interleave = false;
    GLuint arrayBuffer = 0;
    GLuint elementBuffer = 0;
    GLenum usage = GL_STATIC_DRAW;
    // Zero means no attributes chosen yet. Each list setter checks its own bit here before storing
    // anything.
    unsigned long mask = 0;
    std::vector<std::unique_ptr<clList>> primitives;
    int primitiveCount = 0;
    // Sum of the counts added so far, which is also where the next primitive starts.
    int elementTotal = 0;
    std::vector<clVector3> positions;
    std::vector<clVector3> normals;
    std::vector<unsigned short> indices;
    std::vector<unsigned char> colors;
    std::vector<float> texture[TEXTURE_UNITS];
    // Byte positions within arrayBuffer, written by the transfer functions and read by the set-up
    // functions. A stride of 0 tells GL the elements are tightly packed.
    size_t vertexOffset = 0, vertexStride = 0;
    size_t normalOffset = 0, normalStride = 0;
    size_t colorOffset = 0, colorStride = 0;
    // Bytes per colour, 3 or 4, and 0 until a colour list is set. One value covers the whole list,
    // so all batches of a mesh must use the same form.
    int colorSize = 0;
    size_t textureOffset[TEXTURE_UNITS] = {};
    size_t textureStride[TEXTURE_UNITS] = {};
    int textureSize[TEXTURE_UNITS] = {};

    // Sets the buffer names to 0 without deleting the buffers, so a mesh that owns any must delete
    // them first, as clear does.
    void ResetScalars() {
        indexed = interleave = false;
        arrayBuffer = elementBuffer = 0;
        usage = GL_STATIC_DRAW;
        mask = 0;
        primitiveCount = elementTotal = 0;
        vertexOffset = vertexStride = normalOffset = normalStride = colorOffset = colorStride = 0;
        colorSize = 0;
        for (int u = 0; u < TEXTURE_UNITS; ++u) textureOffset[u] = textureStride[u] = textureSize[u] = 0;
    }
    // Size of the array buffer in either layout. Four vertices with normals, RGBA colours and one
    // two-component texture list need 48 + 48 + 16 + 32 = 144 bytes.
    size_t TotalBytes() const {
        size_t t = 12 * positions.size() + 12 * normals.size() + colors.size();
        for (const auto& l : texture) t += 4 * l.size();
        return t;
    }
    // The list holds single bytes, so 16 bytes at colorSize 4 are 4 colours. The zero test avoids
    // a division by zero before a colour list has been set.
    size_t ColorCount() const { return colorSize ? colors.size() / colorSize : 0; }
    size_t TextureCount(int u) const { return textureSize[u] ? texture[u].size() / textureSize[u] : 0; }

    // Appends n elements of size floats each, either in order or picked by idx, where count is the
    // length of the source. With idx {2, 0} and size 2 it adds the two floats of t[2], then those
    // of t[0]. All checks come before the first change, so a refused call leaves the unit as it
    // was. T must begin with size consecutive floats.
    template <class T>
    bool AddTexture(int unit, const T* t, int n, int size, const unsigned short* idx, int count) {
        if (unit < 0 || unit >= TEXTURE_UNITS || !(mask & TextureBit(unit)) || n < 0) return false;
        if (idx && !IndicesValid(idx, n, count)) return false;
        if (n > 0 && !t) return false;
        textureSize[unit] = size;
        std::vector<float>& l = texture[unit];
        for (int i = 0; i < n; ++i) {
            const float* f = reinterpret_cast<const float*>(&t[idx ? idx[i] : i]);
            l.insert(l.end(), f, f + size);
        }
        return true;
    }
    // Shared by positions and normals, and appends, so a mesh can be built in batches. The uploads
    // count 12 bytes per element, which requires clVector3 to be exactly three packed floats.
    bool AddVectors(std::vector<clVector3>& l, unsigned long bit, const clVector3* v, int n,
                    const unsigned short* idx, int count) {
        if (!(mask & bit) || n < 0 || (n > 0 && !v)) return false;
        if (idx && !IndicesValid(idx, n, count)) return false;
        for (int i = 0; i < n; ++i) l.push_back(v[idx ? idx[i] : i]);
        return true;
    }
};

clMeshVBO::clMeshVBO() : m_p(new stPimpl) { init(); }

// Deletes the GL buffers through clear, so a mesh that has been transferred must be destroyed
// while its GL context is current.
clMeshVBO::~clMeshVBO() { clear(); }

void clMeshVBO::init() { m_p->ResetScalars(); }

// The mask can be chosen once; a second call fails until clear sets it back to 0. This keeps lists
// already stored in agreement with the bits that admitted them.
bool clMeshVBO::setAttribute(unsigned long mask) {
    if (m_p->mask != 0) return false;
    m_p->mask = mask;
    m_p->indexed = (mask & MESH_ATTR_INDEX) != 0;
    return true;
}

// Read only when a transfer allocates buffer storage, so a change made afterwards waits for the
// next transfer.
bool clMeshVBO::setUsage(unsigned int usage) {
    m_p->usage = usage;
    return true;
}

bool clMeshVBO::setVertexList(clVector3* v, int n) {
    return m_p->AddVectors(m_p->positions, MESH_ATTR_VERTEX, v, n, nullptr, 0);
}
// Expands indexed source data: vertexCount bounds the indices and n is how many positions are
// stored, so idx {2, 0, 2} stores three. A null idx is refused here because AddVectors would take
// it as a plain copy of n elements, unchecked against vertexCount.
bool clMeshVBO::setVertexList(clVector3* v, int vertexCount, unsigned short* idx, int n) {
    if (!idx) return false;
    return m_p->AddVectors(m_p->positions, MESH_ATTR_VERTEX, v, n, idx, vertexCount);
}
bool clMeshVBO::setNormalList(clVector3* v, int n) {
    return m_p->AddVectors(m_p->normals, MESH_ATTR_NORMAL, v, n, nullptr, 0);
}
bool clMeshVBO::setNormalList(clVector3* v, int vertexCount, unsigned short* idx, int n) {
    if (!idx) return false;
    return m_p->AddVectors(m_p->normals, MESH_ATTR_NORMAL, v, n, idx, vertexCount);
}

// Indices count from the first vertex of the whole mesh. When a second batch is appended after 4
// vertices, its own first vertex is index 4, and the caller has to add that.
bool clMeshVBO::setIndexList(unsigned short* idx, int n) {
    if (!(m_p->mask & MESH_ATTR_INDEX) || n < 0 || (n > 0 && !idx)) return false;
    m_p->indices.insert(m_p->indices.end(), idx, idx + n);  // stored unchanged, not offset
    return true;
}

bool clMeshVBO::setColorList(clVector3* c, int n) {
    if (!(m_p->mask & MESH_ATTR_COLOR) || n < 0 || (n > 0 && !c)) return false;
    m_p->colorSize = 3;
    for (int i = 0; i < n; ++i) {
        m_p->colors.push_back(ColorByte(c[i].x));
        m_p->colors.push_back(ColorByte(c[i].y));
        m_p->colors.push_back(ColorByte(c[i].z));
    }
    return true;
}
bool clMeshVBO::setColorList(clColorRGBA* c, int n) {
    if (!(m_p->mask & MESH_ATTR_COLOR) || n < 0 || (n > 0 && !c)) return false;
    m_p->colorSize = 4;
    for (int i = 0; i < n; ++i)
        for (float f : {c[i].r, c[i].g, c[i].b, c[i].a}) m_p->colors.push_back(ColorByte(f));
    return true;
}
// The indices are checked before colorSize changes, so a bad index leaves both the list and its
// format untouched.
bool clMeshVBO::setColorList(clColorRGBA* c, int colorCount, unsigned short* idx, int n) {
    if (!(m_p->mask & MESH_ATTR_COLOR) || n < 0 || (n > 0 && !c) || !idx) return false;
    if (!IndicesValid(idx, n, colorCount)) return false;
    m_p->colorSize = 4;
    for (int i = 0; i < n; ++i) {
        const clColorRGBA& k = c[idx[i]];
        for (float f : {k.r, k.g, k.b, k.a}) m_p->colors.push_back(ColorByte(f));
    }
    return true;
}

bool clMeshVBO::setTextureList(int unit, clVector2* t, int n) {
    return m_p->AddTexture(unit, t, n, 2, nullptr, 0);
}
bool clMeshVBO::setTextureList(int unit, clVector3* t, int n) {
    return m_p->AddTexture(unit, t, n, 3, nullptr, 0);
}
bool clMeshVBO::setTextureList(int unit, clVector4* t, int n) {
    return m_p->AddTexture(unit, t, n, 4, nullptr, 0);
}
bool clMeshVBO::setTextureList(int unit, clVector2* t, int count, unsigned short* idx, int n) {
    return idx && m_p->AddTexture(unit, t, n, 2, idx, count);
}
bool clMeshVBO::setTextureList(int unit, clVector3* t, int count, unsigned short* idx, int n) {
    return idx && m_p->AddTexture(unit, t, n, 3, idx, count);
}
bool clMeshVBO::setTextureList(int unit, clVector4* t, int count, unsigned short* idx, int n) {
    return idx && m_p->AddTexture(unit, t, n, 4, idx, count);
}

bool clMeshVBO::addPrimitive(int kind, int count) {
    if (m_p->mask == 0) return false;
    std::unique_ptr<clList> l(new clList);
    l->kind = kind;
    l->mode = kind >= 0 && kind <= 6 ? kModes[kind] : GL_POINTS;
    l->first = m_p->elementTotal;
    l->count = count;
    m_p->primitives.push_back(std::move(l));
    ++m_p->primitiveCount;
    m_p->elementTotal += count;
    return true;
}

// Adds one primitive per count, which keeps strips apart; a single primitive with the summed count
// would join them.
bool clMeshVBO::addPrimitive(int kind, int* counts, int n) {
    if (m_p->mask == 0) return false;
    for (int i = 0; i < n; ++i) addPrimitive(kind, counts[i]);
    return true;
}

// Separate layout: all positions, then all normals, colours and each texture unit. For 4 vertices
// with normals and RGBA colours the offsets are 0, 48 and 96. The buffer name is created once and
// kept, so a repeated transfer replaces the contents under the same name.
bool clMeshVBO::transferArrays() {
    stPimpl& p = *m_p;
    if (!p.arrayBuffer) glGenBuffers(1, &p.arrayBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, p.arrayBuffer);
    glBufferData(GL_ARRAY_BUFFER, p.TotalBytes(), nullptr, p.usage);
    size_t at = 0;
    // An empty list takes no room and leaves its offset and stride alone. The order of the calls
    // below fixes the layout, and transfer2 walks the same order.
    auto place = [&](const void* data, size_t bytes, size_t& offset, size_t& stride) {
        if (!bytes) return;
        offset = at;
        stride = 0;
        glBufferSubData(GL_ARRAY_BUFFER, at, bytes, data);
        at += bytes;
    };
    place(p.positions.data(), 12 * p.positions.size(), p.vertexOffset, p.vertexStride);
    place(p.normals.data(), 12 * p.normals.size(), p.normalOffset, p.normalStride);
    place(p.colors.data(), p.colors.size(), p.colorOffset, p.colorStride);
    for (int u = 0; u < TEXTURE_UNITS; ++u)
        place(p.texture[u].data(), 4 * p.texture[u].size(), p.textureOffset[u], p.textureStride[u]);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

bool clMeshVBO::transferArraysStride() {
    stPimpl& p = *m_p;
    if (!p.arrayBuffer) glGenBuffers(1, &p.arrayBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, p.arrayBuffer);
    glBufferData(GL_ARRAY_BUFFER, p.TotalBytes(), nullptr, p.usage);
    size_t vertexSize = 0;
    // Gives each present list its place inside one vertex. Position, normal and RGBA colour get
    // offsets 0, 12 and 24, and vertexSize ends at 28, which becomes the stride of all three. The
    // upload loop further down must write in this same order.
    auto slot = [&](bool present, size_t bytes, size_t& offset) {
        if (!present) return;
        offset = vertexSize;
        vertexSize += bytes;
    };
    slot(!p.positions.empty(), 12, p.vertexOffset);
    slot(!p.normals.empty(), 12, p.normalOffset);
    slot(!p.colors.empty(), p.colorSize, p.colorOffset);
    for (int u = 0; u < TEXTURE_UNITS; ++u)
        slot(!p.texture[u].empty(), 4 * p.textureSize[u], p.textureOffset[u]);
    if (!p.positions.empty()) p.vertexStride = vertexSize;
    if (!p.normals.empty()) p.normalStride = vertexSize;
    if (!p.colors.empty()) p.colorStride = vertexSize;
    for (int u = 0; u < TEXTURE_UNITS; ++u)
        if (!p.texture[u].empty()) p.textureStride[u] = vertexSize;
    const size_t n = p.positions.size();
    if (n == 0) return true;
    // Each vertex takes one element of every present list: a shorter list
    // would be read past its end.
    if ((!p.normals.empty() && p.normals.size() < n) || (!p.colors.empty() && p.ColorCount() < n))
        return false;
    for (int u = 0; u < TEXTURE_UNITS; ++u)
        if (!p.texture[u].empty() && p.TextureCount(u) < n) return false;
    size_t at = 0;
    for (size_t i = 0; i < n; ++i) {
        glBufferSubData(GL_ARRAY_BUFFER, at, 12, &p.positions[i]);
        at += 12;
        if (!p.normals.empty()) {
            glBufferSubData(GL_ARRAY_BUFFER, at, 12, &p.normals[i]);
            at += 12;
        }
        if (!p.colors.empty()) {
            glBufferSubData(GL_ARRAY_BUFFER, at, p.colorSize, &p.colors[i * p.colorSize]);
            at += p.colorSize;
        }
        for (int u = 0; u < TEXTURE_UNITS; ++u) {
            if (p.texture[u].empty()) continue;
            const size_t bytes = 4 * p.textureSize[u];
            glBufferSubData(GL_ARRAY_BUFFER, at, bytes, &p.texture[u][i * p.textureSize[u]]);
            at += bytes;
        }
    }
    return true;  // the array buffer stays bound
}

// Adds the index buffer, two bytes per index, to the separate layout. Unbinding it at the end also
// drops the element buffer of a mesh already set up, so transfers belong before setup, not between
// setup and draw.
bool clMeshVBO::transferElements() {
    if (!transferArrays()) return false;
    stPimpl& p = *m_p;
    if (!p.elementBuffer) glGenBuffers(1, &p.elementBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.elementBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, 2 * p.indices.size(), p.indices.data(), p.usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return true;
}

bool clMeshVBO::transferElementsStride() {
    if (!transferArraysStride()) return false;
    stPimpl& p = *m_p;
    if (!p.elementBuffer) glGenBuffers(1, &p.elementBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.elementBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, 2 * p.indices.size(), p.indices.data(), p.usage);
    return true;
}

// GL has copied the data by the time the buffer calls return, so the lists can be released at
// once. They are released whatever the result, so with freeLists set, a retry after a failure
// needs the lists set again.
bool clMeshVBO::transfer(bool freeLists) {
    stPimpl& p = *m_p;
    bool ok;
    if (!p.indexed)
        ok = p.interleave ? transferArraysStride() : transferArrays();
    else
        ok = p.interleave ? transferElementsStride() : transferElements();
    glFlush();
    if (freeLists) freeList();
    return ok;
}

// Rewrites the parts chosen by mask inside the existing buffer, for the first n vertices, or for
// all when n is negative or too large. It reads the CPU lists, so after they are freed it uploads
// nothing yet returns true. The lists must keep the lengths they had at the last transfer, as
// positions are recomputed from them and the buffer is not resized.
bool clMeshVBO::transfer2(unsigned long mask, int n) {
    stPimpl& p = *m_p;
    if (!p.arrayBuffer) return false;
    glBindBuffer(GL_ARRAY_BUFFER, p.arrayBuffer);
    const size_t count = p.positions.size();
    const size_t want = n < 0 || static_cast<size_t>(n) > count ? count : static_cast<size_t>(n);
    size_t at = 0;
    // Walks the separate layout; a list shorter than want uploads what it has.
    auto part = [&](unsigned long bit, const void* data, size_t elementBytes, size_t elements,
                    size_t& offset) {
        if (!elements) return;
        if (mask & bit) {
            offset = at;
            glBufferSubData(GL_ARRAY_BUFFER, at, elementBytes * std::min(want, elements), data);
        }
        // Advances by the whole list even when the part is skipped or cut short. With 4 vertices,
        // a normals-only update of 2 skips 48 bytes and writes 24 at offset 48.
        at += elementBytes * elements;
    };
    part(MESH_ATTR_VERTEX, p.positions.data(), 12, p.positions.size(), p.vertexOffset);
    part(MESH_ATTR_NORMAL, p.normals.data(), 12, p.normals.size(), p.normalOffset);
    part(MESH_ATTR_COLOR, p.colors.data(), p.colorSize, p.ColorCount(), p.colorOffset);
    for (int u = 0; u < TEXTURE_UNITS; ++u)
        part(TextureBit(u), p.texture[u].data(), 4 * p.textureSize[u], p.TextureCount(u), p.textureOffset[u]);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

// Moves GL from the previous mesh's arrays to this one's. Going from vertex and normal to vertex
// and colour enables colour, disables normal and leaves vertex alone. Pointers are sent every
// time, since they belong to the mesh and not to the mask.
bool clMeshVBO::setup() {
    stPimpl& p = *m_p;
    const unsigned long old = g_mesh_attribute;
    if (!p.arrayBuffer) {
        if (old != 0) forcibly_cancel();
        return false;
    }
    const unsigned long now = p.mask;
    g_mesh_attribute = now;
    EnableArrays(now & ~old);
    const unsigned long gone = old & ~now;
    DisableArrays(gone);
    // The previous mesh was indexed and this one is not, so its element buffer must not stay
    // bound: later indexed draws from client memory would have their pointers read as offsets.
    if (gone & MESH_ATTR_INDEX) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    DisableTextureArrays(gone);

    // The pointer calls below capture whichever array buffer is bound when they run, so this has
    // to come first.
    glBindBuffer(GL_ARRAY_BUFFER, p.arrayBuffer);
    if (now & MESH_ATTR_VERTEX) glVertexPointer(3, GL_FLOAT, p.vertexStride, Offset(p.vertexOffset));
    if (now & MESH_ATTR_NORMAL) glNormalPointer(GL_FLOAT, p.normalStride, Offset(p.normalOffset));
    if (now & MESH_ATTR_COLOR)
        glColorPointer(p.colorSize, GL_UNSIGNED_BYTE, p.colorStride, Offset(p.colorOffset));
    for (int u = 0; u < TEXTURE_UNITS; ++u) {
        if (!(now & TextureBit(u))) continue;
        // Enabled on every set-up: the cache tracks only vertex, normal and colour.
        glClientActiveTexture(GL_TEXTURE0 + u);
        glTexCoordPointer(p.textureSize[u], GL_FLOAT, p.textureStride[u], Offset(p.textureOffset[u]));
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (now & MESH_ATTR_INDEX) {
        if (!p.elementBuffer) return false;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.elementBuffer);
    }
    return true;
}

// Leaves the arrays on so that the next setup can reuse them. Code that goes on to draw without
// meshes needs forcibly_cancel.
bool clMeshVBO::cancel() { return true; }

// Sets up positions and indices only, turning off normal, colour and texture arrays left by
// earlier meshes. It uses the same buffers as setup, and draw follows it in the same way.
bool clMeshVBO::setupShadow() {
    stPimpl& p = *m_p;
    const unsigned long old = g_mesh_attribute;
    if (!p.arrayBuffer) {
        if (old != 0) forcibly_cancel();
        return false;
    }
    // The index bit is recorded even for a mesh without indices. An element buffer still bound
    // from an earlier mesh is then unbound by a later setup without indices or by forcibly_cancel.
    g_mesh_attribute = MESH_ATTR_VERTEX | MESH_ATTR_INDEX;
    if (!(old & MESH_ATTR_VERTEX)) glEnableClientState(GL_VERTEX_ARRAY);
    DisableArrays(old & (MESH_ATTR_NORMAL | MESH_ATTR_COLOR));
    DisableTextureArrays(old);
    glBindBuffer(GL_ARRAY_BUFFER, p.arrayBuffer);
    if (p.mask & MESH_ATTR_VERTEX) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, p.vertexStride, Offset(p.vertexOffset));
    }
    if (p.mask & MESH_ATTR_INDEX) {
        if (!p.elementBuffer) return false;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.elementBuffer);
    }
    return true;
}

bool clMeshVBO::cancelShadow() { return true; }

bool clMeshVBO::draw() { return draw(-1); }

// Draws from whatever is bound, so setup or setupShadow of this same mesh must come just before.
// The limit applies to each primitive by itself, not to the total: counts of 6 and 3 with a
// maxCount of 4 draw 4 and 3. A negative limit draws everything.
bool clMeshVBO::draw(int maxCount) {
    stPimpl& p = *m_p;
    for (const auto& l : p.primitives) {
        const int n = maxCount >= 0 ? std::min(l->count, maxCount) : l->count;
        if (l->multiCount) {
            if (p.indexed) {
                std::vector<const void*> starts;
                // GL wants byte offsets here, while the stored starts count indices of two bytes
                // each: start 6 becomes byte 12.
                for (int s : l->multiStarts) starts.push_back(Offset(2 * static_cast<size_t>(s)));
                glMultiDrawElements(l->mode, l->multiCounts.data(), GL_UNSIGNED_SHORT, starts.data(),
                                    l->multiCount);
            } else {
                glMultiDrawArrays(l->mode, l->multiStarts.data(), l->multiCounts.data(), l->multiCount);
            }
        } else if (p.indexed) {
            glDrawElements(l->mode, n, GL_UNSIGNED_SHORT, Offset(2 * static_cast<size_t>(l->first)));
        } else {
            glDrawArrays(l->mode, l->first, n);
        }
    }
    return true;
}

// Turns off what the global mask says is on, whichever mesh set it, and returns to client texture
// unit 0 so that later texture pointers reach the first unit. With the mask at 0 it makes no GL
// call.
void clMeshVBO::forcibly_cancel() {
    const unsigned long m = g_mesh_attribute;
    if (m == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    DisableArrays(m);
    if (m & MESH_ATTR_INDEX) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    DisableTextureArrays(m);
    glClientActiveTexture(GL_TEXTURE0);
    g_mesh_attribute = 0;
}

void clMeshVBO::partial_setup(unsigned long mask) {
    const unsigned long old = g_mesh_attribute;
    g_mesh_attribute = mask;
    EnableArrays(mask & ~old);
}

// The mask names the arrays that stay on, not those to drop: passing only the vertex bit turns the
// others off.
void clMeshVBO::partial_cancel(unsigned long mask) {
    const unsigned long old = g_mesh_attribute;
    g_mesh_attribute = mask;
    EnableArrays(mask & ~old);
    const unsigned long gone = old & ~mask;
    DisableArrays(gone);
    if (gone) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    DisableTextureArrays(gone);
}

// Swapping with an empty temporary gives the memory back, which vector's own clear need not do.
// Sizes, offsets and primitives stay, so a transferred mesh still draws.
bool clMeshVBO::freeList() {
    stPimpl& p = *m_p;
    std::vector<clVector3>().swap(p.positions);
    std::vector<clVector3>().swap(p.normals);
    std::vector<unsigned short>().swap(p.indices);
    std::vector<unsigned char>().swap(p.colors);
    for (auto& l : p.texture) std::vector<float>().swap(l);
    return true;
}

// Returns the mesh to its newly built state, ready for another setAttribute. The buffers are
// deleted before ResetScalars, which would otherwise lose their names.
void clMeshVBO::clear() {
    stPimpl& p = *m_p;
    freeList();
    if (p.arrayBuffer) glDeleteBuffers(1, &p.arrayBuffer);
    if (p.elementBuffer) glDeleteBuffers(1, &p.elementBuffer);
    p.primitives.clear();
    p.ResetScalars();
}

// These lists are handed out by reference, so a caller can edit them in place; GL sees the edits
// only after another transfer or transfer2.
std::vector<clVector3>& clMeshVBO::getVertexList() { return m_p->positions; }
std::vector<clVector3>& clMeshVBO::getNormalList() { return m_p->normals; }
std::vector<unsigned short>& clMeshVBO::getIndexList() { return m_p->indices; }
std::vector<unsigned char>& clMeshVBO::getColorList() { return m_p->colors; }
// An out-of-range unit is clamped, so unit -1 yields the list of unit 0 rather than an error.
std::vector<float>& clMeshVBO::getTextureList(int unit) {
    return m_p->texture[std::min(std::max(unit, 0), TEXTURE_UNITS - 1)];
}
unsigned long clMeshVBO::getAttribute() const { return m_p->mask; }
int clMeshVBO::getPrimitiveCount() const { return m_p->primitiveCount; }
int clMeshVBO::getElementTotal() const { return m_p->elementTotal; }
// The mesh keeps ownership. The pointer survives later addPrimitive calls, because each entry is
// allocated on its own, but not clear.
const clMeshVBO::clList* clMeshVBO::getPrimitive(int i) const {
    if (i < 0 || i >= static_cast<int>(m_p->primitives.size())) return nullptr;
    return m_p->primitives[i].get();
}
