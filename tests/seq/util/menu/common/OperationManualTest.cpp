/*
 * Steps clOperationManual one Update at a time and checks the frame it shows, whether it takes
 * input and whether it draws at all. The bed supplies clip 44 with 260 frames and one picture, so
 * an empty draw list means the widget is hidden. Start, Change and Decide each begin a segment,
 * and Update carries it to a hold, a loop or an exit.
 */
#include <gtest/gtest.h>

#include "seq/util/menu/MenuWidgetTestSupport.h"
#include "seq/util/menu/common/OperationManual.h"

namespace {

class OperationManualTest : public nsTest::clMenuWidgetTest {
protected:
    void SetUp() override {
        clMenuWidgetTest::SetUp();
        Anime(44, 260, {500});
    }
    void Steps(clOperationManual& m, int n) {
        for (int i = 0; i < n; ++i) m.Update();
    }
};

TEST_F(OperationManualTest, AppearHoldsUntilMovedOn) {
    clOperationManual m(44);
    EXPECT_TRUE(Drawn([&] { m.Draw(); }).empty());  // hidden until started
    m.Start();
    Steps(m, 200);
    EXPECT_EQ(m.anime->getFrame(), 79);
    EXPECT_TRUE(m.CheckAnimeEnd());
    EXPECT_EQ(Drawn([&] { m.Draw(); }).size(), 1u);
}

TEST_F(OperationManualTest, ChangeBlocksInputUntilTheIdleLoopStarts) {
    clOperationManual m(44);
    // First frame and length of the idle loop: 80 + 120 - 1 = 199 is its last frame.
    m.SetAnime(6, 80, 120);
    Steps(m, 5);
    m.Change(220);
    EXPECT_FALSE(m.CheckInput());
    int updates = 0;
    while (!m.CheckInput() && updates < 100) m.Update(), ++updates;
    EXPECT_GT(updates, 19);  // the whole 20-frame transition played
    EXPECT_LT(updates, 100);
    EXPECT_GE(m.anime->getFrame(), 80);
    EXPECT_LE(m.anime->getFrame(), 199);
    Steps(m, 300);
    EXPECT_GE(m.anime->getFrame(), 80);  // loops, never back to the transition
    EXPECT_LE(m.anime->getFrame(), 199);
}

TEST_F(OperationManualTest, DecideDuringATransitionExitsAndHides) {
    clOperationManual m(44);
    m.Start();
    m.Change(200);
    // Three updates leave the transition unfinished, so Decide has to cut it short and release
    // input at once.
    Steps(m, 3);
    m.Decide();
    EXPECT_TRUE(m.CheckInput());
    Steps(m, 60);
    EXPECT_TRUE(m.CheckAnimeEnd());
    EXPECT_TRUE(Drawn([&] { m.Draw(); }).empty());
}

}  // namespace
