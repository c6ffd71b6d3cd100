// The game's sound layer on the real library, core and output plug-in, with
// the generated data tree: start-up and its failures, the volume tables, the
// output level table, and one-shots and loops heard in the capture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "audio/SNDApi.h"
#include "audio/clAudio.h"
#include "audio/clAudioControl.h"
#include "is14enc/Is14Encoder.h"
#include "common/CSVObjectManager.h"
#include "mkdata/DefaultTrail.h"
#include "mkdata/GameSoundBanks.h"
#include "mkdata/Mkdata.h"
#include "sound/VoSound2.h"
#include "sound/VoSound2Bus.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"

namespace {

using namespace nsAudio;

// Energy of one frequency in the capture's front-left and front-right
// channels (6 x 32-bit at 48 kHz), over frames [from, from + n).
double Energy(const std::string& raw, double freq, size_t from, size_t n) {
    const size_t frames = raw.size() / 24;
    if (from >= frames) return 0;
    n = std::min(n, frames - from);
    double re = 0, im = 0;
    for (size_t i = 0; i < n; ++i) {
        int32_t l, r;
        std::memcpy(&l, raw.data() + (from + i) * 24, 4);
        std::memcpy(&r, raw.data() + (from + i) * 24 + 4, 4);
        const double x = (double(l) + double(r)) / 4294967296.0;
        const double a = 2 * M_PI * freq * double(i) / 48000.0;
        re += x * std::cos(a);
        im += x * std::sin(a);
    }
    return (re * re + im * im) / double(n > 0 ? n : 1);
}

class AudioLayer : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteAll(m_dir.path(), error, {nsMkdata::kDefaultTrailWriter})) << error;
        const std::string why = m_sound.setUp(m_dir.path());
        if (!why.empty()) GTEST_SKIP() << why;
        m_cwd.reset(new nsTest::clScopedCwd(m_dir.path()));
    }
    void TearDown() override { m_cwd.reset(); }
    // Frames of the game at 60 Hz, in real time so the device plays them.
    static void Frames(clAudio& a, int n) {
        for (int i = 0; i < n; ++i) {
            a.update();
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        }
    }
    nsTest::clTempDir m_dir;
    nsTest::clGameSound m_sound;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
};

TEST_F(AudioLayer, CreditChimeIsHeardAndTheQuietVariantFollowsTheEffectsLevel) {
    clCSVObjectManager csv(8);
    {
        clAudio audio;
        ASSERT_TRUE(clAudio::IsReady());
        audio.loadVolumeCSVData();
        EXPECT_EQ(audio.getOutputDecibel(0), -90);
        EXPECT_EQ(audio.getOutputDecibel(15), 0);
        SNDSetAttractVolume(15, true);
        SNDSetSeVolume(11);
        EXPECT_FALSE(SNDIsPlayCoinZeroVolume());
        Frames(audio, 10);
        EXPECT_NE(SNDOneshotPlay(ONESHOT_CREDIT), 0);
        EXPECT_TRUE(SNDOneshotIsPlaying(ONESHOT_CREDIT));
        // The volume changes below must not reach the chime: wait until its
        // voice has played out (the mixing runs behind the frames in slower
        // builds), for at most 5 s.
        Frames(audio, 50);
        for (int i = 0; i < 250 && SNDOneshotIsPlaying(ONESHOT_CREDIT); ++i) Frames(audio, 1);
        EXPECT_FALSE(SNDOneshotIsPlaying(ONESHOT_CREDIT));
        // With the effects level at 0 the coin takes the quiet variant on bus 10.
        SNDSetSeVolume(0);
        EXPECT_TRUE(SNDIsPlayCoinZeroVolume());
        SNDSetSeVolume(1);
        EXPECT_FALSE(SNDIsPlayCoinZeroVolume());
        SNDSetMasterVolume(0, false);
        EXPECT_TRUE(SNDIsPlayCoinZeroVolume());
    }
    // The file plug-in has written everything once the device is closed.
    const std::string raw = m_sound.capture();
    // The loudest window at the chime's frequency comes after the request and
    // is the chime's, not broadband noise.
    const size_t frames = raw.size() / 24, win = 4800;
    size_t best = 0;
    double chime = 0;
    for (size_t at = 0; at + win <= frames; at += win / 2) {
        const double e = Energy(raw, nsMkdata::OneshotFrequency(1), at, win);
        if (e > chime) chime = e, best = at;
    }
    for (double f : {700.0, 1900.0, 3100.0}) {
        const double off = Energy(raw, f, best, win);
        EXPECT_GT(chime, 5 * off) << f << ": " << chime << " " << off;
    }
    EXPECT_GT(chime, 1e-5);
    // Both notes of the chime are there.
    EXPECT_GT(Energy(raw, 1318.5, best, 2 * win), 5 * Energy(raw, 1900, best, 2 * win));
}

