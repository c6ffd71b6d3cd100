/*
 * Turns mesh records into one vertex buffer and draws it with its material. build() lets the first
 * usable record choose the material and the vertex streams, then appends the streams of each
 * usable record and uploads once at the end. Opaque meshes go straight to drawNow(); transparent
 * ones go to the draw manager's queue when the caller asks for it, and drawAlpha() draws them
 * without queueing. The shadow pass uses the buffer without the material. Culling and drawing both
 * read the shared matrix stack, so the model's matrix must be in place before either.
 */
#include "draw/DrawMesh.h"

#include <algorithm>
#include <cmath>

#include "common/Config.h"
#include "draw/DrawManager.h"
#include "draw/DrawMaterial.h"
#include "draw/DrawMeshAnim.h"
#include "draw/DrawMeshNorm.h"
#include "draw/DrawMeshStreams.h"
#include "draw/DrawObject.h"
#include "draw/DrawShader.h"
#include "draw/DrawSwitch.h"
#include "draw/QVView.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"

int g_draw_count = 0;
int g_draw_count_max = 0;

namespace {

// With no configuration object the answer is indexed, the same as with the option on.
bool UseIndexMesh() {
    const clConfig* c = clConfig::getInstance();
    return !c || c->USE_INDEX_MESH;
}

clVector3f At3(const float* a, int i) { return clVector3f(a[3 * i], a[3 * i + 1], a[3 * i + 2]); }

bool NonZero(const clVector3f& v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f; }

}  // namespace

// Unit normals of the record, made in place in the pooled file (a zero normal
// stays), or area-weighted face normals when the record has none.
std::vector<clVector3> MakeMeshNormals(const MDLMesh& m) {
    const int nv = m.vertexCount();
    std::vector<clVector3> out(static_cast<size_t>(nv));
    if (const float* n = m.normals()) {
        // Writing through the const pointer needs the file's memory to be writable. Another mesh
        // built from the same record finds unit vectors already there and gets the same normals,
        // apart from rounding.
        float* w = const_cast<float*>(n);
        for (int i = 0; i < nv; ++i) {
            clVector3f v = At3(w, i);
            v.normalize();
            w[3 * i] = v.x;
            w[3 * i + 1] = v.y;
            w[3 * i + 2] = v.z;
            out[i] = clVector3(v.x, v.y, v.z);
        }
        return out;
    }
    std::vector<clVector3f> sum(static_cast<size_t>(nv));
    const float* p = m.positions();
    const uint16_t* idx = m.indices();
    for (int t = 0; t < m.triangleCount(); ++t) {
        const int i0 = idx[3 * t], i1 = idx[3 * t + 1], i2 = idx[3 * t + 2];
        clVector3f f;
        // The length of the cross product is twice the triangle's area, which gives the weighting
        // without a separate factor. A triangle with two equal corners adds zero, and a vertex
        // that no triangle uses keeps a zero sum.
        f.cross(At3(p, i1) - At3(p, i0), At3(p, i2) - At3(p, i0));
        sum[i0] += f;
        sum[i1] += f;
        sum[i2] += f;
    }
    for (int i = 0; i < nv; ++i) {
        sum[i].normalize();
        out[i] = clVector3(sum[i].x, sum[i].y, sum[i].z);
    }
    return out;
}

