/*
 * Keeps many copies of one mesh in a single buffer and changes a copy by recomputing its entries
 * on the processor. The constructor stores one copy's data in the base lists and repeats it for
 * each instance. The setters compute from those base lists, not from the last result, so repeated
 * calls replace each other instead of adding up; each then reports its instance through mark. draw
 * uploads the marked lists as far as the drawn copies need and issues one draw call.
 */
#include "draw/DrawPrimitiveVBO.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/Config.h"
#include "draw/DrawManager.h"
#include "draw/DrawMaterialEx.h"
#include "draw/DrawTransform.h"
#include "draw/Model.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"

namespace {

// A material with at least one of these flags is built as clDrawMaterialEx instead of
// clDrawMaterial.
const uint32_t kAnimFlags =
    MDLMaterial::FLAG_UV_SCROLL | MDLMaterial::FLAG_CELL_ANIME | MDLMaterial::FLAG_COLOR_UV_SCROLL;
// The lists the setters rewrite, in the order of the dirty ranges.
const unsigned kLists[4] = {MESH_ATTR_VERTEX, MESH_ATTR_NORMAL, MESH_ATTR_COLOR, MESH_ATTR_TEXTURE0};

// Tinting can leave the range 0 to 1, so the value is clamped before the cast: 0.9 + 0.3 gives 255
// instead of an undefined conversion.
unsigned char Byte(float v) {
    return static_cast<unsigned char>(std::min(std::max(v * 255.0f, 0.0f), 255.0f));
}

// Without a configuration object, indexed meshes are used.
bool UseIndexMesh() {
    const clConfig* c = clConfig::getInstance();
    return !c || c->USE_INDEX_MESH;
}

}  // namespace

