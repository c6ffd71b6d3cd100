// The game's sound layer on the real library, core and output plug-in, with
// the generated data tree: start-up and its failures, the volume tables, the
// output level table, and one-shots and loops heard in the capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "audio/SNDApi.h"
#include "audio/clAudio.h"
#include "audio/clAudioControl.h"
#include "common/CSVObjectManager.h"
#include "common/Vector.h"
#include "is14enc/Is14Encoder.h"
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
        // The layer reads the sound data and the tables only.
        for (const std::string& w : nsMkdata::WriterNames())
            if (w.rfind("sound/", 0) == 0 || w.rfind("csv/", 0) == 0) {
                ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << w << ": " << error;
            }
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
        EXPECT_EQ(audio.getOutputDecibel(10), 0) << "the sample table's default step";
        EXPECT_EQ(audio.getOutputDecibel(15), 5);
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

// The slot calls without a sound of their own: what they store, what they
// refuse, the loops they reach, and the tone count of the playing banks.
TEST_F(AudioLayer, SlotValuesVelocitiesBanksAndThePlayingCount) {
    clAudio audio;
    ASSERT_TRUE(clAudio::IsReady());
    clAudioControl& c = *clAudio::audioControl;
    SNDLoopInitialize(0, 0, 0);

    // Slot 0's position carries the 18 loops; slot 1's only itself.
    SNDEngineSetPos(0, clVector3f(1, 2, 3));
    SNDEngineSetPos(1, clVector3f(7, 8, 9));
    for (int i = 0; i < LOOP_NUM; ++i) EXPECT_FLOAT_EQ(clAudioManage::ms_Loop[i].fPos[2], 3.0f) << i;
    EXPECT_FLOAT_EQ(clAudioManage::ms_Engine[1].fPos[0], 7.0f);
    SNDEngineSetVel(1, clVector3f(0.5f, 0, -0.25f));
    EXPECT_FLOAT_EQ(clAudioManage::ms_Engine[1].fVel[0], 0.5f);
    EXPECT_FLOAT_EQ(clAudioManage::ms_Engine[0].fVel[0], 0.0f) << "the velocity moves no loop";
    SNDEngineSetVel(8, 1, 1, 1);  // no such slot
    SNDLoopSetVel(CAR_SOUND_WALL, clVector3f(0, 0, 2));
    EXPECT_FLOAT_EQ(clAudioManage::ms_Loop[CAR_SOUND_WALL].fVel[2], 2.0f);
    EXPECT_EQ(clAudioManage::setOtherVelocity(8, 1, 1, 1), 0);
    EXPECT_EQ(clAudioManage::setOneshotVelocity(267, 1, 1, 1), 0);

    // The all-loops volume reaches the car's loops 0..8 only.
    SNDLoopSetVolPer(CAR_SOUND_NITRO1, 0.75f);
    SNDLoopSetVolPer(0.5f);
    for (int i = 0; i < LOOP_NUM; ++i)
        EXPECT_FLOAT_EQ(clAudioManage::getLoopVolPer(i), i < 9 ? 0.5f : (i == 9 ? 0.75f : 1.0f)) << i;
    SNDLoopSetDefaultVolPer();
    EXPECT_FLOAT_EQ(clAudioManage::getLoopVolPer(8), 1.0f);
    EXPECT_FLOAT_EQ(clAudioManage::getLoopVolPer(9), 0.75f);
    audio.setLoopDefaultFreq();
    EXPECT_EQ(clAudioManage::getLoopFrequency(8), 22050);
    EXPECT_EQ(clAudioManage::getLoopFrequency(9), 0);

    // One-shot values are kept for queries; a negative volume is refused.
    SNDOneshotSetFrequency(emOneshotType(49), 30000);
    SNDOneshotSetVolPer(emOneshotType(49), 0.25f);
    SNDOneshotSetVolPer(emOneshotType(49), -1.0f);
    EXPECT_EQ(clAudioManage::getOneshotFrequency(49), 30000);
    EXPECT_FLOAT_EQ(clAudioManage::getOneshotVolPer(49), 0.25f);

    SNDEngineAccelOff(0);
    EXPECT_TRUE(SNDEngineGetAccelState(0));
    EXPECT_TRUE(SNDGetAccelState(3));

    // Playing tones of the one-shot and loop banks; the largest count is kept.
    Frames(audio, 2);
    const int before = audio.getTotalPlayNum();
    SNDPlayAir();
    SNDPlayBrake();
    SNDOneshotPlay(emOneshotType(49));
    Frames(audio, 2);
    EXPECT_EQ(audio.getTotalPlayNum(), before + 3);
    EXPECT_GE(clAudioControl::TotalPlayMax, before + 3);
    SNDLoopRelease();
    SNDOneshotStop(emOneshotType(49));
    Frames(audio, 20);
    EXPECT_EQ(audio.getTotalPlayNum(), before);

    // Without its banks a loop cannot start; loaded again it can.
    c.LoopSndEndForGDI();
    SNDPlayAir();
    EXPECT_FALSE(SNDLoopIsPlaying(CAR_SOUND_AIR));
    c.LoopSndLoadForGDI();
    SNDPlayAir();
    EXPECT_TRUE(SNDLoopIsPlaying(CAR_SOUND_AIR));
    c.OneshotSndEnd();
    EXPECT_EQ(SNDOneshotPlay(emOneshotType(49)), 0);
    c.OneshotSndLoad();
    EXPECT_NE(SNDOneshotPlay(emOneshotType(49)), 0);
    c.OtherSndEndForGDI();
    c.OtherSndStart(0);
    EXPECT_FALSE(c.OtherSndStatus(0));
    c.OtherSndLoadForGDI();
    c.OtherSndStart(0);
    EXPECT_TRUE(c.OtherSndStatus(0));
    SNDLoopRelease();
    SNDOtherRelease();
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

// The capture's front pair as one signal, and the power of a band of it in a
// Hann window (Goertzel filters every 2 Hz across the band).
class clFrontPair {
public:
    explicit clFrontPair(const std::string& raw) : m_x(raw.size() / 24) {
        for (size_t i = 0; i < m_x.size(); ++i) {
            int32_t l, r;
            std::memcpy(&l, raw.data() + i * 24, 4);
            std::memcpy(&r, raw.data() + i * 24 + 4, 4);
            m_x[i] = (double(l) + double(r)) / 4294967296.0;
        }
    }
    size_t frames() const { return m_x.size(); }
    double band(size_t from, size_t n, double lo, double hi) const {
        std::vector<double> w(n);
        for (size_t i = 0; i < n; ++i)
            w[i] = m_x[from + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n)));
        double sum = 0;
        for (double f = lo; f <= hi + 1e-9; f += 2) {
            const double k = 2 * std::cos(2 * M_PI * f / 48000);
            double s1 = 0, s2 = 0;
            for (double v : w) {
                const double s0 = v + k * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            sum += (s1 * s1 + s2 * s2 - k * s1 * s2) / double(n);
        }
        return sum;
    }

private:
    std::vector<double> m_x;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const size_t at = std::min(v.size() - 1, size_t(p * double(v.size())));
    std::nth_element(v.begin(), v.begin() + long(at), v.end());
    return v[at];
}

