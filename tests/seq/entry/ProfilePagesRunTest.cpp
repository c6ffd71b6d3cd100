// screenrun's profile check and dress-up car pages on the generated data:
// the real screens drawn under Xvfb, read back from the shots' pixels and
// sprite entries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "mkdata/Mkdata.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"

namespace {

class ProfilePagesRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteAll(m_dir.path(), error)) << error;
        const std::string why = m_sound.setUp(m_dir.path());
        if (!why.empty()) GTEST_SKIP() << why;
    }
    // Runs the page with the key script and a shot at each frame; the images
    // entered in each shot's frame, with their counts.
    std::vector<std::map<int, int>> Shots(const std::vector<std::string>& extra, const std::string& keys,
                                          const std::vector<int>& at) {
        std::ofstream(m_dir.file("keys.txt")) << keys;
        std::vector<std::string> args = {nsTest::BinDir() + "/tools/screenrun/screenrun", "--keys",
                                         m_dir.file("keys.txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        for (int f : at)
            args.push_back("--shot"), args.push_back(std::to_string(f) + ":s" + std::to_string(f) + ".ppm");
        const nsTest::stRunResult r = nsTest::Run(args, m_dir.path());
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        std::vector<std::map<int, int>> out;
        for (int f : at) {
            std::map<int, int> ids;
            std::istringstream in(nsTest::ReadFile(m_dir.file("s" + std::to_string(f) + ".ppm.entries")));
            int id;
            float x, y;
            while (in >> id >> x >> y) ++ids[id];
            out.push_back(ids);
        }
        return out;
    }
    // Pixels of a shot's rectangle (top-left origin) brighter than `floor`.
    int Lit(int frame, int x0, int y0, int x1, int y1, int floor = 30) {
        const std::string ppm = nsTest::ReadFile(m_dir.file("s" + std::to_string(frame) + ".ppm"));
        std::istringstream in(ppm);
        std::string magic;
        int w = 0, h = 0, max = 0;
        in >> magic >> w >> h >> max;
        const size_t start = size_t(in.tellg()) + 1;
        int lit = 0;
        for (int y = y0; y < y1 && y < h; ++y)
            for (int x = x0; x < x1 && x < w; ++x) {
                const size_t i = start + (size_t(y) * w + x) * 3;
                if (i + 2 < ppm.size() && int(uint8_t(ppm[i])) + uint8_t(ppm[i + 1]) + uint8_t(ppm[i + 2]) > floor)
                    ++lit;
            }
        return lit;
    }
    // Pixels of the rectangle darker than `ceiling` (sum of the channels).
    int Dark(int frame, int x0, int y0, int x1, int y1, int ceiling = 150) {
        return (x1 - x0) * (y1 - y0) - Lit(frame, x0, y0, x1, y1, ceiling);
    }
    nsTest::clTempDir m_dir;
    nsTest::clGameSound m_sound;
};

TEST_F(ProfilePagesRunTest, DressUpCarsStandInTheirSlotsAndTheCentreCarLaunches) {
    const auto s = Shots({"dressupcars", "--frames", "125"}, "40 RIGHT\n90 DECIDE\n", {30, 120});
    ASSERT_EQ(s.size(), 2u);
    const int columns[3][2] = {{100, 450}, {500, 860}, {910, 1260}};
    for (const auto& c : columns) EXPECT_GT(Lit(30, c[0], 150, c[1], 450), 1500) << "a car in each slot";
    // Decided: the side cars are hidden and the centre car drives off.
    EXPECT_LT(Lit(120, 100, 150, 450, 450), 50);
    EXPECT_LT(Lit(120, 500, 150, 860, 450), Lit(30, 500, 150, 860, 450) / 4);
}

TEST_F(ProfilePagesRunTest, ProfileShowsThePhotoAndTheDrivenCars) {
    const auto s = Shots({"checkprofile", "--frames", "70", "--pin", "1234", "--stars", "42"}, "", {60});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_GT(s[0].count(2326), 0u) << "the player's photo over the front car";
    // The tyres and dark body of the front car over the light background.
    EXPECT_GT(Dark(60, 520, 380, 800, 480), 500);
    EXPECT_GT(Dark(60, 240, 340, 480, 440), 500) << "a driven car beside it";
}

}  // namespace
