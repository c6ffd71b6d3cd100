// courseview on each generated city under Xvfb: the screenshots it writes,
// checked by content (sky above, buildings either side, grey road below, New
// York dark with lit windows), and the map's area advancing as the race
// moves the player along the course.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "courseview/CourseView.h"
#include "graphics/GLTestContext.h"
#include "mkdata/Mkdata.h"
#include "support/TestSupport.h"

namespace {

struct stRGB {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

// A 24-bit BMP as courseview writes it (rows bottom up, padded to 4 bytes).
struct stShot {
    int w = 0, h = 0;
    std::vector<uint8_t> bytes;
    explicit stShot(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (bytes.size() < 26) return;
        w = bytes[18] | bytes[19] << 8;
        h = bytes[20] | bytes[21] << 8;
    }
    // y from the top.
    stRGB At(int x, int y) const {
        const size_t row = (static_cast<size_t>(w) * 3 + 3) & ~size_t(3);
        const size_t at = 26 + row * static_cast<size_t>(h - 1 - y) + 3 * static_cast<size_t>(x);
        return {bytes[at + 2], bytes[at + 1], bytes[at]};
    }
    // Share of the pixels of a box for which the test holds.
    template <class F>
    float Share(int x0, int y0, int x1, int y1, F test) const {
        int n = 0, k = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) k += test(At(x, y));
        return n ? static_cast<float>(k) / static_cast<float>(n) : 0.0f;
    }
};

bool Grey(const stRGB& c) {
    return std::abs(c.r - c.g) < 18 && std::abs(c.g - c.b) < 18 && c.r > 35 && c.r < 210;
}
// Warm window light against the dark façades.
bool Lit(const stRGB& c) { return c.r > 100 && c.r > c.b + 40 && c.g > c.b + 20; }

class CourseView : public ::testing::TestWithParam<int> {};

TEST_P(CourseView, ScreenshotsShowTheCityAroundTheRace) {
    const int course = GetParam();
    nsTest::clGLTestContext gl(nsCourseView::WIDTH, nsCourseView::HEIGHT);
    RG_REQUIRE_GL(gl);
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsMkdata::WriteAll(dir.path(), error)) << error;
    nsTest::clScopedCwd cwd(dir.path());
    nsCourseView::stOptions o;
    o.course = course;
    o.frames = course == 4 ? 900 : 600;  // New York runs on until the area changes
    o.shotEvery = 300;
    o.out = "shot";
    const nsCourseView::stResult r = nsCourseView::Run(o);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.frames, o.frames);
    ASSERT_EQ(r.shots.size(), static_cast<size_t>(o.frames / 300));
    // Kept as artefacts beside the test's output.
    const std::string keep = nsTest::BinDir() + "/courseview_" + std::to_string(course) + ".bmp";
    std::ifstream src(r.shots.back(), std::ios::binary);
    std::ofstream(keep, std::ios::binary) << src.rdbuf();

    const stShot s(r.shots.back());
    ASSERT_EQ(s.w, nsCourseView::WIDTH);
    ASSERT_EQ(s.h, nsCourseView::HEIGHT);
    const int W = s.w, H = s.h;
    // Below the horizon: grey asphalt (and the grey cars on it).
    EXPECT_GT(s.Share(0, H * 3 / 4, W, H, Grey), 0.25f);
    // Façades on both sides: the upper side strips are not the sky's colour.
    const stRGB sky = s.At(W / 2, 2);
    auto unlikeSky = [&](const stRGB& c) {
        return std::abs(c.r - sky.r) + std::abs(c.g - sky.g) + std::abs(c.b - sky.b) > 40;
    };
    EXPECT_GT(s.Share(0, H / 8, W / 6, H / 2, unlikeSky), 0.6f) << "left façades";
    EXPECT_GT(s.Share(W * 5 / 6, H / 8, W, H / 2, unlikeSky), 0.6f) << "right façades";
    if (course == 4) {
        EXPECT_LT(sky.Sum(), 120) << "New York's sky is dark";
        EXPECT_GT(s.Share(0, 0, W, H / 2, Lit), 0.01f) << "lit windows";
        // The player has moved on: the map's area follows.
        EXPECT_EQ(r.areas.front(), 0);
        EXPECT_GT(r.areas.back(), 0);
    } else {
        EXPECT_GT(sky.b, sky.r) << "a blue sky band at the top";
        EXPECT_GT(sky.Sum(), 250);
    }
}

INSTANTIATE_TEST_SUITE_P(Cities, CourseView, ::testing::Values(1, 2, 3, 4));

}  // namespace