// Tangents with handedness for normal mapping.
std::vector<clVector4> MakeTangents(const MDLMesh& m, const std::vector<clVector3>& normals) {
    // Each triangle solves for the directions in which U and V grow across its surface and adds
    // them to its three corners. The per-vertex sums are then made perpendicular to the normal.
    // The normals must hold one entry per vertex, in the same order as the record.
    const int nv = m.vertexCount();
    std::vector<clVector3f> T(static_cast<size_t>(nv)), B(static_cast<size_t>(nv));
    const float* p = m.positions();
    const float* uv = m.texCoords();
    const uint16_t* idx = m.indices();
    for (int t = 0; t < m.triangleCount(); ++t) {
        const int c[3] = {idx[3 * t], idx[3 * t + 1], idx[3 * t + 2]};
        int a = c[0], b = c[1], d = c[2];
        clVector3f e1, e2;
        for (int r = 0; r < 3; ++r) {
            a = c[r];
            b = c[(r + 1) % 3];
            d = c[(r + 2) % 3];
            e1 = At3(p, b) - At3(p, a);
            e2 = At3(p, d) - At3(p, a);
            // Looks for a corner whose two edges both have length. If corners 0 and 1 coincide,
            // corner 0 has a zero first edge and corner 1 a zero second edge, so corner 2 is
            // taken. The last corner is accepted in any case, so e1 and e2 are set even for a
            // triangle shrunk to a point.
            if (r == 2 || (NonZero(e1) && NonZero(e2))) break;
        }
        float du1 = 1, dv1 = 0, du2 = 0, dv2 = 1;
        if (uv) {
            du1 = uv[2 * b] - uv[2 * a];
            dv1 = uv[2 * b + 1] - uv[2 * a + 1];
            du2 = uv[2 * d] - uv[2 * a];
            dv2 = uv[2 * d + 1] - uv[2 * a + 1];
            const bool z1 = du1 == 0.0f && dv1 == 0.0f, z2 = du2 == 0.0f && dv2 == 0.0f;
            // An edge without UV extent gets the other edge's UV turned by 90 degrees, which keeps
            // the determinant above zero. For example (0.5, 0) and (0, 0) become (0.5, 0) and (0,
            // 0.5), with determinant 0.25. When both are zero, the unit axes stand in, as they do
            // for a record without UVs.
            if (!z1 && z2) {
                du2 = -dv1;
                dv2 = du1;
            } else if (z1 && !z2) {
                du1 = dv2;
                dv1 = -du2;
            } else if (z1 && z2) {
                du1 = 1;
                dv1 = 0;
                du2 = 0;
                dv2 = 1;
            }
        }
        const float det = du1 * dv2 - du2 * dv1;
        clVector3f tan, bit;
        // Reached when the two UV edges are parallel, where the division below would be by zero.
        // The difference of the edges still gives a direction in the triangle's plane.
        if (det == 0.0f) {
            tan = e1 - e2;
            bit = e2 - e1;
        } else {
            tan = (e1 * dv2 - e2 * dv1) * (1.0f / det);
            bit = (e2 * du1 - e1 * du2) * (1.0f / det);
        }
        for (int k : c) {
            T[k] += tan;
            B[k] += bit;
        }
    }
    std::vector<clVector4> out(static_cast<size_t>(nv));
    for (int i = 0; i < nv; ++i) {
        const clVector3f n(normals[i].x, normals[i].y, normals[i].z);
        // Removes the part of the summed tangent that lies along the normal, so the result is
        // perpendicular to a unit normal.
        clVector3f t0 = T[i] - n * n.dot(T[i]);
        t0.normalize();
        clVector3f nxt;
        nxt.cross(n, T[i]);
        // The fourth component tells whether the summed bitangent points along normal x tangent
        // (+1) or against it (-1), as with mirrored UVs. A shader can then rebuild the bitangent
        // from normal, tangent and sign.
        out[i] = clVector4(t0.x, t0.y, t0.z, B[i].dot(nxt) >= 0.0f ? 1.0f : -1.0f);
    }
    return out;
}

clDrawMaterial& clDrawMesh::defaultMaterial() {
    // Built on first use and shared by the meshes that fall back to it, so a change made through
    // one of them shows in the others. Meshes hold it by plain pointer and do not delete it.
    static clDrawMaterial s_default("", nullptr, nullptr, false, false, COURSE_NONE);
    return s_default;
}

clDrawMesh::clDrawMesh(clDrawObject* object, const MDLMesh* mesh, bool skinned)
    : featureBits(0), material(nullptr), boundRadius(0), triangleCount(0) {
    if (mesh) mdlMesh = *mesh;
    // Leaves material null and the buffer unfilled; the draw() methods test material and return
    // before touching either.
    if (!object || !mesh || !*mesh) return;
    build(object, {mesh}, skinned);
}

clDrawMesh::clDrawMesh(clDrawObject* object, const std::vector<const MDLMesh*>& meshes, bool skinned)
    : featureBits(0), material(nullptr), boundRadius(0), triangleCount(0) {
    if (!object || meshes.empty()) return;
    build(object, meshes, skinned);
}

clDrawMesh::~clDrawMesh() = default;

