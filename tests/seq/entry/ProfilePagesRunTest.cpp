// screenrun's profile check and dress-up car pages on the generated data:
// the real screens drawn under Xvfb, read back from the shots' pixels and
// sprite entries.
#include <gtest/gtest.h>

#include <string>

#include "support/ScreenShots.h"

namespace {

using nsTest::stShot;

class ProfilePagesRunTest : public nsTest::clScreenRunTest {};

// Pixels of a shot's rectangle (top-left origin) brighter than `floor` (sum of the channels).
int Lit(const stShot& s, int x0, int y0, int x1, int y1, int floor = 30) {
    return s.count(x0, y0, x1, y1, 1, [floor](nsMkdata::stRGBA p) { return p.r + p.g + p.b > floor; });
}

// Pixels of the rectangle darker than `ceiling` (sum of the channels).
int Dark(const stShot& s, int x0, int y0, int x1, int y1, int ceiling = 150) {
    return (x1 - x0) * (y1 - y0) - Lit(s, x0, y0, x1, y1, ceiling);
}

TEST_F(ProfilePagesRunTest, DressUpCarsStandInTheirSlotsAndTheCentreCarLaunches) {
    const auto s = Shots("dressupcars", 125, {30, 120}, "40 RIGHT\n90 DECIDE\n");
    ASSERT_EQ(s.size(), 2u);
    for (const auto& shot : s) nsTest::ExpectWordsApart(shot, "dress-up cars");
    const int columns[3][2] = {{100, 450}, {500, 860}, {910, 1260}};
    for (const auto& c : columns) EXPECT_GT(Lit(s[0], c[0], 150, c[1], 450), 1500) << "a car in each slot";
    // Decided: the side cars are hidden and the centre car drives off.
    EXPECT_LT(Lit(s[1], 100, 150, 450, 450), 50);
    EXPECT_LT(Lit(s[1], 500, 150, 860, 450), Lit(s[0], 500, 150, 860, 450) / 4);
}

TEST_F(ProfilePagesRunTest, ProfileShowsThePhotoAndTheDrivenCars) {
    const auto s = Shots("checkprofile", 70, {60}, "", {"--pin", "1234", "--stars", "42"});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_GT(s[0].images.count(2326), 0u) << "the player's photo over the front car";
    nsTest::ExpectWordsApart(s[0], "profile");
    // The tyres and dark body of the front car over the light background.
    EXPECT_GT(Dark(s[0], 520, 380, 800, 480), 500);
    EXPECT_GT(Dark(s[0], 240, 340, 480, 440), 500) << "a driven car beside it";
}

}  // namespace
