// The frame loop's draw step on real GL: each live fiber's Draw lands in the
// main buffer and the flip puts it on the window, every frame.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "draw/QVTexture.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/DdsFile.h"
#include "support/TestSupport.h"
#include "system/ApplicationTestSupport.h"
#include "system/Graphics.h"
#include "system/ProgramEntry.h"

namespace {

// Draws red on the left half and green on the right, every frame it lives.
class clSeqHalvesThread : public clFiber {
public:
    void Run(void*) {
        for (;;) Yield();
    }
    void Draw() override {
        ++sm_draws;
        // The flip of the last frame left its texture on: drawing says what it needs.
        clRenderState* rs = clRenderState::getInstance();
        stTextureState tex = rs->GetTextureState();
        rs->Push();
        tex[0].enable = false;
        rs->SetTextureState(tex);
        rs->SetLighting(false);
        rs->Setup();
        clMatrixStack::getInstance()->SetRenderMatrix();
        glBegin(GL_QUADS);
        glColor3f(0, 1, 0);
        glVertex2f(0, -1), glVertex2f(1, -1), glVertex2f(1, 1), glVertex2f(0, 1);
        glColor3f(1, 0, 0);
        glVertex2f(-1, -1), glVertex2f(0, -1), glVertex2f(0, 1), glVertex2f(-1, 1);
        glEnd();
        glColor4f(1, 1, 1, 1);
        rs->Pop();
    }
    static inline int sm_draws = 0;
};

class ApplicationDrawTest : public nsTest::ApplicationFixture {
protected:
    void SetUp() override {
        nsTest::ApplicationFixture::SetUp();
        m_ctx.reset(new nsTest::clGLTestContext(128, 64));
        if (!m_ctx->ok()) GTEST_SKIP() << "no X display (DISPLAY unset): GL skipped";
        SCREEN_W = 64, SCREEN_H = 32;
        SCREEN_REAL_W = 128, SCREEN_REAL_H = 64;
        ApplyFrameBufferObjectOverrides(64, 32, 64, 32, false, 0);
        m_fbo.reset(new clFrameBufferObjectManager);
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
        m_graphics.reset(new clGraphics);
        glViewport(0, 0, 128, 64);
    }
    void TearDown() override {
        m_graphics.reset();
        m_ms.reset();
        m_rs.reset();
        m_fbo.reset();
        m_ctx.reset();
        nsTest::ApplicationFixture::TearDown();
    }
    std::unique_ptr<nsTest::clGLTestContext> m_ctx;
    std::unique_ptr<clFrameBufferObjectManager> m_fbo;
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clGraphics> m_graphics;
};

}  // namespace

TEST_F(ApplicationDrawTest, FibersDrawIntoTheMainBufferWhichIsFlippedToTheWindow) {
    clSeqHalvesThread::sm_draws = 0;
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    app->RegisterDrawFiber(app->CreateFiber<clSeqHalvesThread>());
    app->RunSequence<nsTest::clSeqCountThread>(3, 0);
    EXPECT_EQ(app->m_frame_count, 3);
    EXPECT_EQ(clSeqHalvesThread::sm_draws, 3);
    // The last frame, stretched from 64x32 to the 128x64 window.
    const std::vector<int> left = nsTest::ReadPixel(10, 32);
    EXPECT_TRUE(nsTest::Near(left, 255, 0, 0)) << left[0] << " " << left[1] << " " << left[2];
    const std::vector<int> right = nsTest::ReadPixel(118, 32);
    EXPECT_TRUE(nsTest::Near(right, 0, 255, 0)) << right[0] << " " << right[1] << " " << right[2];
    EXPECT_EQ(m_rs->GetPushDepth(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ApplicationDrawTest, NothingIsDrawnWhileDrawingIsOff) {
    clSeqHalvesThread::sm_draws = 0;
    app->m_draw = false;
    app->RegisterDrawFiber(app->CreateFiber<clSeqHalvesThread>());
    app->RunSequence<nsTest::clSeqCountThread>(3, 0);
    EXPECT_EQ(clSeqHalvesThread::sm_draws, 0);
    EXPECT_EQ(app->m_frame_count, 3);
}

// The view-clear flag: frames drawn straight into the window (same size, no
// refresh) keep what was there, unless the flag clears colour and depth first.
TEST_F(ApplicationDrawTest, ViewClearClearsColourAndDepthBeforeTheSprites) {
    m_graphics.reset();
    SCREEN_W = SCREEN_REAL_W = 128;
    SCREEN_H = SCREEN_REAL_H = 64;
    m_graphics.reset(new clGraphics);
    m_graphics->setRefresh(false);
    ASSERT_TRUE(m_graphics->isSameSize());
    for (bool viewClear : {false, true}) {
        SCOPED_TRACE(viewClear);
        glClearColor(0, 0, 1, 1);
        glClearDepth(0.25);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        m_graphics->setViewClear(viewClear);
        app->RunSequence<nsTest::clSeqCountThread>(1, 0);
        const std::vector<int> px = nsTest::ReadPixel(64, 32);
        if (viewClear)
            EXPECT_TRUE(nsTest::Near(px, 0, 0, 0)) << px[0] << " " << px[1] << " " << px[2];
        else
            EXPECT_TRUE(nsTest::Near(px, 0, 0, 255)) << px[0] << " " << px[1] << " " << px[2];
        float depth = 0;
        glReadPixels(64, 32, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        EXPECT_NEAR(depth, viewClear ? 1.0f : 0.25f, 0.01f);
    }
    m_graphics->setViewClear(false);
}

// Every texture upload of a long load runs the system tick once it is due:
// coins, sound and the link are served between the textures, from disk and
// from the file cache's copy alike.
TEST_F(ApplicationDrawTest, LongTextureLoadKeepsCoinsSoundAndTheLinkServed) {
    ASSERT_EQ(qvCreateTextureControler(), 1);
    nsTest::clTempDir dir;
    const std::string dds =
        nsMkdata::WriteDds(nsMkdata::DDS_ARGB8888, 64, 64, 1, false, [](int, int, int, int) {
            return nsMkdata::stRGBA{0, 255, 0, 255};
        });
    const std::string file = dir.file("tex.dds");
    std::ofstream(file, std::ios::binary).write(dds.data(), static_cast<std::streamsize>(dds.size()));
    app->SetUseSyncSystems(true);
    const int textures = 6;
    for (int i = 0; i < textures; ++i) {
        SCOPED_TRACE(i);
        // The load has run a second since the last tick; a coin came in meanwhile.
        app->m_sync_time = nsApplication::Now() - 1.0;
        peers.credit = i + 1;
        const std::string name = "tex" + std::to_string(i) + ".dds";
        if (i % 2 == 0)
            qv_control_texture->loadTexture(file.c_str(), name.c_str(), i, false, false, GL_REPEAT);
        else
            qv_control_texture->loadTextureFromMemory(dds.data(), static_cast<unsigned>(dds.size()),
                                                      file.c_str(), name.c_str(), i, false, false, GL_REPEAT);
        EXPECT_GT(qv_control_texture[i].glTexture, 0u);
        EXPECT_EQ(app->m_tick_count, i + 1);
        EXPECT_EQ(peers.coinUpdates, i + 1);
        EXPECT_EQ(peers.audioUpdates, i + 1);
        EXPECT_EQ(peers.netUpdates, i + 1);
        EXPECT_EQ(app->m_coin, i + 1);
    }
    EXPECT_EQ(m_rs->GetPushDepth(), 0);
    qvDestoryTextureControler();
}
