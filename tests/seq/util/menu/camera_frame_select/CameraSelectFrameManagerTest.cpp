#include <gtest/gtest.h>

#include "game/Game.h"
#include "seq/util/menu/MenuWidgetTestSupport.h"
#include "seq/util/menu/camera_frame_select/CameraSelectFrameManager.h"

namespace {

class CameraSelectFrameTest : public nsTest::clMenuWidgetTest {
protected:
    void SetUp() override {
        clMenuWidgetTest::SetUp();
        Anime(109, 204, {80, 81, 82, 83, 84, 85, 86, 87, 88, 89});
        Anime(110, 140, {1268});
    }
};

TEST_F(CameraSelectFrameTest, StripFramesOfEachMove) {
    const struct {
        int from, to;
        int first, last;
    } cases[] = {
        {0, 1, 11, 25},    {4, 3, 80, 66},  {9, 0, 186, 203}, {0, 9, 200, 186},
        {0, 0, 1, 1},  // slot 0 onto itself rests on slot 0
        {3, 3, 60, 46},
    };
    // Change puts the strip on the clip's first frame before an Update; 40 updates outlast the
    // longest clip here, 186 to 203.
    for (const auto& c : cases) {
        clCameraSelectFrameDot dot(c.from);
        dot.Change(c.to);
        EXPECT_EQ(dot.index, c.to);
        EXPECT_EQ(dot.anime->getFrame(), c.first) << c.from << " -> " << c.to;
        for (int i = 0; i < 40; ++i) dot.Update();
        EXPECT_EQ(dot.anime->getFrame(), c.last) << c.from << " -> " << c.to;
    }
}

TEST_F(CameraSelectFrameTest, IconsShowThePlayersFramesAndTheSelectedDrawsLast) {
    clGame game;
    // The manager takes car 3 and colour 2 from the player m_pcbId points at, so the values go
    // into entry 1.
    game.m_pcbId = 1;
    game.m_player[1].m_car = enGameCarId(3);
    game.m_player[1].m_parts.m_bodyColor = 2;
    clCameraSelectFrameManager m(-4);  // negative: slot 0
    EXPECT_EQ(m.selected, 0);
    EXPECT_EQ(m.dots->anime->getFrame(), 1);
    EXPECT_EQ(m.icons[0]->isSelected, 1);
    const std::vector<int> drawn = Drawn([&] { m.Draw(); });
    ASSERT_EQ(drawn.size(), 10u);
    // Slots 1 to 9 come first in slot order and slot 0, being selected, last; slot s shows frame
    // number s + 1.
    for (int slot = 1; slot < 10; ++slot)
        EXPECT_EQ(drawn[slot - 1], clGame::GetCamFrameImageId(0, slot + 1, 0, 3, 2)) << slot;
    EXPECT_EQ(drawn.back(), clGame::GetCamFrameImageId(0, 1, 0, 3, 2));
    m.Change(4);
    EXPECT_EQ(Drawn([&] { m.Draw(); }).back(), clGame::GetCamFrameImageId(0, 5, 0, 3, 2));
    EXPECT_EQ(m.icons[4]->anime->getFrame(), 30);  // opens
    EXPECT_EQ(m.icons[0]->anime->getFrame(), 44);  // closes backwards
}

TEST_F(CameraSelectFrameTest, DecideLeavesEveryIconOnItsLastFrame) {
    clCameraSelectFrameManager m(0);
    m.Decide(false);
    for (int i = 0; i < 40; ++i) m.Update();
    EXPECT_EQ(m.icons[0]->anime->getFrame(), 123);
    for (int s = 1; s < 10; ++s) EXPECT_EQ(m.icons[s]->anime->getFrame(), 139) << s;
}

}  // namespace