// On a null path, a count of 0 or less, or a model without a usable mesh, the object is marked
// invalid; the setters and draw then return without touching the model, material or lists.
clDrawPrimitiveVBO::clDrawPrimitiveVBO(const char* path, int count, bool colorPerInstance, bool withNormals,
                                       bool alphaBlend)
    : invalid(false),
      billboard(false),
      hasBaseMatrix(false),
      instanceCount(count),
      vertsPerInstance(0),
      triangleCount(0),
      dirtyMask(0),
      indexed(false) {
    for (int i = 0; i < 4; ++i) dirtyLow[i] = dirtyHigh[i] = 0;
    if (!path || count <= 0) {
        invalid = true;
        instanceCount = std::max(count, 0);
        return;
    }
    char directory[256] = "";
    // Keeps the path up to and including its last slash, as "data/model/" from "data/model/x". A
    // path without a slash, or a directory too long for the buffer and its terminator, leaves the
    // string empty.
    if (const char* slash = std::strrchr(path, '/')) {
        const size_t n = static_cast<size_t>(slash - path) + 1;
        if (n < sizeof directory) {
            std::memcpy(directory, path, n);
            directory[n] = '\0';
        }
    }
    model.reset(new clModel(path));
    const MDLRoot* root = model->getRoot();
    if (!root || root->rootNodeCount() == 0) {
        model.reset();
        invalid = true;
        return;
    }
    // The first mesh down the first-child chain.
    MDLNode node = root->rootNode(0);
    while (node && node.meshCount() == 0) node = node.childCount() > 0 ? node.child(0) : MDLNode();
    if (!node) {
        invalid = true;
        return;
    }
    const MDLMesh m = node.mesh(0);
    const MDLMaterial record = root->material(m.materialIndex());
    if (record.flags() & kAnimFlags)
        material.reset(new clDrawMaterialEx(directory, root, &record, false, false, COURSE_NONE));
    else
        material.reset(new clDrawMaterial(directory, root, &record, false, false, COURSE_NONE));
    baseMatrix = nsDrawTransform::Matrix(node.transform());
    const clMatrix44f identity;
    // When the node's matrix is exactly the identity, setMatrix can use the caller's matrix as it
    // is and save a product, except for billboards.
    for (int i = 0; i < 16; ++i)
        if (!(baseMatrix[i] == identity[i])) hasBaseMatrix = true;  // NaN counts as different

    const int nv = m.vertexCount();
    triangleCount = m.triangleCount();
    const int ni = 3 * triangleCount;
    // 16-bit indices: beyond 65,536 vertices in all the copies go expanded.
    indexed = UseIndexMesh() && static_cast<long>(count) * nv <= 65536;
    unsigned long mask = MESH_ATTR_VERTEX | (indexed ? static_cast<unsigned long>(MESH_ATTR_INDEX) : 0ul);
    if (m.normals() && withNormals) mask |= MESH_ATTR_NORMAL;
    if (m.colors()) mask |= MESH_ATTR_COLOR;
    if (m.texCoords()) mask |= MESH_ATTR_TEXTURE0;
    // Set 1 carries the third list; without one it has nothing to carry.
    if (m.hasTexCoords2() && m.texCoords3()) mask |= MESH_ATTR_TEXTURE0 << 1;
    if (m.texCoords3()) mask |= MESH_ATTR_TEXTURE0 << 2;
    // Tinting needs a colour list even if the mesh brings none; the base colours are then white,
    // so a modulating colour comes through unchanged.
    if (colorPerInstance) {
        mask |= MESH_ATTR_COLOR;
        if (alphaBlend) {
            material->material.isBlend = true;
            material->material.blendSrc = GL_SRC_ALPHA;
            material->material.blendDst = GL_ONE_MINUS_SRC_ALPHA;
        }
    }
    mesh.setAttribute(mask);

    const uint16_t* idx = m.indices();
    const float* p = m.positions();
    const float* n = m.normals();
    const float* t = m.texCoords();
    const float* t3 = m.texCoords3();
    const float* c = m.colors();
    // A mesh of 4 vertices and 2 triangles takes 4 entries per copy when indexed and 6 when
    // expanded, one for each triangle corner.
    vertsPerInstance = indexed ? nv : ni;
    for (int k = 0; k < vertsPerInstance; ++k) {
        const int v = indexed ? k : idx[k];
        basePositions.emplace_back(p[3 * v], p[3 * v + 1], p[3 * v + 2]);
        if (mask & MESH_ATTR_NORMAL) baseNormals.emplace_back(n[3 * v], n[3 * v + 1], n[3 * v + 2]);
        if (t) baseTexCoords.emplace_back(t[2 * v], t[2 * v + 1]);
        if (mask & MESH_ATTR_COLOR)
            baseColors.push_back(c ? clVector4(c[4 * v], c[4 * v + 1], c[4 * v + 2], c[4 * v + 3])
                                   : clVector4(1, 1, 1, 1));
    }
    // One instance's lists, laid out per vertex of the instance.
    std::vector<clVector3> pos(basePositions), nrm(baseNormals);
    std::vector<clVector2> uv(baseTexCoords), uv3;
    std::vector<clColorRGBA> col;
    for (const clVector4& b : baseColors) col.emplace_back(b.x, b.y, b.z, b.w);
    if (t3)
        for (int k = 0; k < vertsPerInstance; ++k) {
            const int v = indexed ? k : idx[k];
            uv3.emplace_back(t3[2 * v], t3[2 * v + 1]);
        }
    // Copy i occupies the entries from i * vertsPerInstance onwards in each list, the layout on
    // which the setters and the partial upload rely.
    for (int i = 0; i < count; ++i) {
        mesh.setVertexList(pos.data(), vertsPerInstance);
        if (mask & MESH_ATTR_COLOR) mesh.setColorList(col.data(), vertsPerInstance);
        if (mask & MESH_ATTR_NORMAL) mesh.setNormalList(nrm.data(), vertsPerInstance);
        if (t) mesh.setTextureList(0, uv.data(), vertsPerInstance);
        if (t3) {
            mesh.setTextureList(2, uv3.data(), vertsPerInstance);
            if (mask & (MESH_ATTR_TEXTURE0 << 1)) mesh.setTextureList(1, uv3.data(), vertsPerInstance);
        }
        if (indexed) {
            std::vector<unsigned short> shifted(idx, idx + ni);
            // Moves the indices to the copy's own vertices: with 4 vertices per copy, index 3
            // becomes 11 in copy 2. The limit of 65,536 vertices keeps the largest result at
            // 65,535, so the cast loses nothing.
            for (unsigned short& s : shifted) s = static_cast<unsigned short>(s + i * nv);
            mesh.setIndexList(shifted.data(), ni);
        }
    }
    mesh.addPrimitive(2, count * ni);
    mesh.transfer(false);  // the setters rewrite the client lists in place
}

