/*
 * Feeds hand-made input frames to a clGameInput and checks the gear, the shift position and the
 * triggers, then the scaling of reaction values into a kickback command. The object keeps its
 * shift position between updates, so several tests step one object more than once.
 */
#include <gtest/gtest.h>

#include "game/GameInput.h"
#include "game/Game.h"

TEST(GameInput, ShifterWinsOverPaddlesInOneFrame) {
    clGameInput in;
    stDriveInputFrame f;
    f.m_held = clGameInput::kPaddleUp | 0x2000;
    f.m_raw = 0x2000;
    // One gate gives position 1 and gear 2: the gear is the position plus one, and position -1 is
    // neutral, gear 0.
    in.update(f, false);
    EXPECT_FALSE(in.m_sequential);
    EXPECT_EQ(in.m_gear, 2);
    EXPECT_EQ(in.m_shiftPos, 1);
    f.m_raw = 0x3000;  // two gates at once: no match
    in.update(f, false);
    EXPECT_EQ(in.m_gear, 0);
    EXPECT_EQ(in.m_shiftPos, -1);
}

TEST(GameInput, SequentialShiftStaysWithinNeutralAndFourth) {
    clGameInput in;
    stDriveInputFrame f;
    f.m_held = clGameInput::kPaddleDown;
    f.m_triggered = clGameInput::kPaddleDown;
    in.update(f, false);
    EXPECT_TRUE(in.m_sequential);
    EXPECT_EQ(in.m_shiftPos, -1);
    EXPECT_EQ(in.m_gear, 0);
    f.m_held = f.m_triggered = clGameInput::kPaddleUp;
    // The trigger bit stays set, so each update counts as a new pull: -1 goes to 0, 1, 2, 3, and
    // the fifth pull is held at 3.
    for (int i = 0; i < 4; ++i) in.update(f, false);
    EXPECT_EQ(in.m_shiftPos, 3);
    EXPECT_EQ(in.m_gear, 4);
    in.update(f, false);
    EXPECT_EQ(in.m_shiftPos, 3);
}

TEST(GameInput, ViewTriggerDroppedAfterTheRace) {
    clGameInput in;
    stDriveInputFrame f;
    f.m_handle = -0.5f;
    f.m_triggered = clGameInput::kViewButton | clGameInput::kNitroButton;
    in.update(f, false);
    EXPECT_TRUE(in.m_viewTrigger);
    EXPECT_TRUE(in.m_nitroTrigger);
    EXPECT_FLOAT_EQ(in.m_handle, -0.5f);
    in.update(f, true);
    EXPECT_FALSE(in.m_viewTrigger);
    EXPECT_TRUE(in.m_nitroTrigger);
}

TEST(GameInput, KickbackValuesAndTheAllZeroCase) {
    stKickbackCommand c;
    // Full scale is 511 for the centre and 127 for the rest, with fractions dropped: 1/600 gives
    // 0.85 and 0.0078 gives 0.99, so all four become 0 and false is returned. 0.5 gives 255.5,
    // sent as 255.
    EXPECT_FALSE(clGameInput::MakeKickback({1.0f / 600, 1.0f / 200, 0.007f, 0.0078f}, c));
    EXPECT_TRUE(clGameInput::MakeKickback({0.5f, 0, 0, 0}, c));
    EXPECT_EQ(c.m_centerOffset, 255);
    EXPECT_EQ(c.m_spring, 0);
    EXPECT_TRUE(clGameInput::MakeKickback({1, 1, 1, -1}, c));
    EXPECT_EQ(c.m_centerOffset, 511);
    EXPECT_EQ(c.m_spring, 127);
    EXPECT_EQ(c.m_reflect, -127);
}

TEST(GameInput, WithoutAnInputHubTheFrameReadsNeutral) {
    clGame game;
    game.m_raceFinished = true;
    clGameInput in;
    in.m_sequential = true;
    in.m_shiftPos = 2;
    in.m_handle = 0.7f;
    in.update();
    EXPECT_EQ(in.m_handle, 0);
    EXPECT_FALSE(in.m_viewTrigger);
    EXPECT_EQ(in.m_shiftPos, 2);  // no paddle: the sequential position stays
}
