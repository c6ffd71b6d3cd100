// The select menu and the rule pages in screenrun on the generated data:
// sprite entries and pixels of a few key frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "mkdata/SpriteResource.h"
#include "support/ScreenShots.h"

namespace {

using nsTest::Near;
using nsTest::stShot;

class SelectScreenRunTest : public nsTest::clScreenRunTest {};

// Lit pixels, every second one in each direction.
int Lit(const stShot& s, int x0, int y0, int x1, int y1) {
    return s.count(x0, y0, x1, y1, 2, [](nsMkdata::stRGBA p) { return std::max(p.r, std::max(p.g, p.b)) > 40; });
}

TEST_F(SelectScreenRunTest, CarRowOfTheSelectMenu) {
    const auto s = Shots("select", 160, {150});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_GT(Lit(s[0], 90, 280, 1240, 410), 2000) << "the car row with its eight icons";
}

// Green pixels (the PIN entry's prompt and asterisk boxes), sampled as Lit.
int Green(const stShot& s, int x0, int y0, int x1, int y1) {
    return s.count(x0, y0, x1, y1, 2, [](nsMkdata::stRGBA p) { return p.g > p.r + 20 && p.g > p.b + 10; });
}

TEST_F(SelectScreenRunTest, TenKeyDuringTheCarChoiceOpensThePinEntry) {
    // 7 pressed while the car row shows: the PIN entry comes up over the
    // blurred stage with its prompt panel and that digit typed (one asterisk box).
    const auto s = Shots("select", 260, {70, 250}, "90 7\n");
    ASSERT_EQ(s.size(), 2u);
    EXPECT_LT(Green(s[0], 850, 170, 930, 240), 100) << "no prompt before the key";
    EXPECT_GT(Green(s[1], 850, 170, 930, 240), 600) << "the entry prompt";
    EXPECT_GT(Green(s[1], 432, 342, 492, 402), 400) << "one asterisk";
    EXPECT_LT(Green(s[1], 492, 342, 552, 378), 100) << "only the one digit";
}

// Below the car row only the 3D stage draws: the front car with its dark
// tyres on the lit turntable, and the floor's blue-grey at the bottom left.
TEST_F(SelectScreenRunTest, FrontCarOnTheTurntable) {
    const auto s = Shots("select", 160, {150});
    ASSERT_EQ(s.size(), 1u);
    int lit = 0, tyres = 0, samples = 0;
    for (int y = 430; y < 690; y += 2)
        for (int x = 200; x < 1000; x += 2) {
            const nsMkdata::stRGBA p = s[0].at(x, y);
            const int m = std::max(p.r, std::max(p.g, p.b));
            lit += m > 40;
            tyres += m > 10 && m < 70;
            ++samples;
        }
    EXPECT_GT(lit, samples * 3 / 4) << "the car and the turntable in front of the camera";
    EXPECT_GT(tyres, 1000) << "the front car's tyres";
    int floor = 0, corner = 0;
    for (int y = 600; y < 690; y += 2)
        for (int x = 20; x < 200; x += 2) {
            const nsMkdata::stRGBA p = s[0].at(x, y);
            const int hi = std::max(p.r, std::max(p.g, p.b)), lo = std::min(p.r, std::min(p.g, p.b));
            floor += hi > 120 && p.b >= p.r && hi - lo < 40;
            ++corner;
        }
    EXPECT_GT(floor, corner * 9 / 10) << "the stage's blue-grey floor";
}

TEST_F(SelectScreenRunTest, RulePagesOfAGuest) {
    const auto s = Shots("rules", 500, {200, 420});
    ASSERT_EQ(s.size(), 2u);
    EXPECT_TRUE(Near(s[0].at(420, 260), nsMkdata::SpriteColor(382))) << "the general page";
    EXPECT_TRUE(Near(s[1].at(560, 620), nsMkdata::SpriteColor(383))) << "the guest page after it";
}

}  // namespace
