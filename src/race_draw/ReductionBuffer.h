// clReductionBuffer: the heavy smoke layers drawn at a reduced size. Bind
// copies the scene's colour (alpha 0) and depth into the reduced target and
// leaves the particle program bound; the smoke is drawn; Unbind blurs the
// result into the blur target; Flip lays it over the scene by its alpha, so
// pixels no particle touched show the scene unchanged. The reduced target is
// also the model drawing's environment texture while a hub exists.
#pragma once

#include <memory>

class clFrameBufferObject;

class clReductionBuffer {
public:
    clReductionBuffer();
    ~clReductionBuffer();
    clReductionBuffer(const clReductionBuffer&) = delete;
    clReductionBuffer& operator=(const clReductionBuffer&) = delete;

    void ResetMultiBuffer(int screens, int width, int height);
    // rate: the tone map's current rate, which tints the particles.
    void Bind(const clFrameBufferObject& scene, float rate);
    // blur false: the particles drew nothing, so there is nothing to soften
    // or lay over the scene; only the state is given back (Flip is then skipped).
    void Unbind(bool blur = true);
    void Flip();
    // The reduced target (the countdown one while the start countdown runs).
    clFrameBufferObject* GetBuffer() const;
    clFrameBufferObject* GetBlurBuffer() const;

    struct stPimpl;

private:
    std::unique_ptr<stPimpl> m_p;
};
