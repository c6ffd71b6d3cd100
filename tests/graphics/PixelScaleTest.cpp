#include <gtest/gtest.h>

#include <vector>

#include "graphics/GL.h"
#include "graphics/GLTestContext.h"
#include "graphics/PixelScale.h"

namespace {

class PixelScaleTest : public testing::Test {
protected:
    void SetUp() override {
        if (!m_ctx.ok()) GTEST_SKIP() << "no X display (DISPLAY unset): GL skipped";
    }
    void TearDown() override { nsPixelScale::SetDivisor(1); }
    static std::vector<GLint> Viewport() {
        std::vector<GLint> v(4);
        glGetIntegerv(GL_VIEWPORT, v.data());
        return v;
    }
    nsTest::clGLTestContext m_ctx;
};

// A layout rectangle's viewport at each divisor; a divisor out of range
// renders at full size.
TEST_F(PixelScaleTest, LayoutViewportsInPixels) {
    const struct {
        int set, divisor;
        std::vector<GLint> viewport;  // of the layout rectangle (680, 384) 1360 x 768
    } cases[] = {
        {1, 1, {680, 384, 1360, 768}},  {2, 2, {340, 192, 680, 384}},
        {3, 3, {226, 128, 453, 256}},   {0, 1, {680, 384, 1360, 768}},
        {-2, 1, {680, 384, 1360, 768}}, {nsPixelScale::MAX_DIVISOR + 1, 1, {680, 384, 1360, 768}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        nsPixelScale::SetDivisor(c.set);
        EXPECT_EQ(nsPixelScale::Divisor(), c.divisor);
        LayoutViewport(680, 384, 1360, 768);
        EXPECT_EQ(Viewport(), c.viewport);
    }
    // A thin line keeps a pixel; nothing stays nothing.
    nsPixelScale::SetDivisor(4);
    EXPECT_EQ(nsPixelScale::ToPixels(3), 1);
    EXPECT_EQ(nsPixelScale::ToPixels(0), 0);
}

}  // namespace
