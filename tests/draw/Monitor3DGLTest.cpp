// The stereoscopic display's render targets and side-by-side merge under GL.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/ScreenSize.h"
#include "common/ShaderManager.h"
#include "draw/Monitor3D.h"
#include "draw/Monitor3DPeers.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "support/TestSupport.h"

namespace {

using nsTest::clGLTestContext;
using nsTest::Near;
using nsTest::ReadPixel;

struct stReset {
    int count, width, height;
};
class clPeersRecorder : public clMonitor3DPeers {
public:
    void ResetMultiBuffer(int count, int width, int height) override {
        resets.push_back({count, width, height});
    }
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

// The merges that run through the sample data's GLSL programs.
class Monitor3DProgramTest : public Monitor3DGLTest {
protected:
    void SetUp() override {
        Monitor3DGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("shader/resource", dir.path(), error)) << error;
        ASSERT_TRUE(nsMkdata::Write("shader/resource/monitor3d", dir.path(), error)) << error;
        shaders.reset(new clShaderManager);
    }
    void TearDown() override {
        shaders.reset();
        Monitor3DGLTest::TearDown();
    }
    // A display on a type, stereo on at 3D-NORMAL, blended to its end.
    static void Stereo(clMonitor3D& m, clMonitor3D::enMonitorType type) {
        m.SetUse3D(true);
        m.SetMonitorType(type);
        m.SetSwitch(1);
        for (int i = 0; i < 80; ++i) m.Apply();
    }

