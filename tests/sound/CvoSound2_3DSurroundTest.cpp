/*
 * Feeds source angles with front and centre weights to a panner and compares the six speaker gains
 * with worked-out values. A layout is set in steps: default angles, then the mode's angles, then
 * UpdateSpeakerAngle to put the mode into effect before gains are calculated. The last test goes
 * through the library's free function and checks a whole matrix, one row per input channel.
 */
#include "sound/CvoSound2_3DSurround.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// A panner of its own per test: the process-wide one carries start-up state.
struct stCase {
    // Angles are in degrees, clockwise from straight ahead; gains run front left, front right,
    // centre, LFE, rear left, rear right.
    const char* name;
    float angle, front, center;
    float gains[6];
};

void Expect(const VOS_SOUND2_SURROUND_PARAM& p, const float* g, const char* name) {
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(p.fVolume[k], g[k], 1e-4f) << name << " speaker " << k;
}
}  // namespace

TEST(CvoSound2_3DSurround, DefaultLayoutCases) {
    CvoSound2_3DSurround s;
    // The squares of each row add up to 1, so loudness stays constant. For 90 degrees between
    // speakers at 30 and 110: (90 - 30) / 80 = 0.75 of a quarter turn, 67.5 degrees, whose cosine
    // and sine are 0.3827 and 0.9239.
    const stCase cases[] = {
        {"ahead", 0, 1, 0, {0.70710677f, 0.70710677f, 0, 0, 0, 0}},
        {"undirected", 0, 0, 0, {0.5f, 0.5f, 0, 0, 0.5f, 0.5f}},
        {"right", 90, 1, 0, {0, 0.38268343f, 0, 0, 0, 0.92387953f}},
        {"behind mirrored", 180, -1, 0, {0.70710677f, 0.70710677f, 0, 0, 0, 0}},
        {"centre ahead", 0, 1, 1, {0, 0, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        VOS_SOUND2_SURROUND_PARAM p;
        s.CalcSurroundVolume(c.angle, c.front, c.center, &p);
        Expect(p, c.gains, c.name);
    }
}

TEST(CvoSound2_3DSurround, MonoAndFoldDownModes) {
    CvoSound2_3DSurround s;
    ASSERT_EQ(s.SetDefaultSpeakerAngle(2, 0, 0, 0, 0, 0), VOD_SOUND2_OK);
    ASSERT_EQ(s.SetSpeakerAngleMode(2, 0, 0, 0, 0, 0), VOD_SOUND2_OK);
    ASSERT_EQ(s.UpdateSpeakerAngle(2), VOD_SOUND2_OK);
    // With every speaker at angle 0 the direction must not matter.
    for (float a : {0.0f, 90.0f, 200.0f}) {
        VOS_SOUND2_SURROUND_PARAM p;
        s.CalcSurroundVolume(a, 1, 0, &p);
        const float mono[6] = {0.70710677f, 0.70710677f, 0, 0, 0, 0};
        Expect(p, mono, "mono");
    }
    // Stereo: the rear folds into the front after the downmix offset (-3 dB).
    ASSERT_EQ(s.SetDefaultSpeakerAngle(0, -30, 30, 0, -30, 30), VOD_SOUND2_OK);
    ASSERT_EQ(s.SetSpeakerAngleMode(0, -30, 30, 0, -30, 30), VOD_SOUND2_OK);
    float stored[6];
    ASSERT_EQ(s.GetSpeakerAngleMode(0, stored), VOD_SOUND2_OK);
    // Angles are kept in the range from 0 up to 360, so -30 reads back as 330.
    EXPECT_FLOAT_EQ(stored[4], 330);
    ASSERT_EQ(s.UpdateSpeakerAngle(0), VOD_SOUND2_OK);
    VOS_SOUND2_SURROUND_PARAM p;
    s.CalcSurroundVolume(0, 0, 1, &p);
    // 0.5 in front and 0.5 at -3 dB from the rear, summed as powers; no centre.
    const float g = std::sqrt(0.25f + 0.25f * std::pow(10.0f, -0.3f));
    // g is sqrt(0.25 + 0.25 * 0.501), about 0.613.
    const float fold[6] = {g, g, 0, 0, 0, 0};
    Expect(p, fold, "fold-down");
}

TEST(CvoSound2_3DSurround, ModeFunctionsRefuseBadModes) {
    CvoSound2_3DSurround s;
    ASSERT_EQ(s.SetSpeakerAngleMode(3, -30, 30, 0, -110, 110), VOD_SOUND2_OK);
    float a[6];
    ASSERT_EQ(s.GetSpeakerAngleMode(3, a), VOD_SOUND2_OK);
    // Five angles go in and six come out: slot 3, the LFE, has no direction and reads 0.
    const float expect[6] = {330, 30, 0, 0, 250, 110};
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(a[k], expect[k]);
    for (int mode : {10, -1}) {
        EXPECT_EQ(s.SetSpeakerAngleMode(mode, 0, 0, 0, 0, 0), VOD_SOUND2_ERROR_INVALID_OUTPUT_MODE);
        EXPECT_EQ(s.UpdateSpeakerAngle(mode), VOD_SOUND2_ERROR_INVALID_OUTPUT_MODE);
        EXPECT_EQ(s.ResetSpeakerAngleMode(mode), VOD_SOUND2_ERROR_INVALID_OUTPUT_MODE);
        // The mode is checked before the pointer is used, so null is harmless here.
        EXPECT_EQ(s.GetDefaultSpeakerAngle(mode, nullptr), VOD_SOUND2_ERROR_INVALID_OUTPUT_MODE);
    }
    // Speaker channels run from 0 to 5, so 6 is the first invalid one.
    EXPECT_EQ(s.SetSpeakerChAngleMode(0, 6, 0), VOD_SOUND2_ERROR_3D_INVALID_SPEAKER_CH);
}

TEST(CvoSound2_3DSurround, ChannelMatrixCarriesLfe) {
    VOS_SOUND2_SURROUND_MATRIX_PARAM m;
    ASSERT_EQ(voSound2_3DGetSurroundVolumeChNum(6, 0, 0, 1, 0, 0.25f, &m), VOD_SOUND2_OK);
    for (int r = 0; r < 6; ++r) EXPECT_FLOAT_EQ(m.sSurround[r].fVolume[3], 0.25f);
    // Row 3 is the LFE input, which must not leak into the directional speakers.
    for (int k : {0, 1, 2, 4, 5}) EXPECT_FLOAT_EQ(m.sSurround[3].fVolume[k], 0);
    EXPECT_EQ(voSound2_3DGetSurroundVolumeChNum(0, 0, 0, 1, 0, 0, &m), VOD_SOUND2_NG);
}
