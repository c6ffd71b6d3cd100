// The race's timer statistics and the live bars: which frames count, the
// report's lines, and the bars' colours read back from GL.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/ScreenSize.h"
#include "debug/RacePerformanceChecker.h"
#include "graphics/GL.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "system/PerformanceMonitor.h"

namespace {

// One frame of the monitor with these timer values, in seconds.
void Frame(clPerformanceMonitor& pm, std::initializer_list<std::pair<int, double>> values) {
    for (const auto& v : values) pm.m_timer[v.first].current = v.second;
    pm.frameStep();
}

TEST(RacePerformanceCheckerTest, TheFirstTwoFramesAfterConstructionAreLeftOutAndResetKeepsThatRule) {
    clPerformanceMonitor pm;
    clRacePerformanceChecker checker;
    Frame(pm, {{0, 0.010}, {51, 0.002}});
    // The free-memory query answers -1: the first frame sees it fall from 0,
    // the second is the frame after that fall.
    const int expected[] = {0, 0, 1, 2};
    for (int f : expected) {
        checker.Update();
        EXPECT_EQ(checker.Stats().frames, f);
    }
    checker.Reset();
    checker.Update();
    EXPECT_EQ(checker.Stats().frames, 1);
    EXPECT_FLOAT_EQ(checker.Stats().sum[0], 0.010f);
    EXPECT_FLOAT_EQ(checker.Stats().min[6], 0.002f);
    EXPECT_FLOAT_EQ(checker.Stats().min[7], 0.0f);
}

TEST(RacePerformanceCheckerTest, FramesWithoutATotalAreNotCountedAndTheStatisticsFollowTheTimers) {
    clPerformanceMonitor pm;
    clRacePerformanceChecker checker;
    checker.Update();
    checker.Update();
    const double totals[] = {0.0, 0.012, 0.020, 0.016};
    for (double t : totals) {
        Frame(pm, {{0, t}});
        checker.Update();
    }
    const clRacePerformanceChecker::stPimpl& s = checker.Stats();
    EXPECT_EQ(s.frames, 3);
    EXPECT_FLOAT_EQ(s.min[0], 0.012f);
    EXPECT_FLOAT_EQ(s.max[0], 0.020f);
    EXPECT_FLOAT_EQ(s.sum[0], 0.048f);
    EXPECT_FLOAT_EQ(s.min[1], 0.0f);
    EXPECT_FLOAT_EQ(s.max[23], 0.0f);
}

TEST(RacePerformanceCheckerTest, ReportPrintsEveryTimerInTableOrder) {
    clPerformanceMonitor pm;
    Frame(pm, {{0, 0.0125}, {28, 0.001}, {25, 0.00012355}});
    const clRacePerformanceChecker checker;
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    checker.DispFile(f);
    std::rewind(f);
    std::string text;
    char buf[256];
    while (std::fgets(buf, sizeof buf, f)) text += buf;
    std::fclose(f);
    const char* kGolden =
        "NAME [TOTAL        ] CURRENT [12.5000 ms] \n"
        "NAME [JOB          ] CURRENT [0.0000 ms] \n"
        "NAME [DRAW         ] CURRENT [0.0000 ms] \n"
        "NAME [SWAP         ] CURRENT [0.0000 ms] \n"
        "NAME [APPDRAW      ] CURRENT [0.0000 ms] \n"
        "NAME [SHADOW       ] CURRENT [0.0000 ms] \n"
        "NAME [MAP DRAW ALL ] CURRENT [0.0000 ms] \n"
        "NAME [MAP DRAW ALP ] CURRENT [0.0000 ms] \n"
        "NAME [CAR DRAW OPA ] CURRENT [0.0000 ms] \n"
        "NAME [CAR DRAW ALP ] CURRENT [0.0000 ms] \n"
        "NAME [BLACK MARK   ] CURRENT [0.0000 ms] \n"
        "NAME [CAR EFF DRAW ] CURRENT [0.0000 ms] \n"
        "NAME [DRAW PARTI   ] CURRENT [0.0000 ms] \n"
        "NAME [EFF END SC   ] CURRENT [0.0000 ms] \n"
        "NAME [EFF DRAW BUF ] CURRENT [0.0000 ms] \n"
        "NAME [CONS DRAW    ] CURRENT [0.0000 ms] \n"
        "NAME [OTHER CAR    ] CURRENT [0.0000 ms] \n"
        "NAME [OBJECT       ] CURRENT [0.0000 ms] \n"
        "NAME [SPR DRAW     ] CURRENT [1.0000 ms] \n"
        "NAME [GF           ] CURRENT [0.0000 ms] \n"
        "NAME [AUDIO        ] CURRENT [0.0000 ms] \n"
        "NAME [AUDIO N      ] CURRENT [0.0000 ms] \n"
        "NAME [AUDIO E      ] CURRENT [0.0000 ms] \n"
        "NAME [FBO          ] CURRENT [0.1235 ms] \n";
    EXPECT_EQ(text, kGolden);
}

class RacePerformanceBarTest : public ::testing::Test {
protected:
    static constexpr int W = 400, H = 200;
    void SetUp() override {
        RG_REQUIRE_GL(m_gl);
        m_w = SCREEN_W, m_h = SCREEN_H;
        SCREEN_W = W, SCREEN_H = H;
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
        glViewport(0, 0, W, H);
    }
    void TearDown() override {
        m_ms.reset();
        m_rs.reset();
        SCREEN_W = m_w, SCREEN_H = m_h;
    }
    nsTest::clGLTestContext m_gl{W, H};
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    int m_w = 0, m_h = 0;
};

TEST_F(RacePerformanceBarTest, ColoursTurnAtTheFrameTimesOf60And55FramesPerSecond) {
    // The total bar's x lies at 0.95 W, the map bar one step (0.03 W) left of it;
    // a pixel just above the bottom line (0.65 H, y downwards) holds the value's colour.
    const int totalX = int(0.95f * W) + 7, mapX = int(0.95f * W - 18) + 7;
    const int row = H - int(0.65f * H) + 2;  // GL rows count from the bottom
    const struct {
        double total, map;
        int tr, tg, tb, mr, mg, mb;
    } cases[] = {
        {0.010, 0.003, 51, 51, 153, 51, 51, 153},           // both below their limits: blue
        {0.016666668, 0.0031, 153, 153, 51, 153, 153, 51},  // at the lower limits: yellow
        {0.018181818, 0.0036, 153, 51, 51, 153, 51, 51},    // at the upper limits: red
    };
    for (const auto& c : cases) {
        clPerformanceMonitor pm;
        Frame(pm, {{PERF_TOTAL, c.total}, {PERF_MAP_DRAW_ALL, c.map}});
        clRacePerformanceBar bar;
        bar.SetDrawFlag(true, true);
        bar.Update();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        bar.Draw();
        glFinish();
        EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(totalX, row), c.tr, c.tg, c.tb)) << c.total;
        EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(mapX, row), c.mr, c.mg, c.mb)) << c.map;
    }
}

TEST_F(RacePerformanceBarTest, TheBarFillsItsShareOfOneFrameOverTheGreyBackground) {
    clPerformanceMonitor pm;
    Frame(pm, {{PERF_TOTAL, 0.5 / 60.0}});
    clRacePerformanceBar bar;
    bar.Draw();  // no flag: nothing
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    bar.SetDrawFlag(true, false);
    bar.Update();
    EXPECT_NEAR(bar.Values().total_ms, 8.3333f, 1e-3);
    bar.Draw();
    glFinish();
    const int x = int(0.95f * W) + 7;
    // Half a frame fills the lower half of the 0.55 H bar; above it the background.
    const int bottom = H - int(0.65f * H), full = int(0.55f * H);
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(x, bottom + full / 4), 51, 51, 153));
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(x, bottom + 3 * full / 4), 25, 25, 25, 4));
    // The map bar is off.
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(int(0.95f * W - 18) + 7, bottom + 4), 0, 0, 0));
}

}  // namespace
