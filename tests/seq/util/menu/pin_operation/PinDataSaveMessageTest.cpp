/*
 * Checks which message and balloon the widget shows after Change and Decide, and where it settles
 * once its clip has run out. An error message gives way to a prompt chosen by the game's scene,
 * while other messages stay. The scene is therefore set before each widget is built.
 */
#include <gtest/gtest.h>

#include "game/Game.h"
#include "seq/util/menu/MenuWidgetTestSupport.h"
#include "seq/util/menu/pin_operation/PinDataSaveMessage.h"

namespace {

class PinDataSaveMessageTest : public nsTest::clMenuWidgetTest {
protected:
    void SetUp() override {
        clMenuWidgetTest::SetUp();
        Anime(120, 60, {888, 1221});
    }
    std::vector<int> Shown(clPinDataSaveMessage& b) {
        return Drawn([&] { b.Draw(); });
    }
};

TEST_F(PinDataSaveMessageTest, ErrorsReturnToTheScreensPrompt) {
    clGame game;
    // Errors 3 and 7 in scene 13 end on message 9, and error 4 in scene 0 ends on 8. Indices 2, 0
    // and 10 end where they began.
    const struct {
        int scene;
        int index;
        std::vector<int> after;  // message and balloon once the clip has ended
        int messageIndex;
    } cases[] = {
        {13, 3, {367, 1219}, 9}, {13, 7, {367, 1219}, 9},
        {0, 4, {366, 1219}, 8},  {13, 2, {777, 1220}, 2},  // time-out stays on its last frame
        {13, 0, {363, 1221}, 0}, {0, 10, {365, 1219}, 10},
    };
    for (const auto& c : cases) {
        game.m_scene = static_cast<enGameScene>(c.scene);
        clPinDataSaveMessage b;
        b.Change(c.index);
        // Eighty updates outlast the 60-frame clip, so the follow-up message is in place.
        for (int i = 0; i < 80; ++i) b.Update();
        EXPECT_EQ(Shown(b), c.after) << c.index;
        EXPECT_EQ(b.messageIndex, c.messageIndex) << c.index;
    }
}

TEST_F(PinDataSaveMessageTest, DecideByScene) {
    clGame game;
    for (int scene : {13, 0}) {
        game.m_scene = static_cast<enGameScene>(scene);
        clPinDataSaveMessage b;
        b.Change(4);
        // Decide overrides the error's own return: scene 13 ends on 1 instead of 9, scene 0 on 0
        // instead of 8.
        b.Decide();
        for (int i = 0; i < 80; ++i) b.Update();
        EXPECT_EQ(b.messageIndex, scene == 13 ? 1 : 0);
        EXPECT_EQ(Shown(b), (std::vector<int>{scene == 13 ? 362 : 363, 1221}));
    }
}

TEST_F(PinDataSaveMessageTest, IndexOutsideTheTablesChangesNothing) {
    clPinDataSaveMessage b;
    // Starting from 9 makes a silent reset to 0 visible as well.
    b.Change(9);
    for (int bad : {12, -1, 1000}) {
        b.Change(bad);
        EXPECT_EQ(b.messageIndex, 9) << bad;
        EXPECT_EQ(Shown(b), (std::vector<int>{367, 1219})) << bad;
    }
}

}  // namespace