clDrawPrimitiveVBO::~clDrawPrimitiveVBO() {
    model.reset();
    material.reset();
    mesh.clear();
}

// Keeps one range of instances per list, from low up to but not including high. Marking 7 and then
// 3 gives 3 to 8, so the copies between them count as changed too. When the list's bit is clear,
// the old range is stale and a new one starts.
void clDrawPrimitiveVBO::mark(unsigned bit, int index) {
    for (int l = 0; l < 4; ++l) {
        if (kLists[l] != bit) continue;
        if (!(dirtyMask & bit)) {
            dirtyLow[l] = index;
            dirtyHigh[l] = index + 1;
        } else {
            dirtyLow[l] = std::min(dirtyLow[l], index);
            dirtyHigh[l] = std::max(dirtyHigh[l], index + 1);
        }
        dirtyMask |= bit;
    }
}

// Rewrites the copy's positions, and its normals if there are any, from the base lists. A
// billboard copy takes the view as it is during this call, so it must be set again after the view
// turns.
void clDrawPrimitiveVBO::setMatrix(int index, const clMatrix44f& matrix) {
    if (!live(index)) return;
    clMatrix44f W;
    if (billboard) {
        clMatrix44f v;
        if (const clMatrixStack* ms = clMatrixStack::getInstance()) v = *ms->GetMatrix(MATRIX_VIEW);
        v[12] = v[13] = v[14] = 0.0f;
        clMatrix44f vt, t, r = matrix;
        // For a pure rotation the transpose is the inverse, so vt cancels the turn of the view and
        // the copy faces the viewer.
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) vt[4 * c + rr] = v[4 * rr + c];
        // The position is split off and applied last. If it stayed in r, vt would turn the
        // position as well and the copy would swing away from its place.
        t[12] = matrix[12];
        t[13] = matrix[13];
        t[14] = matrix[14];
        r[12] = r[13] = r[14] = 0.0f;
        W = nsGLMath::ColumnProduct(nsGLMath::ColumnProduct(nsGLMath::ColumnProduct(t, vt), r), baseMatrix);
    } else {
        W = hasBaseMatrix ? nsGLMath::ColumnProduct(matrix, baseMatrix) : matrix;
    }
    std::vector<clVector3>& pos = mesh.getVertexList();
    std::vector<clVector3>& nrm = mesh.getNormalList();
    const size_t first = static_cast<size_t>(index) * vertsPerInstance;
    for (int k = 0; k < vertsPerInstance; ++k) {
        const clVector3& b = basePositions[k];
        pos[first + k] = clVector3(W[0] * b.x + W[4] * b.y + W[8] * b.z + W[12],
                                   W[1] * b.x + W[5] * b.y + W[9] * b.z + W[13],
                                   W[2] * b.x + W[6] * b.y + W[10] * b.z + W[14]);
        // Directions ignore the translation, so W[12] to W[14] are left out here.
        if (!baseNormals.empty()) {
            const clVector3& n = baseNormals[k];
            nrm[first + k] =
                clVector3(W[0] * n.x + W[4] * n.y + W[8] * n.z, W[1] * n.x + W[5] * n.y + W[9] * n.z,
                          W[2] * n.x + W[6] * n.y + W[10] * n.z);
        }
    }
    mark(MESH_ATTR_VERTEX, index);
    if (!baseNormals.empty()) mark(MESH_ATTR_NORMAL, index);
}

// Shared frame of the colour setters: byteOf receives a vertex's base colour and its four output
// bytes. Bytes it does not write keep their value from an earlier setter. Without a colour list
// the call does nothing.
template <class F>
void clDrawPrimitiveVBO::writeColors(int index, F byteOf) {
    if (!live(index) || baseColors.empty()) return;
    std::vector<unsigned char>& c = mesh.getColorList();
    const size_t first = static_cast<size_t>(index) * vertsPerInstance;
    for (int k = 0; k < vertsPerInstance; ++k) byteOf(baseColors[k], &c[4 * (first + k)]);
    mark(MESH_ATTR_COLOR, index);
}

