/*
 * Wraps a caller's model drawing in the state, matrices and target it needs. Control runs from
 * state and view setup through the clear, the caller's draw and the transparent meshes, then back
 * out in reverse; the scene's result is laid over the picture last, under the caller's restored
 * state.
 */
#include "seq/util/menu/common/MenuModelPass.h"

#include <GL/gl.h>

#include "common/Matrix.h"
#include "draw/DrawManager.h"
#include "draw/Monitor3D.h"
#include "draw/QVView.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "seq/util/menu/common/MenuModelScene.h"
#include "system/LightControl.h"

void DrawMenuModelPass(clQVVIEW& view, const clMatrix44f& camera, clMenuModelScene* scene,
                       const std::function<void()>& draw) {
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    // Leaves before anything is pushed, so the stacks stay balanced; draw is not called in this
    // case.
    if (!rs || !ms) return;
    rs->Push();
    stColorState colour = rs->GetColorState();
    colour.b.is_color_material = 1;
    rs->SetColorState(colour);
    stWriteState w = rs->GetWriteState();
    w.b.is_depth_test = 1;
    w.b.is_depth_mask = 1;
    w.shade_model = GL_SMOOTH;
    rs->SetWriteState(w);
    ms->PushAll();
    view.setupViewMonitor3D();
    // Starts as the plain camera, which is what a monitor without 3D uses.
    clMatrix44f eye = camera;
    const clMonitor3D* monitor = GetGraphicsMonitor3D();
    if (monitor && monitor->Use3D()) monitor->SetupActiveViewMatrix(&eye, camera);
    ms->MultMatrix(MATRIX_VIEW, eye);
    view.setFrustum();
    if (clLightControl* lights = clLightControl::getInstance()) lights->setup();
    clDrawManager* dm = clDrawManager::getInstance();
    // Drops transparent meshes queued earlier, so that drawAlphaMesh below draws those queued
    // during this pass.
    if (dm) dm->clrAlphaMesh();
    if (scene) scene->Begin(true);
    // The depth mask reaches GL before the clear.
    rs->Setup();
    glClearColor(0, 0, 0, 0);  // what the models leave shows the picture
    glClearDepth(1.0);
    if (!scene)
        glClear(GL_DEPTH_BUFFER_BIT);
    else if (clFrameBufferObject* target = scene->GetTargetBuffer())
        glClear(target->getBufferBit());
    else
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ms->SetRenderMatrix();
    draw();
    // Must come before the pops, while the pass's matrices and state still apply.
    if (dm) dm->drawAlphaMesh();
    ms->PopAll();
    ms->SetRenderMatrix();
    rs->Pop();
    rs->Setup();
    if (scene) {
        scene->End();
        scene->Flip();
    }
}
