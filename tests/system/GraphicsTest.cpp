/*
 * Runs clGraphics on a real GL context and reads pixels back to see what reached the window. A
 * frame goes through bindSequence, drawing, unbindSequence and flipSequence, in that order. Equal
 * buffer and window sizes without refresh, or a stopped buffer, change what that path does, so the
 * tests pick sizes and flags to suit. The last test leaves presentation aside and checks the bytes
 * of BMP files saved from a bound target.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/Config.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "support/TestSupport.h"
#include "system/Graphics.h"
#include "system/ProgramEntry.h"

namespace {

// A window of the video size with the GL singletons the presentation uses.
class GraphicsTest : public ::testing::Test {
protected:
    // Builds the context first, then the size globals, and only then the objects that depend on
    // them, with clGraphics last.
    void Open(int mainW, int mainH, int videoW, int videoH) {
        m_ctx.reset(new nsTest::clGLTestContext(videoW, videoH));
        // The skip returns from this helper only, not from the test that called it. That is why
        // each test checks IsSkipped() right after Open; without it the test would go on with null
        // pointers.
        if (!m_ctx->ok()) GTEST_SKIP() << "no X display (DISPLAY unset): GL skipped";
        SCREEN_W = mainW, SCREEN_H = mainH;
        SCREEN_REAL_W = videoW, SCREEN_REAL_H = videoH;
        m_cwd.reset(new nsTest::clScopedCwd(m_dir.path()));
        m_config.reset(new clConfig);
        ApplyFrameBufferObjectOverrides(mainW, mainH, mainW, mainH, false, 0);
        m_fbo.reset(new clFrameBufferObjectManager);
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
        m_graphics.reset(new clGraphics);
        glViewport(0, 0, videoW, videoH);
    }
    // Takes things down in the reverse order of Open, so the GL objects go while the context still
    // exists. After a skip most of these pointers are null, and resetting them does nothing.
    void TearDown() override {
        m_graphics.reset();
        m_ms.reset();
        m_rs.reset();
        m_fbo.reset();
        m_config.reset();
        m_cwd.reset();
        m_ctx.reset();
    }
    // Two halves of the bound target, red on the left and green on the right.
    void DrawHalves() {
        m_rs->SetLighting(false);
        m_rs->Setup();
        m_ms->SetRenderMatrix();
        glBegin(GL_QUADS);
        glColor3f(1, 0, 0);
        glVertex2f(-1, -1), glVertex2f(0, -1), glVertex2f(0, 1), glVertex2f(-1, 1);
        glColor3f(0, 1, 0);
        glVertex2f(0, -1), glVertex2f(1, -1), glVertex2f(1, 1), glVertex2f(0, 1);
        glEnd();
        glColor4f(1, 1, 1, 1);  // the current colour is the render state's: hand it back
    }
    // Fills the window with a colour the halves never use. Blue still there after a flip means
    // that nothing was copied. The clear colour is put back to zero so that later clears are not
    // tinted.
    void ClearWindow(float b) {
        glClearColor(0, 0, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
    }

    std::unique_ptr<nsTest::clGLTestContext> m_ctx;
    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clFrameBufferObjectManager> m_fbo;
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clGraphics> m_graphics;
};

TEST_F(GraphicsTest, FlipStretchesTheMainBufferToTheWindow) {
    Open(1360, 768, 1920, 1080);
    if (IsSkipped()) return;
    EXPECT_FALSE(m_graphics->isSameSize());
    ClearWindow(1);
    m_graphics->bindSequence();
    EXPECT_EQ(clFrameBufferObject::sm_Current, m_graphics->getBuffer());
    DrawHalves();
    m_graphics->unbindSequence();
    const unsigned drawn = m_graphics->getBuffer()->getColorTexture();
    m_graphics->flipSequence();
    // The seam between the halves lies at 1920 / 2 = 960. Sampling two pixels to either side keeps
    // clear of blending at the edge, and the two corners show that the picture fills the whole
    // window.
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(958, 540), 255, 0, 0));
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(962, 540), 0, 255, 0));
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(0, 0), 255, 0, 0));
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(1919, 1079), 0, 255, 0));
    // The next frame draws into the other half; the one shown is the environment texture.
    EXPECT_NE(m_graphics->getBuffer()->getColorTexture(), drawn);
    EXPECT_EQ(m_graphics->getEnvironmentTexture(), drawn);
    // The flip must leave the shared state as the next frame expects it: nothing left pushed,
    // depth test on, and the viewport at window size.
    EXPECT_EQ(m_rs->GetPushDepth(), 0);
    EXPECT_TRUE(m_rs->GetWriteState().b.is_depth_test);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 1920);
}

TEST_F(GraphicsTest, SameSizeWithoutRefreshDrawsStraightToTheWindow) {
    Open(64, 64, 64, 64);
    if (IsSkipped()) return;
    ASSERT_TRUE(m_graphics->isSameSize());
    // Equal sizes alone are not enough for the direct path; refresh has to be off too.
    m_graphics->setRefresh(false);
    ClearWindow(1);
    m_graphics->bindSequence();
    EXPECT_EQ(clFrameBufferObject::sm_Current, nullptr);
    m_graphics->unbindSequence();
    const unsigned before = m_graphics->getBuffer()->getColorTexture();
    m_graphics->flipSequence();
    EXPECT_EQ(m_graphics->getBuffer()->getColorTexture(), before);
    // The blue survives, so neither the bind nor the flip touched the window, and the unchanged
    // texture above shows that the buffer halves were not swapped.
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(32, 32), 0, 0, 255));
}

TEST_F(GraphicsTest, StoppedKeepsTheLastPicture) {
    Open(64, 64, 64, 64);
    if (IsSkipped()) return;
    m_graphics->bindSequence();
    DrawHalves();
    m_graphics->unbindSequence();
    m_graphics->stoppedBuffer(true);
    m_graphics->bindSequence();  // no clear while stopped
    m_graphics->unbindSequence();
    ClearWindow(1);
    m_graphics->flipSequence();  // nothing reaches the window
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(32, 32), 0, 0, 255));
    m_graphics->stoppedBuffer(false);
    m_graphics->flipSequence();
    // x = 8 of 64 lies in the left half, so red here is the picture drawn before the stop. It
    // outlived the bind made while stopped, and the first flip after the restart presents it.
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(8, 32), 255, 0, 0));
}

TEST_F(GraphicsTest, SaveBufferBMPLayout) {
    Open(64, 64, 64, 64);
    if (IsSkipped()) return;
    stFrameBufferObjectParam p = FBOParam[FBO_512x256];
    // The width is chosen so that rows need padding: 1366 * 3 = 4098 bytes, which BMP rounds up to
    // a multiple of 4, giving 4100.
    p.width = 1366, p.height = 2;
    clFrameBufferObject target(p);
    target.bind(false);
    glClearColor(1.0f, 0.5f, 0.25f, 1.0f);
    glClearDepth(0.5);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    const std::string colour = m_dir.file("c.bmp"), depth = m_dir.file("d.bmp");
    // Saving has to come before unbind(), as the pixels are read from the target that is bound.
    m_graphics->saveBufferBMP(colour.c_str(), depth.c_str(), 0, 0, 1366, 2);
    target.unbind();

    const std::string c = nsTest::ReadFile(colour), d = nsTest::ReadFile(depth);
    const size_t row = 1366 * 3 + 2;
    ASSERT_EQ(c.size(), 26 + row * 2);
    ASSERT_EQ(d.size(), c.size());
    // Values are little-endian. The file size is 26 + 2 * 4100 = 8226 = 0x2022, the pixels start
    // at 26 = 14 + 12 header bytes, and 1366 is 0x0556.
    const unsigned char want[26] = {'B', 'M', 0x22, 0x20, 0, 0,    0,    0, 0, 0, 26, 0,  0,
                                    0,   12,  0,    0,    0, 0x56, 0x05, 2, 0, 1, 0,  24, 0};
    EXPECT_EQ(c.substr(0, 26), std::string(reinterpret_cast<const char*>(want), 26));
    EXPECT_EQ(d.substr(0, 26), c.substr(0, 26));
    auto byte = [](const std::string& s, size_t i) {
        return static_cast<int>(static_cast<unsigned char>(s[i]));
    };
    // 0.25 * 255 is 63.75 and 0.5 * 255 is 127.5, so a tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(byte(c, 26), 63, 1);      // blue
    EXPECT_NEAR(byte(c, 27), 127, 1);     // green
    EXPECT_EQ(byte(c, 28), 255);          // red
    EXPECT_EQ(byte(c, 26 + row - 2), 0);  // row padding
    EXPECT_EQ(byte(c, 26 + row - 1), 0);
    // The second row starts 4100 bytes after the first, padding included.
    EXPECT_EQ(byte(c, 26 + row), byte(c, 26));
    // The depth of 0.5 is written as a grey, the same value in all three channels.
    EXPECT_NEAR(byte(d, 26), 127, 1);
    EXPECT_EQ(byte(d, 27), byte(d, 26));
    EXPECT_EQ(byte(d, 28), byte(d, 26));

    // A file that cannot be opened is reported, the other still written.
    EXPECT_FALSE(m_graphics->saveBufferBMP(nullptr, m_dir.file("no/such/dir.bmp").c_str(), 0, 0, 4, 4));
    // A null path just leaves that picture out and does not count as a failure.
    EXPECT_TRUE(m_graphics->saveBufferBMP(m_dir.file("ok.bmp").c_str(), nullptr, 0, 0, 4, 4));
}

}  // namespace
