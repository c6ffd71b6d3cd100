/*
 * Checks the tuning values that CSetting gives for a car id, power level, handling level and
 * transmission. Both tests run the static Init before they ask for a setting, and Make wraps that
 * sequence for a single call. The expected numbers are results of the setting tables, so a change
 * to those tables has to be matched here.
 */
#include <gtest/gtest.h>

#include "engine/ekCSetting.h"

namespace {

ek::SSettingSet Make(int car, int power, int handling, int transmission, int spork = 5) {
    ek::CSetting::Init();
    ek::SConfigCarType t = ek::SConfigPlay::DefaultCarType();
    t.nSpork = spork;
    // The object is shared by all calls, but the dereferenced result is returned by value, so a
    // later call cannot change a set the caller already holds.
    static ek::CSetting s;
    return *s.GetSettingPt(0, car, false, power, handling, transmission, ek::STireDimension(t), false);
}

}  // namespace

TEST(ekCSetting, RaceStartLevels) {
    const ek::SSettingSet s = Make(1, 9, 9, 2);
    EXPECT_NEAR(s.Tune.fTop, 1.2262574f, 1e-6f);
    EXPECT_NEAR(s.Tune.fAcc, 1.0442857f, 1e-6f);
    EXPECT_NEAR(s.Tune.fMu, 1.0975f, 1e-6f);
    EXPECT_NEAR(s.Tune.fMu2, 1.0243867f, 1e-6f);
    EXPECT_NEAR(s.Tune.fMu3, 1.0389063f, 1e-6f);
    EXPECT_NEAR(s.fSteerHelp, 0.154860f, 1e-6f);
    EXPECT_EQ(s.fHighPower, 0);
    EXPECT_FLOAT_EQ(s.fAntiStallRate1, 0.6f);
    EXPECT_FLOAT_EQ(s.fAntiStallRate2, 0.6f);
    EXPECT_FLOAT_EQ(s.fBrake[2], 0.45f);  // brake phase 2
    EXPECT_EQ(s.HitBox.vVrt[0].x, ek::HitBoxGRB.vVrt[0].x);
    EXPECT_EQ(s.Gear.nGearNum, 4);
    EXPECT_FLOAT_EQ(s.Engine.fTorqueMax, 132240);
    // The default wheels: 1400 mm track, 1400 mm axle distances.
    EXPECT_FLOAT_EQ(s.Body.fTrackF, 1400);
    EXPECT_FLOAT_EQ(s.Body.fAxleR, 1400);
    EXPECT_FLOAT_EQ(s.Body.fRide, 250);
    EXPECT_FLOAT_EQ(s.Sus.Spring.fK2, 0.080006f);  // the normal suspension
}

TEST(ekCSetting, LevelCapsBrakePhasesAndCarRows) {
    ek::CSetting::Init();
    EXPECT_FLOAT_EQ(ek::CSetting::fLevAryTop_Ary[24], 1);
    EXPECT_FLOAT_EQ(ek::CSetting::fLevAryMu_Ary[9], 39.0f / 83);

    ek::CSetting c;
    ek::STireDimension dim(ek::SConfigPlay::DefaultCarType());
    // Both levels are asked for as 30 and are cut to their own top level, 24 for power and 10 for
    // handling.
    c.GetSettingPt(0, 1, false, 30, 30, 2, dim, false);
    EXPECT_EQ(c.nPower, 24);
    EXPECT_EQ(c.nHandling, 10);
    EXPECT_FLOAT_EQ(c.fPowerRate, 1.25f);

    struct {
        int handling;
        float lowG, highG;
    } phases[] = {{0, 0.35f, 0.5f}, {5, 0.4f, 0.7f}, {9, 0.45f, 0.9f}};
    // The handling level selects the brake phase: 0, 5 and 9 each land in a different one, and
    // both brake entries rise with it.
    for (const auto& p : phases) {
        const ek::SSettingSet s = Make(1, 9, p.handling, 2);
        EXPECT_FLOAT_EQ(s.fBrake[2], p.lowG) << p.handling;
        EXPECT_FLOAT_EQ(s.fBrake[3], p.highG) << p.handling;
    }

    EXPECT_FLOAT_EQ(Make(4, 9, 9, 2).fCarAdjust[0], 60);
    EXPECT_FLOAT_EQ(Make(7, 9, 9, 2).fCarAdjust[0], -170);
    EXPECT_FLOAT_EQ(Make(7, 9, 9, 2).fCarAdjust[2], 75);
    EXPECT_FLOAT_EQ(Make(1, 9, 9, 1).Power.fV[1], 1.067f);
    EXPECT_EQ(Make(1, 9, 9, 1).bAT, 1);
    EXPECT_FLOAT_EQ(Make(1, 9, 9, 2).Power.fV[1], 1.07f);
    EXPECT_EQ(Make(1, 9, 9, 2, 0).Body.nSpork, 1);
    // Out-of-range car ids and levels read the first rows instead of past the tables.
    EXPECT_EQ(Make(40, -5, -5, 2).HitBox.vVrt[0].x, ek::HitBoxDefault.vVrt[0].x);
}
