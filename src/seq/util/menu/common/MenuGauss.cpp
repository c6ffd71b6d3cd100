#include "seq/util/menu/common/MenuGauss.h"

#include <cmath>

#include "graphics/GL.h"
#include "graphics/RenderState.h"
#include "seq/util/menu/common/ScreenQuad.h"

namespace {

// Uniform slots of both blur programs.
constexpr int kFrameTex = 0, kSampleSize = 1, kWeight = 2;

// Blending by source alpha with the alpha test off, for the passes that lay
// the blurred copy at the strength.
void PushStrengthBlend() {
    clRenderState* rs = clRenderState::getInstance();
    if (!rs) return;
    rs->Push();
    stColorState c = rs->GetColorState();
    c.b.is_color_blend = 1;
    c.is_blend_separate = false;
    c.blend_func_src = GL_SRC_ALPHA;
    c.blend_func_dst = GL_ONE_MINUS_SRC_ALPHA;
    stWriteState w = rs->GetWriteState();
    w.b.is_alpha_test = 0;
    rs->SetColorState(c);
    rs->SetWriteState(w);
}

void PopState() {
    if (clRenderState* rs = clRenderState::getInstance()) rs->Pop();
}

}  // namespace

clMenuGauss::clMenuGauss()
    : m_quad(clDrawScreen::POLY_DATA),
      m_capture(FBO_MENU_BLUR),
      m_blur(FBO_MENU_BLUR_HALF),
      m_vertical(SHADER_MULTI_SAMPLE_16_V),
      m_horizontal(SHADER_MULTI_SAMPLE_16_H) {
    m_vertical.bind();
    m_vertical.setUniform1i(kFrameTex, 0);
    m_vertical.setUniform1f(kSampleSize, 1.0f / static_cast<float>(m_blur.getHeight()));
    m_vertical.unbind();
    m_horizontal.bind();
    m_horizontal.setUniform1i(kFrameTex, 0);
    m_horizontal.setUniform1f(kSampleSize, 1.0f / static_cast<float>(m_blur.getWidth()));
    m_horizontal.unbind();
    SetDispersion(kDefaultDispersion);
}

// The targets and programs belong to their tables.
clMenuGauss::~clMenuGauss() = default;

void clMenuGauss::SetDispersion(float sigma) {
    const float x = -0.5f / (sigma * sigma);
    float sum = 0.0f;
    for (int k = 0; k < WEIGHT_COUNT; ++k) {
        m_weights[k] = std::exp(static_cast<float>(k * k) * x);
        sum += k == 0 ? m_weights[k] : 2.0f * m_weights[k];
    }
    for (float& w : m_weights) w /= sum;
    m_weightsChanged = true;
}

void clMenuGauss::Begin() {
    m_capture.bind(false);
    glClear(m_capture.getBufferBit());
}

void clMenuGauss::End() { m_capture.unbind(); }

void clMenuGauss::Draw() {
    // The sharp copy, with the caller's blend state and the quad's colour.
    m_quad.texture = static_cast<int>(m_capture.getColorTexture());
    DrawMenuScreenQuad(m_quad);
    if (m_strength <= 0.0f) return;

    // Vertical pass, down to the half-size target.
    m_vertical.bind();
    if (m_weightsChanged) {
        m_vertical.setUniform1fv(kWeight, WEIGHT_COUNT, m_weights);
        m_vertical.setUniform1f(kSampleSize, 1.0f / static_cast<float>(m_blur.getHeight()));
    }
    m_blur.bind(false);
    DrawMenuScreenQuad(m_quad);
    m_blur.unbind();
    m_blur.swap();
    m_blur.bind(false);

    // Horizontal pass from the buffer just written into the other one.
    m_horizontal.bind();
    if (m_weightsChanged) {
        m_horizontal.setUniform1fv(kWeight, WEIGHT_COUNT, m_weights);
        m_horizontal.setUniform1f(kSampleSize, 1.0f / static_cast<float>(m_blur.getWidth()));
    }
    PushStrengthBlend();
    m_quad.texture = static_cast<int>(m_blur.getColorTexture(m_blur.getCurrentIndex() ^ 1));
    m_quad.color[0] = m_quad.color[1] = m_quad.color[2] = 1.0f;
    m_quad.color[3] = m_strength;
    DrawMenuScreenQuad(m_quad);
    PopState();
    m_horizontal.unbind();
    m_blur.unbind();

    // The blurred copy over the sharp one, at the strength.
    PushStrengthBlend();
    m_quad.texture = static_cast<int>(m_blur.getColorTexture());
    DrawMenuScreenQuad(m_quad);
    PopState();
    m_weightsChanged = false;
}
