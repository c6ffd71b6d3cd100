/*
 * Checks which background clip is shown for a star count, by building the background or calling
 * Init and comparing its state and drawn pictures. The thresholds live in the fixture's game, so
 * m_stars must be set before either call evaluates it.
 */
#include <gtest/gtest.h>

#include "game/Game.h"
#include "seq/util/menu/MenuWidgetTestSupport.h"
#include "seq/util/menu/common/CommonBG.h"

namespace {

class CommonBGTest : public nsTest::clMenuWidgetTest {
protected:
    void SetUp() override {
        clMenuWidgetTest::SetUp();
        Anime(69, 60, {204});
        Anime(71, 60, {712, 1602});
        Anime(72, 60, {719});
        Anime(12, 60, {175});
        for (int i = 0; i < 8; ++i) m_game.m_starThresholds[i] = 10 * (i + 1);  // 10, 20, .. 80
    }
    // The background draws through its own sprite manager, so that one is read and not the
    // fixture's.
    std::vector<int> Shown(clCommonBG& bg) { return Drawn([&] { bg.Draw(); }, bg.spriteManager.get()); }
    clGame m_game;
};

// Colour level n shows pictures 711 + n and 1601 + n: 40 stars reach the fourth threshold and give
// 715 and 1605. The eighth threshold switches to the top clip and the level reads 0.
TEST_F(CommonBGTest, StarsChooseThePlainAColourSetOrTheTop) {
    const struct {
        int stars;
        int level, shown;
        std::vector<int> images;
    } cases[] = {
        {0, 0, 0, {204}},         {9, 0, 0, {204}},         {10, 1, 1, {712, 1602}},
        {40, 4, 1, {715, 1605}},  {79, 7, 1, {718, 1608}},  {80, 0, 2, {719}},
        {5000, 0, 2, {719}},
    };
    for (const auto& c : cases) {
        m_game.m_stars = c.stars;
        clCommonBG bg(true, false);
        EXPECT_EQ(bg.level, c.level) << c.stars;
        EXPECT_EQ(bg.shown, c.shown) << c.stars;
        EXPECT_EQ(Shown(bg), c.images) << c.stars;
    }
}

TEST_F(CommonBGTest, InitFollowsTheStarsButTheTopStays) {
    m_game.m_stars = 50;
    clCommonBG bg(false, false);
    EXPECT_EQ(Shown(bg), (std::vector<int>{204}));  // no evaluation yet
    bg.Init();
    EXPECT_EQ(Shown(bg), (std::vector<int>{716, 1606}));
    m_game.m_stars = 90;
    bg.Init();
    EXPECT_EQ(bg.shown, 2);
    // Fifteen stars alone would give level 1.
    m_game.m_stars = 15;
    bg.Init();
    EXPECT_EQ(bg.shown, 2);
    EXPECT_EQ(Shown(bg), (std::vector<int>{719}));
}

TEST_F(CommonBGTest, AttractVariantShowsItsOwnClip) {
    m_game.m_stars = 50;
    clCommonBG bg(false, true);
    EXPECT_EQ(Shown(bg), (std::vector<int>{175}));
    for (int i = 0; i < 100; ++i) bg.Update();  // loops
    EXPECT_EQ(Shown(bg), (std::vector<int>{175}));
}

}  // namespace
