/*
 * Draws a depth texture through clDepthCopy into an offscreen framebuffer and reads single pixels
 * back to check the result. The fixture writes the menu shader resources to its directory and then
 * builds a new shader manager, so the draw must come after SetUp.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/SpriteTestSupport.h"
#include "graphics/GL.h"
#include "seq/util/menu/common/DepthCopy.h"

namespace {

class DepthCopyTest : public nsTest::clSpriteTest {
protected:
    DepthCopyTest() : clSpriteTest(16, 16) {}
    void SetUp() override {
        clSpriteTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that call, so it has to be
        // tested here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("shader/resource/menu", m_dir.path(), error)) << error;
        // Emptying the pointer first destroys the old manager before the new one is constructed.
        m_shaders.reset();
        m_shaders.reset(new clShaderManager);
    }
};

// A depth picture of 0.25 on the left half and 0.75 on the right reaches the
// bound target's depth buffer; its colour stays as it was.
TEST_F(DepthCopyTest, TextureDepthReachesTheTargetsDepthBuffer) {
    constexpr int n = 16;
    std::vector<float> depth(n * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) depth[y * n + x] = x < n / 2 ? 0.25f : 0.75f;
    GLuint tex = 0, fbo = 0, rb[2] = {};
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, n, n, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    // Only level 0 is uploaded, and the default minifying filter needs mipmaps, without which the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // With comparison off, sampling yields the stored depth instead of a pass or fail result.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glGenRenderbuffers(2, rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, n, n);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, n, n);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, n, n);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    // 1.0 differs from both 0.25 and 0.75, so a pixel the copy misses fails the check.
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -1, 1);
    glDepthFunc(GL_ALWAYS);
    // glClear obeys this mask too, so it may only be switched off after the green clear.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_CULL_FACE);
    {
        clDepthCopy copy;
        copy.Draw(tex);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    float left = 0, right = 0;
    // Columns 0 to 7 hold 0.25 and 8 to 15 hold 0.75; 2 and 13 lie well clear of the boundary.
    glReadPixels(2, 8, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &left);
    glReadPixels(13, 8, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &right);
    EXPECT_NEAR(left, 0.25f, 1e-3f);
    EXPECT_NEAR(right, 0.75f, 1e-3f);
    unsigned char rgba[4] = {};
    glReadPixels(2, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_EQ(rgba[1], 255) << "colour writes stay off";
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(2, rb);
    glDeleteTextures(1, &tex);
}

}  // namespace
