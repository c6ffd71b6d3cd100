#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/ScreenShots.h"

namespace {

class ScreenRunTest : public nsTest::clScreenRunTest {};

// The credit page's script through the program: "0/3" and the price 3, then
// "1/3" with "2 more", then "05/12" with "7 more", then free play.
TEST_F(ScreenRunTest, CreditPageScript) {
    const nsTest::stRunResult r = Screen({"credit", "--frames", "480", "--shot", "30:a.ppm", "--shot", "90:b.ppm",
                                          "--shot", "430:c.ppm", "--shot", "470:d.ppm"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (const char* shot : {"a.ppm", "d.ppm"}) {
        const nsTest::stShot p = nsTest::ReadShot(m_dir.file(shot));
        EXPECT_TRUE(p.ok()) << shot;
        EXPECT_EQ(p.w, 1360) << shot;
    }
    const struct {
        const char* file;
        std::set<int> shown, absent;
    } cases[] = {
        {"a.ppm", {722, 725, 927}, {1162, 1065}},
        {"b.ppm", {723, 725, 1162}, {1065}},
        {"c.ppm", {722, 727, 723, 724, 1167}, {1065}},
        {"d.ppm", {1065}, {1167}},
    };
    for (const auto& c : cases) {
        const nsTest::stShot shot = nsTest::ReadShot(m_dir.file(c.file));
        for (int id : c.shown) EXPECT_TRUE(shot.has(id)) << c.file << ": " << id;
        for (int id : c.absent) EXPECT_FALSE(shot.has(id)) << c.file << ": " << id;
        nsTest::ExpectWordsApart(shot, c.file);
    }
}

// A flow run's reduced targets: the shot holds a quarter of the pixels, and
// the page draws the same entries at the same layout places, over the same
// picture read in layout units.
TEST_F(ScreenRunTest, ReducedTargetsKeepTheLayout) {
    const nsTest::stShot full = Shots("credit", 100, {90})[0];
    FlowSize();
    const nsTest::stShot half = Shots("credit", 100, {90})[0];
    ASSERT_TRUE(full.ok() && half.ok());
    EXPECT_EQ(nsTest::ReadFile(m_dir.file("s90.ppm")).substr(0, 11), "P6\n680 384\n");
    EXPECT_EQ(half.w, full.w);
    EXPECT_EQ(half.h, full.h);
    ASSERT_FALSE(full.entries.empty());
    ASSERT_EQ(half.entries.size(), full.entries.size());
    for (size_t i = 0; i < full.entries.size(); ++i) {
        const nsTest::stShotEntry &a = full.entries[i], &b = half.entries[i];
        EXPECT_EQ(b.image, a.image) << i;
        EXPECT_EQ(b.x0, a.x0) << i;
        EXPECT_EQ(b.y0, a.y0) << i;
        EXPECT_EQ(b.x1, a.x1) << i;
        EXPECT_EQ(b.y1, a.y1) << i;
    }
    // Away from the edges of what is drawn, the two pictures agree.
    int same = 0, points = 0;
    for (int y = 8; y < full.h; y += 16)
        for (int x = 8; x < full.w; x += 16, ++points) same += nsTest::Near(half.at(x, y), full.at(x, y), 24);
    EXPECT_GT(same, points * 9 / 10) << same << " of " << points;
}

TEST(ScreenRunArgs, UnknownPageIsRefused) {
    const nsTest::stRunResult r = nsTest::Run({nsTest::BinDir() + "/tools/screenrun/screenrun", "nosuchpage"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("credit"), std::string::npos) << "the usage lists the pages";
}

}  // namespace