// Energy of the five full-range channels over frames [from, from + n).
double BroadEnergy(const std::string& raw, size_t from, size_t n) {
    double sum = 0;
    for (size_t i = from; i < from + n; ++i)
        for (size_t c = 0; c < 5; ++c) {
            int32_t v;
            std::memcpy(&v, raw.data() + (i * 6 + c) * 4, 4);
            sum += (double(v) / 2147483648.0) * (double(v) / 2147483648.0);
        }
    return sum / double(n);
}

// The capture begins a second or two after the device opens: each scene
// below starts after this much silence.
constexpr int kLeadInFrames = 180;

TEST_F(AudioLayer, AShiftUpDropsTheMufflerLayersWhileTheEngineLayersHold) {
    clCSVObjectManager csv(8);
    {
        clAudio audio;
        ASSERT_TRUE(clAudio::IsReady());
        audio.loadVolumeCSVData();
        SNDSetAttractVolume(15, true);
        SNDListenerSetOri(0, 0, -1, 0, 1, 0);
        Frames(audio, kLeadInFrames);
        // Engine type 1 at 3496 rpm: the engine layers sound near 234 Hz (their
        // third harmonics, which no muffler layer has, near 710 Hz), the
        // muffler layers with their noise an octave lower, near 116 Hz.
        SNDEngineInitialize(0, 1, 0);
        SNDEnginePlay(0);
        SNDEngineSetVolPer(0, 1.0f);
        SNDEngineSetRpm(0, 3496);
        SNDEngineAccelOn(0);
        Frames(audio, 60);
        for (int shift = 0; shift < 2; ++shift) {
            // A shift every frame for two seconds holds the muffler at the
            // bottom of its dip long enough for the capture's windows to
            // resolve it (its layers beat a few times a second, and the test
            // sink may play slower than real time); 13 frames climb back.
            for (int f = 0; f < 120; ++f) {
                SNDEngineShiftUp(0);
                Frames(audio, 1);
            }
            Frames(audio, 60);
        }
        SNDEngineRelease(0);
        Frames(audio, 20);
    }
    const clFrontPair x(m_sound.capture());
    const size_t win = 12000, hop = 2400;
    ASSERT_GT(x.frames(), 4 * win);
    std::vector<double> muffler, engine;
    for (size_t at = 0; at + win <= x.frames(); at += hop) {
        muffler.push_back(x.band(at, win, 106, 126));
        engine.push_back(x.band(at, win, 690, 730));
    }
    const double loud = *std::max_element(engine.begin(), engine.end());
    ASSERT_GT(loud, 1e-6);
    size_t first = 0, last = engine.size();
    while (first < last && engine[first] < 0.3 * loud) ++first;
    while (last > first && engine[last - 1] < 0.3 * loud) --last;
    ASSERT_GT(first, 0u) << "silence before the engine";
    // The engine layers sound from key-on to release, through both shifts.
    for (size_t i = first; i < last; ++i) ASSERT_GT(engine[i], 0.3 * loud) << "window " << i;
    // Each dip: the muffler band well under its level in six windows in a row
    // or more (its layers' beats dip for two or three only), then back to it.
    const double level = Percentile({muffler.begin() + long(first), muffler.begin() + long(last)}, 0.8);
    int dips = 0, run = 0;
    bool in = false;
    for (size_t i = first; i < last; ++i) {
        run = muffler[i] < 0.15 * level ? run + 1 : 0;
        if (!in && run == 6) {
            in = true;
            ++dips;
        } else if (in && muffler[i] > 0.5 * level) {
            in = false;
        }
    }
    EXPECT_EQ(dips, 2) << "muffler level " << level;
    EXPECT_FALSE(in) << "the muffler climbed back after the last shift";
}