// An IS14 one-shot (a 1 kHz sine at -12 dBFS, 32 kbit/s) keyed on through the
// library comes out of the device as that sine: the capture's 1 kHz fit leaves
// a residual at least 19 dB down (the codec's tonal goal of 20 dB less 1 dB for
// the resampling to 48 kHz).
TEST_F(AudioLayer, AnIs14OneShotIsHeardAsItsSource) {
    std::vector<int16_t> pcm = nsMkdata::SineTone(1000, 32000, 64000, -12.0);
    nsIs14Enc::stKlsfOptions o;
    o.nBitrate = 32000;
    nsIs14Enc::stKlsf klsf;
    std::string error;
    ASSERT_TRUE(nsIs14Enc::EncodeKlsf(pcm, 1, o, klsf, error)) << error;
    ASSERT_EQ(klsf.nClamps, 0u);
    nsMkdata::stToneDesc t;
    t.format = 7;
    t.rate = 32000;
    t.outBus = 3;
    t.is14Header = nsIs14Enc::BankHeader(klsf.sFile);
    t.is14Blocks = klsf.sBlocks;
    const std::string bank = nsMkdata::SoundBankBytes(60, {t});
    {
        clAudio audio;
        ASSERT_TRUE(clAudio::IsReady());
        audio.loadVolumeCSVData();
        SNDSetAttractVolume(15, true);
        SNDSetVoiceVolume(10);
        voSINT32 h = -1;
        ASSERT_EQ(voSound2BankRegister(bank.data(), bank.size(), &h), VOD_SOUND2_OK);
        Frames(audio, 10);
        voUINT32 id = 0;
        ASSERT_EQ(voSound2KeyOnHandle(h, 0, &id), VOD_SOUND2_OK);
        Frames(audio, 30);
        for (int i = 0; i < 300 && voSound2VoiceIsPlaying(id); ++i) Frames(audio, 1);
        voSound2BankFree(h);
    }
    const std::string raw = m_sound.capture();
    const size_t frames = raw.size() / 24;
    // The loudest half second at 1 kHz lies inside the two-second tone.
    const size_t win = 24000;
    size_t best = 0;
    double peak = 0;
    for (size_t at = 0; at + win <= frames; at += 2400) {
        const double e = Energy(raw, 1000, at, win);
        if (e > peak) peak = e, best = at;
    }
    ASSERT_GT(peak, 1e-6);
    // Least-squares fit of a 1 kHz sine (and an offset) to L+R over the window.
    std::vector<double> x(win);
    for (size_t i = 0; i < win; ++i) {
        int32_t l, r;
        std::memcpy(&l, raw.data() + (best + i) * 24, 4);
        std::memcpy(&r, raw.data() + (best + i) * 24 + 4, 4);
        x[i] = (double(l) + double(r)) / 4294967296.0;
    }
    double sc = 0, ss = 0, cc = 0, xs = 0, xc = 0, mean = 0;
    for (size_t i = 0; i < win; ++i) mean += x[i];
    mean /= double(win);
    for (size_t i = 0; i < win; ++i) {
        const double a = 2 * M_PI * 1000.0 * double(i) / 48000.0, s = std::sin(a), c = std::cos(a);
        ss += s * s, cc += c * c, sc += s * c, xs += (x[i] - mean) * s, xc += (x[i] - mean) * c;
    }
    const double det = ss * cc - sc * sc;
    const double A = (xs * cc - xc * sc) / det, B = (xc * ss - xs * sc) / det;
    double sig = 0, res = 0;
    for (size_t i = 0; i < win; ++i) {
        const double a = 2 * M_PI * 1000.0 * double(i) / 48000.0;
        const double fit = A * std::sin(a) + B * std::cos(a);
        sig += fit * fit;
        res += (x[i] - mean - fit) * (x[i] - mean - fit);
    }
    EXPECT_GT(10 * std::log10(sig / std::max(res, 1e-30)), 19.0);
}

TEST_F(AudioLayer, LoopsFollowTheirVolumeAndTheReverbSwitchRestartsExactlyThePlayingOnes) {
    clAudio audio;
    ASSERT_TRUE(clAudio::IsReady());
    clAudioControl& c = *clAudio::audioControl;
    SNDListenerSetOri(0, 0, -1, 0, 1, 0);
    Frames(audio, 2);
    SNDLoopInitialize(0, 0, 0);
    SNDPlayAir();
    SNDPlayBrake();
    EXPECT_TRUE(SNDLoopIsPlaying(CAR_SOUND_AIR));
    EXPECT_FALSE(SNDLoopIsPlaying(CAR_SOUND_TURBIN));
    const voUINT32 air = clAudioDataManage::ms_workLoop[0].nReqID;
    // A second start keys the first voice off: one voice per loop.
    SNDPlayAir();
    EXPECT_NE(clAudioDataManage::ms_workLoop[0].nReqID, air);
    Frames(audio, 2);
    EXPECT_FALSE(voSound2VoiceIsPlaying(air));
    c.LoopReverbOn(true);
    EXPECT_TRUE(c.IsReverb());
    EXPECT_TRUE(SNDLoopIsPlaying(CAR_SOUND_AIR));
    EXPECT_TRUE(SNDLoopIsPlaying(CAR_SOUND_BRAKE));
    EXPECT_FALSE(SNDLoopIsPlaying(CAR_SOUND_TURBIN));
    SNDVolumeBrake(2.5f);
    EXPECT_FLOAT_EQ(clAudioManage::getLoopVolPer(3), 2.5f);
    // Road and nitro types outside their tables do nothing.
    SNDPlayRoad(emRoadType(7));
    SNDPlayNitro(emNitroType(-1));
    SNDLoopRelease();
    Frames(audio, 20);
    EXPECT_FALSE(SNDLoopIsPlaying(CAR_SOUND_AIR));
}

