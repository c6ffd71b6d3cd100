// The battle rule screen in screenrun on the generated data, alone on the
// link: the general rule page first, then the title page with the own car
// (red) turning on its turntable under the second title's lettering only,
// since the members are settled before the title page begins.
#include <gtest/gtest.h>

#include "support/ScreenShots.h"

namespace {

using nsTest::stShot;

class BattleRuleScreenRunTest : public nsTest::clScreenRunTest {};

int RedPixels(const stShot& s) {
    return s.count(300, 280, 800, 480, 2,
                   [](nsMkdata::stRGBA p) { return p.r > p.g + 50 && p.r > p.b + 40; });
}

TEST_F(BattleRuleScreenRunTest, RulePageThenTheTurningCarUnderTheSecondTitle) {
    const auto s = Shots("battlerules", 720, {100, 650, 700});
    ASSERT_EQ(s.size(), 3u);
    for (const stShot& shot : s) nsTest::ExpectWordsApart(shot, "battle rules");
    // Page 1's pictures, and no car yet.
    nsTest::ExpectImages(s[0], {382, 798}, {986, 373}, "rule page");
    EXPECT_LT(RedPixels(s[0]), 50);
    for (int i : {1, 2}) {
        nsTest::ExpectImages(s[size_t(i)], {986}, {373, 382}, "title page");
        // At the flat strength the turntable shows the car at 0.7 of its size.
        EXPECT_GT(RedPixels(s[size_t(i)]), 1000) << i;
    }
    // The car turns between the two shots.
    int moved = 0;
    for (int y = 280; y < 480; y += 2)
        for (int x = 300; x < 800; x += 2) moved += !nsTest::Near(s[1].at(x, y), s[2].at(x, y), 20);
    EXPECT_GT(moved, 20);
}

}  // namespace
