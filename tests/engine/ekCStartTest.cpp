#include <gtest/gtest.h>

#include "engine/ekCElapse.h"
#include "engine/ekCRandom.h"
#include "engine/ekCStart.h"

// Waiting at the limiter with the drive train off burns out; switching it on
// stops the burn-out at once while the rumble fades at 0.03 per frame.
TEST(ekCStart, BurnOutAtTheLimiter) {
    ek::CStart s;
    s.SetFirst();
    const geo::CAngle spin0 = s.aSpin;
    for (int i = 0; i < 120; ++i) s.Drive(1, 1, false, 1, 0);
    EXPECT_FLOAT_EQ(s.fBurnOut, 1);
    EXPECT_NE(s.aSpin, spin0);
    EXPECT_FLOAT_EQ(s.K.fValue, 1);
    EXPECT_GT(s.fEngSpeed, 9000);

    s.Drive(1, 1, true, 1, 0);
    EXPECT_EQ(s.fBurnOut, 0);
    int frames = 1;
    for (; s.K.fValue > 0 && frames < 100; ++frames) s.Drive(1, 1, true, 1, 0);
    EXPECT_EQ(frames, 34);
    EXPECT_EQ(s.fRumble, 0);
    // The launch kick lives in first gear with the drive train on.
    s.Drive(1, 1, true, 1, 0.5f);
    EXPECT_GT(s.fKick, 0);
}

TEST(ekCStart, AutoStartDrawsItsRandomValues) {
    const uint32_t before = ek::RandomGlobal;
    ek::CStartAuto waiting;
    waiting.Init(true);
    uint32_t x = before;
    for (int i = 0; i < 4; ++i) x = x * 1664525u + 1013904223u;
    EXPECT_EQ(ek::RandomGlobal, x);
    ek::CAutoAccelForStart a;
    a.Init(false);
    x = x * 1664525u + 1013904223u;
    for (int i = 0; i < 4; ++i) x = x * 1664525u + 1013904223u;
    EXPECT_EQ(ek::RandomGlobal, x);
    for (int i = 0; i < 60; ++i) waiting.AutoDrive(true);
    EXPECT_GE(waiting.B.fValue, 0);
    EXPECT_LE(waiting.B.fValue, 1);
}