void clDrawPrimitiveVBO::setModulateColor(int index, const clVector4f& color) {
    writeColors(index, [&](const clVector4& b, unsigned char* o) {
        o[0] = Byte(b.x * color.x);
        o[1] = Byte(b.y * color.y);
        o[2] = Byte(b.z * color.z);
        o[3] = Byte(b.w * color.w);
    });
}

// Writes the alpha byte alone, so a tint set before by another setter stays.
void clDrawPrimitiveVBO::setModulateAlpha(int index, float alpha) {
    writeColors(index, [&](const clVector4& b, unsigned char* o) { o[3] = Byte(alpha * b.w); });
}

// Adds to the base colour, so a negative offset darkens: 0.5 with -0.25 gives 0.25, stored as 63.
// White cannot get any brighter.
void clDrawPrimitiveVBO::setOffsetColor(int index, const clVector4f& color) {
    writeColors(index, [&](const clVector4& b, unsigned char* o) {
        o[0] = Byte(b.x + color.x);
        o[1] = Byte(b.y + color.y);
        o[2] = Byte(b.z + color.z);
        o[3] = Byte(b.w + color.w);
    });
}

// Leaves the alpha byte alone, unlike the four-component form, and so can be combined with
// setModulateAlpha in either order.
void clDrawPrimitiveVBO::setOffsetColor(int index, const clVector3f& color) {
    writeColors(index, [&](const clVector4& b, unsigned char* o) {
        o[0] = Byte(b.x + color.x);
        o[1] = Byte(b.y + color.y);
        o[2] = Byte(b.z + color.z);
    });
}

// The offset counts from the base coordinates: passing 0.25 twice leaves a shift of 0.25, so a
// scrolling caller must pass the running total.
void clDrawPrimitiveVBO::setUVOffset(int index, const clVector2f& offset) {
    if (!live(index) || baseTexCoords.empty()) return;
    std::vector<float>& t = mesh.getTextureList(0);
    const size_t first = static_cast<size_t>(index) * vertsPerInstance;
    for (int k = 0; k < vertsPerInstance; ++k) {
        t[2 * (first + k)] = baseTexCoords[k].x + offset.x;
        t[2 * (first + k) + 1] = baseTexCoords[k].y + offset.y;
    }
    mark(MESH_ATTR_TEXTURE0, index);
}

void clDrawPrimitiveVBO::draw(bool keepShaderSwitch, int count) {
    if (invalid) return;
    clDrawManager* dm = clDrawManager::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (!rs || !ms) return;
    const bool savedUseShader = dm ? dm->useShader : false;
    rs->Push();
    // A negative count or one above instanceCount means all copies.
    const int n = (count < 0 || count > instanceCount) ? instanceCount : count;
    if (dirtyMask && n > 0) {
        // Upload the lists changed within the drawn instances; what lies
        // beyond them stays marked for a later draw.
        unsigned send = 0;
        for (int l = 0; l < 4; ++l)
            if ((dirtyMask & kLists[l]) && dirtyLow[l] < n) send |= kLists[l];
        // The upload runs from the start of each list through the last drawn copy, not just over
        // the changed range.
        if (send) mesh.transfer2(send, n * vertsPerInstance);
        for (int l = 0; l < 4; ++l) {
            if (!(send & kLists[l])) continue;
            // With copies 2 to 9 changed and 6 drawn, low is 2 and high is 10; after the upload
            // low becomes 6, and copies 6 to 9 wait for a draw that reaches them.
            if (dirtyHigh[l] <= n)
                dirtyMask &= ~kLists[l];
            else
                dirtyLow[l] = n;
        }
    }
    if (dm && !keepShaderSwitch) dm->useShader = true;
    // A mesh without a colour list would otherwise take whatever current colour an earlier draw
    // left in GL.
    glColor4f(1, 1, 1, 1);
    material->setup(1.0f, 0, true);
    mesh.setup();
    rs->Setup();
    ms->SetRenderMatrix();
    // Three elements per triangle hold for both layouts: 5 copies of 2 triangles make 30, whether
    // these are indices or expanded vertices.
    mesh.draw(count < 0 ? -1 : n * 3 * triangleCount);
    mesh.cancel();
    material->cancel(false);
    if (dm) {
        dm->endMaterial();
        dm->useShader = savedUseShader;
        if (!savedUseShader) dm->endShader();
    }
    rs->Pop();
    clMeshVBO::forcibly_cancel();
}