TEST_F(AudioLayer, EngineLayersFollowTheSpeedAndRelease) {
    clAudio audio;
    ASSERT_TRUE(clAudio::IsReady());
    clAudioControl& c = *clAudio::audioControl;
    SNDListenerSetOri(0, 0, -1, 0, 1, 0);
    Frames(audio, 1);
    SNDEngineInitialize(0, 1, 0);  // car 1: engine type 1
    SNDEnginePlay(0);
    const engine_player& p = clAudioDataManage::ms_workPlayer[0];
    for (voUINT32 id : p.reqID) EXPECT_NE(id, 0u);
    SNDEngineSetRpm(0, 3496);  // layer 0's pivot: its base rate
    Frames(audio, 2);
    EXPECT_EQ(c.getEngineFreq(0), 22050);
    EXPECT_EQ(c.getEngineVol(0), 5000);
    SNDEngineSetRpm(0, 3496 + 3205);  // one octave up
    Frames(audio, 2);
    EXPECT_NEAR(c.getEngineFreq(0), 44100, 30);
    // The accelerator raises the muffler level; a shift up drops it to 0.
    SNDEngineAccelOn(0);
    Frames(audio, 5);
    EXPECT_EQ(p.mufflerLevel, 5000);
    SNDEngineShiftUp(0);
    EXPECT_EQ(p.mufflerLevel, 0);
    Frames(audio, 13);
    EXPECT_EQ(p.mufflerLevel, 5000);
    SNDEngineSetRpm(0, 20000);
    EXPECT_EQ(clAudioManage::getEngineRpm(0), 9000);
    SNDEngineRelease(0);
    for (voUINT32 id : p.reqID) EXPECT_EQ(id, 0u);
    Frames(audio, 30);
}

TEST(AudioPitch, RatesToCents) {
    const struct {
        int base, offset, cents;
    } cases[] = {
        {22050, 0, 0}, {22050, 22050, 1200}, {22050, 200000, 3634}, {22050, -22050, -9600}, {0, 100, -9600}};
    for (const auto& c : cases) EXPECT_EQ(clAudioControl::PitchCents(c.base, c.offset), c.cents) << c.offset;
}

TEST(AudioNoLayer, EveryCallIsHarmlessBeforeAndAfterAFailedStart) {
    // No layer at all.
    EXPECT_EQ(SNDOneshotPlay(ONESHOT_CREDIT), 0);
    EXPECT_FALSE(SNDIsPlayCoinZeroVolume());
    SNDSetMasterVolume(3, true);
    SNDPlayAir();
    SNDEngineSetRpm(0, 5000);
    EXPECT_FALSE(SNDLoopIsPlaying(CAR_SOUND_AIR));
    // A folder without config.bin, one without config_3d.bin, and one whose
    // config_3d.bin is refused (shorter than its header).
    const struct {
        const char* remove;
        const char* replace;  // null: the file is removed
        const char* message;
    } cases[] = {{"data/sound/jp/sample/config.bin", nullptr, "[clAudio] failed to init voSount2\n"},
                 {"data/sound/jp/sample/config_3d.bin", nullptr, "[clAudio] failed to init voSount2_3D\n"},
                 {"data/sound/jp/sample/config_3d.bin", "\x01\x02\x03 short", "[clAudio] failed to init voSount2_3D\n"}};
    for (const auto& c : cases) {
        nsTest::clTempDir dir;
        std::string error;
        ASSERT_TRUE(nsMkdata::WriteAll(dir.path(), error, {nsMkdata::kDefaultTrailWriter})) << error;
        ASSERT_EQ(std::remove(dir.file(c.remove).c_str()), 0);
        if (c.replace) nsTest::WriteFile(dir.file(c.remove), c.replace);
        nsTest::clGameSound sound;  // the device may be there or not: the start fails before it
        sound.setUp(dir.path());
        nsTest::clScopedCwd cwd(dir.path());
        testing::internal::CaptureStdout();
        {
            clAudio audio;
            EXPECT_FALSE(clAudio::IsReady());
            audio.update();
            EXPECT_EQ(SNDOneshotPlay(ONESHOT_CREDIT), 0);
            SNDSetSeVolume(0);
            EXPECT_FALSE(SNDIsPlayCoinZeroVolume());
            SNDLoopInitialize(0, 0, 0);
            SNDStopAll();
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, std::string(c.message) + "[clAudio] quit voSound2\n") << c.remove;
    }
}

}  // namespace
