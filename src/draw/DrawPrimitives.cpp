/*
 * Loads a model of exactly one mesh into a buffer and draws it many times with a matrix and colour
 * per draw. bind sets up material and mesh once, any number of draw calls follow, and unbind
 * undoes the setup. Between the two, shader, savedColorState, blendForced and combineUnit carry
 * what bind prepared to the draws. setupMotion may replace baseMatrix, which the draws apply below
 * the caller's matrix.
 */
#include "draw/DrawPrimitives.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "common/Config.h"
#include "common/UseProgram.h"
#include "draw/DrawManager.h"
#include "draw/DrawMaterialEx.h"
#include "draw/DrawMeshStreams.h"
#include "draw/DrawMotion.h"
#include "draw/DrawPolygonVBO.h"
#include "draw/DrawShader.h"
#include "draw/DrawTransform.h"
#include "draw/Model.h"
#include "draw/QVView.h"
#include "graphics/MatrixStack.h"

namespace {
bool UseIndexMesh() {
    const clConfig* c = clConfig::getInstance();
    return !c || c->USE_INDEX_MESH;
}
}  // namespace

// A null path, a model without root nodes or a mesh count other than 1 makes the object invalid,
// and bind, draw and unbind then do nothing.
clDrawPrimitives::clDrawPrimitives(const char* path, bool envTexture, bool motionEnabled_)
    : shader(nullptr),
      savedColorState(),
      boundRadius(0),
      billboard(false),
      motionEnabled(motionEnabled_),
      invalid(false),
      blendForced(false),
      savedUseShader(false),
      combineUnit(-1) {
    const bool indexed = UseIndexMesh();
    if (!path) {
        invalid = true;
        return;
    }
    char directory[256] = "";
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
        invalid = true;
        return;
    }
    MDLNode node;
    MDLMesh m;
    if (GetMesh(root, &node, &m) != 1) {
        invalid = true;  // a primitive model is exactly one mesh
        return;
    }
    // Records the first motion name that belongs to the mesh's node. The list has at most this one
    // entry, which is why setupMotion asks for transform 0.
    for (int i = 0; i < root->motionNodeCount(); ++i)
        if (root->motionNode(i).node() == node) {
            namedNodes.push_back({root->motionNode(i).name(), nullptr});
            break;
        }
    const MDLMaterial record = root->material(m.materialIndex());
    material.reset(new clDrawMaterial(directory, root, &record, false, envTexture, COURSE_NONE));
    baseMatrix = nsDrawTransform::Matrix(node.transform());
    boundRadius = node.boundRadius();

    unsigned long mask = MESH_ATTR_VERTEX | (indexed ? static_cast<unsigned long>(MESH_ATTR_INDEX) : 0ul);
    if (m.normals()) mask |= 0x2;
    if (m.colors()) mask |= 0x4;
    if (m.texCoords()) {
        mask |= 0x20;
        // Bit 0x80 goes with texture list 2, which receives the same coordinates as list 0 when
        // the material has a reference slot.
        if (material->refSlot != -1) mask |= 0x80;
    }
    // Tangents, bit 0x400, are computed from normals, so bit 0x2 is set along with them even if
    // the mesh has none. The normals are therefore built by MakeMeshNormals and not read straight
    // from the mesh.
    if (material->nmlSlot != -1) mask |= 0x402;
    mesh.setAttribute(mask);

    const int nv = m.vertexCount(), ni = 3 * m.triangleCount();
    unsigned short* idx = const_cast<unsigned short*>(m.indices());
    std::vector<clVector3> normals;
    if (mask & 0x2) {
        normals = MakeMeshNormals(m);
        if (indexed)
            mesh.setNormalList(normals.data(), nv);
        else
            mesh.setNormalList(normals.data(), nv, idx, ni);
    }
    // The float arrays are viewed as vectors without copying, which requires these types to be
    // tightly packed floats: three for clVector3, four for clColorRGBA, two for clVector2.
    clVector3* p = reinterpret_cast<clVector3*>(const_cast<float*>(m.positions()));
    clColorRGBA* c = reinterpret_cast<clColorRGBA*>(const_cast<float*>(m.colors()));
    clVector2* t = reinterpret_cast<clVector2*>(const_cast<float*>(m.texCoords()));
    // Indexed lists hold each vertex once and need an index list; otherwise the indices go in with
    // every list and no index list is set.
    if (indexed) {
        mesh.setVertexList(p, nv);
        if (c) mesh.setColorList(c, nv);
        if (t) {
            mesh.setTextureList(0, t, nv);
            if (mask & 0x80) mesh.setTextureList(2, t, nv);
        }
        mesh.setIndexList(idx, ni);
    } else {
        mesh.setVertexList(p, nv, idx, ni);
        if (c) mesh.setColorList(c, nv, idx, ni);
        if (t) {
            mesh.setTextureList(0, t, nv, idx, ni);
            if (mask & 0x80) mesh.setTextureList(2, t, nv, idx, ni);
        }
    }
    if (mask & 0x400) {
        std::vector<clVector4> tangents = MakeTangents(m, normals);
        if (indexed)
            mesh.setTextureList(5, tangents.data(), nv);
        else
            mesh.setTextureList(5, tangents.data(), nv, idx, ni);
    }
    mesh.addPrimitive(2, ni);
    mesh.transfer(true);
}

