/*
 * Animates a tone-mapping rate and tone and draws a textured screen quad through the shader with
 * them. SetRate sets both at once, while ChangeRate and ChangeParam start a timed change from the
 * current values that Update carries through three stages: a ramp by m_delta, a hold and an eased
 * move to the target. Draw uses whatever values the last step left.
 */
#include "race_draw/ToneMapping.h"

#include <algorithm>
#include <cmath>

#include "common/FrameRate.h"
#include "race_draw/EffectScreen.h"

namespace {
float FramePer() {
    const clFrameRate* r = clFrameRate::getInstance();
    return r ? r->getFramePer() : 1.0f;
}
}  // namespace

clToneMapping::clToneMapping() : m_quad(clDrawScreen::POLY_DATA), m_shader(SHADER_TONE_MAPPING) {
    m_quad.texture = 0;
    if (!m_shader.isOpen()) return;
    m_shader.bind();
    // The uniform is set while the program is bound; its value 0 matches the texture unit that
    // Draw fills.
    m_shader.setUniform1i(0, 0);
    m_shader.unbind();
}

clToneMapping::~clToneMapping() = default;

void clToneMapping::SetRate(float rate) {
    m_rate = m_start_rate = m_target_rate = rate;
    m_tone = m_start_tone = m_target_tone = ToneOf(rate);
}

void clToneMapping::ChangeRate(float targetRate, float delta, float focusOut, float focusWait,
                               float focusReverse) {
    // ChangeParam does not set the delta itself; called directly, it reuses the last one.
    m_delta = delta;
    ChangeParam(targetRate, ToneOf(targetRate), focusOut, focusWait, focusReverse);
}

void clToneMapping::ChangeParam(float targetRate, float targetTone, float focusOut, float focusWait,
                                float focusReverse) {
    // The three times are points counted from the start, not durations, and the last is also the
    // total length.
    m_focus_out = focusOut;
    m_focus_wait = focusWait;
    m_focus_reverse = focusReverse;
    m_countdown = focusReverse;
    m_start_rate = m_rate;
    m_start_tone = m_tone;
    m_target_rate = targetRate;
    m_target_tone = targetTone;
}

void clToneMapping::Update() {
    if (m_countdown <= 0.0f) return;
    m_countdown -= FramePer();
    // The change ends where the last step left it: no jump to the target.
    if (m_countdown <= 0.0f) return;
    const float e = m_focus_reverse - m_countdown;
    // With times 10, 20 and 40, start rate 1 and delta 0.2, e = 5 gives 1.1 and e = 15 gives 1.2.
    // A focusOut of 0 never enters this branch, so nothing is divided by zero.
    if (e < m_focus_out) {
        const float k = e / m_focus_out;
        m_rate = m_start_rate + k * m_delta;
        m_tone = m_start_tone + k * m_delta;
    } else if (e < m_focus_wait) {
        m_rate = m_start_rate + m_delta;
        m_tone = m_start_tone + m_delta;
    } else if (e < m_focus_reverse) {
        const float a = (e - m_focus_wait) / (m_focus_reverse - m_focus_wait) * 1.5707963267948966f;
        const float c = std::cos(a);
        // This is the squared sine, which starts and ends with zero slope. At e = 30 in the same
        // example the angle is 45 degrees and v is 0.5, halfway to the target.
        const float v = 1.0f - c * c;
        const float r0 = m_start_rate + m_delta, t0 = m_start_tone + m_delta;
        m_rate = r0 + (m_target_rate - r0) * v;
        m_tone = t0 + (m_target_tone - t0) * v;
    }
    // The share of the delta reached so far, also for a negative delta: rate 1.1 from 1 with delta
    // 0.2 gives 0.5. A zero delta would divide by zero, so the difference is scaled by 100
    // instead.
    const float t = m_delta != 0.0f ? (m_rate - m_start_rate) / m_delta : (m_rate - m_start_rate) * 100.0f;
    m_tone_rate = std::min(std::max(t, 0.0f), 1.0f);
}

void clToneMapping::GetRate(float* rate) const {
    if (rate) *rate = m_rate;
}

void clToneMapping::GetToneRate(float* toneRate) const {
    if (toneRate) *toneRate = m_tone_rate;
}

void clToneMapping::Draw(int texture) {
    if (!nsEffectScreen::Ready() || !m_shader.isOpen()) return;
    nsEffectScreen::stPassState s = nsEffectScreen::ScreenState();
    // The texture goes into the state before Enter applies it; the steps after that are undone in
    // reverse order.
    nsEffectScreen::SetUnit(s.texture, 0, static_cast<unsigned>(texture));
    nsEffectScreen::Enter(s);
    nsEffectScreen::PushMatrices();
    m_shader.bind();
    m_shader.setUniform1f(1, m_rate);
    // The limit of 0.3 applies to the shader's value alone; m_tone keeps its own.
    m_shader.setUniform1f(2, std::min(m_tone, 0.3f));
    m_quad.texture = texture;
    nsEffectScreen::DrawQuad(m_quad);
    m_shader.unbind();
    nsEffectScreen::PopMatrices();
    nsEffectScreen::Leave();
}
