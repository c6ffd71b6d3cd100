// The widgets drawn for real: the sprite pass into a 1360 x 768 target under
// Mesa, read back where the entries say each picture stands.
#include <gtest/gtest.h>

#include <algorithm>

#include "seq/util/menu/MenuWidgetTestSupport.h"
#include "seq/util/menu/common/DispStarNumber.h"
#include "seq/util/menu/pin_operation/Pin2DManager.h"
#include "seq/util/menu/racer_list/RacerList.h"

namespace {

using nsMkdata::stRGBA;

class MenuWidgetPixelTest : public nsTest::clMenuWidgetTest {
protected:
    void SetUp() override {
        clMenuWidgetTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_target = std::make_unique<nsTest::clColorTarget>(kW, kH);
        ASSERT_TRUE(m_target->complete());
        Clear();
    }
    void TearDown() override {
        m_target.reset();
        clMenuWidgetTest::TearDown();
    }
    static void Clear() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Colour at the centre of entry i of a manager, y downwards.
    static std::vector<int> Centre(const clSpriteManager& m, int i) {
        const auto& e = *m.getDrawEntry(i);
        const int x = int((e.corner[0][0] + e.corner[2][0]) / 2),
                  y = int((e.corner[0][1] + e.corner[2][1]) / 2);
        return At(x, y);
    }
    static std::vector<int> At(int x, int y) {
        glFinish();
        auto p = nsTest::ReadPixel(x, kH - 1 - y);
        p.resize(3);
        return p;
    }
    static constexpr int kW = 1360, kH = 768;
    std::unique_ptr<nsTest::clColorTarget> m_target;
};

TEST_F(MenuWidgetPixelTest, PinWindowShowsOneAsteriskPerDigitAndTheUnderbar) {
    RG_REQUIRE_GL(m_gl);
    std::vector<int> asterisks;
    for (int id = 778; id <= 789; ++id) {
        asterisks.push_back(id);
        Picture(id, {255, 0, 0, 255});
    }
    Picture(638, {0, 255, 0, 255});
    Anime(127, 170, asterisks);
    Anime(126, 60, {638});
    clPinWindow window;
    window.AppearFirst();
    for (int n = 1; n <= 3; ++n) window.Change(n);
    for (int i = 0; i < 30; ++i) window.Update();
    const auto shown = Drawn([&] { window.Draw(); });
    ASSERT_EQ(shown, (std::vector<int>{778, 779, 780, 638}));
    m_sprites.draw(0, 0, 0, 0);
    // The pictures overlap (the file puts them 100 apart): sample each one's
    // left edge, which nothing drawn later covers.
    auto left = [&](int i) {
        const auto& e = *m_sprites.getDrawEntry(i);
        return At(int(e.corner[0][0]) + 2, int(e.corner[0][1]) + 2);
    };
    for (int i = 0; i < 2; ++i) EXPECT_EQ(left(i), (std::vector<int>{255, 0, 0})) << i;
    const auto& underbar = *m_sprites.getDrawEntry(3);
    EXPECT_FLOAT_EQ(underbar.corner[0][0], 180);
    EXPECT_EQ(left(3), (std::vector<int>{0, 255, 0}));
    // Where the fourth asterisk would end, right of everything drawn, stays clear.
    const auto& first = *m_sprites.getDrawEntry(0);
    const float width = first.corner[2][0] - first.corner[0][0];
    const float clear = std::max(underbar.corner[2][0], m_sprites.getDrawEntry(2)->corner[2][0]) + 2;
    ASSERT_LT(clear, first.corner[0][0] + 300 + width);
    EXPECT_EQ(At(int(clear), int(first.corner[0][1]) + 2), (std::vector<int>{0, 0, 0}));
}

TEST_F(MenuWidgetPixelTest, StarNumberDrawsItselfAndRacerPanelOnlyThroughItsManager) {
    RG_REQUIRE_GL(m_gl);
    Picture(1074, {0, 0, 255, 255});
    Picture(344, {255, 255, 0, 255});
    Picture(345, {0, 255, 255, 255});
    Picture(346, {255, 0, 255, 255});
    clDispStarNumber stars(123);
    stars.SetBasePosition(clVector2f(680, 400));
    stars.Draw();  // draws at once, through its own manager
    const std::vector<std::vector<int>> colours = {{0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    ASSERT_EQ(stars.spriteManager.getDrawCount(), 4);
    // Each digit is drawn over the right part of the picture before it, so
    // sample each one's left edge.
    for (int i = 0; i < 4; ++i) {
        const auto& e = *stars.spriteManager.getDrawEntry(i);
        const int x = int(e.corner[0][0]) + 2, y = int((e.corner[0][1] + e.corner[2][1]) / 2);
        EXPECT_EQ(At(x, y), colours[size_t(i)]) << i;
    }

    Clear();
    Picture(702, {255, 255, 255, 255});
    Anime(98, 59, {702});
    clRacerIcon panel(true);
    panel.Update();
    panel.Draw();
    m_sprites.begin();
    m_sprites.end();
    m_sprites.draw(0, 0, 0, 0);  // the default pass: nothing of the panel
    EXPECT_EQ(At(32, 32), (std::vector<int>{0, 0, 0}));
    panel.spriteManager->draw(0, 0, 0, 0);  // the owner's draw of the panel's manager
    EXPECT_EQ(Centre(*panel.spriteManager, 0), (std::vector<int>{255, 255, 255}));
}

}  // namespace
