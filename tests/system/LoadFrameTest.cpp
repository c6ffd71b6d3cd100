#include <gtest/gtest.h>

#include "system/LoadFrame.h"
#include "system/XSystem.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <memory>

#include "common/Config.h"
#include "common/Fader.h"
#include "common/ScreenSize.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "support/TestSupport.h"
#include "system/Graphics.h"
#include "system/ProgramEntry.h"
// Xlib after gtest: its macros (None, Bool) clash with gtest names.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using nsLoadFrame::enRedraw;

constexpr int W = 320, H = 240;

struct stPixel {
    int r, g, b;
};

// What the window shows, from the X server (y counted from the top).
stPixel Shown(int x, int y) {
    Display* dpy = glXGetCurrentDisplay();
    XImage* image = XGetImage(dpy, glXGetCurrentDrawable(), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return {-1, -1, -1};
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

void WaitFrame() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

class LoadFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "DISPLAY unset: window tests skipped";
        ASSERT_TRUE(InitializeXSystem(stInitializeXSystemData{false, false, false, 0, W, H, 24}));
        m_open = true;
        SCREEN_W = SCREEN_REAL_W = W;
        SCREEN_H = SCREEN_REAL_H = H;
        m_cwd.reset(new nsTest::clScopedCwd(m_dir.path()));
        m_config.reset(new clConfig);
        ApplyFrameBufferObjectOverrides(W, H, W, H, false, 0);
        m_fbo.reset(new clFrameBufferObjectManager);
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
        m_graphics.reset(new clGraphics);
        // On screen: red.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDrawBuffer(GL_BACK);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
        XSystemSwapBuffers();
        nsLoadFrame::Presented();
    }
    void TearDown() override {
        m_graphics.reset();
        m_ms.reset();
        m_rs.reset();
        m_fbo.reset();
        m_config.reset();
        m_cwd.reset();
        if (m_open) QuitXSystem();
    }
    clFader& Fader() { return *m_graphics->getFader(); }

    bool m_open = false;
    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clFrameBufferObjectManager> m_fbo;
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clGraphics> m_graphics;
};

TEST_F(LoadFrameTest, StepsInsideASpanPresentACoveringFadeAgain) {
    Fader().setFade(0, 0, 0, true);
    nsLoadFrame::Presented();
    // The ended screen sets the fader clear: the screen still shows the cover.
    Fader().setFade(1, 1, 0, true);
    const long before = nsLoadFrame::PresentedCount();
    // A target bound by the construction, its scissor test and clear colour are left as they were.
    GLuint fbo = 0, tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    glEnable(GL_SCISSOR_TEST);
    {
        const nsLoadFrame::clSpan loading;
        WaitFrame();
        nsLoadFrame::Step();
        EXPECT_EQ(nsLoadFrame::PresentedCount(), before + 1);
        // Within a frame time of the last swap a step presents nothing.
        nsLoadFrame::Step();
        EXPECT_EQ(nsLoadFrame::PresentedCount(), before + 1);
        WaitFrame();
        nsLoadFrame::Step();
        EXPECT_EQ(nsLoadFrame::PresentedCount(), before + 2);
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), fbo);
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        GLfloat clear[4] = {0, 0, 0, 0};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        EXPECT_FLOAT_EQ(clear[1], 0.5f);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &tex);
    glFinish();
    const stPixel centre = Shown(W / 2, H / 2), corner = Shown(2, 2);
    EXPECT_EQ(centre.r, 0);
    EXPECT_EQ(centre.b, 0);
    EXPECT_EQ(corner.r, 0);
}

TEST_F(LoadFrameTest, StepsPresentNothingOutsideASpanOffTheDrawingThreadOrOverADrawnBackBuffer) {
    Fader().setFade(0, 0, 0, true);
    nsLoadFrame::Presented();
    const long before = nsLoadFrame::PresentedCount();
    WaitFrame();
    nsLoadFrame::Step();
    EXPECT_EQ(nsLoadFrame::PresentedCount(), before);
    {
        const nsLoadFrame::clSpan outer;
        {
            const nsLoadFrame::clSpan inner;
        }
        // A fiber's thread: no GL context there, and not the loading thread.
        std::thread([] { nsLoadFrame::Step(); }).join();
        EXPECT_EQ(nsLoadFrame::PresentedCount(), before);
        // A frame with a half-clear fade, then a warm-up draw into the back
        // buffer: the picture is held.
        Fader().setFade(0.5f, 0.5f, 0, true);
        nsLoadFrame::Presented();
        WaitFrame();
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        nsLoadFrame::BackBufferUsed();
        nsLoadFrame::Step();
        EXPECT_EQ(nsLoadFrame::PresentedCount(), before);
        // The inner span's end left the outer one open: a frame whose
        // fade-out was under way is presented finished.
        Fader().setFade(1, 0, 1, true);
        nsLoadFrame::Presented();
        WaitFrame();
        nsLoadFrame::Step();
        EXPECT_EQ(nsLoadFrame::PresentedCount(), before + 1);
    }
}

TEST(LoadFrameRedraw, CoverFirstThenAKeptBackBufferElseHold) {
    const struct {
        bool fader;
        float level, target;
        unsigned age;
        bool kept;
        enRedraw want;
    } cases[] = {
        {true, 0.0f, 0.0f, 2, false, enRedraw::DRAW_COVER},  // covered: whatever the back buffer holds
        {true, 0.0f, 1.0f, 1, true, enRedraw::DRAW_COVER},   // covered, a fade-in about to start
        {true, 0.3f, 0.0f, 0, false, enRedraw::DRAW_COVER},  // a fade-out the screen ended within
        {true, 0.5f, 1.0f, 1, true, enRedraw::SWAP_AS_IS},
        {false, 0.0f, 0.0f, 1, true, enRedraw::SWAP_AS_IS},
        {true, 0.5f, 0.5f, 1, false, enRedraw::HOLD},  // drawn into since the last frame
        {true, 1.0f, 1.0f, 0, true, enRedraw::HOLD},   // age unknown
        {true, 1.0f, 1.0f, 2, true, enRedraw::HOLD},   // a flipping swap: an older frame
        {false, 0.0f, 0.0f, 3, true, enRedraw::HOLD},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nsLoadFrame::ChooseRedraw(c.fader, c.level, c.target, c.age, c.kept), c.want)
            << c.fader << " " << c.level << " " << c.target << " " << c.age << " " << c.kept;
}

}  // namespace