    nsTest::clTempDir dir;
    nsTest::clScopedCwd cwd{dir.path()};
    std::unique_ptr<clShaderManager> shaders;
};

TEST_F(Monitor3DProgramTest, LineByLineTakesEvenRowsFromTheFirstViewAndFlipSwapsThem) {
    clMonitor3D m("");
    Stereo(m, clMonitor3D::TYPE_LINE_BY_LINE);
    ASSERT_EQ(m.GetScreenMax(), 2);
    Fill(m, 0, 1, 0, 0);
    Fill(m, 1, 0, 1, 0);
    for (bool flip : {false, true}) {
        m.SetFlip(flip);
        m.Apply();
        Merge(m);
        for (int y : {0, 1, 14, 31}) {
            const bool first = (y % 2 == 0) != flip;
            EXPECT_TRUE(Near(ReadPixel(20, y), first ? 255 : 0, first ? 0 : 255, 0))
                << "row " << y << " flip " << flip;
        }
    }
}

// Each view filled with its own grey (51 (v + 1)), so a sub-pixel's value
// names the column it was taken from.
TEST_F(Monitor3DProgramTest, VmjSubPixelsFollowTheSlantedColumnsWithFlipShiftAndErase) {
    clMonitor3D m("");
    Stereo(m, clMonitor3D::TYPE_VMJ_R2RMLL2);
    ASSERT_EQ(m.GetScreenMax(), 5);
    for (int v = 0; v < 5; ++v) {
        const float g = 0.2f * static_cast<float>(v + 1);
        Fill(m, v, g, g, g);
    }
    struct stCase {
        int slope;  // 0 DEG18, 1 DEG24
        bool flip;
        int shift;
        int erase;  // a column shown black, or -1
    };
    const stCase cases[] = {
        {0, false, 0, -1}, {1, false, 0, -1}, {0, true, 0, -1}, {1, false, 2, -1}, {0, false, 0, 3}};
    for (const stCase& c : cases) {
        clMonitor3D::stVMJParam vmj;
        vmj.slopeMode = c.slope;
        vmj.shiftPixel = c.shift;
        if (c.erase >= 0) vmj.erase[c.erase] = true;
        m.SetVMJParam(vmj);
        m.SetFlip(c.flip);
        m.Apply();
        Merge(m);
        const double t = std::tan((c.slope ? 24.0 : 18.0) * 3.14159265358979 / 180.0);
        for (int y : {0, 3, 17, 30})
            for (int x : {0, 1, 5, 22, 63}) {
                const std::vector<int> px = ReadPixel(x, y);
                for (int k = 0; k < 3; ++k) {
                    const int column = static_cast<int>(std::fmod(3 * x + k + std::floor(3.0 * y * t), 5.0));
                    const int flipped = c.flip ? 4 - column : column;
                    const int view =
                        c.shift ? (c.flip ? 4 - (column + c.shift) % 5 : (column + c.shift) % 5) : flipped;
                    const int want = column == c.erase ? 0 : 51 * (view + 1);
                    EXPECT_NEAR(px[k], want, 3) << "x " << x << " y " << y << " k " << k << " slope "
                                                << c.slope << " flip " << c.flip << " shift " << c.shift;
                }
            }
    }
}

TEST_F(Monitor3DProgramTest, VmjDebugModesShowTheViewsInAGridOrNothing) {
    clMonitor3D m("");
    Stereo(m, clMonitor3D::TYPE_VMJ_R2RMLL2);
    for (int v = 0; v < 5; ++v) {
        const float g = 0.2f * static_cast<float>(v + 1);
        Fill(m, v, g, g, g);
    }
    clMonitor3D::stVMJParam vmj;
    vmj.debugMode = 1;
    m.SetVMJParam(vmj);
    m.Apply();
    Merge(m);
    // Thirds of the width, halves of the height from the bottom: views 0-2, then 3-4.
    EXPECT_TRUE(Near(ReadPixel(10, 8), 51, 51, 51));
    EXPECT_TRUE(Near(ReadPixel(31, 8), 102, 102, 102));
    EXPECT_TRUE(Near(ReadPixel(52, 8), 153, 153, 153));
    EXPECT_TRUE(Near(ReadPixel(10, 24), 204, 204, 204));
    EXPECT_TRUE(Near(ReadPixel(31, 24), 255, 255, 255));
    vmj.debugMode = 5;
    m.SetVMJParam(vmj);
    m.Apply();
    Merge(m);
    EXPECT_TRUE(Near(ReadPixel(10, 8), 0, 0, 255)) << "mode 5 draws nothing";
}

TEST_F(Monitor3DProgramTest, NfvShowsItsInputWithoutDisparityShiftsItWithDepthAndModeTenIsTheFirstPassOnly) {
    clMonitor3D m("");
    Stereo(m, clMonitor3D::TYPE_NFV);
    ASSERT_EQ(m.GetScreenMax(), 1);  // one view with its depth
    clMonitor3D::stNFVParam nfv;
    nfv.depthLevel = 0;  // every depth at the focus: no disparity
    m.SetNFVParam(nfv);
    m.Apply();
    ASSERT_TRUE(m.BindFBO(0));
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 16, 32);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ASSERT_TRUE(m.UnbindFBO(0));
    Merge(m);
    EXPECT_TRUE(Near(ReadPixel(4, 16), 0, 255, 0));
    EXPECT_TRUE(Near(ReadPixel(40, 16), 255, 0, 0));
    EXPECT_TRUE(Near(ReadPixel(16, 5), 255, 0, 0)) << "the edge stays where it was";
    EXPECT_TRUE(Near(ReadPixel(15, 5), 0, 255, 0));
    nfv.debugMode = 10;
    m.SetNFVParam(nfv);
    m.Apply();
    Merge(m);
    EXPECT_TRUE(Near(ReadPixel(40, 16), 0, 0, 255)) << "the first pass draws into its own target only";

    // Depth away from the focus: the lens phase moves colour across the edge.
    nfv.debugMode = 0;
    nfv.depthLevel = 4;
    nfv.depthMax = 2;
    m.SetNFVParam(nfv);
    m.Apply();
    Merge(m);
    int moved = 0;
    for (int x = 8; x < 24; ++x) {
        const std::vector<int> px = ReadPixel(x, 16);
        const bool green = Near(px, 0, 255, 0), red = Near(px, 255, 0, 0);
        EXPECT_TRUE(green || red) << "taken from the view, x " << x;
        moved += x < 16 ? red : green;
    }
    EXPECT_GT(moved, 0) << "disparity shifts the picture";
    EXPECT_TRUE(Near(ReadPixel(2, 16), 0, 255, 0)) << "far from the edge the colour stays";
    EXPECT_TRUE(Near(ReadPixel(50, 16), 255, 0, 0));
}

}  // namespace
