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

TEST(ScreenRunArgs, UnknownPageIsRefused) {
    const nsTest::stRunResult r = nsTest::Run({nsTest::BinDir() + "/tools/screenrun/screenrun", "nosuchpage"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("credit"), std::string::npos) << "the usage lists the pages";
}

}  // namespace
