// clBlur: the motion blur of the nitro boost. Each pass draws the scene and
// its own previous output, stretched slightly outwards from the centre, into
// the other buffer of its double-buffered target, so the screen edges streak
// while the boost lasts and the streaks fade after it. The composite reads the
// buffer that is not current: the output of the pass before the latest one.
#pragma once

#include "common/Shader.h"
#include "race_draw/EffectFrameBufferObject.h"

class clBlur {
public:
    clBlur();
    ~clBlur();
    clBlur(const clBlur&) = delete;
    clBlur& operator=(const clBlur&) = delete;

    void SetNitroBlur(float strength);
    void SetSize(float x, float y);
    void Finish(bool keepTrail);
    void Update();
    void Draw(int texture, int screen);
    void ResetMultiBuffer(int screens, int width, int height);

    // Both weights below 0.001.
    bool IsOff() const { return m_strength < 0.001f && m_alpha < 0.001f; }
    float GetStrength() const { return m_strength; }
    float GetAlpha() const { return m_alpha; }
    bool IsFinished() const { return m_finished; }
    bool IsClearRequest() const { return m_clear_request; }
    // The result for the composite: the colour of the buffer that is not current, 0 without a target.
    unsigned GetResultTexture(int screen) const;
    clEffectFrameBufferObject& GetTargets() { return m_set; }

private:
    clEffectFrameBufferObject m_set;
    clShader m_shader;
    float m_size_x = 1.0f;
    float m_size_y = 1.0f;
    float m_strength = 0.0f;
    float m_alpha = 0.0f;
    bool m_finished = true;
    bool m_clear_request = true;
    bool m_cleared = false;
};