void clDrawMesh::build(clDrawObject* object, const std::vector<const MDLMesh*>& meshes, bool skinned) {
    const bool indexed = UseIndexMesh();
    unsigned long mask = 0;
    bool first = true;
    int vertexBase = 0;
    for (const MDLMesh* entry : meshes) {
        if (!entry || !*entry) continue;
        const MDLMesh& m = *entry;
        // The stream mask is fixed here for the whole buffer, because the merged records share one
        // vertex layout and one material. Later records only add data and widen the bounding
        // sphere.
        if (first) {
            material = object->getMaterial(m.materialIndex());
            if (!material) material = &defaultMaterial();
            // 0x1 is positions, 0x8 indices, 0x2 normals and 0x4 colours; texture set n has the
            // bit 0x20 << n. An indexed mesh with normals, UVs and a reflection texture gets 0x9 +
            // 0x2 + 0x20 + 0x80 = 0xAB.
            mask = indexed ? 0x9 : 0x1;
            if (m.normals()) mask |= 0x2;
            if (m.colors()) mask |= 0x4;
            if (m.texCoords()) {
                mask |= 0x20;
                if (material->refSlot != -1) mask |= 0x80;
            }
            // 0x400 is set 5, the tangents. Normals are switched on with it even if the record has
            // none, because MakeTangents reads one normal per vertex.
            if (material->nmlSlot != -1) mask |= 0x402;
            // Sets 6 and 7 (0x800 and 0x1000) carry the bone weights.
            if (skinned && m.boneCount() >= 1) mask |= 0x1800;
            vbo.setAttribute(mask);
            boundCenter = m.boundCenter();
            boundRadius = m.boundRadius();
        } else {
            const clVector3f c2 = m.boundCenter();
            const float r2 = m.boundRadius();
            const float d = (boundCenter - c2).calcLength();
            // The midpoint lies d / 2 from both old centres, so adding the larger radius encloses
            // both spheres. Centres 10 apart with radii 2 and 3 give a radius of 5 + 3 = 8. The
            // result is not the tightest sphere: it grows even when one lies inside the other.
            boundCenter = (boundCenter + c2) * 0.5f;
            boundRadius = d / 2 + std::max(boundRadius, r2);
        }
        first = false;

        const int nv = m.vertexCount();
        const int ni = 3 * m.triangleCount();
        unsigned short* idx = const_cast<unsigned short*>(m.indices());
        // Passes a three-component stream to the buffer in the form the mode needs: one entry per
        // vertex, or the overload that also takes the indices for unindexed drawing. Both
        // arguments name the same method, and the parameter types pick the overload.
        auto hand3 = [&](bool (clMeshVBO::*plain)(clVector3*, int),
                         bool (clMeshVBO::*expanded)(clVector3*, int, unsigned short*, int), clVector3* v) {
            if (indexed)
                (vbo.*plain)(v, nv);
            else
                (vbo.*expanded)(v, nv, idx, ni);
        };
        hand3(&clMeshVBO::setVertexList, &clMeshVBO::setVertexList,
              reinterpret_cast<clVector3*>(const_cast<float*>(m.positions())));
        std::vector<clVector3> normals;
        // Follows the shared mask, not this record: a later record without normals gets them from
        // its faces, which keeps the normal stream in step with the positions.
        if (mask & 0x2) {
            normals = MakeMeshNormals(m);
            hand3(&clMeshVBO::setNormalList, &clMeshVBO::setNormalList, normals.data());
        }
        if ((mask & 0x4) && m.colors()) {
            clColorRGBA* c = reinterpret_cast<clColorRGBA*>(const_cast<float*>(m.colors()));
            if (indexed)
                vbo.setColorList(c, nv);
            else
                vbo.setColorList(c, nv, idx, ni);
        }
        if ((mask & 0x20) && m.texCoords()) {
            clVector2* t = reinterpret_cast<clVector2*>(const_cast<float*>(m.texCoords()));
            // Set 2 receives the same coordinates as set 0, and only when the material has a
            // reflection texture.
            for (int set : {0, 2}) {
                if (!(mask & (0x20ul << set))) continue;
                if (indexed)
                    vbo.setTextureList(set, t, nv);
                else
                    vbo.setTextureList(set, t, nv, idx, ni);
            }
        }
        if (mask & 0x400) {
            std::vector<clVector4> tangents = MakeTangents(m, normals);
            if (indexed)
                vbo.setTextureList(5, tangents.data(), nv);
            else
                vbo.setTextureList(5, tangents.data(), nv, idx, ni);
        }
        if (mask & 0x1800) {
            const float* w = m.boneWeights();
            const int bones = m.boneCount();
            // Weights are stored bone slot by bone slot: with 100 vertices, slot 2 of vertex 5 is
            // at 2 * 100 + 5 = 205. Slots past boneCount, or a record without weights, read as 0.
            // Set 7 takes slots 0 to 3 and set 6 takes slots 4 and 5, so further slots are not
            // passed on.
            auto weight = [&](int slot, int v) {
                return (w && slot < bones) ? w[static_cast<size_t>(slot) * nv + v] : 0.0f;
            };
            std::vector<clVector4> w7(static_cast<size_t>(nv));
            std::vector<clVector2> w6(static_cast<size_t>(nv));
            for (int v = 0; v < nv; ++v) {
                w7[v] = clVector4(weight(0, v), weight(1, v), weight(2, v), weight(3, v));
                w6[v] = clVector2(weight(4, v), weight(5, v));
            }
            if (indexed) {
                vbo.setTextureList(7, w7.data(), nv);
                vbo.setTextureList(6, w6.data(), nv);
            } else {
                vbo.setTextureList(7, w7.data(), nv, idx, ni);
                vbo.setTextureList(6, w6.data(), nv, idx, ni);
            }
        }
        if (indexed) {
            std::vector<unsigned short> shifted(idx, idx + ni);
            // Each record numbers its vertices from 0, but the buffer holds them one after
            // another. After a first record of 100 vertices, index 3 of the second becomes 103.
            // The copy leaves the file's indices unchanged for other users.
            for (unsigned short& i : shifted) i = static_cast<unsigned short>(i + vertexBase);
            vbo.setIndexList(shifted.data(), ni);
        }
        vertexBase += nv;
        triangleCount += m.triangleCount();
    }
    // No record was usable, so there is nothing to upload and material stays null.
    if (first) return;
    vbo.addPrimitive(2, 3 * triangleCount);
    vbo.transfer(true);
}

