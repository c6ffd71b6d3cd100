/*
 * Pins the handling and suspension formulas to known numbers. The lookups for counter steer,
 * moment, brake and anti-stall are called directly with an angle or speed, while the brake switch
 * depends on the shared elapsed time and must have it set first. The suspension test walks the
 * spring from rest to both ends of its stroke, then adds damper speed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ekCElapse.h"
#include "engine/ekCHandling.h"
#include "engine/ekCSus.h"

namespace {
// Converts km/h to mm/s: 100 km/h gives about 27778.
const float kKmh = 1000000.0f / 3600;
geo::CAngle Deg(float d) { return geo::CAngle(static_cast<int>(d * geo::CAngle::DEG2ANG)); }
}  // namespace

TEST(ekCHandling, CounterSteerMomentAndBrake) {
    const ek::SCounterDriftData& d = ek::testCounterDrift;
    EXPECT_EQ(ek::CHandling::GetCounterDriftRate(d, 1, 170 * kKmh), 0);
    EXPECT_NEAR(ek::CHandling::GetCounterDriftRate(d, 1, 195 * kKmh), 0.5f, 1e-3f);
    // 100 degrees count as 80 for every folded lookup.
    EXPECT_FLOAT_EQ(ek::CHandling::GetMoment(ek::testMoment, Deg(100)),
                    ek::CHandling::GetMoment(ek::testMoment, Deg(80)));
    EXPECT_NEAR(ek::CHandling::GetCounterPowerRate(ek::testCounterPower, Deg(100), 1),
                ek::CHandling::GetCounterPowerRate(ek::testCounterPower, Deg(80), 1), 1e-4f);
    ek::CHandling h;
    h.Init(ek::testCounterDrift, ek::testCounterPower, ek::testCounterBraking, ek::testMoment, ek::testSteer);
    const float m = ek::CHandling::GetMoment(ek::testMoment, Deg(10));
    EXPECT_FLOAT_EQ(h.GetN2(1, 0.3f, Deg(10), 150, 0, 0, 0, 0, 0), -m * 0.3f);

    ek::CBrake b{ek::Brake_Ary[1]};
    EXPECT_FLOAT_EQ(b.GetG(100 * kKmh), 0.4f);
    EXPECT_FLOAT_EQ(b.GetG(260 * kKmh), 0.7f);

    ek::CElapse::fdT = 1.0f / 60;
    ek::CBrakeSw sw;
    sw.Drive(true);
    // After one step of 1/60 s the sine ramp of 0.8 s has barely begun, so the value is about
    // 0.3304, just above its 0.33 start. Releasing drops it to 0 at once.
    EXPECT_NEAR(sw.fValue, 0.33f + 0.67f * (1 - std::sin(3.1415927f / 2 * (1 - (1.0f / 60) / 0.8f))), 1e-4f);
    sw.Drive(false);
    EXPECT_EQ(sw.fValue, 0);

    ek::CAntiStall as{ek::AntiStall_Data};
    EXPECT_EQ(as.GetForce(geo::CAngle(0), 1, 1, 1000).x, 0);
    EXPECT_EQ(as.GetForce(Deg(20), 1, 1, 120000).x, 0);
    EXPECT_LT(as.GetForce(Deg(20), 1, 1, 1000).x, 0);
}

TEST(ekCSus, SpringStopsAndDamperTables) {
    ek::CSus s;
    s.Init(ek::normalSus);
    // This comes to about 4900, the force at zero stroke and zero speed, to which the damper cases
    // below add.
    const float rest = 0.080006f * 247.478f * 247.478f;
    EXPECT_NEAR(s.GetForce(0, 0), rest, 0.1f);
    // Compression beyond -105 gives no more force, so -200 returns the same value and sets
    // bBottom.
    const float stop = s.GetForce(-105, 0);
    EXPECT_FLOAT_EQ(s.GetForce(-200, 0), stop);
    EXPECT_EQ(s.bBottom, 1);
    EXPECT_GT(s.GetForce(65, 0), 0);
    EXPECT_EQ(s.GetForce(65.1f, 0), 0);
    // A negative speed reads the Comp table: -93.75 gives its entry 1, 200.9, and -5000 is held at
    // the last entry, 1430.4.
    EXPECT_NEAR(s.GetForce(0, -93.75f), rest + 200.9f, 0.1f);
    EXPECT_NEAR(s.GetForce(0, -5000), rest + 1430.4f, 0.1f);
    EXPECT_EQ(s.GetForce(60, 5000), 0);  // a fast extension never pulls

    // The listed samples of every table; the rest rises monotonically.
    struct {
        const ek::SDumperData* t;
        float s1, s2, s31, s32;
    } tables[] = {{&ek::normalSus.Comp, 200.9f, 289.3f, 1393.1f, 1430.4f},
                  {&ek::normalSus.Ext, 688.4f, 938.8f, 3630.2f, 3694.6f},
                  {&ek::hardSus.Comp, 270.1f, 389.0f, 1873.1f, 1923.2f},
                  {&ek::heavySus.Ext, 897.1f, 1223.4f, 4730.6f, 4814.5f}};
    for (const auto& c : tables) {
        EXPECT_FLOAT_EQ(c.t->fForce[1], c.s1);
        EXPECT_FLOAT_EQ(c.t->fForce[2], c.s2);
        EXPECT_FLOAT_EQ(c.t->fForce[31], c.s31);
        EXPECT_FLOAT_EQ(c.t->fForce[32], c.s32);
        for (int i = 1; i <= 32; ++i) EXPECT_GT(c.t->fForce[i], c.t->fForce[i - 1]) << i;
    }
}
