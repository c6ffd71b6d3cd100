/*
 * Draws a screen quad through the depth-copy shader. The constructor ties the shader's sampler to
 * texture unit 0, and Draw binds the caller's texture on that same unit, so the two must stay in
 * step.
 */
#include "seq/util/menu/common/DepthCopy.h"

#include "graphics/GL.h"

namespace {
constexpr int kTextureSlot = 0;  // "texture"
}

clDepthCopy::clDepthCopy() : m_shader(SHADER_DEPTH_COPY), m_quad(clDrawScreen::POLY_DATA) {
    m_shader.bind();
    m_shader.setUniform1i(kTextureSlot, 0);
    m_shader.unbind();
    // GL writes no depth while the depth test is off, so Draw has to turn it on.
    m_quad.depth_test = true;
}

// The program stays with the shader table.
clDepthCopy::~clDepthCopy() = default;

void clDepthCopy::Draw(unsigned texture) {
    m_quad.texture = static_cast<int>(texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (m_quad.depth_test) glEnable(GL_DEPTH_TEST);
    m_shader.bind();
    m_quad.drawVertices();
    m_shader.unbind();
}
