// clMenuGauss: blurs a menu screen's background. The screen captures its
// background between Begin and End; Draw lays the sharp picture into the
// current target and, while the strength (SetAlpha) is above 0, a Gaussian
// blurred copy over it at that strength. The blur runs separably, 15 taps a
// pass, at half the screen size.
//
// Both targets are the shared menu blur targets of the render-target table:
// every holder draws into the same GL objects, so only one screen draws
// through its blur at a time. Draw never changes the caller's viewport.
#pragma once

#include "common/Shader.h"
#include "graphics/DrawScreen.h"
#include "graphics/FrameBufferObject.h"

class clMenuGauss {
public:
    enum { WEIGHT_COUNT = 8 };
    static constexpr float kDefaultDispersion = 7.0f;

    clMenuGauss();
    ~clMenuGauss();
    clMenuGauss(const clMenuGauss&) = delete;
    clMenuGauss& operator=(const clMenuGauss&) = delete;

    void SetDispersion(float sigma);
    void SetAlpha(float alpha) { m_strength = alpha; }
    void Begin();
    void End();
    void Draw();

    float GetAlpha() const { return m_strength; }
    const float* GetWeights() const { return m_weights; }
    bool WeightsChanged() const { return m_weightsChanged; }
    clFrameBufferObject& GetCaptureTarget() { return m_capture; }

private:
    clDrawScreen m_quad;
    clFrameBufferObject m_capture;
    clFrameBufferObject m_blur;
    clShader m_vertical;
    clShader m_horizontal;
    float m_weights[WEIGHT_COUNT];
    float m_strength = 0.0f;
    bool m_weightsChanged = true;
};
