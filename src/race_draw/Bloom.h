// clBloom: the glow of a bright sky around the sun. Each frame the course's
// sky dome is drawn through the glow program into a small target, depth-tested
// against a copy of the scene's depth so only visible sky glows, and blurred
// by a 16-tap Gaussian into a 128 x 64 target whose two buffers alternate;
// the composite adds the buffer of the frame before.
#pragma once

#include <memory>

#include "common/Shader.h"
#include "common/Vector.h"
#include "game/GameEnum.h"
#include "race_draw/EffectFrameBufferObject.h"
#include "race_draw/MultiSampling.h"

class clDrawObject;

class clBloom {
public:
    explicit clBloom(enGameCourseId course);
    ~clBloom();
    clBloom(const clBloom&) = delete;
    clBloom& operator=(const clBloom&) = delete;

    void ResetMultiBuffer(int screens, int width, int height);
    void SetParam(float dispersion, float skyMinRate, float skyMaxRate, float skyAttenuation,
                  float brightRate, const clVector3f& skyColor);
    void SetSunVector(const clVector3f& sun);
    void Draw(int sceneColor, int sceneDepth, int view);
    void Update() {}
    void DrawDebug() {}

    // The result for the composite: the colour of the result buffer that is not current.
    unsigned GetResultTexture(int view) const;
    const float* GetWeights() const { return m_blur.m_weight; }
    const clVector3f& GetSunVector() const { return m_sun; }
    bool HasSky() const;
    clEffectFrameBufferObject& GetSource() { return m_source; }
    clEffectFrameBufferObject& GetResult() { return m_result; }
    clEffectFrameBufferObject& GetIntermediate() { return m_intermediate; }

private:
    clShader m_glow;
    clMultiSampling m_blur;
    clEffectFrameBufferObject m_source;
    clEffectFrameBufferObject m_result;
    clEffectFrameBufferObject m_intermediate;
    std::unique_ptr<clDrawObject> m_sky;
    clShader m_depth_copy;
    bool m_param_changed = true;
    bool m_sun_changed = true;
    float m_dispersion = 6.0f;
    float m_sky_min = 1.0f;
    float m_sky_max = 1.0f;
    float m_sky_attenuation = 1.0f;
    float m_bright = 1.0f;
    clVector3f m_sun{0, 0, 1};
    clVector3f m_sky_color{1, 1, 1};
};
