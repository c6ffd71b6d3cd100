// 3D key-ons and updates through the library on the hand-stepped core.
#include "LibHarness.h"
#include "sound/VoSound2_3D.h"

namespace {
using namespace nsSoundFixture;

class Voice3D : public clLibTest {
protected:
    void SetUp() override {
        clLibTest::SetUp();
        // The null configuration returns an error code, yet the built-in sets are in force
        // afterwards, so the fixture expects this code rather than success.
        ASSERT_EQ(voSound2_3DInit(nullptr, 0), VOD_SOUND2_ERROR_3D_CONFIG_DATA_NULL);  // built-in sets
        // The listener sits at the origin, faces +z and has +y as up. Its right side is therefore
        // -x, which is why "right" below has a negative x.
        m_l.vHead = {0, 0, 1};
        m_l.vUp = {0, 1, 0};
    }
    void TearDown() override {
        clLibTest::TearDown();
        voSound2_3DQuit();
    }
    VOS_SOUND2_3D_LISTENER m_l = {};
    const voVECTOR3 m_still = {0, 0, 0};
};

TEST_F(Voice3D, KeyOnPlacesTheVoiceAndUpdatesFollowTheEmitter) {
    nsMkdata::stToneDesc t = Tone();
    // Looping keeps the voice sounding through all the frames the test steps.
    t.loop = true;
    const voSINT32 h = Bank({t});
    const voVECTOR3 right = {-10, 0, 0}, left = {10, 0, 0};
    voUINT32 id = 0;
    ASSERT_EQ(voSound2_3DKeyOnHandle(h, 0, &m_l, &right, &m_still, 0, &id), VOD_SOUND2_OK);
    ASSERT_NE(id, 0u);
    // The channel's 3D values are read only after frames have been stepped, here and after each
    // later start or update.
    Frames(2);
    const int ch = ChOf(id);
    ASSERT_GE(ch, 0);
    EXPECT_NEAR(Chan(ch).s3dParam.fAngle, 90, 1e-3);
    EXPECT_GT(Chan(ch).s3dParam.fMatrix[1], Chan(ch).s3dParam.fMatrix[0]);  // R over L
    ASSERT_EQ(voSound2_3DUpdate(id, &m_l, &left, &m_still, 0), VOD_SOUND2_OK);
    Frames(2);
    EXPECT_NEAR(Chan(ch).s3dParam.fAngle, -90, 1e-3);
    EXPECT_GT(Chan(ch).s3dParam.fMatrix[0], Chan(ch).s3dParam.fMatrix[1]);
    // A line whose ends are equal plays at that point.
    voUINT32 id2 = 0;
    // The two ends coincide, so the line has length 0 and gives no direction to project the
    // listener on.
    ASSERT_EQ(voSound2_3DLineKeyOnHandle(h, 0, &m_l, &right, &right, &m_still, 0, &id2), VOD_SOUND2_OK);
    Frames(1);
    EXPECT_NEAR(Chan(ChOf(id2)).s3dParam.fAngle, 90, 1e-3);
}

TEST_F(Voice3D, ArgumentChecksComeFirst) {
    const voSINT32 h = Bank({Tone()});
    const voVECTOR3 p = {0, 0, 5};
    voUINT32 id = 0;
    // Every call here has one bad argument and the rest valid, so the code returned belongs to
    // that argument.
    EXPECT_EQ(voSound2_3DKeyOnHandle(h, 0, &m_l, &p, nullptr, 0, &id), VOD_SOUND2_ERROR_3D_VELOCITY_NULL);
    EXPECT_EQ(voSound2_3DKeyOnHandle(h, 0, &m_l, nullptr, &m_still, 0, &id), VOD_SOUND2_ERROR_3D_POSITION_NULL);
    EXPECT_EQ(voSound2_3DKeyOnHandle(h, 0, nullptr, &p, &m_still, 0, &id), VOD_SOUND2_ERROR_3D_LISTENER_NULL);
    EXPECT_EQ(voSound2_3DKeySetParamOnHandle(h, 0, nullptr, &m_l, &p, &m_still, 0, &id), VOD_SOUND2_NG);
    EXPECT_EQ(voSound2_3DSetFxDecibelUpdate(1, -1, 0, 0, &m_l, &p, &m_still, 0), VOD_SOUND2_ERROR_VOICE_INVALID_VOL);
    // The id still has its starting value after all the refused calls, since none of them wrote
    // one.
    EXPECT_EQ(id, 0u);  // nothing started
    // An ended request: the update reports reading its volume failed.
    EXPECT_NE(voSound2_3DUpdate(12345, &m_l, &p, &m_still, 0), VOD_SOUND2_OK);
    // The parameter record's pan is ignored.
    VOS_SOUND2_TONE_KEYON_PARAM prm = {1.0f, 80.0f, 0, 0, 1, 1, -1};
    ASSERT_EQ(voSound2_3DKeySetParamOnHandle(h, 0, &prm, &m_l, &p, &m_still, 0, &id), VOD_SOUND2_OK);
    Frames(1);
    // The emitter is straight ahead at (0, 0, 5), so the angle is 0. The pan of 80 in the record
    // shows up neither here nor in the channel's program pan.
    EXPECT_NEAR(Chan(ChOf(id)).s3dParam.fAngle, 0, 1e-3);
    EXPECT_EQ(Chan(ChOf(id)).sProgParam.fPan, 0);
}

}  // namespace
