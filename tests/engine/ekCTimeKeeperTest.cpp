/*
 * Feeds odometers to the time keeper by hand and checks goal times, ranks, the timer and time
 * extensions. Odometers are registered first, since the Drive calls compare the latest one with
 * the one before.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "engine/ekCElapse.h"
#include "engine/ekCTimeKeeper.h"

TEST(ekCTimeKeeper, GoalInterpolationRanksAndTimer) {
    ek::CElapse::fdT = 0.1f;
    const float odo[2] = {0, 10000}, times[2] = {152, 0};
    ek::CTimeKeeper k;
    k.Init(odo, times, 2, 8);
    EXPECT_EQ(k.GetLimitTime(), 152);
    // Countdown: the timer stands.
    k.DriveTimer(false);
    EXPECT_EQ(k.fTimer, 0);
    for (int step = 0; step < 10; ++step) k.DriveTimer(true);  // 1 s
    k.RegistOdo(0, 9000);
    k.RegistOdo(1, 10000);
    k.RegistOdo(2, 9000);
    k.DriveGoal();
    k.DriveRank();
    k.DriveSplit(0);
    // The goal counts only once the odometer is past it; standing at 10000 leaves the time at
    // FLT_MAX.
    EXPECT_EQ(k.pGoalTime[1], FLT_MAX);  // exactly on the line: not yet
    EXPECT_EQ(k.pPlace[1], 0);
    EXPECT_EQ(k.pPlace[0], 1);  // equal odometers keep grid order
    EXPECT_EQ(k.pPlace[2], 2);
    k.DriveTimer(true);
    k.RegistOdo(0, 10400);
    k.RegistOdo(1, 10600);
    k.RegistOdo(2, 9500);
    k.DriveGoal();
    k.DriveSplit(0);
    // Car 0 went from 9000 to 10400, so it crossed after 1000 / 1400 of the frame: 1.1 + 0.0714 =
    // 1.171 s. Car 1 began on the line and gets no fraction.
    EXPECT_NEAR(k.pGoalTime[0], 1.1f + 0.1f * (1000.0f / 1400), 1e-5f);
    EXPECT_NEAR(k.pGoalTime[1], 1.1f, 1e-5f);
    EXPECT_TRUE(k.IsPlayerGoal());
    EXPECT_NEAR(k.pPlayerSplit[1], k.pGoalTime[0], 1e-6f);
    EXPECT_EQ(k.GetExtendTime(), 0);

    // A first odometer beyond the goal interpolates from 0.
    ek::CTimeKeeper j;
    j.Init(odo, times, 2, 8);
    j.RegistOdo(3, 20000);
    j.DriveGoal();
    EXPECT_NEAR(j.pGoalTime[3], 0.5f * 0.1f, 1e-6f);
    // No distance covered gives 0 instead of a division by zero.
    EXPECT_EQ(ek::CTimeKeeper::Sub_GetLineCrossRate(5, 5, 3), 0);
    ek::CElapse::fdT = 1.0f / 60;
}

TEST(ekCTimeKeeper, ExtensionAtAMiddleSplit) {
    ek::CElapse::fdT = 1.0f / 60;
    const float odo[3] = {0, 5000, 10000}, times[3] = {100, 30, 0};
    ek::CTimeKeeper k;
    k.Init(odo, times, 3, 8);
    k.RegistOdo(4, 5001);
    k.DriveExtend();
    // Reading the extension uses it up, and the same split is not granted twice.
    EXPECT_EQ(k.GetExtendTime(), 30);
    EXPECT_EQ(k.GetExtendTime(), 0);
    k.DriveExtend();
    EXPECT_EQ(k.GetExtendTime(), 0);
}
