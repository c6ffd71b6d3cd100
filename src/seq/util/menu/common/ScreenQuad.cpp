#include "seq/util/menu/common/ScreenQuad.h"

#include <algorithm>

#include "common/MatrixBuilder.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"

void DrawMenuScreenQuad(const clDrawScreen& quad, const std::function<void()>& draw) {
    clRenderState* rs = clRenderState::getInstance();
    clMatrixStack* ms = clMatrixStack::getInstance();
    if (!rs || !ms) return;
    clMatrix44f ortho;
    CreateOrtho2DMatrix(&ortho, 0, 1, 0, 1);
    ms->PushAll();
    ms->LoadIdentity(MATRIX_PROJECTION);
    ms->LoadMatrix(MATRIX_VIEW, ortho);
    ms->LoadIdentity(MATRIX_MODEL);

    stWriteState w = rs->GetWriteState();
    stTextureState t = rs->GetTextureState();
    stColorState c = rs->GetColorState();
    stLightState l = rs->GetLightState();
    c.b.is_color_material = 0;
    l.b.is_lighting = 0;
    w.b.is_cull = 0;
    w.b.is_depth_test = quad.depth_test;
    w.shade_model = GL_FLAT;
    t[0].enable = quad.texture != 0;
    t[0].bind_id = quad.texture;
    t[0].tex_env = GL_MODULATE;
    std::copy(quad.color, quad.color + 4, c.color);
    rs->Push();
    rs->SetWriteState(w);
    rs->SetTextureState(t);
    rs->SetColorState(c);
    rs->SetLightState(l);
    rs->SetActiveTexture(GL_TEXTURE0);
    rs->Setup();
    ms->SetRenderMatrix();
    // The environment is sent as well: texture set-up elsewhere may leave a
    // mode in GL that the render state's cache does not know of.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, t[0].tex_env);
    if (draw)
        draw();
    else
        quad.drawVertices();
    rs->Pop();
    // Sent now, so that a Pop of the caller's own Push still knows what
    // this draw changed in GL.
    rs->Setup();
    ms->PopAll();
    ms->SetRenderMatrix();
}
