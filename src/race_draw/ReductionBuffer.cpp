/*
 * Carries one frame's smoke through offscreen targets in three calls whose order matters: Bind,
 * Unbind, then Flip. The constructor sizes the targets and sets the texture units of the programs
 * once. Bind and Unbind are tied by two flags in stPimpl: pushed keeps the render state stack
 * balanced, and countdownFlag keeps both on the same reduced target. Flip checks neither flag and
 * shows whatever the blur target holds, so it belongs only after an Unbind that blurred.
 */
#include "race_draw/ReductionBuffer.h"

#include "common/Shader.h"
#include "game/Game.h"
#include "graphics/GL.h"
#include "race_draw/EffectFrameBufferObject.h"
#include "race_draw/EffectScreen.h"

struct clReductionBuffer::stPimpl {
    clShader draw{SHADER_REDUCTION_DRAW};
    clShader copy{SHADER_REDUCTION_COPY};
    clShader gauss{SHADER_REDUCTION_GAUSS};
    clEffectFrameBufferObject reduced{FBO_REDUCTION_0};
    clEffectFrameBufferObject countdown{FBO_REDUCTION_1};
    clEffectFrameBufferObject blur{FBO_REDUCTION_2};
    clDrawScreen quad = clDrawScreen::POLY_DATA;
    bool countdownFlag = false;
    bool pushed = false;  // Bind pushed the render state, Unbind pops it

    // Follows the flag stored by the last Bind, not the current play state, so Unbind reads the
    // target Bind filled even if the state changes in between. The result may be null.
    clFrameBufferObject* Reduced() const {
        return countdownFlag ? countdown.GetShared() : reduced.GetShared();
    }
};

clReductionBuffer::clReductionBuffer() : m_p(new stPimpl) {
    int w = 0, h = 0;
    nsEffectView::FirstViewSize(&w, &h);
    // Comes before the uniforms because the gauss step below is computed from the blur target's
    // size.
    ResetMultiBuffer(1, w, h);
    stPimpl& p = *m_p;
    if (p.draw.isOpen()) {
        p.draw.bind();
        p.draw.setUniform1i(0, 0);
        p.draw.unbind();
    }
    if (p.copy.isOpen()) {
        p.copy.bind();
        p.copy.setUniform1i(0, 0);
        // Bind puts the scene's depth on unit 1 and its colour on unit 0.
        p.copy.setUniform1i(1, 1);
        p.copy.unbind();
    }
    if (p.gauss.isOpen()) {
        p.gauss.bind();
        p.gauss.setUniform1i(0, 0);
        if (const clFrameBufferObject* g = p.blur.GetShared())
            p.gauss.setUniform2f(1, 1.0f / g->getWidth(), 1.0f / g->getHeight());
        p.gauss.unbind();
    }
}

clReductionBuffer::~clReductionBuffer() = default;

void clReductionBuffer::ResetMultiBuffer(int screens, int width, int height) {
    for (clEffectFrameBufferObject* set : {&m_p->reduced, &m_p->countdown, &m_p->blur})
        set->ResetViews(screens, width, height);
}

clFrameBufferObject* clReductionBuffer::GetBuffer() const { return m_p->Reduced(); }
clFrameBufferObject* clReductionBuffer::GetBlurBuffer() const { return m_p->blur.GetShared(); }

