/*
 * Checks the records and conversions at the engine's boundary: the default race set-up, the
 * copying of matrices and vectors between geo and cl types, and the pace maker. The pace maker
 * first turns levels or a rival's strength into six weights in Init, then GetPace applies them to
 * the six speeds of a cell. The weights are stored in the reverse order of the cell's columns,
 * which is why the pace tests use different speeds in each column.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/ekCSpeedNavi.h"
#include "engine/ekIGInterface.h"
#include "engine/ekSConfigPlay.h"
#include "engine/ekSInfo.h"

namespace {

// Used for the player's car and for the friend and target cars alike, since SetDefault must fill
// all of them with the same car.
void ExpectDefaultCar(const ek::SConfigCarType& c) {
    EXPECT_EQ(c.eCarId, 1);
    EXPECT_FLOAT_EQ(c.vFrontWheel.x, 7.0f);
    EXPECT_FLOAT_EQ(c.vFrontWheel.y, 2.5f);
    EXPECT_FLOAT_EQ(c.vFrontWheel.z, 14.0f);
    EXPECT_FLOAT_EQ(c.vRearWheel.z, -14.0f);
    EXPECT_EQ(c.nSpork, 5);
}

}  // namespace

TEST(ekSConfigPlay, DefaultDescribesAnEmptyRace) {
    ek::SConfigPlay c;
    // The fill pattern makes a field that SetDefault misses differ from its expected value, where
    // fresh memory might hold zero by chance.
    std::memset(static_cast<void*>(&c), 0xA5, sizeof c);  // every field overwritten
    const char name[] = "run.bin";
    c.Sampling.pFile = name;
    c.SetDefault();
    EXPECT_EQ(c.fFrameRate, 60);
    ExpectDefaultCar(c.MyCar.CarType);
    EXPECT_EQ(c.MyCar.eAtMt, 0);
    EXPECT_EQ(c.MyCar.eView, 2);
    EXPECT_EQ(c.MyCar.nNitroSwitch, 3);
    EXPECT_EQ(c.MyCar.bPin, 0);
    EXPECT_EQ(c.MyCar.bAidOff, 0);
    EXPECT_EQ(c.RaceField.eCourse, 0);
    EXPECT_EQ(c.eGameMode, 0);
    EXPECT_EQ(c.Friend.bNoBoost, 0);
    EXPECT_EQ(c.Friend.nMyPcbId, 0);
    EXPECT_EQ(c.Friend.nFriendNum, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c.Friend.bPcbAry[i], 0);
        ExpectDefaultCar(c.Friend.CarType[i]);
    }
    for (int i = 0; i < 7; ++i) {
        // 4 is one past the last index of the four-entry bPcbAry.
        EXPECT_EQ(c.Target.nOwnerPcbAry[i], 4);
        EXPECT_EQ(c.Target.pTrailFileAry[i], nullptr);
        ExpectDefaultCar(c.Target.CarType[i]);
    }
    EXPECT_EQ(c.Sampling.pFile, nullptr);
    EXPECT_EQ(c.bBandOff, 0);
    for (int r : c.nReserved) EXPECT_EQ(r, 0);
}

TEST(ekIGInterface, MatrixCopySetsTheSpareElements) {
    geo::CMatrix m;
    // Each element gets its own value, so a transposed or shifted copy would be noticed.
    for (int i = 0; i < 16; ++i) m.m[i] = 100.0f + i;  // spare elements hold garbage
    clMatrix44f g = ek::ConvMat(m);
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14}) EXPECT_EQ(g.m[i], 100.0f + i);
    EXPECT_EQ(g.m[3], 0);
    EXPECT_EQ(g.m[7], 0);
    EXPECT_EQ(g.m[11], 0);
    EXPECT_EQ(g.m[15], 1);
    geo::CMatrix back = ek::ConvMat(g);
    for (int i : {0, 5, 10, 12, 13, 14}) EXPECT_EQ(back.m[i], m.m[i]);
    // A translation maps the same way on both sides.
    geo::CMatrix t;
    t.Set(geo::CAngle(0x4000), 1, geo::CVector3(1, 2, 3));
    // The quarter turn takes (0, 0, -1) to (-1, 0, 0), and the translation then adds 1 to x,
    // giving 0. A turn the other way would give 2.
    geo::CVector3 q = t.GetMul(geo::CVector3(0, 0, -1));
    EXPECT_FLOAT_EQ(ek::ConvMat(t).m[12], 1);
    EXPECT_NEAR(q.x, 0, 1e-6);
    clVector3f v = ek::ConvVec(geo::CVector3(1, -2, 3));
    EXPECT_EQ(v.y, -2);
    EXPECT_EQ(ek::ConvVec(v).z, 3);
}

TEST(ekPaceMaker, RatesFromLevelsAndRivalStrength) {
    // Up to level 10 the larger level over 10 goes to ps600, the smaller level brings a negative
    // correction, and norm is 1 minus the smaller over 10: for 8 and 3 that is 0.8, -0.5 and 0.7.
    // Above 10 each level gains 1/14 per step up to 24 and stays at 1 beyond, so 11 gives 0.0714.
    struct {
        int p, h;
        float p22, h22, ps600, p10, h10, norm;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 1},
        {10, 10, 0, 0, 1, 0, 0, 0},
        {10, 11, 0, 0.071428575f, 0.9285714f, 0, 0, 0},
        {24, 24, 1, 1, -1, 0, 0, 0},
        {30, 40, 1, 1, -1, 0, 0, 0},
        {8, 3, 0, 0, 0.8f, 0, 0.3f - 0.8f, 0.7f},
        {2, 6, 0, 0, 0.6f, 0.2f - 0.6f, 0, 0.8f},
    };
    for (const auto& c : cases) {
        ek::CPaceMaker pm;
        pm.Init(c.p, c.h);
        const float want[6] = {c.p22, c.h22, c.ps600, c.p10, c.h10, c.norm};
        float sum = 0;
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(pm.fRate[i], want[i], 1e-6) << c.p << "," << c.h << " rate " << i;
            sum += pm.fRate[i];
        }
        // Weights may be negative, but their sum must stay 1, or equal columns would not return
        // their own value.
        EXPECT_NEAR(sum, 1, 1e-6);
        // Equal columns give the column value itself.
        ek::SSpeedCell cell{0, 0, {70000, 70000, 70000, 70000, 70000, 70000}};
        EXPECT_NEAR(pm.GetPace(cell), 70000, 0.1f);
    }
    ek::CPaceMaker r;
    // Float arguments select the rival form of Init, integers the level form, so the type of the
    // literals matters here.
    r.Init(0.5f, -1.0f);
    EXPECT_FLOAT_EQ(r.fRate[0], 0.5f);
    EXPECT_FLOAT_EQ(r.fRate[1], 0);
    EXPECT_FLOAT_EQ(r.fRate[5], 0.5f);
    ek::SSpeedCell cell{0, 0, {10, 20, 30, 40, 50, 60}};
    EXPECT_FLOAT_EQ(r.GetPace(cell), 0.5f * 10 + 0.5f * 60);
    r.PrintParameter();
}

// Uneven rates over distinct columns: each column's weight shows in the pace,
// so a rate read against the wrong column changes it. The cell's columns run
// norm, handling 10, power 10, 600 PS, handling 22, power 22.
TEST(ekPaceMaker, EachRateWeighsItsOwnColumn) {
    const ek::SSpeedCell cell{0, 0, {1000, 2000, 4000, 8000, 16000, 32000}};
    auto levels = [](int p, int h) {
        ek::CPaceMaker m;
        m.Init(p, h);
        return m;
    };
    // The strength s is split by the balance b: power 22 gets s(1 - b)/2, handling 22 gets s(1 +
    // b)/2, and norm the remaining 1 - s. For 0.6 and 0.3 that is 0.21, 0.39 and 0.4.
    auto rival = [](float s, float b) {
        ek::CPaceMaker m;
        m.Init(s, b);
        return m;
    };
    ek::CPaceMaker direct;
    const float rates[6] = {0.05f, 0.1f, 0.15f, 0.2f, 0.22f, 0.28f};  // power 22 .. norm
    // Written straight into fRate, so this case tests GetPace without Init.
    std::copy(rates, rates + 6, direct.fRate);
    const struct {
        const char* what;
        ek::CPaceMaker m;
        float pace;
    } cases[] = {
        // 0.28 x 1000 + 0.22 x 2000 + 0.2 x 4000 + 0.15 x 8000 + 0.1 x 16000 + 0.05 x 32000
        {"six distinct rates", direct, 5920},
        {"levels 10, 11", levels(10, 11), 0.9285714f * 8000 + 0.071428575f * 16000},
        {"levels 17, 13", levels(17, 13), 0.5f * 32000 + 0.21428572f * 16000 + 0.2857143f * 8000},
        {"levels 8, 3", levels(8, 3), 0.8f * 8000 - 0.5f * 2000 + 0.7f * 1000},
        {"levels 2, 9", levels(2, 9), 0.9f * 8000 - 0.7f * 4000 + 0.8f * 1000},
        {"rival 0.6, 0.3", rival(0.6f, 0.3f), 0.21f * 32000 + 0.39f * 16000 + 0.4f * 1000},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.m.GetPace(cell), c.pace, 0.05f) << c.what;
}
