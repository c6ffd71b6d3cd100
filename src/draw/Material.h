// clMaterial: the plain material record of colours, shininess and blending
// that draw materials and other drawers keep with these defaults.
#pragma once

#include "graphics/GL.h"

class clMaterial {
public:
    float diffuse[4] = {1, 1, 1, 1};
    float specular[4] = {1, 1, 1, 1};
    float ambient[4] = {0, 0, 0, 1};
    float emission[4] = {0, 0, 0, 0};
    float shininess = 0.0f;  // at most 128
    bool isBlend = false;
    bool isBlendSeparate = false;
    GLenum blendSrc = GL_ONE, blendDst = GL_ZERO;
    GLenum blendSrcRGB = GL_ONE, blendDstRGB = GL_ZERO, blendSrcAlpha = GL_ONE, blendDstAlpha = GL_ZERO;
    GLenum blendEquation = GL_FUNC_ADD;
    float blendColor[4] = {1, 1, 1, 1};
    bool isFlatShade = false;  // written by setup for the next draw, unless held
    bool isFlatShadeHeld = false;  // setup keeps isFlatShade as its owner set it

    void cancel() {}
};
