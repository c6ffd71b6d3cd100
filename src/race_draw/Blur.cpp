/*
 * Keeps a feedback loop running between the two colour buffers of each view's target. SetNitroBlur
 * and Finish only set the two weights and the flags; Draw then either blends the scene with the
 * previous output or, once both weights are off, clears both buffers on request. Update belongs
 * after a frame's Draw calls, because it withdraws the clear request that the views still to be
 * drawn depend on.
 */
#include "race_draw/Blur.h"

#include <algorithm>

#include "graphics/GL.h"
#include "race_draw/EffectScreen.h"

clBlur::clBlur() : m_set(FBO_BLUR), m_shader(SHADER_BLUR) {
    int w = 0, h = 0;
    nsEffectView::FirstViewSize(&w, &h);
    m_set.ResetViews(nsEffectView::ViewCount(), w, h);
    if (m_shader.isOpen()) {
        m_shader.bind();
        m_shader.setUniform1i(0, 0);
        m_shader.setUniform1i(1, 1);
        m_shader.setUniform1f(2, 0.0f);
        m_shader.setUniform1f(3, 0.0f);
        m_shader.unbind();
    }
    if (clFrameBufferObject* t = m_set.GetShared()) {
        glClearColor(0, 0, 0, 0);
        t->clearBuffer();
    }
}

clBlur::~clBlur() = default;

void clBlur::SetNitroBlur(float v) {
    if (v > 0.0f) {
        m_strength = std::min(v, 1.0f);
        m_alpha = 0.84f;
        m_finished = false;
        return;
    }
    // A strength of zero or less ends the blur at once, even a trail that Finish left fading. When
    // the blur is already off, no second clear is requested.
    if (IsOff() && m_finished) return;
    m_finished = true;
    m_strength = 0.0f;
    m_alpha = 0.0f;
    m_clear_request = true;
}

void clBlur::SetSize(float x, float y) {
    m_size_x = x;
    m_size_y = y;
}

void clBlur::Finish(bool keepTrail) {
    if (IsOff() && m_finished) return;
    m_finished = true;
    m_strength = 0.0f;
    if (keepTrail) {
        // With m_finished set, Draw multiplies this by 0.9 per call, so from 0.95 it drops below
        // 0.001 on the 66th call.
        m_alpha = 0.95f;
    } else {
        m_alpha = 0.0f;
        m_clear_request = true;
    }
}

void clBlur::Update() {
    // The request stays up until a Draw has cleared, so views drawn later in the same frame clear
    // their buffers too.
    if (!m_cleared) return;
    m_clear_request = false;
    m_cleared = false;
}

void clBlur::ResetMultiBuffer(int screens, int width, int height) {
    m_set.ResetViews(std::max(1, screens), width, height);
}

unsigned clBlur::GetResultTexture(int screen) const {
    const clFrameBufferObject* t = m_set.GetPerView(screen);
    return t ? t->getColorTexture(t->getCurrentIndex() ^ 1) : 0u;
}

void clBlur::Draw(int texture, int screen) {
    clFrameBufferObject* t = m_set.GetPerView(screen);
    if (!t || !nsEffectScreen::Ready()) return;
    clRenderState* rs = clRenderState::getInstance();
    if (IsOff()) {
        if (!m_clear_request) return;
        rs->Push();
        // One swap between two clears reaches both buffers; an uncleared one would bring old
        // streaks back with the next boost.
        for (int k = 0; k < 2; ++k) {
            t->bind(false);
            glClearColor(0, 0, 0, 0);
            glClear(t->getBufferBit());
            t->unbind();
            if (k == 0) t->swap();
        }
        rs->Pop();
        m_cleared = true;
        return;
    }
    if (m_finished) {
        m_alpha *= 0.9f;
        if (m_alpha < 0.001f) {
            m_alpha = 0.0f;
            m_clear_request = true;
        }
    }
    // Swapping first leaves the last output at index ^ 1, where it is read below while the other
    // buffer is written.
    t->swap();
    t->bind(false);
    nsEffectScreen::PushMatrices();
    nsEffectScreen::stPassState s = nsEffectScreen::ScreenState();
    nsEffectScreen::SetUnit(s.texture, 0, static_cast<unsigned>(texture));
    nsEffectScreen::SetUnit(s.texture, 1, t->getColorTexture(t->getCurrentIndex() ^ 1));
    s.write.b.is_cull = 1;
    s.write.cull_face = GL_BACK;
    const stColorState before = rs->GetColorState();
    nsEffectScreen::Enter(s);
    m_shader.bind();
    m_shader.setUniform1f(2, m_strength);
    m_shader.setUniform1f(3, m_alpha);

    // The default size of 1 gives 0.5 and shrinks the inner rectangle to the screen centre; a size
    // of 0.5 puts its edges at 0.25 and 0.75.
    const float g = 0.5f * m_size_x, h = 0.5f * m_size_y;
    struct stV {
        float x, y, u1, v1, a;
    };
    // A ring from the inner rectangle (alpha 0) to an outer one beyond the
    // screen; the outer vertices read the previous output nearer the centre.
    const stV ring[10] = {
        {g, 1 - h, g, 1 - h, 0.0f},
        {-0.225f, 1.15f, -0.15f, 1.1f, 0.37f},
        {g, h, g, h, 0.0f},
        {-0.225f, -0.15f, -0.15f, -0.1f, 0.37f},
        {1 - g, h, 1 - g, h, 0.0f},
        {1.225f, -0.15f, 1.15f, -0.1f, 0.37f},
        {1 - g, 1 - h, 1 - g, 1 - h, 0.0f},
        {1.225f, 1.15f, 1.15f, 1.1f, 0.37f},
        {g, 1 - h, g, 1 - h, 0.0f},
        {-0.225f, 1.15f, -0.15f, 1.1f, 0.37f},
    };
    glBegin(GL_TRIANGLE_STRIP);
    for (const stV& v : ring) {
        glMultiTexCoord2f(GL_TEXTURE0, v.x, v.y);
        glMultiTexCoord2f(GL_TEXTURE1, v.u1, v.v1);
        glColor4f(1, 1, 1, v.a);
        glVertex2f(v.x, v.y);
    }
    glEnd();
    m_shader.unbind();
    // The per-vertex colours changed GL's current colour, so the one in force before Enter is put
    // back.
    glColor4f(before.color[0], before.color[1], before.color[2], before.color[3]);
    nsEffectScreen::Leave();
    nsEffectScreen::PopMatrices();
    t->unbind();
}
