/*
 * Packs levels and switches into flag words and checks the exact bits: a level is scaled by 7 and
 * cut to three bits, as in 0.99 * 7 = 6.93, stored as 6.
 */
#include <gtest/gtest.h>

#include "engine/ekSEffectFlags.h"

TEST(ekSEffectFlags, LevelsAreTruncatedAndClamped) {
    ek::SEffectFlags f;
    f.SetTireSmoke(0.99f);
    EXPECT_EQ((f.nFlags >> 6) & 7, 6);
    EXPECT_NEAR(f.GetTireSmoke(), 6 / 7.0f, 1e-6);
    f.SetTireSmoke(1.5f);
    EXPECT_EQ((f.nFlags >> 6) & 7, 7);
    f.SetTireSmoke(-3);
    EXPECT_EQ(f.nFlags, 0);
    f.SetAccel(1);
    EXPECT_EQ(f.nFlags, 7 << 9);
    ek::SEffectFlags2 g;
    g.SetBurnOut(0.5f);
    EXPECT_EQ(g.nFlags, 3);
    EXPECT_NEAR(g.GetBurnOut(), 3 / 7.0f, 1e-6);
}

TEST(ekSEffectFlags, FieldsNeverDisturbEachOther) {
    ek::SEffectFlags f;
    f.nFlags = 0x7FFF;
    f.SetBrakeLamp(true);
    EXPECT_EQ(f.nFlags, 0xFFFF);
    f.SetBackFire(false);
    EXPECT_EQ(f.nFlags, 0xBFFF);
    EXPECT_EQ(f.GetBackFire(), 0);
    EXPECT_EQ(f.GetBackFireWAccel(), 1);
    f.SetBlackMark(0);
    EXPECT_EQ(f.nFlags, 0xBFF8);
    // The small addition keeps the product with 7 just above 2; a value rounded below it would
    // truncate to 1.
    f.SetFireMark(2 / 7.0f + 1e-4f);
    EXPECT_EQ((f.nFlags >> 3) & 7, 2);
    EXPECT_EQ(f.nFlags & 0xFFC7, 0xBFC0);
    EXPECT_EQ(f.GetBrakeLamp(), 1);
    EXPECT_EQ(f.GetBackFireNitro(), 1);
}
