/*
 * Builds one side of a Gaussian kernel once and hands it to a vertical or a horizontal blur
 * program on each pass. The two programs, the weights and the quad are shared by all passes, so
 * the constructor must have filled them before RunPass is used.
 */
#include "race_draw/MultiSampling.h"

#include <cmath>

#include "race_draw/EffectScreen.h"

clMultiSampling::clMultiSampling(int taps)
    : m_vertical(taps >= 16 ? SHADER_MULTI_SAMPLE_16_V : SHADER_MULTI_SAMPLE_8_V),
      m_horizontal(taps >= 16 ? SHADER_MULTI_SAMPLE_16_H : SHADER_MULTI_SAMPLE_8_H),
      m_taps(taps >= 16 ? 16 : 8),
      m_quad(clDrawScreen::POLY_DATA) {
    // exp(-0.02 k^2): a deviation of 5 taps.
    ComputeWeights(5.0f, m_taps, m_weight);
    for (clShader* s : {&m_vertical, &m_horizontal}) {
        // A program that did not open has no sampler to set.
        if (!s->isOpen()) continue;
        s->bind();
        s->setUniform1i(0, 0);
        s->unbind();
    }
}

clMultiSampling::~clMultiSampling() = default;

void clMultiSampling::ComputeWeights(float deviation, int taps, float weights[8]) {
    const int n = taps / 2 > 8 ? 8 : taps / 2;
    for (int k = 0; k < 8; ++k) weights[k] = 0.0f;
    if (deviation <= 0.0f) {
        weights[0] = 1.0f;
        return;
    }
    const float c = 0.5f / (deviation * deviation);
    float sum = 1.0f;
    weights[0] = 1.0f;
    // With deviation 5 and 8 taps, n is 4: 1, 0.980, 0.923 and 0.835 sum to 6.477 with the sides
    // doubled, so weights[0] becomes about 0.154.
    for (int k = 1; k < n; ++k) {
        weights[k] = std::exp(-c * static_cast<float>(k * k));
        sum += 2.0f * weights[k];
    }
    for (int k = 0; k < n; ++k) weights[k] /= sum;
}

void clMultiSampling::RunPass(bool vertical, unsigned texture, float sampleSize) {
    clShader& s = vertical ? m_vertical : m_horizontal;
    s.bind();
    s.setUniform1f(1, sampleSize);
    s.setUniform1fv(2, m_taps / 2, m_weight);
    m_quad.texture = static_cast<int>(texture);
    nsEffectScreen::stPassState st = nsEffectScreen::ScreenState();
    nsEffectScreen::SetUnit(st.texture, 0, texture);
    nsEffectScreen::Enter(st);
    nsEffectScreen::PushMatrices();
    nsEffectScreen::DrawQuad(m_quad);
    nsEffectScreen::PopMatrices();
    nsEffectScreen::Leave();
    s.unbind();
}
