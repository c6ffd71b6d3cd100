/*
 * Builds, applies and undoes the state of a full-screen pass through the render-state and
 * matrix-stack singletons. ScreenState and SetUnit only edit copied records, which take effect
 * once Enter hands them over. Enter pairs with Leave and PushMatrices with PopMatrices, with
 * DrawQuad called in between. Ready has to hold first, since the functions that enter and leave a
 * pass use the singletons without a null test.
 */
#include "race_draw/EffectScreen.h"

#include "common/MatrixBuilder.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"

namespace nsEffectScreen {

stPassState ScreenState() {
    stPassState s;
    const clRenderState* rs = clRenderState::getInstance();
    s.write = rs->GetWriteState();
    s.color = rs->GetColorState();
    s.texture = rs->GetTextureState();
    s.light = rs->GetLightState();
    s.write.b.is_cull = 0;
    s.write.b.is_alpha_test = 0;
    s.write.b.is_depth_test = 0;
    s.write.b.is_depth_mask = 0;
    s.write.shade_model = GL_FLAT;
    s.color.b.is_color_blend = 0;
    s.color.b.is_color_material = 0;
    // White, so that GL_MODULATE passes a texel through unchanged; DrawQuad sends this colour
    // before drawing.
    for (int i = 0; i < 4; ++i) s.color.color[i] = 1.0f;
    for (int u = 0; u < stTextureState::UNIT_COUNT; ++u) SetUnit(s.texture, u, 0);
    s.light.b.is_lighting = 0;
    return s;
}

void SetUnit(stTextureState& t, int unit, unsigned texture) {
    if (unit < 0 || unit >= stTextureState::UNIT_COUNT) return;
    stTextureUnitState& u = t[unit];
    u.b.is_gen_s = u.b.is_gen_t = u.b.is_gen_r = 0;
    u.enable = texture != 0;
    u.bind_type = GL_TEXTURE_2D;
    u.bind_id = static_cast<int>(texture);
    u.tex_env = GL_MODULATE;
}

void Enter(const stPassState& s) {
    clRenderState* rs = clRenderState::getInstance();
    rs->Push();
    rs->SetWriteState(s.write);
    rs->SetColorState(s.color);
    rs->SetTextureState(s.texture);
    rs->SetLightState(s.light);
    rs->Setup();
}

void Leave() {
    clRenderState* rs = clRenderState::getInstance();
    rs->Pop();
    rs->Setup();
}

void PushMatrices() {
    clMatrixStack* ms = clMatrixStack::getInstance();
    clMatrix44f ortho;
    CreateOrtho2DMatrix(&ortho, 0, 1, 0, 1);
    ms->PushAll();
    ms->LoadIdentity(MATRIX_PROJECTION);
    // The projection stays identity, so the orthographic matrix in the view does the whole
    // mapping: 0..1 becomes -1..1, and x = 0.5 lands at 0.
    ms->LoadMatrix(MATRIX_VIEW, ortho);
    ms->LoadIdentity(MATRIX_MODEL);
    ms->LoadIdentity(MATRIX_TEXTURE0);
    ms->SetRenderMatrix();
}

void PopMatrices() {
    clMatrixStack* ms = clMatrixStack::getInstance();
    ms->PopAll();
    ms->SetRenderMatrix();
}

void DrawQuad(unsigned texture) {
    // A copy, so the shared template keeps its own texture.
    clDrawScreen quad = clDrawScreen::POLY_DATA;
    quad.texture = static_cast<int>(texture);
    DrawQuad(quad);
}

void DrawQuad(const clDrawScreen& quad) {
    // Immediate drawing elsewhere leaves its own current colour behind: send
    // the one the render state holds for this pass.
    if (const clRenderState* rs = clRenderState::getInstance()) glColor4fv(rs->GetColorState().color);
    quad.drawVertices();
}

bool Ready() { return clRenderState::getInstance() && clMatrixStack::getInstance(); }

}  // namespace nsEffectScreen
