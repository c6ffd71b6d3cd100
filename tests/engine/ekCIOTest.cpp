/*
 * Feeds raw lever, wheel and pedal input to the input layer frame by frame and checks the gear,
 * lock, steering and pedal values that result. Reset gives the starting state, each Drive call
 * consumes one frame, and MakeLoseness afterwards reshapes the pedals. The gear depends on earlier
 * frames, so the number and order of Drive calls matter.
 */
#include <gtest/gtest.h>

#include "engine/ekCIO.h"
#include "game/GameInput.h"

namespace {

clGameInput Lever(int pos) {
    clGameInput in;
    in.m_shiftPos = pos;
    return in;
}

}  // namespace

TEST(ekCIO, LeverInNoGateKeepsLastGear) {
    ek::CIO io;
    io.Reset();
    io.Drive(Lever(-1));
    EXPECT_EQ(io.nGear, 4);
    io.Drive(Lever(1));
    EXPECT_EQ(io.nGear, 2);
    io.Drive(Lever(-1));
    EXPECT_EQ(io.nGear, 2);
}

TEST(ekCIO, RapidShiftingLocksNeutralUntilTheLeverRests) {
    ek::CIO io;
    io.Reset();
    int frame = 0, lockFrame = -1;
    // A new gate every 5 frames: gates 1, 2, 3, 4, 1 ...
    for (int change = 0; change < 5; ++change) {
        for (int f = 0; f < 5; ++f, ++frame) {
            io.Drive(Lever(change % 4));
            if (io.nGear == 0 && lockFrame < 0) lockFrame = frame;
        }
    }
    EXPECT_EQ(lockFrame, 20);  // the fifth change
    EXPECT_EQ(io.bLock, 1);
    // The frame of the change counted as the first; frames 2..5 already passed.
    int held = 5;
    while (io.nGear == 0) {
        io.Drive(Lever(0));
        ++held;
        ASSERT_LT(held, 100);
    }
    EXPECT_EQ(held, 51);
    EXPECT_EQ(io.nGear, 1);
    for (int h : io.nHoldHistory) EXPECT_EQ(h, 10000);

    // While locked, a lever move restarts the 50-frame count.
    ek::CIO lk;
    lk.Reset();
    for (int change = 0; change < 5; ++change)
        for (int f = 0; f < 5; ++f) lk.Drive(Lever(change % 4));
    ASSERT_EQ(lk.bLock, 1);
    // These 40 frames fall short of a release, and the move to position 3 starts the count again,
    // so n reaches 51. Had the count run on from the lock, 5 + 40 frames would have left only 6.
    for (int f = 0; f < 40; ++f) lk.Drive(Lever(2));
    int n = 0;
    while (lk.nGear == 0 && n < 100) {
        lk.Drive(Lever(3));
        ++n;
    }
    EXPECT_EQ(n, 51);
}

TEST(ekCIO, SteeringSignPedalsAndDeadZones) {
    clGameInput in;
    in.m_handle = 0.25f;
    in.m_accel = 0.6f;
    in.m_brake = 0.63f;
    in.m_nitroTrigger = true;
    ek::CIO io;
    io.Reset();
    io.Drive(in);
    EXPECT_FLOAT_EQ(io.fSteer, -0.25f);
    EXPECT_EQ(io.bNitro, 1);
    EXPECT_EQ(io.bView, 0);
    io.MakeLoseness();
    EXPECT_NEAR(io.fAccel, 0.5f, 1e-6);
    EXPECT_NEAR(io.fBrake, 0.5f, 1e-6);
    // The accelerator points fit (v - 0.2) / 0.8 clamped to 0..1: 0.6 gives 0.5, and 1.7 is cut to
    // 1.
    const float cases[][2] = {{0.2f, 0}, {0.1f, 0}, {1.0f, 1}, {1.7f, 1}};
    for (const auto& c : cases) {
        ek::CIOBase b;
        b.fAccel = c[0];
        b.MakeLoseness();
        EXPECT_FLOAT_EQ(b.fAccel, c[1]) << c[0];
    }
}