// The course line's reverb switch restarts the engine's layers from the
// reverberant bank and keeps the accelerator; switched off, from the dry one.
// Here the reverberant bank of engine type 0 is silent, so its layers show
// as playing voices with a gap in the capture between two dry stretches.
TEST_F(AudioLayer, TheReverbSwitchRestartsTheEngineFromItsReverberantBank) {
    std::vector<nsMkdata::stToneDesc> silent = nsMkdata::GameEngineTones(0, true);
    for (nsMkdata::stToneDesc& t : silent) std::fill(t.samples.begin(), t.samples.end(), int16_t(0));
    nsTest::WriteFile(m_dir.file("data/sound/jp/sample/ENGINE_00_REV.vbk"),
                      nsMkdata::SoundBankBytes(30, silent));
    clCSVObjectManager csv(8);
    {
        clAudio audio;
        ASSERT_TRUE(clAudio::IsReady());
        audio.loadVolumeCSVData();
        SNDSetAttractVolume(15, true);
        SNDListenerSetOri(0, 0, -1, 0, 1, 0);
        Frames(audio, kLeadInFrames);
        SNDEngineInitialize(0, 0, 0);  // car 0: engine type 0
        SNDEnginePlay(0);
        SNDEngineSetVolPer(0, 1.0f);
        SNDEngineSetRpm(0, 6000);
        SNDEngineAccelOn(0);
        Frames(audio, 90);
        const engine_player& p = clAudioDataManage::ms_workPlayer[0];
        voUINT32 dry[8];
        std::copy(std::begin(p.reqID), std::end(p.reqID), dry);
        SNDEnvReverbSwitch(true);
        EXPECT_TRUE(clAudio::audioControl->IsReverb());
        for (int k = 0; k < 8; ++k) {
            EXPECT_NE(p.reqID[k], dry[k]) << "layer " << k;
            EXPECT_TRUE(voSound2VoiceIsPlaying(p.reqID[k])) << "layer " << k;
        }
        // The accelerator is pressed again on the new layers.
        EXPECT_TRUE(p.accelerator);
        EXPECT_EQ(p.mufflerTarget, 5000);
        EXPECT_EQ(p.mufflerStep, 1000);
        Frames(audio, 90);
        for (int k = 0; k < 8; ++k)
            EXPECT_FALSE(voSound2VoiceIsPlaying(dry[k])) << "layer " << k << " released";
        SNDEnvReverbSwitch(false);
        EXPECT_FALSE(clAudio::audioControl->IsReverb());
        Frames(audio, 90);
        SNDEngineRelease(0);
        Frames(audio, 20);
    }
    const std::string raw = m_sound.capture();
    const size_t win = 4800;
    std::vector<double> e;
    for (size_t at = 0; at + win <= raw.size() / 24; at += win) e.push_back(BroadEnergy(raw, at, win));
    ASSERT_FALSE(e.empty());
    const double loud = *std::max_element(e.begin(), e.end());
    ASSERT_GT(loud, 1e-7);
    // Dry, silent, dry: count the changes between sound and silence.
    std::vector<bool> on;
    // Windows in between (the fades at key-on and key-off) are left out.
    for (double v : e)
        if (v > 0.1 * loud || v < 1e-3 * loud) on.push_back(v > 0.1 * loud);
    std::vector<std::pair<bool, int>> runs;
    for (bool b : on) {
        if (runs.empty() || runs.back().first != b) runs.push_back({b, 0});
        ++runs.back().second;
    }
    // Lead-in silence, dry engine, the silent reverberant layers (1.5 s, at
    // least 1 s of it resolved), the dry engine again, the release's silence.
    ASSERT_EQ(runs.size(), 5u) << "sound and silence runs: " << runs.size();
    EXPECT_FALSE(runs[0].first);
    EXPECT_TRUE(runs[1].first);
    EXPECT_FALSE(runs[2].first);
    EXPECT_GE(runs[2].second, 10);
    EXPECT_TRUE(runs[3].first);
    EXPECT_GE(runs[3].second, 10);
}

