// The K.Ostrum menu: its wrap, the play-count step of "Seq Dress Up Parts"
// and "Exit" ending the loop.
#include <gtest/gtest.h>

#include "debug/DebugScreenTestSupport.h"
#include "debug/run/SeqDebugKOstrum.h"
#include "debug/run/SeqStageSelectTest.h"
#include "game/Game.h"

namespace {

using namespace nsDebugTest;

TEST(KOstrumMenu, DressUpPartsStepsThePlayCount) {
    const struct {
        int count, next;
    } cases[] = {{36, 1}, {0, 1}, {-3, 36}, {5, 6}, {99, 1}};
    for (const auto& c : cases) EXPECT_EQ(NextDressUpCount(c.count), c.next) << c.count;
}

TEST(KOstrumMenu, TheTablesAreThePartsRows) {
    EXPECT_STREQ(clSeqDebugKOstrumThread::Menu[0].name, "Seq Stage Select Test");
    EXPECT_STREQ(clSeqDebugKOstrumThread::Menu[2].name, "Seq Wait Rival Car");
    EXPECT_EQ(clSeqDebugKOstrumThread::Menu[19].start, nullptr);
    EXPECT_EQ(clSeqDebugKOstrumThread::Menu[19].id, clSeqDebugKOstrumThread::kExitId);
    // London and New York are written as 2 and 4.
    EXPECT_EQ(clSeqStageSelectTestThread::Courses[0].id, 2);
    EXPECT_EQ(clSeqStageSelectTestThread::Courses[2].id, 4);
    EXPECT_EQ(SeqKOstrumAttractFlowRun(), 0);
}

class KOstrumMenuTest : public DebugScreenFixture {
protected:
    clGame m_game;
};

// Up on row 0 reaches "Exit"; deciding there ends the loop with 0.
TEST_F(KOstrumMenuTest, UpWrapsToExitWhichEndsTheMenu) {
    int cursor = -1;
    std::vector<int> steps = Presses({BUTTON_UP});
    steps.push_back(BUTTON_DECIDE);
    Script(steps, [&](int) {
        if (auto* menu = FindFiber<clSeqDebugKOstrumThread>()) cursor = menu->Cursor();
    });
    EXPECT_EQ(SeqDebugKOstrum(), 0);
    EXPECT_EQ(cursor, 19);
    EXPECT_EQ(g_seq_id, clSeqDebugKOstrumThread::kExitId);
}

// With every fiber slot taken the menu returns at once.
TEST_F(KOstrumMenuTest, NoFreeSlotReturnsZero) {
    while (app->SearchFiberControl() >= 0) ASSERT_NE(app->CreateFiber<nsTest::clSeqCountThread>(), nullptr);
    EXPECT_EQ(SeqDebugKOstrum(), 0);
}

}  // namespace
