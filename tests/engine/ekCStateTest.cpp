/*
 * Drives the race state machine by hand, frame by frame, and checks which state, timer or flag
 * comes out. The first test walks whole races through Exec, with a time keeper supplying the time
 * limit and the goal; the other two call single transition checks and hooks from tables. The
 * CState members used here are static and carry over from one test to the next. So a test sets
 * what it reads, through Init and then direct writes, and leaves the time keeper pointer null at
 * its end.
 */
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
    // The countdown lasts 8.16 s, and 8.16 * 60 = 489.6 frames, so the 490th Exec brings it to 0.
    // One frame of slack covers float rounding.
    EXPECT_NEAR(steps, 490, 1);
    // Reversing for 4 s retires the car.
    for (int i = 0; i < 241 && ek::CState::eState == ek::EPlayState_Run; ++i) {
        // Raised again before every Exec, so that the reversing goes on unbroken. 4 s are 240
        // frames; the loop allows 241.
        ek::CState::SetReverseFlag(true);
        ek::CState::Exec();
    }
    EXPECT_EQ(ek::CState::eState, ek::EPlayState_Retire);

    // A battle never retires; the time limit of 10 s leads to SlowDown, a
    // stop to StopWait and then TimeUp.
    ek::CState::Init(false, ek::EPlayState_CountDown);
    // Skips the countdown: the state is written directly, after Init, so the run begins with the
    // full time limit.
    ek::CState::eState = ek::EPlayState_Run;
    for (int i = 0; i < 55; ++i) {
        ek::CState::SetReverseFlag(true);
        ek::CState::Exec();
    }
    EXPECT_EQ(ek::CState::eState, ek::EPlayState_Run);
    EXPECT_EQ(ek::CState::GetRetireRestTime(), 4);
    // 55 of the 600 frames in the 10 s limit are used up already, so about 545 are left and the
    // bound of 600 is enough.
    for (int i = 0; i < 600 && ek::CState::eState == ek::EPlayState_Run; ++i) ek::CState::Exec();
    EXPECT_EQ(ek::CState::eState, ek::EPlayState_SlowDown);
    // 100 mm/s is 0.36 km/h, below the 1 km/h that counts as stopped, so the next Exec leaves
    // SlowDown without waiting out its 3.5 s. Exec makes one transition at a time, which is why
    // StopWait shows before TimeUp.
    ek::CState::fPlayerSpeed = 100;
    ek::CState::Exec();
    EXPECT_EQ(ek::CState::eState, ek::EPlayState_StopWait);
    ek::CState::Exec();
    EXPECT_EQ(ek::CState::eState, ek::EPlayState_TimeUp);

    // The goal: GoalWait for one step, then Goal; the result waits 0.4 s.
    ek::CState::Init(true, ek::EPlayState_CountDown);
    ek::CState::eState = ek::EPlayState_Run;
    // The goal lies at 1000000, so the earlier and the later odometer straddle it, which is what
    // DriveGoal needs to find a crossing. The time keeper must have the finish before Exec asks
    // for it.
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
    // 0.4 s are 24 frames; the 25th leaves room for rounding.
    for (int i = 0; i < 25; ++i) ek::CState::Exec();
    EXPECT_TRUE(ek::CState::CheckSelfRankFix());
    // tk is a local, and the static pointer would outlive it.
    ek::CState::pTimeKeeper = nullptr;
}

