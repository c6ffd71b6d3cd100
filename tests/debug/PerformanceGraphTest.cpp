// The log's graphs: the scale, the area names' lines and, read back from GL,
// the frame with its guide lines and a curve of the recorded times.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/ScreenSize.h"
#include "debug/PerformanceGraph.h"
#include "graphics/GL.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"

namespace {

TEST(PerformanceGraphTest, ScalePutsOneFrameTimeAtY200AndTheRecordsAcrossTheWidth) {
    clPerformanceGraph g;
    g.fps = 60;
    const struct {
        float ms, y;
    } ys[] = {{0, 700}, {1000.0f / 60, 200}, {1000.0f / 120, 450}, {1000.0f / 30, -300}};
    for (const auto& c : ys) EXPECT_NEAR(g.Y(c.ms), c.y, 1e-3) << c.ms;
    const struct {
        int i, n;
        float x;
    } xs[] = {{0, 10, 50}, {5, 10, 700}, {10, 10, 1350}, {1, 1300, 51}, {0, 0, 50}};
    for (const auto& c : xs) EXPECT_NEAR(g.X(c.i, c.n), c.x, 1e-3) << c.i << "/" << c.n;
}

TEST(PerformanceGraphTest, AreaNamesLoseTheirFirstFiveCharactersAndWrapToTheWidth) {
    using V = std::vector<std::string>;
    const struct {
        const char* name;
        float width;
        V lines;
    } cases[] = {
        {"abcde", 500, {}},  // five characters or fewer: nothing
        {"", 500, {}},
        {"AREA_Harbour", 28, {"Har", "bou", "r"}},  // c = 3: the seven after the fifth in 3 lines
        {"AREA_Harbour", 15, {}},                   // c = 0: too narrow
        {"AREA_Downtown1", 500, {"Downtown1"}},
        {"AREA_ABCDEFGHIJKLMNOPQRS", 500, {"ABCDEFGHIJKLMNO"}},  // a line shows at most 15
    };
    for (const auto& c : cases) EXPECT_EQ(clPerformanceGraph::AreaLines(c.name, c.width), c.lines) << c.name;
}

class PerformanceGraphGLTest : public ::testing::Test {
protected:
    static constexpr int W = 1360, H = 768;
    void SetUp() override {
        RG_REQUIRE_GL(m_gl);
        m_w = SCREEN_W, m_h = SCREEN_H;
        SCREEN_W = W, SCREEN_H = H;
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
    }
    void TearDown() override {
        m_ms.reset();
        m_rs.reset();
        SCREEN_W = m_w, SCREEN_H = m_h;
    }
    // Whether a pixel of that colour lies in the row (screen y, downwards) between x0 and x1.
    static bool RowHas(const std::vector<unsigned char>& px, int y, int x0, int x1, int r, int g, int b) {
        const int row = H - 1 - y;
        for (int x = x0; x < x1; ++x) {
            const unsigned char* p = &px[(size_t(row) * W + x) * 3];
            if (std::abs(p[0] - r) < 8 && std::abs(p[1] - g) < 8 && std::abs(p[2] - b) < 8) return true;
        }
        return false;
    }
    std::vector<unsigned char> Drawn(const clPerformanceGraph::tdLog& log, int fps) {
        clPerformanceGraph g;
        g.fps = fps;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        g.Begin();
        g.DrawFrame(log);
        g.DrawTotal(log, clVector4f(1, 0, 0, 1));
        g.End();
        glFinish();
        std::vector<unsigned char> px(size_t(W) * H * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    nsTest::clGLTestContext m_gl{W, H};
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    int m_w = 0, m_h = 0;
};

TEST_F(PerformanceGraphGLTest, EmptyLogDrawsTheFrameWithTheDottedLinesAt58And55FramesPerSecond) {
    const std::vector<unsigned char> px = Drawn({}, 60);
    EXPECT_TRUE(RowHas(px, 700, 60, 1340, 255, 255, 255));  // base line
    EXPECT_TRUE(RowHas(px, 200, 60, 1340, 0, 255, 255));    // one frame of 60
    // 17.24 ms and 18.18 ms on the scale: y 182.8 and 154.5.
    clPerformanceGraph g;
    g.fps = 60;
    for (float ms : {1000.0f / 58, 1000.0f / 55}) {
        const int y = int(std::lround(g.Y(ms)));
        bool seen = false;
        for (int dy = -1; dy <= 1; ++dy) seen = seen || RowHas(px, y + dy, 60, 1340, 0, 255, 255);
        EXPECT_TRUE(seen) << ms;
    }
    // No curve: nothing red anywhere in the plot.
    for (int y = 10; y < 700; y += 10) EXPECT_FALSE(RowHas(px, y, 51, 1350, 255, 0, 0)) << y;
}

TEST_F(PerformanceGraphGLTest, TotalsAreDrawnAtTheirHeights) {
    clPerformanceGraph::tdLog log(100);
    for (auto& r : log) {
        r.total = 1000.0f / 120;  // half a frame: y 450
        r.area = -1;
    }
    const std::vector<unsigned char> px = Drawn(log, 60);
    EXPECT_TRUE(RowHas(px, 450, 100, 1300, 255, 0, 0));
    EXPECT_FALSE(RowHas(px, 400, 100, 1300, 255, 0, 0));
}

}  // namespace
