// The battle wait screen's timing: after the barrier exactly 16 settle
// frames, then 174 frames of hold, before the closing part.
#include <gtest/gtest.h>

#include "debug/DebugScreenTestSupport.h"
#include "debug/run/SeqWaitBattle.h"
#include "game/Game.h"

namespace {

using namespace nsDebugTest;

class WaitBattleTest : public DebugScreenFixture {
protected:
    clGame m_game;
};

// Without members the barrier passes on its first check; the sample-less
// animation parts end at once, so every frame at scene 19 is settle or hold.
TEST_F(WaitBattleTest, SettlesSixteenFramesAndHolds174) {
    m_game.m_battlePcbBits = 0;
    m_game.m_course = GAME_COURSE_LONDON;
    int at19 = 0;
    Script({}, [&](int) {
        if (FindFiber<clSeqWaitBattleThread>() && m_game.m_scene == clSeqWaitBattleThread::kJoinState) ++at19;
    });
    EXPECT_EQ(SeqWaitBattle(), 0);
    EXPECT_EQ(at19, 16 + 174);
    // No vote: the course stays.
    EXPECT_EQ(int(m_game.m_course), int(GAME_COURSE_LONDON));
}

// With a member that never arrives the screen keeps waiting until the frame
// loop ends it, and the own entry is left alone on destruction.
TEST_F(WaitBattleTest, AMissingMemberHoldsTheBarrierAndTheOwnEntryStays) {
    m_game.m_pcbId = 0;
    m_game.m_battlePcbBits = 0x3;
    clGame::SetStGamePlayerCarId(&m_game.m_player[0], enGameCarId(6));
    Script({}, [&](int step) {
        if (step == 400)
            if (auto* f = FindFiber<clSeqWaitBattleThread>()) {
                EXPECT_FALSE(f->MembersArrived());
                f->Kill();
                app->m_next_seq = 5;
            }
    });
    EXPECT_EQ(SeqWaitBattle(), 5);
    EXPECT_EQ(int(m_game.m_player[0].m_car), 6);
}

}  // namespace
