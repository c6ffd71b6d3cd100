// clToneMapping: the exposure of the race picture. A change ramps rate and
// tone by its overshoot over FocusOut frames, holds them until FocusWait and
// eases to its target along a sine-squared curve by FocusReverse; frames are
// 60 Hz frames at every frame rate. The composite turns rate and tone into
// its luminance uniform, the reduced-size smoke tints by the rate, and the
// bloom grows with the tone rate (the progress of the change).
#pragma once

#include <memory>

#include "common/Shader.h"
#include "graphics/DrawScreen.h"

class clToneMapping {
public:
    clToneMapping();
    ~clToneMapping();
    clToneMapping(const clToneMapping&) = delete;
    clToneMapping& operator=(const clToneMapping&) = delete;

    // The tone that belongs to a rate: 0.2 at 1.0 (neutral), 0.45 at 0.5.
    static float ToneOf(float rate) { return (1.0f - rate) * 0.5f + 0.2f; }

    void SetRate(float rate);
    void ChangeRate(float targetRate, float delta, float focusOut, float focusWait, float focusReverse);
    void ChangeParam(float targetRate, float targetTone, float focusOut, float focusWait, float focusReverse);
    void Update();
    void GetRate(float* rate) const;
    void GetToneRate(float* toneRate) const;
    float GetTone() const { return m_tone; }
    float GetCountdown() const { return m_countdown; }
    // Draws a texture through the tone program (unused by the game).
    void Draw(int texture);

private:
    clDrawScreen m_quad;
    clShader m_shader;
    float m_rate = 1.0f;
    float m_tone = 0.2f;
    float m_delta = 0.0f;
    float m_tone_rate = 0.0f;
    float m_focus_out = 8.0f;
    float m_focus_wait = 60.0f;
    float m_focus_reverse = 120.0f;
    float m_countdown = 0.0f;
    float m_target_rate = 1.0f;
    float m_target_tone = 0.2f;
    float m_start_rate = 1.0f;
    float m_start_tone = 0.2f;
};