void clReductionBuffer::Bind(const clFrameBufferObject& scene, float rate) {
    stPimpl& p = *m_p;
    // Leaves before Push and without setting pushed, so the matching Unbind does nothing.
    if (!nsEffectScreen::Ready()) return;
    clRenderState* rs = clRenderState::getInstance();
    rs->Push();
    p.pushed = true;
    const clGame* game = clGame::getInstance();
    p.countdownFlag = game && game->m_playState.eState == 1;
    clFrameBufferObject* r = p.Reduced();
    // The state is already pushed here; Unbind still pops it although there is no target to
    // release.
    if (!r) return;
    r->bind(false);
    // The scene's colour with alpha 0 and its depth, so the particles drawn
    // next hide behind the scene and untouched pixels stay clear.
    nsEffectScreen::stPassState s = nsEffectScreen::ScreenState();
    // GL writes depth only while the depth test is on, so the test is enabled with GL_ALWAYS to
    // let every pixel's depth through.
    s.write.b.is_depth_test = 1;
    s.write.b.is_depth_mask = 1;
    s.write.depth_func = GL_ALWAYS;
    nsEffectScreen::SetUnit(s.texture, 0, scene.getColorTexture());
    nsEffectScreen::SetUnit(s.texture, 1, scene.getDepthTexture());
    nsEffectScreen::Enter(s);
    nsEffectScreen::PushMatrices();
    p.copy.bind();
    p.quad.texture = static_cast<int>(scene.getColorTexture());
    p.quad.depth_test = true;
    nsEffectScreen::DrawQuad(p.quad);
    // Unbind and Flip draw with this same quad and expect the test off.
    p.quad.depth_test = false;
    nsEffectScreen::PopMatrices();
    nsEffectScreen::Leave();
    p.draw.bind();
    // A rate of 1 gives 0, 1.5 gives 0.35, and rates below 1 give negative values.
    p.draw.setUniform1f(2, (rate - 1.0f) * 0.7f);
}

void clReductionBuffer::Unbind(bool blur) {
    stPimpl& p = *m_p;
    if (!p.pushed) return;
    clRenderState* rs = clRenderState::getInstance();
    clFrameBufferObject* r = p.Reduced();
    clFrameBufferObject* g = p.blur.GetShared();
    if (r && (!g || !blur)) {
        p.draw.unbind();
        r->unbind();
    } else if (r) {
        p.draw.unbind();
        // From here the reduced target is only read as a texture, and the blur target is the one
        // to unbind at the end.
        r->change(g);
        // Clearing to alpha 0 removes the last frame's smoke.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        nsEffectScreen::stPassState s = nsEffectScreen::ScreenState();
        s.write.depth_func = GL_ALWAYS;
        s.color.blend_func_src = GL_SRC_ALPHA;
        s.color.blend_func_dst = GL_ONE_MINUS_SRC_ALPHA;
        nsEffectScreen::SetUnit(s.texture, 0, r->getColorTexture());
        nsEffectScreen::Enter(s);
        nsEffectScreen::PushMatrices();
        p.gauss.bind();
        // Set on each use because ResetMultiBuffer can change the size after construction.
        p.gauss.setUniform2f(1, 1.0f / g->getWidth(), 1.0f / g->getHeight());
        p.quad.texture = static_cast<int>(r->getColorTexture());
        nsEffectScreen::DrawQuad(p.quad);
        p.gauss.unbind();
        nsEffectScreen::PopMatrices();
        nsEffectScreen::Leave();
        g->unbind();
    }
    rs->Pop();
    rs->Setup();
    p.pushed = false;
}

void clReductionBuffer::Flip() {
    stPimpl& p = *m_p;
    if (!nsEffectScreen::Ready()) return;
    const clFrameBufferObject* g = p.blur.GetShared();
    const unsigned texture = g ? g->getColorTexture() : 0u;
    nsEffectScreen::stPassState s = nsEffectScreen::ScreenState();
    s.color.b.is_color_blend = 1;
    s.color.is_blend_separate = false;
    s.color.blend_func_src = GL_SRC_ALPHA;
    s.color.blend_func_dst = GL_ONE_MINUS_SRC_ALPHA;
    // Drops pixels of alpha 0. The rest blend by alpha: 0.25 gives a quarter smoke and three
    // quarters scene.
    s.write.b.is_alpha_test = 1;
    s.write.alpha_func = GL_GREATER;
    s.write.alpha_clamp = 0.0f;
    // The quad covers the screen regardless of depth; hiding behind the scene was settled by the
    // depth Bind copied.
    s.write.depth_func = GL_ALWAYS;
    nsEffectScreen::SetUnit(s.texture, 0, texture);
    nsEffectScreen::Enter(s);
    nsEffectScreen::PushMatrices();
    p.quad.texture = static_cast<int>(texture);
    nsEffectScreen::DrawQuad(p.quad);
    nsEffectScreen::PopMatrices();
    nsEffectScreen::Leave();
}
