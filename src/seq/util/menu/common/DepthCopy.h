// clDepthCopy: writes a depth texture into the bound target's depth buffer
// over the whole screen, through the depth-copy shader. Users make one on the
// stack for one copy, with colour writes off and depth writes on; the depth
// test runs with the current depth function.
#pragma once

#include "common/Shader.h"
#include "graphics/DrawScreen.h"

class clDepthCopy {
public:
    clDepthCopy();
    ~clDepthCopy();
    clDepthCopy(const clDepthCopy&) = delete;
    clDepthCopy& operator=(const clDepthCopy&) = delete;

    // Draws the screen quad with the texture (a GL name) on unit 0.
    void Draw(unsigned texture);

private:
    clShader m_shader;
    clDrawScreen m_quad;
};
