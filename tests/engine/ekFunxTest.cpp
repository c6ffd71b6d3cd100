/*
 * Pins down the engine's small numeric helpers with values worked out by hand: shaping curves, the
 * noise table, table lookup, integrators, the limited follower, the headlight flasher and the
 * random generator. Most tests set a state, call Drive a few times and compare the fields after
 * each call, so the order of the calls is part of the expected result. The flasher takes its frame
 * time from the static CElapse::fdT, while the integrators carry their own fdT.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ekCElapse.h"
#include "engine/ekCEuler.h"
#include "engine/ekCFollower.h"
#include "engine/ekCPassing.h"
#include "engine/ekCRandom.h"
#include "engine/ekFunx.h"

namespace {

struct stCase {
    const char* name;
    float got;
    float want;
};

}  // namespace

TEST(ekFunx, ShapingFunctionValues) {
    const float k = 0.6f;
    // Argument order differs between the curves. Trapezoid takes its corners rising, so 1.5
    // between 1 and 2 gives 0.5; AreaSplitTri takes them falling, so 9 lies halfway down from 8 to
    // 10 and gives 0.5. The names with Cut stop at the end value, while Parabolic goes on beyond
    // it: at t = 2 it gives 3, not 4, as a line of slope 2 from (1, 1) would.
    const stCase cases[] = {
        {"LimiterSmoothReguler at knee", ek::LimiterSmoothReguler(k, k), k},
        {"LimiterSmoothReguler at 2-k", ek::LimiterSmoothReguler(2 - k, k), 1},
        {"LimiterSmoothReguler above", ek::LimiterSmoothReguler(5, k), 1},
        {"LimiterSmooth below knee", ek::LimiterSmooth(3, 4, 10), 3},
        {"LimiterSmooth reaches L at 2L-k", ek::LimiterSmooth(16, 4, 10), 10},
        {"Parabolic t=1", ek::Parabolic(1, 1, 0), 1},
        {"Parabolic t=2", ek::Parabolic(2, 1, 0), 3},
        {"Parabolic below", ek::Parabolic(-1, 1, 0), 0},
        {"ParabolicCut above", ek::ParabolicCut(3, 1, 0), 1},
        {"Quadlic mid", ek::Quadlic(0.5f, 0.5f, 1, 0), 0.375f},
        {"QuadlicCut above", ek::QuadlicCut(2, 0.5f, 1, 0), 1},
        {"Sqrtlike negative", ek::Sqrtlike(-4, 0.5f), 0},
        {"Sqrtlike 4", ek::Sqrtlike(4, 0.5f), 3},
        {"Wedge reversed interval", ek::Wedge(2.5f, 2, 3), 0.5f},
        {"UnivWedge falling clamps low", ek::UnivWedge(10, 0, 1, 1, 0), 0},
        {"UnivWedge falling clamps high", ek::UnivWedge(-10, 0, 1, 1, 0), 1},
        {"UnivWedge accel 0.6", ek::UnivWedge(0.6f, 0.2f, 1, 0, 1), 0.5f},
        {"AreaSin mid", ek::AreaSin(0.5f, 1, 0), 0.70710677f},
        {"AreaCos mid", ek::AreaCos(0.5f, 1, 0), 0.5f},
        {"AreaRevSin below", ek::AreaRevSin(-1, 1, 0), 1},
        {"AreaTri mid", ek::AreaTri(0.5f, 1, 0), 1},
        {"AreaTri end", ek::AreaTri(1, 1, 0), 0},
        {"AreaHalfTri mid", ek::AreaHalfTri(0.5f, 1, 0), 1},
        {"AreaSplitTri at fall end", ek::AreaSplitTri(10, 10, 8, 4, 2), 0},
        {"AreaSplitTri below rise", ek::AreaSplitTri(1.9f, 10, 8, 4, 2), 0},
        {"AreaSplitTri plateau", ek::AreaSplitTri(5, 10, 8, 4, 2), 1},
        {"AreaSplitTri falling mid", ek::AreaSplitTri(9, 10, 8, 4, 2), 0.5f},
        {"AreaSplitHalfTri at fall end", ek::AreaSplitHalfTri(10, 10, 8, 4, 2), 0},
        {"AreaSplitHalfTri plateau", ek::AreaSplitHalfTri(6, 10, 8, 4, 2), 1},
        {"ImpulseLike plateau", ek::ImpulseLike(2.5f, 1, 2, 3, 4), 1},
        {"ImpulseLike end", ek::ImpulseLike(4, 1, 2, 3, 4), 0},
        {"Trapezoid rise", ek::Trapezoid(1.5f, 1, 2, 3, 4), 0.5f},
        {"Trapezoid after", ek::Trapezoid(4, 1, 2, 3, 4), 0},
        {"SoleSmooth end", ek::SoleSmooth(1, 0.5f, 1, 0), 1},
        {"SoleSmoothSym end", ek::SoleSmoothSym(1, 0.5f, 1, 0), 1},
        {"Smooth end", ek::Smooth(1, 0.25f, 0.75f, 1, 0), 1},
        {"Smooth middle", ek::Smooth(0.5f, 0.25f, 0.75f, 1, 0), 0.5f},
        {"SqrtSin quarter", ek::SqrtSin(0.25f), 1},
        {"SqrtSin three quarters", ek::SqrtSin(0.75f), -1},
        {"SawWave 0.25", ek::SawWave(0.25f), 0.75f},
        {"SawWave -0.25", ek::SawWave(-0.25f), 0.25f},
        {"RevSawWave -0.25", ek::RevSawWave(-0.25f), 0.75f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 2e-4f) << c.name;
    // The limiter's slope at the knee is 1.
    EXPECT_NEAR((ek::LimiterSmoothReguler(k + 1e-3f, k) - k) / 1e-3f, 1, 1e-2);
}

TEST(ekFunx, NoiseTableWrapsAndNormalisesItsOwnExtremes) {
    // Entry 1024 repeats entry 0, so the noise has period 1. An argument of -0.001 is about one
    // entry below zero and wraps to the last, 1023.
    const float* t = ek::InvFreqTbl();
    EXPECT_EQ(t[1024], t[0]);
    EXPECT_EQ(ek::GetInvFreq(1.0f), ek::GetInvFreq(0.0f));
    EXPECT_EQ(ek::GetInvFreq(-0.001f), t[1023]);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 1024; ++i) {
        // i / 1024 is exact in a float, so the loop visits each entry once and must meet both
        // extremes.
        float v = ek::GetInvFreqNormal(i / 1024.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_NEAR(lo, -1, 1e-5);
    EXPECT_NEAR(hi, 1, 1e-5);
}

TEST(ekTable, InterpolatesAndExtends) {
    // Five samples span 0 to 1 in four steps. 0.625 is 2.5 steps, halfway between 30 and 60, so
    // 45. 1.25 is one step past the end: Get goes on with the last slope to 140, GetCut stays at
    // 100.
    const float s[] = {0, 10, 30, 60, 100};
    ek::STableData t{4, s};
    EXPECT_FLOAT_EQ(ek::CTable::Get(t, 1.25f), 140);
    EXPECT_FLOAT_EQ(ek::CTable::GetCut(t, 1.25f), 100);
    EXPECT_FLOAT_EQ(ek::CTable::Get(t, 0.1f), 4);
    EXPECT_FLOAT_EQ(ek::CTable::GetCut(t, 0.1f), 4);
    EXPECT_FLOAT_EQ(ek::CTable::Get(t, 0.625f), 45);
    EXPECT_FLOAT_EQ(ek::CTable::Get(t, -0.25f), -10);
    EXPECT_FLOAT_EQ(ek::CTable::GetCut(t, -0.25f), 0);
}

TEST(ekFollowers, IntegrateAndLimit) {
    ek::CEulerHelio1D h;
    h.fdT = 0.5f;
    // The position moves by half of acceleration times time squared, 0.5 x 2 x 0.25 = 0.25, not by
    // the new speed times the time, which would give 0.5.
    h.Drive(2);
    EXPECT_FLOAT_EQ(h.fSpeed, 1);
    EXPECT_FLOAT_EQ(h.fPos, 0.25f);
    h.fRate = 2;
    h.fScale = 10;
    // Without acceleration the step is speed x time x rate x scale: 1 x 0.5 x 2 x 10 = 10.
    h.Drive(0);
    EXPECT_FLOAT_EQ(h.fPos, 10.25f);

    ek::CEulerHelio2D h2;
    h2.fdT = 1;
    h2.Drive({3, 4});
    EXPECT_FLOAT_EQ(h2.fSpeed, 5);
    // The speed of 5 is halved by scaling both components, which keeps the direction.
    h2.LimitSpeed(2.5f);
    EXPECT_FLOAT_EQ(h2.vVel.x, 1.5f);
    EXPECT_FLOAT_EQ(h2.vAccel.x, 0);
    EXPECT_FLOAT_EQ(h2.vStep.x, 1.5f);  // the step of this frame stays

    ek::CEulerGeoAngle ga;
    ga.fdT = 1;
    ga.Drive(4);
    ga.RotLimiter(1);
    EXPECT_FLOAT_EQ(ga.fW, 1);
    // Here the limit holds for the frame's step as well: 1 per second over 1 second.
    EXPECT_FLOAT_EQ(ga.fStep, 1);

    ek::CEulerHelioAngle ha;
    ha.fdT = 1;
    ha.aTh = geo::CAngle(32000);
    ha.Drive(0.2f);  // 0.1 rad = 1043 units
    EXPECT_EQ(ha.aStep.nAng, 1043);
    // Angles are signed 16-bit with 65536 units to a turn, so 33043 wraps to -32493.
    EXPECT_EQ(ha.aTh.nAng, 32000 + 1043 - 65536);
    // 0.05 rad is 521.5 units, cut to 521.
    EXPECT_EQ(ha.LimitdTh(0.05f).nAng, 521);
    ha.aTh = geo::CAngle(9000);
    ha.LimitTh(geo::CAngle(5000));
    EXPECT_EQ(ha.aTh.nAng, 5000);

    // Bridge goes from the first set towards the second by the given ratio and does not clamp it:
    // a ratio of 2 overshoots, taking 0 past 10 to 20.
    ek::SYawLimit y = ek::YawLimit_Metro.Bridge({0, 0, 0, 0, 10}, 2);
    EXPECT_FLOAT_EQ(y.fV4, 20);
    EXPECT_FLOAT_EQ(y.fV2, 1.29f - 2 * 1.29f);
}

TEST(ekFollower, LandsOnTargetWithinLimits) {
    // Starts at 0 and may rise by 2 or fall by 1 per call. A target within reach is hit exactly;
    // 10 from 1.5 gives only 3.5, and -10 then gives 2.5.
    ek::CFollower f{0, 2, 1};
    f.Drive(1.5f);
    EXPECT_FLOAT_EQ(f.fValue, 1.5f);
    f.Drive(10);
    EXPECT_FLOAT_EQ(f.fValue, 3.5f);
    f.Drive(-10);
    EXPECT_FLOAT_EQ(f.fValue, 2.5f);
    f.Drive(2.2f);
    EXPECT_FLOAT_EQ(f.fValue, 2.2f);
}

TEST(ekPassing, ThreeFlashesThenRearmsAfterPeriod) {
    ek::CElapse::fdT = 1.0f / 60;
    ek::CPassing p;
    // Just under 60 frames of 1/60 s, so the cycle ends on frame 60.
    p.fPeriod = 0.999f;
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(p.Drive(false));
    EXPECT_EQ(p.nCount, 0);

    // The triggering call itself still returns false; the light comes on in a later frame.
    EXPECT_FALSE(p.Drive(true));
    int rises = 0, lit = 0;
    bool last = false;
    int frames = 0;
    while (p.bActive) {
        bool b = p.Drive(true);  // triggers while active are ignored
        rises += (b && !last);
        lit += b;
        last = b;
        ++frames;
    }
    EXPECT_EQ(rises, 3);
    EXPECT_EQ(lit, 3 * 8);  // 0.4 of a 1/3.003 s interval at 60 Hz
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(p.nCount, 1);
    p.Drive(true);
    EXPECT_EQ(p.nCount, 2);
}

TEST(ekRandom, FirstDrawAfterStart) {
    ek::RandomGlobal = 100;
    // The draw is the new state divided by 2 to the power 32: 1180356723 / 4294967296 = 0.27482.
    EXPECT_NEAR(ek::Random(), 0.27482f, 1e-5);
    EXPECT_EQ(ek::RandomGlobal, 1180356723u);
}
