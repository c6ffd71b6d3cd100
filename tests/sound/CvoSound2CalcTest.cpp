/*
 * Pins the sound library's arithmetic to worked values: the random generator, volume, pitch and
 * envelope formulas, decibel and cent conversions, and the microphone's angle table. The
 * generator's state is global, so tests that depend on it seed it with 0 first.
 */
#include "sound/CvoSound2Calc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sound/CvoSound2BankInfo.h"
#include "sound/CvoSound2Mic.h"
#include "sound/VoSound2.h"

TEST(CvoSound2Calc, RandomGeneratorFirstValues) {
    _voSound2Srand(0);
    const int expect[5] = {0, 10049, 1470, 21714, 773};
    for (int v : expect) EXPECT_EQ(_voSound2Rand(), v);
    EXPECT_EQ(_voSound2GetRandMax(), 32767);
}

TEST(CvoSound2Calc, LevelPitchAndEnvelopeFormulas) {
    // -10 + 0 - 5 = -15 lies above the last argument, -20, and gains the 3, giving -12. In the
    // next line the sum is -25, below -20, and stays without it.
    EXPECT_FLOAT_EQ(CvoSound2Calc::GetVol(-10, 0, -5, 3, -20), -12);
    EXPECT_FLOAT_EQ(CvoSound2Calc::GetVol(-10, 0, -15, 3, -20), -25);
    // 100 + 200 * 0.5 = 200; a factor of -1 counts as the full 200 and gives 300.
    EXPECT_FLOAT_EQ(CvoSound2Calc::GetPitch(100, 200, 0, 0, 0.5f), 200);
    EXPECT_FLOAT_EQ(CvoSound2Calc::GetPitch(100, 200, 0, 0, -1), 300);
    const struct {
        bool attack;
        int range, time;
        float value;
    } env[] = {{true, 100, 50, 0.5f},  {true, 100, 150, 1.0f},  {true, 0, 0, 1.0f},
               {false, 100, 25, 0.75f}, {false, 100, 150, 0.0f}, {false, 0, 10, 0.0f}};
    // Attack is time / range held at 1, release is 1 - time / range held at 0: 25 of 100 leaves
    // 0.75. A range of 0 gives the finished value at once, without a division.
    for (const auto& e : env)
        EXPECT_FLOAT_EQ(e.attack ? CvoSound2Calc::GetEnvelopeAr(e.range, e.time)
                                 : CvoSound2Calc::GetEnvelopeRr(e.range, e.time),
                        e.value)
            << e.range << " " << e.time;
}

TEST(CvoSound2Calc, PlainConversions) {
    // Powers are added, not amplitudes: twice 10^-0.6 is 0.502, which is -2.99 dB.
    EXPECT_NEAR(_voSound2AddDecibelsPlain(-6, -6), -2.99f, 0.01f);
    EXPECT_FLOAT_EQ(_voSound2AddDecibelsPlain(-90, -6), -6);
    EXPECT_NEAR(_voSound2CentToPitchRate(-1200), 0.5f, 1e-6f);
    EXPECT_NEAR(_voSound2PitchRateToCent(2.0f), 1200.0f, 1e-3f);
    // -90 dB is treated as silence and gives exactly 0, where the plain formula would leave about
    // 0.00003.
    EXPECT_FLOAT_EQ(_voSound2DecibelsToVolumePlain(-90), 0);
    EXPECT_NEAR(_voSound2DecibelsToVolumePlain(-6), 0.501187f, 1e-5f);
}

TEST(CvoSound2Calc, RandomPitchRepeatIsHalved) {
    // Range 1 without sign flag: 1, then the repeat halves to 0, then 1 again.
    _voSound2Srand(0);
    // One object serves all four calls, since a repeat can only be noticed against the value it
    // gave before.
    CvoSound2Calc calc;
    stVoSound2Tone t = {};
    t.sheet.nRandPitch = 1;
    const float expect[4] = {1, 0, 1, 0};
    for (float e : expect) EXPECT_FLOAT_EQ(calc.GetBasePitch(t), e);
}

TEST(CvoSound2Mic, TableLookupAndNonFiniteAngle) {
    // Seven entries cover 0 to 180 degrees in steps of 30, and values between are interpolated: 45
    // lies halfway between -1 and -2. Angles past 180 mirror, so 345 reads as 15 and gives -0.5.
    const float tbl[7] = {0, -1, -2, -3, -4, -5, -6};
    CvoSound2Mic mic;
    const struct {
        float angle, db;
    } cases[] = {{45, -1.5f}, {180, -6}, {-180, -6}, {345, -0.5f}, {0, 0}};
    for (const auto& c : cases) {
        float db = 99;
        ASSERT_EQ(mic.GetDecibelFromTable(c.angle, tbl, 0, &db), VOD_SOUND2_OK);
        EXPECT_NEAR(db, c.db, 1e-4f) << c.angle;
    }
    // 99 is a marker: a refused angle must leave the output untouched.
    float db = 99;
    EXPECT_EQ(mic.GetDecibelFromTable(std::nanf(""), tbl, 0, &db), VOD_SOUND2_NG);
    EXPECT_EQ(mic.GetDecibelFromTable(INFINITY, tbl, 0, &db), VOD_SOUND2_NG);
    EXPECT_EQ(db, 99);
}
