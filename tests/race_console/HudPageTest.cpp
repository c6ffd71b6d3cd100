// screenrun hud through the program: the HUD of a headless race on the
// generated data, read from its screenshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "mkdata/Mkdata.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"

namespace {

// The sprite entries of a shot's frame: image and first corner, one a line.
struct stEntry {
    int image;
    float x, y;
};

std::vector<stEntry> Entries(const std::string& path) {
    std::vector<stEntry> out;
    std::istringstream in(nsTest::ReadFile(path));
    stEntry e;
    while (in >> e.image >> e.x >> e.y) out.push_back(e);
    return out;
}

// Entries of `image` whose corner lies in the rectangle.
int Count(const std::vector<stEntry>& v, int image, float x0, float y0, float x1, float y1) {
    int n = 0;
    for (const stEntry& e : v) n += e.image == image && e.x >= x0 && e.x < x1 && e.y >= y0 && e.y < y1;
    return n;
}

class HudPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteAll(m_dir.path(), error)) << error;
        const std::string why = m_sound.setUp(m_dir.path());
        if (!why.empty()) GTEST_SKIP() << why;
    }
    nsTest::stRunResult Screen(std::vector<std::string> args) {
        args.insert(args.begin(), nsTest::BinDir() + "/tools/screenrun/screenrun");
        return nsTest::Run(args, m_dir.path());
    }
    nsTest::clTempDir m_dir;
    nsTest::clGameSound m_sound;
};

// The screenshots of this machine's X server read back black (the window's
// front buffer), so the frames are checked through their sprite entries:
// the atlas rectangles at the places of mkdata's HUD layout.
TEST_F(HudPageTest, HeadlessRaceShowsTheHudWithAndWithoutKilometres) {
    for (bool km : {false, true}) {
        SCOPED_TRACE(km);
        std::vector<std::string> args = {"hud", "--course", "1", "--frames", "760", "--shot", "200:intro.ppm",
                                         "--shot", "750:race.ppm"};
        if (km) args.push_back("--km");
        const nsTest::stRunResult r = Screen(args);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const std::vector<stEntry> intro = Entries(m_dir.file("intro.ppm.entries"));
        const std::vector<stEntry> race = Entries(m_dir.file("race.ppm.entries"));
        // The time's label and three digits at the top centre (atlas 70), the
        // meter's three digits bottom right (atlas 71), the place and its
        // suffix top left (atlas 70).
        EXPECT_GE(Count(race, 70, 540, 0, 820, 60), 4);
        EXPECT_GE(Count(race, 71, 1120, 620, 1260, 680), 3);
        EXPECT_GE(Count(race, 70, 140, 10, 280, 60), 2);
        // The city's intro (atlas 901) in the centre, gone once racing.
        EXPECT_GE(Count(intro, 901, 300, 300, 1100, 380), 5);
        EXPECT_EQ(Count(race, 901, 0, 0, 1360, 768), 0);
    }
}

}  // namespace