clDrawPrimitives::~clDrawPrimitives() {
    model.reset();
    material.reset();
    namedNodes.clear();
    mesh.clear();
}

// Must be followed by unbind, which restores the shader switch saved here. With constantColor, one
// free texture unit is made to multiply in the colour that each draw supplies.
void clDrawPrimitives::bind(bool keepShaderSwitch, bool constantColor) {
    if (invalid) return;
    clDrawManager* dm = clDrawManager::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    savedUseShader = dm ? dm->useShader : false;
    if (dm && !keepShaderSwitch) dm->useShader = true;
    shader = material->setup(1.0f, 0, true);
    mesh.setup();
    // Taken after the material's setup, so it holds the material's own blending, to which draw
    // returns after a translucent copy.
    savedColorState = rs->GetColorState();
    blendForced = false;
    if (!constantColor) return;
    stTextureState ts = rs->GetTextureState();
    // This level belongs to the constant-colour stage alone. unbind pops it only if combineUnit
    // was set, so the path that finds no free unit has to pop it here.
    rs->Push();
    for (int u = 0; u < stTextureState::UNIT_COUNT; ++u) {
        if (ts[u].enable) continue;
        ts[u].enable = true;
        // The stage does not read this texture, as its sources are the constant and the previous
        // result; but fixed-function GL skips a unit without a complete texture, so the diffuse
        // one is bound if there is one.
        ts[u].bind_id = material->difTexture > 0 ? material->difTexture : 0;
        ts[u].tex_env = GL_COMBINE;
        stTextureCombine c = rs->GetTextureCombineState(u);
        // The stage multiplies constant by previous result: a constant red of 0.5 over 0.8 gives
        // 0.4.
        c.combine_rgb = c.combine_alpha = GL_MODULATE;
        c.source0_rgb = c.source0_alpha = GL_CONSTANT;
        c.source1_rgb = c.source1_alpha = GL_PREVIOUS;
        c.operand0_rgb = c.operand1_rgb = GL_SRC_COLOR;
        c.operand0_alpha = c.operand1_alpha = GL_SRC_ALPHA;
        rs->SetTextureCombineState(u, c);
        rs->SetTextureState(ts);
        combineUnit = u;
        return;
    }
    rs->Pop();  // every unit is in use: no constant-colour stage
}

void clDrawPrimitives::unbind() {
    if (invalid) return;
    clDrawManager* dm = clDrawManager::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    // The constant-colour level was pushed last in bind, so it goes first, before the mesh and
    // material are cancelled.
    if (combineUnit >= 0) {
        rs->Pop();
        combineUnit = -1;
    }
    mesh.cancel();
    material->cancel(false);
    if (dm) {
        dm->endMaterial();
        dm->useShader = savedUseShader;
        if (!savedUseShader) dm->endShader();
    }
    shader = nullptr;
    clMeshVBO::forcibly_cancel();
}

