/*
 * Blends one texture over the screen while a positive rate is set. SetRate switches the effect on
 * and off through the frame counter, Update advances that counter and derives the mirroring matrix
 * from it, and Draw only reads the result. The texture slot is held from constructor to
 * destructor.
 */
#include "race_draw/Dashline.h"

#include "draw/QVTexture.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "race_draw/EffectScreen.h"

struct clDashline::stPimpl {
    float rate = 0.0f;
    int frame = -1;
    int slot = -1;
    clMatrix44f texture;
};

clDashline::clDashline() : m_p(new stPimpl) {
    // Mirroring relies on GL_REPEAT: a scale of -1 takes coordinate 0.25 to -0.25, which wraps to
    // 0.75.
    m_p->slot = clQVTEXCTRL::acquireTexture(TEXTURE_PATH, GL_REPEAT);
}

clDashline::~clDashline() { clQVTEXCTRL::releaseTexture(m_p->slot); }

void clDashline::SetRate(float rate) {
    stPimpl& p = *m_p;
    // The counter changes only when the effect goes on or off, so a new positive rate does not
    // restart the cycle.
    if (rate > 0.0f && p.frame < 0) p.frame = 0;
    if (rate <= 0.0f && p.frame >= 0) p.frame = -1;
    p.rate = rate;
}

void clDashline::Update() {
    stPimpl& p = *m_p;
    if (p.frame < 0) return;
    ++p.frame;
    // 0 occurs only between switching on and the first update; after 7 the cycle resumes at 1.
    if (p.frame >= 8) p.frame = 1;
    p.texture = clMatrix44f();
    // Element 0 scales u and element 5 scales v: frame 5 flips v alone, frame 6 flips both.
    if (p.frame == 2 || p.frame == 3 || p.frame >= 6) p.texture[0] = -1.0f;
    if (p.frame >= 4) p.texture[5] = -1.0f;
}

void clDashline::Draw() {
    const stPimpl& p = *m_p;
    if (p.frame < 0 || !nsEffectScreen::Ready()) return;
    // Without the picture the lines would be a white veil: draw nothing.
    if (!clQVTEXCTRL::isLoaded(p.slot)) return;
    const unsigned texture = static_cast<unsigned>(clQVTEXCTRL::getTexture(p.slot));
    nsEffectScreen::stPassState s = nsEffectScreen::ScreenState();
    s.color.b.is_color_blend = 1;
    s.color.is_blend_separate = false;
    s.color.blend_func_src = GL_SRC_ALPHA;
    s.color.blend_func_dst = GL_ONE_MINUS_SRC_ALPHA;
    s.color.color[3] = p.rate;
    nsEffectScreen::SetUnit(s.texture, 0, texture);
    nsEffectScreen::Enter(s);
    nsEffectScreen::PushMatrices();
    clMatrixStack* ms = clMatrixStack::getInstance();
    ms->LoadMatrix(MATRIX_TEXTURE0, p.texture);
    ms->SetRenderMatrix();
    nsEffectScreen::DrawQuad(texture);
    nsEffectScreen::PopMatrices();
    nsEffectScreen::Leave();
}

float clDashline::GetRate() const { return m_p->rate; }
int clDashline::GetFrameCounter() const { return m_p->frame; }
int clDashline::GetTextureSlot() const { return m_p->slot; }
const clMatrix44f& clDashline::GetTextureMatrix() const { return m_p->texture; }
