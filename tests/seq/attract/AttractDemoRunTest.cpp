#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "support/ScreenShots.h"

namespace {

class AttractDemoRunTest : public nsTest::clScreenRunTest {};

constexpr int kCreditDigit0 = 722, kCreditSlash = 1174;  // the credit display's digits and slash
constexpr int kFirstRivalPhoto = 2331;                      // the photo of rival entry 4; 4..10 follow

bool Lettering(nsMkdata::stRGBA p) { return p.r > 200 && p.g > 200 && p.b < 100; }
bool LetterObject(nsMkdata::stRGBA p) { return p.r > 170 && p.g < 110 && p.b > 70 && p.b < 190; }
bool Cone(nsMkdata::stRGBA p) { return p.r > 190 && p.g > 50 && p.g < 150 && p.b < 60; }
bool Background(nsMkdata::stRGBA p) { return p.r > 150 && p.g > 130 && p.b < 100; }
bool Sky(nsMkdata::stRGBA p) { return p.b > 120 && p.b > p.r + 20 && p.b > p.g; }
// The stage under the showcase car, in the tint of the product table.
bool Stage(nsMkdata::stRGBA p) { return std::abs(p.r - 89) <= 10 && std::abs(p.g - 97) <= 10 && std::abs(p.b - 115) <= 10; }
bool Road(nsMkdata::stRGBA p) { return p.r > 50 && p.r < 110 && std::abs(p.r - p.b) < 12 && std::abs(p.r - p.g) < 12; }

// The demo's picture reaches the screen: the showcase's title letters over
// its background and its street objects standing in a row, later flying up
// in slow motion, then (a run without the showcase recording, which goes
// straight to the replay) the recorded race in the city under the recorded
// camera, with the player's car in front of it.
TEST_F(AttractDemoRunTest, ShowcaseAndReplayFramesAreDrawn) {
    const std::vector<nsTest::stShot> showcase = Shots("attract_demo", 722, {60, 720});
    ASSERT_TRUE(showcase[0].ok());
    ASSERT_TRUE(showcase[1].ok());
    const nsTest::stShot& s = showcase[0];
    // Past the key record the objects fly up out of their row.
    EXPECT_LT(s.count(0, 200, 1180, 340, 4, LetterObject), 20) << "the letter objects stand at first";
    EXPECT_GT(showcase[1].count(0, 200, 1180, 340, 4, LetterObject), 300) << "the letter objects fly up";
    EXPECT_GT(s.count(300, 280, 980, 500, 8, Lettering), 400) << "title letters";
    EXPECT_GT(s.count(0, 340, 1180, 470, 4, LetterObject), 200) << "the row of letter objects";
    // At the display's 58 degree field of view the row ends short of the right edge.
    EXPECT_GT(s.count(1000, 350, 1130, 450, 4, Cone), 20) << "the big cone at its end";
    EXPECT_GT(s.count(0, 100, 300, 200, 8, Background), 400) << "the showcase background";
    EXPECT_GT(s.count(480, 380, 880, 480, 2, Stage), 200) << "the stage at the letters' place";
    EXPECT_GT(showcase[1].count(480, 380, 880, 480, 2, Stage), 200) << "the stage under the passing car";
    // The shot's entries hold what the demo itself drew: the credit display
    // (the screen's own sprite layer), and no race console markers yet.
    nsTest::ExpectImages(s, {kCreditDigit0, kCreditSlash}, {}, "showcase");
    for (int photo = kFirstRivalPhoto; photo < kFirstRivalPhoto + 7; ++photo)
        EXPECT_FALSE(s.has(photo)) << "rival marker " << photo << " in the showcase";

    ASSERT_EQ(std::remove(m_dir.file("data/atract/product_player.bin").c_str()), 0);
    const std::vector<nsTest::stShot> replay = Shots("attract_demo", 102, {100});
    ASSERT_TRUE(replay[0].ok());
    const nsTest::stShot& r = replay[0];
    const int top = r.count(0, 0, r.w, 60, 16, [](nsMkdata::stRGBA) { return true; });
    EXPECT_GT(r.count(0, 0, r.w, 60, 16, Sky), top / 2) << "sky above the city";
    EXPECT_GT(r.count(0, 620, r.w, 720, 16, Road), 100) << "road under the camera";
    EXPECT_EQ(r.count(0, 620, r.w, 720, 16, Lettering), 0) << "no showcase letters in the replay";
    // Where the showcase lays its stage (the city's tone-mapped walls share
    // its tint here and there).
    EXPECT_LT(r.count(480, 380, 880, 480, 2, Stage), 20) << "no stage in the replay";
    EXPECT_GT(r.count(500, 400, 860, 640, 8, [](nsMkdata::stRGBA p) { return p.r + p.g + p.b < 60; }), 200)
        << "the player's car in front of the camera";
    // The race console's attract markers over the seven rivals ahead (car
    // entries 4..10 with their photos), above the road, and the credit display.
    nsTest::ExpectImages(r, {kCreditDigit0, kCreditSlash}, {}, "replay");
    for (int photo = kFirstRivalPhoto; photo < kFirstRivalPhoto + 7; ++photo) {
        EXPECT_EQ(r.images.count(photo) ? r.images.at(photo) : 0, 1) << "rival marker " << photo;
        EXPECT_EQ(r.entriesIn(photo, 0, 0, float(r.w), 620), r.images.count(photo) ? 1 : 0)
            << "rival marker " << photo << " above the road";
    }
}

}  // namespace
