/*
 * Takes a camera record to a matrix and back, blends two of them, and checks the shake and sway
 * effects against hand-worked values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ekCCamEff.h"
#include "engine/ekFunx.h"
#include "engine/ekSCamInfo.h"

TEST(ekSCamInfo, GetSetRoundTripAndBridge) {
    ek::SCamInfo c;
    c.vPos = {1200, 3400, -5600};
    c.vBack = geo::CVector3(0.3f, 0.4f, 0.8f).Normal();
    c.aRoll = geo::CAngle(1500);
    c.fFov = 45;
    const ek::SInfoCarCamera g = c.Get();
    for (float v : g.mCamera.m) EXPECT_TRUE(std::isfinite(v));
    EXPECT_FLOAT_EQ(g.fNear, 5);
    ek::SCamInfo back;
    back.Set(g);
    EXPECT_NEAR((back.vPos - c.vPos).Length(), 0, 0.5f);
    EXPECT_NEAR((back.vBack - c.vBack).Length(), 0, 1e-4f);
    EXPECT_NEAR(back.aRoll.Get(), 1500, 2);
    EXPECT_NEAR(back.fFov, 45, 1e-4f);

    ek::SCamInfo a = c, b = c;
    a.aRoll = geo::CAngle(0x7000);
    b.aRoll = geo::CAngle(-0x7000);
    // The rolls lie 0x2000 apart across the half turn, so the midpoint is 0x7000 + 0x1000 =
    // 0x8000, which reads as -0x8000 in 16 signed bits; a plain average would give 0.
    EXPECT_EQ(a.Bridge(b, 0.5f).aRoll.Get(), -0x8000);
    EXPECT_EQ(a.Bridge(b, 0).aRoll.Get(), 0x7000);

    ek::SInfoCarCamera singular{};
    for (float& v : singular.mCamera.m) v = 0;
    ek::SCamInfo z;
    z.Set(singular);
    EXPECT_EQ(z.vPos.Length(), 0);
    EXPECT_EQ(z.vBack.Length(), 0);
}

TEST(ekCCamEff, ShakeDecayAndSway) {
    ek::CCamEff e;
    e.SetFirst();
    e.Request(10, 10, 0.9f, 30, 20);
    for (int i = 0; i < 3; ++i) e.Drive();
    e.Request(5, 5, 0.5f, 1, 1);  // weaker on both axes: ignored
    EXPECT_FLOAT_EQ(e.fDecay, 0.9f);
    int steps = 3;
    while (e.fAmpA >= 0.1f) {
        e.Drive();
        ++steps;
    }
    // 10 * 0.9^43 is about 0.108 and 10 * 0.9^44 about 0.097, so step 44 is the first below 0.1,
    // counting the three before the ignored request.
    EXPECT_EQ(steps, 44);

    const float data[7] = {77777.77f, 68611.11f, 55555.55f, 1.5f, 1.0f, 0.45f, 5e-06f};
    ek::CCamSway s;
    s.Init(data);
    s.Drive(1000, 77777.77f);  // at t1: a2
    EXPECT_NEAR(s.fOut2, ek::GetInvFreq(1000 * 5e-06f) * 1.0f, 1e-6f);
    // 50000 is below 55555.55, the lowest of the first three table entries, so both outputs must
    // be zero.
    s.Drive(1000, 50000);
    EXPECT_EQ(s.fOut1, 0);
    EXPECT_EQ(s.fOut2, 0);
}
