/*
 * Drives catch-up bands at a fixed 60 Hz step and checks the place, target and output they settle
 * on. Bands are initialised, then registered with a driver that updates them together, or driven
 * alone.
 */
#include <gtest/gtest.h>

#include "engine/ekCBand.h"
#include "engine/ekCElapse.h"

TEST(ekCBand, DriverSettlesByPlaceAndGap) {
    ek::CElapse::fdT = 1.0f / 60;
    const ek::SBandData on = ek::CBandSetting::GetBattleUniversal(0);
    ek::CBand lead, second;
    lead.Init(on, 0);
    second.Init(on, 1);
    ek::CBandDriver d;
    d.Init(0, 10000000, 8);
    // The trailing car is registered first, so the places must come from fOdo and not from the
    // order of Regist.
    d.Regist(&second);
    d.Regist(&lead);
    lead.fOdo = 130000;
    second.fOdo = 100000;
    for (int i = 0; i < 60 * 60; ++i) d.Drive();
    EXPECT_EQ(lead.nPlace, 0);
    EXPECT_EQ(second.nPlace, 1);
    EXPECT_EQ(lead.fTarget, 0);
    EXPECT_NEAR(second.fTarget, 0.022f, 1e-6f);
    EXPECT_NEAR(second.fOut, 1.108f, 1e-3f);
    EXPECT_NEAR(lead.fOut, 1.0f, 1e-6f);

    // Kind 0: always 1.
    const ek::SBandData off = ek::CBandSetting::GetNone();
    ek::CBand b;
    b.Init(off, 0);
    b.fTarget = 0.3f;
    b.Drive();
    EXPECT_EQ(b.fOut, 1);
}

TEST(ekCBand, ConvergenceRateAndCapacity) {
    ek::CElapse::fdT = 1.0f / 60;
    ek::CBand b;
    const ek::SBandData on = ek::CBandSetting::GetBattleUniversal(0);
    b.Init(on, 0);
    EXPECT_NEAR(b.DriveConvergeBoost(0.5f, 0), 0.024f / 60, 1e-7f);
    // The remaining gap of 0.003 / 60 is smaller than the 0.024 / 60 step above, so the value
    // stops exactly on the target.
    EXPECT_FLOAT_EQ(b.DriveConvergeBoost(0.1f, 0.1f - 0.003f / 60), 0.1f);
    ek::CBand many[9];
    ek::CBandDriver d;
    d.Init(0, 1, 8);
    for (int i = 0; i < 9; ++i) many[i].Init(on, i);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(d.Regist(&many[i]), i < 8);
    // The refused ninth car gets a huge lead; an output still at 1 shows the driver leaves it
    // alone.
    many[8].fOdo = 1e9f;
    d.Drive();
    EXPECT_EQ(many[8].fOut, 1);
    for (int i = 0; i < 8; ++i) {
        EXPECT_GE(many[i].fOut, 0.5f);
        EXPECT_LE(many[i].fOut, 1.32f);
    }
}
