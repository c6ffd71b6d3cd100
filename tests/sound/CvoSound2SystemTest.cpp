// Links, levels over time, request control and the compressor, stepped in
// 16 ms frames on the hand-stepped core.
#include "LibHarness.h"

using namespace nsSoundFixture;
using nsMkdata::stToneDesc;

class LibFrames : public clLibTest {};

TEST_F(LibFrames, LinkFlagsDelaysAndTheStartCap) {
    // 0 -> 1 -> 2 with flag 1 on tone 0: only tone 0 starts.
    stToneDesc t0 = Tone(), t1 = Tone(), t2 = Tone();
    t0.linkNum = 2;
    t0.linkFlag = 1;
    voSINT32 h = Bank({t0, t1, t2});
    voUINT32 id;
    ASSERT_EQ(voSound2KeyOnHandle(h, 0, &id), VOD_SOUND2_OK);
    int count = 0;
    for (int ch = 0; ch < 192; ++ch) count += Chan(ch).nReqId == id;
    EXPECT_EQ(count, 1);
    // When tone 0 fails (probability 0) the next is tried.
    t0.prob = 0;
    h = Bank({t0, t1, t2});
    ASSERT_EQ(voSound2KeyOnHandle(h, 0, &id), VOD_SOUND2_OK);
    count = 0;
    for (int ch = 0; ch < 192; ++ch) count += Chan(ch).nReqId == id;
    EXPECT_EQ(count, 2);

    // A delay of 300 ms after flag 1, then 200 ms: refused.
    stToneDesc d0 = Tone(), d1 = Tone(), d2 = Tone();
    d0.linkNum = 2;
    d1.delayTime = 300;
    d1.linkFlag = 1;
    d2.delayTime = 200;
    h = Bank({d0, d1, d2});
    EXPECT_EQ(voSound2KeyOnHandle(h, 0, &id), VOD_SOUND2_ERROR_VOICE_INVALID_DELAY_LINK);

    // More than 32 starts in one call.
    std::vector<stToneDesc> many(34, Tone(441, 2205));
    many[0].linkNum = 33;
    StopAll();
    h = Bank(many);
    EXPECT_EQ(voSound2KeyOnHandle(h, 0, &id), VOD_SOUND2_NG);
}