// The levels and pitches the race engine sends as the car gathers speed:
// the turbine's whine rises in level and pitch with the revs (offset
// 8000 x rev - 11500 on its 22,050 Hz rate), the wind in level at a fixed
// rate. A half second of silence parts the two in the capture.
TEST_F(AudioLayer, TheTurbineAndWindLoopsRiseWithTheLevelsSent) {
    const float levels[4] = {0.1f, 0.3f, 0.6f, 1.0f};
    const float revs[4] = {0.55f, 0.7f, 0.85f, 1.0f};
    double whine[4];
    for (int k = 0; k < 4; ++k)
        whine[k] = nsMkdata::LoopFrequency(CAR_SOUND_TURBIN) * (22050 + int(8000 * revs[k]) - 11500) / 22050;
    clCSVObjectManager csv(8);
    {
        clAudio audio;
        ASSERT_TRUE(clAudio::IsReady());
        audio.loadVolumeCSVData();
        SNDSetAttractVolume(15, true);
        SNDListenerSetOri(0, 0, -1, 0, 1, 0);
        Frames(audio, kLeadInFrames);
        SNDLoopInitialize(0, 0, 0);
        SNDPlayTurbin();
        SNDPlayAir();
        SNDVolumeAir(0);
        for (int k = 0; k < 4; ++k) {
            SNDVolumeTurbin(levels[k]);
            SNDFrequencyTurbin(int(8000 * revs[k]) - 11500);
            Frames(audio, 30);
        }
        SNDVolumeTurbin(0);
        Frames(audio, 30);
        SNDFrequencyAir(22000);
        for (float level : levels) {
            SNDVolumeAir(level);
            Frames(audio, 40);
        }
        SNDLoopRelease();
        Frames(audio, 20);
    }
    const std::string raw = m_sound.capture();
    const clFrontPair x(raw);
    const size_t win = 1536, hop = 768;
    std::vector<double> broad;
    for (size_t at = 0; at + win <= x.frames(); at += hop) broad.push_back(BroadEnergy(raw, at, win));
    ASSERT_FALSE(broad.empty());
    const double top = *std::max_element(broad.begin(), broad.end());
    ASSERT_GT(top, 1e-10);
    // Sounding windows, and the runs of silence that part lead-in, turbine,
    // wind and the release's tail.
    auto silent = [&](size_t w) { return broad[w] < 1e-6 * top; };
    size_t w = 0;
    while (w < broad.size() && silent(w)) ++w;
    const size_t turbineFrom = w;
    auto nextGap = [&](size_t from) {
        for (size_t i = from; i + 5 <= broad.size(); ++i) {
            bool gap = true;
            for (size_t j = i; j < i + 5; ++j) gap = gap && silent(j);
            if (gap) return i;
        }
        return broad.size();
    };
    const size_t turbineTo = nextGap(turbineFrom);
    w = turbineTo;
    while (w < broad.size() && silent(w)) ++w;
    const size_t windFrom = w, windTo = nextGap(windFrom);
    ASSERT_GT(turbineFrom, 0u) << "silence before the turbine";
    ASSERT_GT(turbineTo, turbineFrom + 8);
    ASSERT_GT(windTo, windFrom + 16) << "the wind's steps are in the capture";
    auto median = [](const std::vector<double>& v) { return Percentile(v, 0.5); };
    // Turbine: each step is told by its pitch; its level rises step by step.
    std::vector<double> step[4];
    for (size_t i = turbineFrom; i < turbineTo; ++i) {
        double e[4];
        for (int k = 0; k < 4; ++k) e[k] = x.band(i * hop, win, whine[k], whine[k]);
        const int k = int(std::max_element(e, e + 4) - e);
        if (e[k] > 0.6 * (e[0] + e[1] + e[2] + e[3])) step[k].push_back(e[k]);
    }
    for (int k = 0; k < 4; ++k) ASSERT_GE(step[k].size(), 3u) << "turbine step " << k;
    for (int k = 1; k < 4; ++k)
        EXPECT_GT(median(step[k]), 1.5 * median(step[k - 1]))
            << "turbine step " << k << " at " << whine[k] << " Hz";
    // Wind: four steps in turn.
    double quarter[4];
    for (int k = 0; k < 4; ++k) {
        const size_t a = windFrom + (windTo - windFrom) * size_t(k) / 4;
        const size_t b = windFrom + (windTo - windFrom) * size_t(k + 1) / 4;
        quarter[k] = median({broad.begin() + long(a), broad.begin() + long(b)});
    }
    for (int k = 1; k < 4; ++k) EXPECT_GT(quarter[k], 1.5 * quarter[k - 1]) << "wind step " << k;
}

}  // namespace
