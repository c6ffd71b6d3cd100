// clMultiSampling: a separable Gaussian blur of two passes, one program per
// axis. The effect hub's depth of field uses 8 taps (7 samples per axis), the
// bloom 16 (15 samples). It only holds the programs and weights: its owner
// runs the passes with RunPass.
#pragma once

#include "common/Shader.h"
#include "graphics/DrawScreen.h"

class clMultiSampling {
public:
    // taps 8: programs 10 and 11; taps 16: programs 12 and 13.
    explicit clMultiSampling(int taps);
    ~clMultiSampling();
    clMultiSampling(const clMultiSampling&) = delete;
    clMultiSampling& operator=(const clMultiSampling&) = delete;

    // w[0] = 1 and w[k] = exp(-k^2 / (2 d^2)) for k < taps / 2, all divided by
    // w[0] + 2 (w[1] + ...): one side of a symmetric kernel summing to 1. A
    // deviation of 0 gives (1, 0, ...).
    static void ComputeWeights(float deviation, int taps, float weights[8]);

    // Draws the quad textured with `texture` through one axis' program into the
    // bound target, under the pass matrices; leaves no program bound.
    void RunPass(bool vertical, unsigned texture, float sampleSize);

    clShader m_vertical;
    clShader m_horizontal;
    float m_weight[8] = {};
    int m_taps;
    clDrawScreen m_quad;
};