TEST_F(LibFrames, DelayedToneStartsAfterItsDelayAndSettersReachIt) {
    stToneDesc t = Tone();
    t.delayTime = 500;
    const voSINT32 h = Bank({t});
    voUINT32 id;
    ASSERT_EQ(voSound2KeyOnHandle(h, 0, &id), VOD_SOUND2_OK);
    EXPECT_EQ(ChOf(id), -1);
    EXPECT_TRUE(voSound2VoiceIsPlaying(id));
    EXPECT_EQ(voSound2SetVolume(id, 0.5f), VOD_SOUND2_OK);
    float v;
    EXPECT_EQ(voSound2GetProgVolume(id, &v), VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID);
    Frames(31);  // 496 ms
    EXPECT_EQ(ChOf(id), -1);
    Frames(1);
    ASSERT_GE(ChOf(id), 0);
    ASSERT_EQ(voSound2GetProgVolume(id, &v), VOD_SOUND2_OK);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(LibFrames, KeyOffLinkStartsWhenTheOriginReleases) {
    stToneDesc a = Tone(441, 22050 * 4), b = Tone(882);
    a.linkNum = 1;
    a.linkFlag = 3;
    a.rr = 100;
    const voSINT32 h = Bank({a, b});
    voUINT32 id;
    ASSERT_EQ(voSound2KeyOnHandle(h, 0, &id), VOD_SOUND2_OK);
    Frames(3);
    int count = 0;
    for (int ch = 0; ch < 192; ++ch) count += Chan(ch).nReqId == id;
    EXPECT_EQ(count, 1);
    ASSERT_EQ(voSound2KeyOff(id), VOD_SOUND2_OK);
    Frames(2);
    count = 0;
    for (int ch = 0; ch < 192; ++ch) count += Chan(ch).nReqId == id;
    EXPECT_EQ(count, 2);
}

TEST_F(LibFrames, AttackAndReleaseEnvelopes) {
    stToneDesc t = Tone(441, 22050 * 4);
    t.ar = 160;
    t.rr = 160;
    t.vol = 0;
    const voSINT32 h = Bank({t});
    voUINT32 id;
    ASSERT_EQ(voSound2KeyOnHandle(h, 0, &id), VOD_SOUND2_OK);
    EXPECT_FLOAT_EQ(SentVol(id), 0);  // an attack starts silent
    const float full = std::pow(10.0f, -nsMkdata::GameSoundConfig().headRoom / 20.0f);  // 0 dB less the head room
    Frames(1);  // the voice reports playing, its attack clock starts next frame
    std::vector<float> rise;
    for (int i = 0; i < 11; ++i) {
        Frames(1);
        rise.push_back(SentVol(id) / full);
    }
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(rise[i], 0.1f * (i + 1), 1e-4f) << i;
    EXPECT_NEAR(rise[10], 1.0f, 1e-4f);
    ASSERT_EQ(voSound2KeyOff(id), VOD_SOUND2_OK);
    std::vector<float> fall;
    for (int i = 0; i < 9; ++i) {
        Frames(1);
        fall.push_back(SentVol(id) / full);
    }
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(fall[i], 1.0f - 0.1f * (i + 1), 1e-4f) << i;
    Frames(1);  // 160 ms of release: key-off, the voice stops
    Frames(3);
    EXPECT_EQ(ChOf(id), -1);
    EXPECT_TRUE(voSound2VoiceIsFinished(id));
}

TEST_F(LibFrames, VoiceFadeSequence) {
    const voSINT32 h = Bank({Tone(441, 22050 * 4)});
    voUINT32 id;
    ASSERT_EQ(voSound2KeyOnHandle(h, 0, &id), VOD_SOUND2_OK);
    ASSERT_EQ(voSound2Fade(id, 0.0f, 100), VOD_SOUND2_OK);
    EXPECT_FALSE(voSound2FadeIsFinished(id));
    const float expect[7] = {0.84f, 0.68f, 0.52f, 0.36f, 0.20f, 0.04f, 0.0f};
    for (float e : expect) {
        voSound2Main(16);
        float v;
        ASSERT_EQ(voSound2GetProgVolume(id, &v), VOD_SOUND2_OK);
        EXPECT_NEAR(v, e, 1e-5f);
    }
    EXPECT_TRUE(voSound2FadeIsFinished(id));
    EXPECT_EQ(voSound2FadeStop(id), 0);
}

TEST_F(LibFrames, CompressorAttackReleaseAndSharedBus) {
    // A loud voice on bus 3 ducks bus 1 by -12 dB with attack 0.1 s, release 0.5 s.
    stToneDesc t = Tone(441, 22050 * 8);
    const voSINT32 h = Bank({t});
    voUINT32 id;
    ASSERT_EQ(voSound2KeyOnHandle(h, 0, &id), VOD_SOUND2_OK);
    // The key-on's level feeds the first frame.
    const float attack[7] = {-1.92f, -3.84f, -5.76f, -7.68f, -9.6f, -11.52f, -12};
    for (float a : attack) {
        voSound2Main(16);
        EXPECT_NEAR(_voSound2BusGetCompDecibel(1), a, 1e-4f);
    }
    VOS_SOUND2_COMP_INFO info;
    ASSERT_EQ(voSound2CompGetInfo(0, &info), VOD_SOUND2_OK);
    EXPECT_EQ(info.nInputBus, 3);
    EXPECT_TRUE(info.bComp);
    EXPECT_NEAR(voSound2BusGetResultVol(1), -12, 1e-4f);
    // Below threshold: released by 0.384 dB per frame.
    voSound2SetVolume(id, 0.001f);
    voSound2Main(16);  // the level fed is the previous update's
    voSound2Main(16);
    EXPECT_NEAR(_voSound2BusGetCompDecibel(1), -12 + 0.384f, 1e-3f);
    for (int i = 0; i < 40; ++i) voSound2Main(16);
    EXPECT_FLOAT_EQ(_voSound2BusGetCompDecibel(1), 0);

    // Two compressors on bus 1: the earlier with the larger gain switches a later one off.
    nsMkdata::stSoundConfigDesc d = nsMkdata::GameSoundConfig();
    d.comps = {{3, 1, -20, 0, 0.5f, -12}, {3, 1, -20, 0, 0.5f, -6}};
    const std::string cfg = nsMkdata::SoundConfigBytes(d);
    ASSERT_EQ(voSound2SetConfig(cfg.data(), cfg.size()), VOD_SOUND2_OK);
    voSound2SetVolume(id, 1.0f);
    voSound2Main(16);
    voSound2Main(16);
    VOS_SOUND2_COMP_INFO i0, i1;
    voSound2CompGetInfo(0, &i0);
    voSound2CompGetInfo(1, &i1);
    EXPECT_TRUE(i0.bComp);
    EXPECT_FALSE(i1.bComp);
    EXPECT_FLOAT_EQ(_voSound2BusGetCompDecibel(1), -12);
    // A release time of 0 releases at once.
    d.comps = {{3, 1, -20, 0, 0, -12}};
    const std::string cfg0 = nsMkdata::SoundConfigBytes(d);
    ASSERT_EQ(voSound2SetConfig(cfg0.data(), cfg0.size()), VOD_SOUND2_OK);
    voSound2Main(16);
    EXPECT_FLOAT_EQ(_voSound2BusGetCompDecibel(1), -12);
    voSound2SetVolume(id, 0.001f);
    voSound2Main(16);
    voSound2Main(16);
    EXPECT_FLOAT_EQ(_voSound2BusGetCompDecibel(1), 0);
}

TEST_F(LibFrames, PauseLayersOfRequestAndLibrary) {
    stToneDesc pausable = Tone(441, 22050 * 4), other = Tone(441, 22050 * 4);
    pausable.flag = 1;
    const voSINT32 h = Bank({pausable, other});
    voUINT32 a, b;
    ASSERT_EQ(voSound2KeyOnHandle(h, 0, &a), VOD_SOUND2_OK);
    ASSERT_EQ(voSound2KeyOnHandle(h, 1, &b), VOD_SOUND2_OK);
    Frames(1);
    ASSERT_EQ(voSound2SetPauseOn(), VOD_SOUND2_OK);
    EXPECT_EQ(voSound2SetPauseOn(), VOD_SOUND2_NG);
    EXPECT_TRUE(voSound2VoiceIsPaused(a));
    EXPECT_FALSE(voSound2VoiceIsPaused(b));
    // A request pause under the library pause: lifting it alone does not resume.
    ASSERT_EQ(voSound2VoiceSetPauseOn(b), VOD_SOUND2_OK);
    ASSERT_EQ(voSound2VoiceSetPauseOn(a), VOD_SOUND2_OK);
    voSound2VoiceSetPauseOff(a);
    EXPECT_TRUE(voSound2VoiceIsPaused(a));
    ASSERT_EQ(voSound2SetPauseOff(), VOD_SOUND2_OK);
    EXPECT_FALSE(voSound2VoiceIsPaused(a));
    EXPECT_TRUE(voSound2VoiceIsPaused(b));
    // A key-on while the library is paused starts pausable tones paused.
    ASSERT_EQ(voSound2SetPauseOn(), VOD_SOUND2_OK);
    voUINT32 c, d;
    ASSERT_EQ(voSound2KeyOnHandle(h, 0, &c), VOD_SOUND2_OK);
    ASSERT_EQ(voSound2KeyOnHandle(h, 1, &d), VOD_SOUND2_OK);
    EXPECT_TRUE(voSound2VoiceIsPaused(c));
    EXPECT_FALSE(voSound2VoiceIsPaused(d));
    ASSERT_EQ(voSound2SetPauseOff(), VOD_SOUND2_OK);
    EXPECT_EQ(voSound2SetLowPassFilter(a, 1.5f), VOD_SOUND2_NG);
    EXPECT_FALSE(voSound2VoiceIsPlaying(0));
    EXPECT_FALSE(voSound2VoiceIsFinished(0));
}

TEST_F(LibFrames, PanGainsReachTheMix) {
    // Mono tone at pan 0 on the 5.1 layout: FL and FR at 0.707 of the level.
    stToneDesc t = Tone(441, 22050 * 2);
    t.samples.assign(22050 * 2, 16384);  // a constant: the output reads back as the gain
    const voSINT32 h = Bank({t});
    voUINT32 id;
    ASSERT_EQ(voSound2KeySetOnHandle(h, 0, 1.0f, 90, 0, &id), VOD_SOUND2_OK);
    Frames(4);
    const float level = 0.5f * std::pow(10.0f, -nsMkdata::GameSoundConfig().headRoom / 20.0f);
    const float* out = klarCoreGetMasterBuffer();
    const int frame = 200;
    // Pan 90: R and the rear right by the panner's gains.
    EXPECT_NEAR(out[frame * KLAR_CHANNELS + 1], level * 0.38268343f, 2e-3f);
    EXPECT_NEAR(out[frame * KLAR_CHANNELS + 0], 0, 1e-4f);
}

TEST_F(LibFrames, StereoToneIsSpreadByItsWidth) {
    stToneDesc t = Tone();
    t.channels = 2;
    t.samples = nsMkdata::SineTone(441, 22050, 2 * 4000);
    t.stereoWide = 30;
    t.spDist = 1;
    const voSINT32 h = Bank({t});
    voUINT32 id;
    ASSERT_EQ(voSound2KeyOnHandle(h, 0, &id), VOD_SOUND2_OK);
    const VOS_SOUND2_UPDATE_PARAM& u = Sys().m_sKeyParam[0].sUpdate;
    VOS_SOUND2_SURROUND_PARAM left, right;
    voSound2_3DGetSurroundVolume(-60, 1, 0, &left);
    voSound2_3DGetSurroundVolume(60, 1, 0, &right);
    for (int k : {0, 1, 2, 4, 5}) {
        EXPECT_FLOAT_EQ(u.fSpeakerVol[k], left.fVolume[k]) << k;
        EXPECT_FLOAT_EQ(u.fSpeakerVol[6 + k], right.fVolume[k]) << k;
    }
    EXPECT_GT(u.fSpeakerVol[4], 0.1f);  // -60 degrees reaches into the left surround
    EXPECT_EQ(Chan(ChOf(id)).nWaveChNum, 2);
}

TEST_F(LibFrames, FullDelayQueueDropsAndCounts) {
    // One tone now and 70 delayed links: 64 wait, 6 are dropped, the call succeeds.
    std::vector<stToneDesc> chain(71, Tone(441, 2205));
    chain[0].linkNum = 70;
    for (size_t i = 1; i < chain.size(); ++i) chain[i].delayTime = 1000;
    const voSINT32 h = Bank(chain);
    const voUINT32 before = Sys().m_pDelayLink->GetDropCount();
    voUINT32 id;
    ASSERT_EQ(voSound2KeyOnHandle(h, 0, &id), VOD_SOUND2_OK);
    EXPECT_EQ(Sys().m_pDelayLink->GetQueNumForReqId(id), 64);
    EXPECT_EQ(Sys().m_pDelayLink->GetDropCount() - before, 6u);
    EXPECT_GE(ChOf(id), 0);
}