// Tests a sphere round the model's origin in view space. The radius grows with the longest matrix
// axis, so uneven scaling stays covered: scales 1, 2 and 3 give s2 = 9 and three times the radius.
// A matrix scaled to zero counts as not visible, and without an active view everything else
// passes.
bool clDrawPrimitives::checkFrustum_() {
    const clMatrixStack* ms = clMatrixStack::getInstance();
    if (!ms) return false;
    float M[16];
    ms->GetMatrix(M, MATRIX_MODELVIEW);
    float s2 = 0.0f;
    for (int col = 0; col < 3; ++col) {
        const float* a = M + 4 * col;
        s2 = std::max(s2, a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    }
    if (s2 == 0.0f) return false;
    return !clQVVIEW::active ||
           clQVVIEW::active->chkFrustum(clVector3f(M[12], M[13], M[14]), boundRadius * std::sqrt(s2));
}

void clDrawPrimitives::draw(const clVector4f& color) { draw(clMatrix44f(), color); }

// Belongs between bind and unbind, whose shader and texture unit it uses. The matrices are pushed
// and popped around each call, also when the copy is culled.
void clDrawPrimitives::draw(const clMatrix44f& matrix, const clVector4f& color) {
    if (invalid) return;
    clMatrixStack* ms = clMatrixStack::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    ms->PushAll();
    if (!billboard) {
        ms->MultMatrix(MATRIX_MODEL, matrix);
    } else {
        clMatrix44f v = *ms->GetMatrix(MATRIX_VIEW);
        v[12] = v[13] = v[14] = 0.0f;
        clMatrix44f t, r = matrix;
        t[12] = matrix[12];
        t[13] = matrix[13];
        t[14] = matrix[14];
        r[12] = r[13] = r[14] = 0.0f;
        // The order gives translation, inverse view rotation, then the caller's rotation and
        // scale. The view is cancelled before r applies, so the copy faces the viewer and keeps
        // its position.
        ms->MultMatrix(MATRIX_MODEL, t);
        ms->MultTransposeMatrix(MATRIX_MODEL, v);
        ms->MultMatrix(MATRIX_MODEL, r);
    }
    ms->MultMatrix(MATRIX_MODEL, baseMatrix);
    if (checkFrustum_()) {
        if (color.w < 1.0f) {
            // blendForced limits state changes to the transitions: alphas 1, 0.5, 0.5, 1 change
            // the blending twice, on the second and fourth draw.
            if (!blendForced) {
                blendForced = true;
                stColorState c = rs->GetColorState();
                // Blending is turned on, or a source-replaces-all function exchanged, because
                // neither would show the alpha. Another blend function already chosen by the
                // material is kept.
                if (!c.b.is_color_blend) {
                    c.b.is_color_blend = 1;
                    c.blend_func_src = GL_SRC_ALPHA;
                    c.blend_func_dst = GL_ONE_MINUS_SRC_ALPHA;
                } else if (c.blend_func_src == GL_ONE && c.blend_func_dst == GL_ZERO) {
                    c.blend_func_src = GL_SRC_ALPHA;
                    c.blend_func_dst = GL_ONE_MINUS_SRC_ALPHA;
                }
                rs->SetColorState(c);
            }
        } else if (blendForced) {
            blendForced = false;
            rs->SetColorState(savedColorState);
        }
        if (shader) {
            // Through the cached setters, so the shader's cache stays true.
            shader->setModulateAlpha(color.w);
            // The shader adds the colour as a distance from white: white gives offsets of 0, and a
            // red of 0.25 gives -0.75.
            shader->setOffsetColor(color.x - 1.0f, color.y - 1.0f, color.z - 1.0f);
        }
        if (combineUnit >= 0) {
            stTextureCombine c = rs->GetTextureCombineState(combineUnit);
            c.env_color[0] = color.x;
            c.env_color[1] = color.y;
            c.env_color[2] = color.z;
            c.env_color[3] = color.w;
            rs->SetTextureCombineState(combineUnit, c);
        }
        // Follows the blend and combine changes above, so that they are applied before the mesh is
        // drawn.
        rs->Setup();
        ms->SetRenderMatrix();
        mesh.draw(-1);
    }
    ms->PopAll();
}

// The caller owns the returned motion and gives it back through destroyMotion.
clDrawMotion* clDrawPrimitives::createMotion(const char* path, float frame, float interval) {
    return new clDrawMotion(namedNodes, path, frame, interval);
}

void clDrawPrimitives::destroyMotion(clDrawMotion* motion) { delete motion; }

// Replaces baseMatrix instead of multiplying into it, so poses do not add up. The new matrix stays
// in force for later draws until another motion sets one; if no transform is delivered, the old
// one remains.
void clDrawPrimitives::setupMotion(clDrawMotion* motion) {
    if (!motion || !motionEnabled) return;
    MDLTransform t;
    if (motion->getTransform(0, &t)) baseMatrix = nsDrawTransform::Matrix(t);
}