// Moves the centre into view space by the column-major modelview matrix and scales the radius to
// match. Without a matrix stack or an active view nothing can be tested, and the sphere counts as
// visible.
bool clDrawMesh::sphereVisible(const clVector3f& c, float radius) const {
    const clMatrixStack* ms = clMatrixStack::getInstance();
    if (!ms) return true;
    float M[16];
    ms->GetMatrix(M, MATRIX_MODELVIEW);
    const clVector3f cv(M[0] * c.x + M[4] * c.y + M[8] * c.z + M[12],
                        M[1] * c.x + M[5] * c.y + M[9] * c.z + M[13],
                        M[2] * c.x + M[6] * c.y + M[10] * c.z + M[14]);
    float s2 = 0.0f;
    for (int col = 0; col < 3; ++col) {
        const float* a = M + 4 * col;
        // The longest of the three axis columns is the largest scale along an axis. Scaling by (1,
        // 2, 1) doubles the radius, so a stretched model is not culled too early.
        s2 = std::max(s2, a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    }
    // All three axes are zero, so the model is scaled to nothing and has no surface to draw.
    if (s2 == 0.0f) return false;
    return !clQVVIEW::active || clQVVIEW::active->chkFrustum(cv, std::sqrt(s2) * radius);
}

// Draws at once; material must not be null, which the callers check. The material comes first
// because its setup may push a texture matrix, which has to be on the stack before
// SetRenderMatrix() runs.
void clDrawMesh::drawNow(float alpha, const clVector3f& offsetColor, bool hasColors) {
    if (clDrawShader* shader = material->setup(alpha, featureBits, hasColors))
        shader->setOffsetColor(offsetColor.x, offsetColor.y, offsetColor.z);
    vbo.setup();
    if (clRenderState* rs = clRenderState::getInstance()) rs->Setup();
    if (clMatrixStack* ms = clMatrixStack::getInstance()) ms->SetRenderMatrix();
    vbo.draw(-1);
    vbo.cancel();
    // False leaves the material's state applied, so the next mesh with the same material can skip
    // its setup. An animated material still pops its texture matrix here.
    material->cancel(false);
}

// ---- rigid meshes

clDrawMeshNorm::clDrawMeshNorm(clDrawObject* object, const MDLMesh* mesh) : clDrawMesh(object, mesh, false) {}
clDrawMeshNorm::clDrawMeshNorm(clDrawObject* object, const std::vector<const MDLMesh*>& meshes)
    : clDrawMesh(object, meshes, false) {}

int clDrawMeshNorm::checkFrustum() { return sphereVisible(boundCenter, boundRadius) ? 1 : 0; }

void clDrawMeshNorm::draw(bool queueAlpha, float alpha, const clVector3f& offsetColor) {
    if (g_draw_count_max > 0 && g_draw_count_max < g_draw_count) return;
    // Counted before the opacity and frustum tests, so a mesh they reject still uses up part of
    // the limit.
    ++g_draw_count;
    if (alpha <= 0.0f || !material) return;
    if (!checkFrustum()) return;
    clDrawManager* dm = clDrawManager::getInstance();
    // Culling has already run, so meshes out of view do not enter the queue. Without a draw
    // manager a transparent mesh is drawn right away.
    if (queueAlpha && (material->flags & clDrawMaterial::FLAG_TRANSPARENT) && dm) {
        dm->endMaterial();
        dm->addAlphaMesh(this, offsetColor, alpha, GetMaterialMask());
        return;
    }
    drawNow(alpha, offsetColor, (vbo.getAttribute() & 0x4) != 0);
}

void clDrawMeshNorm::drawAlpha(const clVector3f& offsetColor) {
    // Passing false for queueAlpha keeps the mesh from being queued again. The call still goes
    // through draw(), so it is counted and culled like any other.
    if (material && (material->flags & clDrawMaterial::FLAG_TRANSPARENT)) draw(false, 1.0f, offsetColor);
}

void clDrawMeshNorm::drawShadow() {
    // The matrices are sent before the draw call because no drawNow() does it here. The pass tests
    // neither visibility nor opacity.
    if (clMatrixStack* ms = clMatrixStack::getInstance()) ms->SetRenderMatrix();
    vbo.setupShadow();
    vbo.draw(-1);
    vbo.cancelShadow();
}

void clDrawMeshNorm::drawMeshOnly() {
    if (clMatrixStack* ms = clMatrixStack::getInstance()) ms->SetRenderMatrix();
    vbo.setup();
    vbo.draw(-1);
    vbo.cancel();
}

// ---- skinned meshes

clDrawMeshAnim::clDrawMeshAnim(clDrawObject* object, const MDLMesh* mesh)
    : clDrawMesh(object, mesh, true), boneCount(0) {
    if (!object || !mesh || !*mesh || mesh->boneCount() < 1) return;
    const uint32_t bits = mesh->boneMask();
    boneCount = mesh->boneCount();
    boneIds.assign(static_cast<size_t>(boneCount), -1);
    int k = 0;
    // Slots are filled in rising order of the mask's bits: mask 0x25 with three bones gives the
    // ids 0, 2 and 5. A slot left without a bit keeps -1.
    for (int b = 0; b < 32 && k < boneCount; ++b)
        if (bits & (1u << b)) boneIds[k++] = b;
    boneMatrix.assign(static_cast<size_t>(boneCount), clMatrix44f());
}

clDrawMeshAnim::~clDrawMeshAnim() = default;

void clDrawMeshAnim::setBone(const float* matrix, int boneId) {
    if (!matrix || !mdlMesh) return;
    // The remainder keeps the shift below 32. It lets id 34 pass for bit 2, but the exact
    // comparison in the loop then finds no slot for it, and nothing is stored.
    if (!(mdlMesh.boneMask() & (1u << (static_cast<unsigned>(boneId) % 32)))) return;
    if (mdlMesh.boneCount() <= 0) return;
    for (int k = 0; k < boneCount; ++k)
        if (boneIds[k] == boneId) {
            std::copy(matrix, matrix + 16, boneMatrix[k].data());
            return;
        }
}

int clDrawMeshAnim::checkFrustum() {
    clVector3f lo, hi;  // the box starts as the point (0, 0, 0)
    for (const clMatrix44f& B : boneMatrix) {
        const clVector3f ext((B[0] + B[4] + B[8]) * boundRadius, (B[1] + B[5] + B[9]) * boundRadius,
                             (B[2] + B[6] + B[10]) * boundRadius);
        const clVector3f pos(B[12], B[13], B[14]);
        for (const clVector3f& q : {pos + ext, pos - ext}) {
            lo = clVector3f(std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z));
            hi = clVector3f(std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z));
        }
    }
    const clVector3f center = (lo + hi) * 0.5f + boundCenter;
    const float radius = boundRadius + 0.5f * (hi - lo).calcLength();
    return sphereVisible(center, radius) ? 1 : 0;
}

void clDrawMeshAnim::draw(bool queueAlpha, float alpha, const clVector3f& offsetColor) {
    if (alpha <= 0.0f || !material) return;
    clDrawManager* dm = clDrawManager::getInstance();
    // Queued without a frustum test, unlike the rigid mesh.
    if (queueAlpha && (material->flags & clDrawMaterial::FLAG_TRANSPARENT) && dm) {
        dm->addAlphaMesh(this, offsetColor, alpha, GetMaterialMask());
        return;
    }
    drawNow(alpha, offsetColor, true);
}

void clDrawMeshAnim::drawAlpha(const clVector3f& offsetColor) {
    // An opaque mesh is left out here, since draw() has no reason to defer it.
    if (material && (material->flags & clDrawMaterial::FLAG_TRANSPARENT)) draw(false, 1.0f, offsetColor);
}

void clDrawMeshAnim::drawShadow() {
    if (clMatrixStack* ms = clMatrixStack::getInstance()) ms->SetRenderMatrix();
    vbo.setupShadow();
    vbo.draw(-1);
    vbo.cancelShadow();
}

void clDrawMeshAnim::drawMeshOnly() { drawShadow(); }