// Each transition check on its own, with the race values it reads.
TEST(ekCState, TransitionChecks) {
    using ek::CState;
    // The checks take no arguments and read the static race values, so a row carries those values
    // along with a plain function pointer. Times are in seconds, speed in mm/s.
    struct stCase {
        const char* what;
        bool (*check)();
        float countDown, rest, reverse, slowDown, speed;
        bool retire, battle, expect;
    };
    // Limits are tested from both sides with the other condition held off. 277 mm/s is 0.997 km/h
    // and stops; 278 is 1.001 km/h and rolls on, with 3.4 s kept under the 3.5 s limit. The 3.5 s
    // row uses 10000 mm/s, so that only the time can stop the car.
    const stCase cases[] = {
        {"nothing leads out of NONE", &CState::Ck_NONE_2_CountDown, 0, 0, 0, 0, 0, true, false, false},
        {"countdown at 0 starts the run", &CState::Ck_CountDown_2_Run, 0, 10, 0, 0, 0, true, false, true},
        {"countdown left goes on", &CState::Ck_CountDown_2_Run, 0.01f, 10, 0, 0, 0, true, false, false},
        {"4 s reversing retires", &CState::Ck_Run_2_Retire, 0, 10, 4, 0, 0, true, false, true},
        {"just under 4 s does not", &CState::Ck_Run_2_Retire, 0, 10, 3.99f, 0, 0, true, false, false},
        {"a battle never retires", &CState::Ck_Run_2_Retire, 0, 10, 100, 0, 0, false, true, false},
        {"no time left slows down", &CState::Ck_Run_2_SlowDown, 0, 0, 0, 0, 0, true, false, true},
        {"time left runs on", &CState::Ck_Run_2_SlowDown, 0, 0.01f, 0, 0, 0, true, false, false},
        {"nothing leads into Defeat", &CState::Ck_Run_2_Defeat, 0, 0, 100, 100, 0, true, false, false},
        {"an extension runs again", &CState::Ck_SlowDown_2_Run, 0, 0.01f, 0, 0, 0, true, false, true},
        {"3.5 s of slowing stop", &CState::Ck_SlowDown_2_StopWait, 0, 0, 0, 3.5f, 10000, true, false, true},
        {"below 1 km/h stops", &CState::Ck_SlowDown_2_StopWait, 0, 0, 0, 1, 277, true, false, true},
        {"rolling on at 1 km/h", &CState::Ck_SlowDown_2_StopWait, 0, 0, 0, 3.4f, 278, true, false, false},
        {"time up at once alone", &CState::Ck_StowWait_2_TimeUp, 0, 0, 0, 0, 0, true, false, true},
        {"no goal without a time keeper", &CState::Ck_X_2_GoalWait, 0, 0, 0, 0, 0, true, false, false},
        {"goal at once alone", &CState::Ck_GoalWait_2_Goal, 0, 0, 0, 0, 0, true, false, true},
        {"Defeat always ends in Goal", &CState::Ck_Defeat_2_Goal, 0, 0, 0, 0, 0, true, false, true},
        {"nothing leads into Suspend", &CState::Ck_X_2_Suspend, 0, 0, 100, 100, 0, true, true, false},
    };
    // The GoalWait row depends on the null pointer, and Init has to work without a time keeper as
    // well.
    CState::pTimeKeeper = nullptr;
    for (const stCase& c : cases) {
        // Init comes before the writes, so nothing it leaves in the timers can reach the check.
        CState::Init(c.retire, ek::EPlayState_Run);
        CState::bBattle = c.battle;
        CState::fTDec_CountDown = c.countDown;
        CState::fTDec_Rest = c.rest;
        CState::fTInc_Reverse = c.reverse;
        CState::fTSysInc_SlowDown = c.slowDown;
        CState::fPlayerSpeed = c.speed;
        EXPECT_EQ(c.check(), c.expect) << c.what;
    }
    CState::bBattle = false;
}

// Each entry and step hook on its own: the one timer it sets or counts.
TEST(ekCState, EntryAndStepHooks) {
    using ek::CState;
    // A quarter second is exact in binary and larger than the 0.1 s in the clamp rows, where 0.1 -
    // 0.25 would go below zero and 0 is expected.
    ek::CElapse::fdT = 0.25f;
    ek::CTimeKeeper tk;
    const float odo[2] = {0, 1000000}, times[2] = {42, 0};
    tk.Init(odo, times, 2, 8);
    // A row watches one timer through its address. A hook that must change one timer and leave
    // another alone therefore has two rows.
    struct stCase {
        const char* what;
        void (*hook)();
        float* field;
        float before, after;
    };
    const stCase cases[] = {
        {"CountDown entry: the countdown", &CState::Prep_CountDown, &CState::fTDec_CountDown, 0, 8.16f},
        {"CountDown entry: the time limit", &CState::Prep_CountDown, &CState::fTDec_Rest, 3, 42},
        {"GoalWait entry", &CState::Prep_GoalWait, &CState::fTSysInc_GoalWait, 5, 0},
        {"Goal entry", &CState::Prep_Goal, &CState::fTSysInc_Goal, 5, 0},
        {"Run entry does nothing", &CState::Prep_Run, &CState::fTDec_Rest, 5, 5},
        {"CountDown step", &CState::Exe_CountDown, &CState::fTDec_CountDown, 1, 0.75f},
        {"CountDown step stops at 0", &CState::Exe_CountDown, &CState::fTDec_CountDown, 0.1f, 0},
        {"CountDown step keeps the rest", &CState::Exe_CountDown, &CState::fTDec_Rest, 1, 1},
        {"Run step", &CState::Exe_Run, &CState::fTDec_Rest, 1, 0.75f},
        {"Run step stops at 0", &CState::Exe_Run, &CState::fTDec_Rest, 0.1f, 0},
        {"Run step keeps the countdown", &CState::Exe_Run, &CState::fTDec_CountDown, 1, 1},
        {"SlowDown step", &CState::Exe_SlowDown, &CState::fTSysInc_SlowDown, 1, 1.25f},
        {"GoalWait step", &CState::Exe_GoalWait, &CState::fTSysInc_GoalWait, 1, 1.25f},
        {"Goal step: time in Goal", &CState::Exe_Goal, &CState::fTInc_Goal, 1, 1.25f},
        {"Goal step: time since Goal", &CState::Exe_Goal, &CState::fTSysInc_Goal, 1, 1.25f},
        {"Defeat step", &CState::Exe_Defeat, &CState::fTInc_Defeat, 1, 1.25f},
        {"StopWait step does nothing", &CState::Exe_StopWait, &CState::fTDec_Rest, 1, 1},
    };
    for (const stCase& c : cases) {
        CState::pTimeKeeper = &tk;
        // The starting value is written after Init, so that the hook alone accounts for the
        // difference.
        CState::Init(true, ek::EPlayState_Run);
        *c.field = c.before;
        c.hook();
        EXPECT_FLOAT_EQ(*c.field, c.after) << c.what;
    }
    // Both are shared with later tests in the same process: the pointer must not outlast tk, and
    // the frame time goes back to 1/60 s.
    CState::pTimeKeeper = nullptr;
    ek::CElapse::fdT = 1.0f / 60;
}
