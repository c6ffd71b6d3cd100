#include <gtest/gtest.h>

#include "engine/ekCElapse.h"
#include "engine/ekCState.h"
#include "engine/ekCTimeKeeper.h"

TEST(ekCState, RetireSlowDownAndGoalRules) {
    ek::CElapse::fdT = 1.0f / 60;
    ek::CTimeKeeper tk;
    const float odo[2] = {0, 1000000}, times[2] = {10, 0};
    tk.Init(odo, times, 2, 8);
    ek::CState::pTimeKeeper = &tk;
    ek::CState::nPlayerGrid = 0;
    ek::CState::bBattle = false;
    ek::CState::fPlayerSpeed = 10000;

    ek::CState::Init(true, ek::EPlayState_CountDown);
    int steps = 0;
    while (ek::CState::eState == ek::EPlayState_CountDown && steps < 1000) {
        ek::CState::Exec();
        ++steps;
    }
    EXPECT_NEAR(steps, 490, 1);
    // Reversing for 4 s retires the car.
    for (int i = 0; i < 241 && ek::CState::eState == ek::EPlayState_Run; ++i) {
        ek::CState::SetReverseFlag(true);
        ek::CState::Exec();
    }
    EXPECT_EQ(ek::CState::eState, ek::EPlayState_Retire);

    // A battle never retires; the time limit of 10 s leads to SlowDown, a
    // stop to StopWait and then TimeUp.
    ek::CState::Init(false, ek::EPlayState_CountDown);
    ek::CState::eState = ek::EPlayState_Run;
    for (int i = 0; i < 55; ++i) {
        ek::CState::SetReverseFlag(true);
        ek::CState::Exec();
    }
    EXPECT_EQ(ek::CState::eState, ek::EPlayState_Run);
    EXPECT_EQ(ek::CState::GetRetireRestTime(), 4);
    for (int i = 0; i < 600 && ek::CState::eState == ek::EPlayState_Run; ++i) ek::CState::Exec();
    EXPECT_EQ(ek::CState::eState, ek::EPlayState_SlowDown);
    ek::CState::fPlayerSpeed = 100;
    ek::CState::Exec();
    EXPECT_EQ(ek::CState::eState, ek::EPlayState_StopWait);
    ek::CState::Exec();
    EXPECT_EQ(ek::CState::eState, ek::EPlayState_TimeUp);

    // The goal: GoalWait for one step, then Goal; the result waits 0.4 s.
    ek::CState::Init(true, ek::EPlayState_CountDown);
    ek::CState::eState = ek::EPlayState_Run;
    tk.RegistOdo(0, 999000);
    tk.RegistOdo(0, 1001000);
    tk.DriveGoal();
    tk.DriveSplit(0);
    ek::CState::Exec();
    EXPECT_EQ(ek::CState::eState, ek::EPlayState_GoalWait);
    ek::CState::Exec();
    EXPECT_EQ(ek::CState::eState, ek::EPlayState_Goal);
    EXPECT_EQ(ek::CState::GoalTimeList.nPlace[0], 0);
    EXPECT_FALSE(ek::CState::CheckSelfRankFix());
    for (int i = 0; i < 25; ++i) ek::CState::Exec();
    EXPECT_TRUE(ek::CState::CheckSelfRankFix());
    ek::CState::pTimeKeeper = nullptr;
}
