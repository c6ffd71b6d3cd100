// The stereoscopic display's render targets and side-by-side merge under GL.
#include <gtest/gtest.h>

#include <vector>

#include "common/ScreenSize.h"
#include "draw/Monitor3D.h"
#include "draw/Monitor3DPeers.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"

namespace {

using nsTest::clGLTestContext;
using nsTest::Near;
using nsTest::ReadPixel;

struct stReset {
    int count, width, height;
};
class clPeersRecorder : public clMonitor3DPeers {
public:
    void ResetMultiBuffer(int count, int width, int height) override { resets.push_back({count, width, height}); }
    std::vector<stReset> resets;
};

class Monitor3DGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl.ok()) GTEST_SKIP() << "no GL";
        SCREEN_W = SCREEN_RENDER_W = SCREEN_REAL_W = 64;
        SCREEN_H = SCREEN_RENDER_H = SCREEN_REAL_H = 32;
        rs.reset(new clRenderState);
        ms.reset(new clMatrixStack);
        targets.reset(new clFrameBufferObjectManager);
        clMonitor3DPeers::set(&peers);
    }
    void TearDown() override {
        clMonitor3DPeers::set(nullptr);
        SCREEN_W = SCREEN_REAL_W = SCREEN_RENDER_W = 640;
        SCREEN_H = SCREEN_REAL_H = SCREEN_RENDER_H = 480;
    }
    static void Fill(clMonitor3D& m, int view, float r, float g, float b) {
        ASSERT_TRUE(m.BindFBO(view)) << view;
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(m.UnbindFBO(view));
    }
    static void Merge(clMonitor3D& m) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 64, 32);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        m.DrawMerge();
        glFinish();
    }

    clGLTestContext gl{64, 32};
    std::unique_ptr<clRenderState> rs;
    std::unique_ptr<clMatrixStack> ms;
    std::unique_ptr<clFrameBufferObjectManager> targets;
    clPeersRecorder peers;
};

TEST_F(Monitor3DGLTest, SideBySideHalvesFollowFlipAndATypeChangeRebuildsTheTargets) {
    clMonitor3D m("");
    EXPECT_FALSE(m.BindFBO(0));  // stereo off binds nothing
    m.SetUse3D(true);
    m.SetSwitch(1);
    for (int i = 0; i < 80; ++i) m.Apply();
    ASSERT_EQ(m.GetScreenMax(), 2);
    ASSERT_NE(m.GetFBO(0), nullptr);
    EXPECT_EQ(m.GetFBO(0)->getWidth(), 32);  // half width each
    EXPECT_EQ(m.GetFBO(1)->getHeight(), 32);
    float rate[2];
    ASSERT_TRUE(m.GetViewSizeRate(0, rate));
    EXPECT_FLOAT_EQ(rate[0], 0.5f);
    EXPECT_FLOAT_EQ(rate[1], 1.0f);

    // Binding rules: out of range, and a second bind while one is bound.
    EXPECT_FALSE(m.BindFBO(5));
    ASSERT_TRUE(m.BindFBO(0));
    EXPECT_FALSE(m.BindFBO(1));
    EXPECT_EQ(m.GetActiveScreenNo(), 0);
    EXPECT_FALSE(m.Apply());  // never while a view is bound
    ASSERT_TRUE(m.UnbindFBO(0));
    EXPECT_EQ(m.GetActiveScreenNo(), -1);

    Fill(m, 0, 1, 0, 0);
    Fill(m, 1, 0, 1, 0);
    Merge(m);
    EXPECT_TRUE(Near(ReadPixel(8, 16), 255, 0, 0)) << "left eye on the left";
    EXPECT_TRUE(Near(ReadPixel(56, 16), 0, 255, 0)) << "right eye on the right";
    m.SetFlip(true);
    m.Apply();
    Merge(m);
    EXPECT_TRUE(Near(ReadPixel(8, 16), 0, 255, 0));
    EXPECT_TRUE(Near(ReadPixel(56, 16), 255, 0, 0));

    peers.resets.clear();
    m.SetMonitorType(clMonitor3D::TYPE_VMJ_R2RMLL2);
    EXPECT_EQ(m.GetFBO(4), nullptr);  // until the next Apply
    m.Apply();
    ASSERT_NE(m.GetFBO(4), nullptr);
    EXPECT_EQ(m.GetFBO(4)->getWidth(), 64);
    ASSERT_EQ(peers.resets.size(), 1u);
    EXPECT_EQ(peers.resets[0].count, 5);
    EXPECT_EQ(peers.resets[0].width, 64);
    EXPECT_EQ(peers.resets[0].height, 32);
}

TEST_F(Monitor3DGLTest, FlatTheMergeIsACopyOfTheFullTarget) {
    clMonitor3D m("");
    m.SetUse3D(true);
    for (int i = 0; i < 3; ++i) m.Apply();
    ASSERT_EQ(m.GetScreenMax(), 1);
    // Flat, any view binds the one full-size target.
    ASSERT_TRUE(m.BindFBO(1));
    EXPECT_EQ(m.GetActiveScreenNo(), 0);
    glClearColor(1, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(m.UnbindFBO(1));
    Merge(m);
    EXPECT_TRUE(Near(ReadPixel(8, 16), 255, 255, 0));
    EXPECT_TRUE(Near(ReadPixel(56, 16), 255, 255, 0));
}

}  // namespace
