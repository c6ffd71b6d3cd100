// The car viewer's frames, read back: the showroom and one car at four depths.
// Its BMP screenshots stay in the build tree as test artefacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "carview/CarView.h"
#include "graphics/GLTestContext.h"
#include "mkdata/Mkdata.h"
#include "support/TestSupport.h"

namespace {

std::string Artefact(const std::string& name) {
    const char* bin = std::getenv("RACEGAME_BIN_DIR");
    return std::string(bin ? bin : ".") + "/tests/race_draw/" + name;
}

TEST(CarViewTest, ShowroomAndDistances) {
    nsTest::clGLTestContext gl;
    RG_REQUIRE_GL(gl);
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("csv/car", dir.path(), error)) << error;
    ASSERT_TRUE(nsMkdata::Write("model/car", dir.path(), error)) << error;
    nsTest::clScopedCwd cwd(dir.path());
    nsCarView::clScene scene;

    scene.DrawShowroom();
    EXPECT_TRUE(scene.SaveBMP(Artefact("carview_showroom.bmp")));
    // Along the middle row: the floor colour and many car colours.
    std::set<int> hues;
    for (int x = 0; x < nsCarView::clScene::WIDTH; x += 4) {
        const std::vector<int> p = scene.Pixel(x, nsCarView::clScene::HEIGHT / 2);
        hues.insert((p[0] / 64) * 16 + (p[1] / 64) * 4 + p[2] / 64);
    }
    EXPECT_GE(hues.size(), 6u);

    nsCarView::stOptions one;
    one.showroom = false;
    one.car = 6;
    one.parts.m_wheel = 5;
    const struct {
        float d;
        int level;
    } depths[] = {{200, 0}, {275, 1}, {325, 2}, {400, 2}};
    for (const auto& c : depths) {
        one.distance = c.d;
        EXPECT_EQ(scene.DrawSingle(one), c.level) << c.d;
        EXPECT_TRUE(
            scene.SaveBMP(Artefact("carview_car6_" + std::to_string(static_cast<int>(c.d)) + ".bmp")));
    }
}

TEST(CarViewTest, Options) {
    const struct {
        std::vector<const char*> argv;
        bool ok;
    } cases[] = {
        {{"carview", "showroom", "a.bmp"}, true},
        {{"carview", "car", "3", "--parts", "2,3,2,2,3,4,5", "--distance", "300", "--turn", "45"}, true},
        {{"carview", "car", "9"}, false},
        {{"carview", "car", "3", "--parts", "1,2"}, false},
        {{"carview", "fly"}, false},
    };
    for (const auto& c : cases) {
        nsCarView::stOptions o;
        std::string error;
        std::vector<char*> argv;
        for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(nsCarView::ParseOptions(static_cast<int>(argv.size()), argv.data(), &o, &error), c.ok)
            << error;
    }
    nsCarView::stOptions o;
    std::string error;
    const char* argv[] = {"carview", "car", "3", "--parts", "2,3,2,2,3,4,5", "out.bmp"};
    ASSERT_TRUE(nsCarView::ParseOptions(6, const_cast<char**>(argv), &o, &error));
    EXPECT_EQ(o.parts.m_wheel, 5);
    EXPECT_EQ(o.parts.m_bodyColor, 2);
    EXPECT_EQ(o.out, "out.bmp");
}

}  // namespace

// The GT wings seen from behind: the blade stands on its stays, nothing of
// them pokes up through it (a stay centred on the blade read as a dark cross
// above every car on the grid).
TEST(CarViewTest, GtWingsStandOnTheirStays) {
    nsTest::clGLTestContext gl;
    RG_REQUIRE_GL(gl);
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("csv/car", dir.path(), error)) << error;
    ASSERT_TRUE(nsMkdata::Write("model/car", dir.path(), error)) << error;
    nsTest::clScopedCwd cwd(dir.path());
    nsCarView::clScene scene;
    const int W = nsCarView::clScene::WIDTH, H = nsCarView::clScene::HEIGHT;
    for (int wing : {2, 3}) {
        nsCarView::stOptions o;
        o.showroom = false;
        o.parts.m_wing = wing;
        o.distance = 260;
        o.turn = 180;
        scene.DrawSingle(o);
        // y from the top (the viewer reads from the bottom).
        auto dark = [&](int x, int y) {
            const std::vector<int> p = scene.Pixel(x, H - 1 - y);
            return p[0] + p[1] + p[2] < 150;
        };
        // The blade: the topmost row (y from the top) with a long dark run.
        int blade = -1;
        for (int y = 0; y < H && blade < 0; ++y) {
            int run = 0, longest = 0;
            for (int x = 0; x < W; ++x) run = dark(x, y) ? run + 1 : 0, longest = std::max(longest, run);
            if (longest >= 40) blade = y;
        }
        ASSERT_GT(blade, 2) << "wing " << wing << " in view";
        int above = 0;
        for (int y = 0; y < blade - 1; ++y)
            for (int x = 0; x < W; ++x) above += dark(x, y);
        EXPECT_EQ(above, 0) << "wing " << wing << ": dark pixels above the blade at row " << blade;
    }
}
