/*
 * Keeps two queues of translucent meshes, each entry holding the matrices, mirror flag and
 * material mask in force when it was added, and later replays the first queue with colour writes
 * masked and depth writes on. AddAlphaMesh sorts by blend mode and fills the queues; DrawDepth
 * reads queue 0 and empties both. The mesh pointers are borrowed, so a queued mesh has to stay
 * alive until DrawDepth or ClearAlphaMesh has run. DrawDepth changes shared draw, matrix and
 * render state, and puts it back before it returns.
 */
#include "draw/Monitor3DMeshManager.h"

#include <cstring>

#include "common/Shader.h"
#include "common/UseProgram.h"
#include "draw/DrawManager.h"
#include "draw/DrawMaterial.h"
#include "draw/DrawMesh.h"
#include "draw/DrawSwitch.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "graphics/mesh/MeshVBO.h"

clMonitor3DMeshManager::clMonitor3DMeshManager() {
    if (clShaderManager::getInstance()) {
        m_program = new clShader(SHADER_MONITOR_3D_DRAW_ADD_MESH_DEPTH);
        m_program->bind();
        m_program->setUniform1i(0, 0);
        m_program->unbind();
    }
}

clMonitor3DMeshManager::~clMonitor3DMeshManager() { delete m_program; }

// A material blending GL_SRC_ALPHA with GL_ONE goes to queue 1; anything else, including a mesh
// without a material, goes to queue 0. A null mesh also takes a slot there and is skipped when
// drawing.
void clMonitor3DMeshManager::AddAlphaMesh(clDrawMesh* mesh, float alpha, unsigned long mask) {
    const clDrawMaterial* m = mesh ? mesh->material : nullptr;
    const bool additive = m && m->material.blendSrc == GL_SRC_ALPHA && m->material.blendDst == GL_ONE;
    const int q = additive ? 1 : 0;
    if (m_count[q] >= QUEUE_MAX) return;
    stEntry& e = m_queue[q][m_count[q]++];
    e.mesh = mesh;
    if (const clMatrixStack* ms = clMatrixStack::getInstance()) {
        ms->GetMatrix(e.modelView, MATRIX_MODELVIEW);
        ms->GetMatrix(e.matrix3, MATRIX_TEXTURE0);
    } else {
        const clMatrix44f identity;
        std::memcpy(e.modelView, identity.data(), sizeof e.modelView);
        std::memcpy(e.matrix3, identity.data(), sizeof e.matrix3);
    }
    e.color[0] = e.color[1] = e.color[2] = 1.0f;
    e.color[3] = alpha;
    const clDrawManager* dm = clDrawManager::getInstance();
    e.drawFlag = dm && dm->mirror ? 1 : 0;
    e.materialMask = mask;
}

// Only the counts are reset. Old entries keep their mesh pointers, so an index at or above the
// count must not be read.
void clMonitor3DMeshManager::ClearAlphaMesh() { m_count[0] = m_count[1] = 0; }

void clMonitor3DMeshManager::DrawDepth() {
    clDrawManager* dm = clDrawManager::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (!dm || !rs || !ms) {
        // The queues are dropped even when nothing can be drawn, so stale mesh pointers do not
        // reach a later call.
        ClearAlphaMesh();
        return;
    }
    const bool savedShader = dm->useShader;
    const bool savedFlag = dm->mirror;
    const unsigned long savedMask = GetMaterialMask();
    rs->SetLighting(false);
    dm->useShader = false;
    dm->endShader();

    ms->PushMatrix(MATRIX_VIEW);
    ms->PushMatrix(MATRIX_MODEL);
    ms->PushMatrix(MATRIX_TEXTURE0);
    rs->Push();
    stColorState c = rs->GetColorState();
    c.b.is_color_blend = 0;
    c.color[0] = c.color[1] = c.color[2] = c.color[3] = 1.0f;
    rs->SetColorState(c);
    stWriteState w = rs->GetWriteState();
    w.b.is_cull = 1;
    w.cull_face = GL_BACK;
    w.b.is_alpha_test = 1;
    // GL_GREATER is strict: a texel with alpha of exactly 0.2 is discarded and leaves no depth.
    w.alpha_func = GL_GREATER;
    w.alpha_clamp = 0.2f;
    w.b.is_depth_test = 1;
    w.b.is_color_mask_r = w.b.is_color_mask_g = w.b.is_color_mask_b = w.b.is_color_mask_a = 0;
    w.b.is_depth_mask = 1;
    w.shade_model = GL_FLAT;
    rs->SetWriteState(w);
    rs->Setup();
    // Each entry's matrix already contains the view, so the view stack must be identity or the
    // view would be applied twice.
    ms->LoadIdentity(MATRIX_VIEW);

    for (int i = 0; i < m_count[0]; ++i) {
        const stEntry& e = m_queue[0][i];
        if (!e.mesh) continue;
        dm->mirror = e.drawFlag != 0;
        SetMaterialMask(e.materialMask);
        // Stack 3 is the same for most meshes of a frame: loading it again would
        // send the texture matrix to GL once more for every mesh.
        if (std::memcmp(ms->GetMatrix(MATRIX_TEXTURE0)->data(), e.matrix3, sizeof e.matrix3) != 0)
            ms->LoadMatrix(MATRIX_TEXTURE0, e.matrix3);
        ms->LoadMatrix(MATRIX_MODEL, e.modelView);
        clDrawMaterial* m = e.mesh->material;
        if (m) {
            m->setup(1.0f, 0, false);
            // The material may have switched colour writes or depth writes back on.
            stWriteState dw = rs->GetWriteState();
            dw.b.is_color_mask_r = dw.b.is_color_mask_g = dw.b.is_color_mask_b = dw.b.is_color_mask_a = 0;
            dw.b.is_depth_mask = 1;
            dw.b.is_alpha_test = 1;
            dw.alpha_func = GL_GREATER;
            dw.alpha_clamp = 0.2f;
            rs->SetWriteState(dw);
            stColorState dc = rs->GetColorState();
            dc.b.is_color_blend = 0;
            // With the colour's alpha at 1, a faded material does not push its texels under the
            // 0.2 threshold.
            dc.color[3] = 1.0f;
            rs->SetColorState(dc);
            rs->Setup();
        }
        ms->SetRenderMatrix();
        e.mesh->drawMeshOnly();
        if (m) m->cancel(false);
    }

    dm->endMaterial();
    clMeshVBO::forcibly_cancel();
    rs->Pop();
    // The pops mirror the three pushes above; an early return added between them would leave the
    // stacks unbalanced.
    ms->PopMatrix(MATRIX_TEXTURE0);
    ms->PopMatrix(MATRIX_MODEL);
    ms->PopMatrix(MATRIX_VIEW);
    rs->Setup();
    ClearAlphaMesh();

    dm->useShader = savedShader;
    if (!savedShader) dm->endShader();
    dm->mirror = savedFlag;
    SetMaterialMask(savedMask);
}
