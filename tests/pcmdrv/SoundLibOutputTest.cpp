// The sound library on the real core and plug-in: bank tones keyed on
// through the library are captured at their frequencies, levels and speakers.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "AlsaHarness.h"
#include "mkdata/SoundBank.h"
#include "sound/VoSound2.h"
#include "sound/voSnd2.h"
#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreSettings.h"
#include "sound/core/KlarCoreSystem.h"

using namespace nsPcmdrvTest;
using nsMkdata::stToneDesc;

namespace {

constexpr int kPosition[6] = {0, 1, 4, 5, 2, 3};  // speaker -> captured channel

struct stTrack {
    std::vector<double> s;  // one speaker, in full scale
};

stTrack Track(const std::string& capture, int speaker) {
    const int32_t* pcm = reinterpret_cast<const int32_t*>(capture.data());
    const size_t n = capture.size() / (6 * sizeof(int32_t));
    stTrack t;
    t.s.resize(n);
    for (size_t k = 0; k < n; ++k) t.s[k] = pcm[k * 6 + kPosition[speaker]] / 2147483648.0;
    return t;
}

// Peak amplitude (from the RMS) and frequency of the steady middle of the
// longest sounding stretch at or above `floor`.
void Measure(const stTrack& t, double& amplitude, double& hz, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, t.s.size());
    size_t first = from, last = to;
    while (first < to && std::fabs(t.s[first]) < 1e-4) ++first;
    while (last > first && std::fabs(t.s[last - 1]) < 1e-4) --last;
    amplitude = 0;
    hz = 0;
    if (last - first < 4800) return;
    const size_t a = first + (last - first) / 4, b = last - (last - first) / 4;
    double sum = 0;
    int crossings = 0;
    for (size_t k = a; k < b; ++k) {
        sum += t.s[k] * t.s[k];
        if (k > a && t.s[k - 1] < 0 && t.s[k] >= 0) ++crossings;
    }
    amplitude = std::sqrt(sum / double(b - a)) * std::sqrt(2.0);
    hz = crossings * 48000.0 / double(b - a);
}

double Db(double x) { return 20 * std::log10(x); }

class SoundLibOutput : public clAlsaTest {
protected:
    void Start() {
        ASSERT_EQ(symlink(PluginPath().c_str(), m_dir.file("pcmdrv.dll").c_str()), 0);
        m_cwd.reset(new nsTest::clScopedCwd(m_dir.path()));
        klarCoreSettings().card = kCard;
        m_config = nsMkdata::SoundConfigBytes(nsMkdata::GameSoundConfig());
        ASSERT_EQ(voSound2Init(m_config.data(), m_config.size()), VOD_SOUND2_OK);
    }
    // Frames of 16 ms until the request has ended (or the time is up).
    void RunUntilFinished(voUINT32 id, int maxFrames = 400) {
        for (int i = 0; i < maxFrames && !voSound2VoiceIsFinished(id); ++i) Frame();
    }
    void Frame() {
        voSound2Main(16);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    std::string StopAndCapture() {
        EXPECT_EQ(voSound2Quit(), VOD_SOUND2_OK);
        return nsTest::ReadFile(m_capture);
    }
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    std::string m_config;
};

TEST_F(SoundLibOutput, BankTonesAreHeardAtTheirLevelsAndSpeakers) {
    Start();
    // The reverb sits in core effect bus 0, slot 0.
    EXPECT_EQ(g_klarCoreSystem.m_pFxBusParam[0].nFxID[0], KlarFourCC("FRVB"));
    const double dbfs = -6;
    stToneDesc a, b, stereo;
    a.samples = nsMkdata::SineTone(441, 22050, 22050 / 2, dbfs);
    b.samples = nsMkdata::SineTone(882, 22050, 22050 / 2, dbfs);
    b.pan = 90;
    const std::string bank = nsMkdata::SoundBankBytes(1, {a, b});
    voSINT32 h;
    ASSERT_EQ(voSound2BankRegister(bank.data(), bank.size(), &h), VOD_SOUND2_OK);
    voUINT32 id;
    ASSERT_EQ(voSound2KeyOnHandle(h, 0, &id), VOD_SOUND2_OK);
    RunUntilFinished(id);
    ASSERT_EQ(voSound2KeyOnHandle(h, 1, &id), VOD_SOUND2_OK);
    RunUntilFinished(id);
    const std::string capture = StopAndCapture();

    // Base level -6 dBFS + bus chain 0 dB - the head room, times the pan gain.
    const double level = std::pow(10.0, (dbfs - nsMkdata::GameSoundConfig().headRoom) / 20.0);
    double amp, hz;
    Measure(Track(capture, 0), amp, hz);
    EXPECT_NEAR(hz, 441, 5);
    EXPECT_NEAR(Db(amp), Db(level * 0.70710677), 0.5);
    Measure(Track(capture, 5), amp, hz);
    EXPECT_NEAR(hz, 882, 5);
    EXPECT_NEAR(Db(amp), Db(level * 0.92387953), 0.5);
    // The right front carries both: the 882 Hz part at the panner's 0.383.
    const stTrack fr = Track(capture, 1);
    size_t bStart = 0;
    const stTrack rs = Track(capture, 5);
    while (bStart < rs.s.size() && std::fabs(rs.s[bStart]) < 1e-4) ++bStart;
    Measure(fr, amp, hz, bStart);
    EXPECT_NEAR(hz, 882, 5);
    EXPECT_NEAR(Db(amp), Db(level * 0.38268343), 0.5);
    Measure(Track(capture, 2), amp, hz);
    EXPECT_EQ(amp, 0);  // no centre gain with centre balance 0
}

TEST_F(SoundLibOutput, VagLoopReleaseAndReverbTail) {
    Start();
    stToneDesc vag, loop;
    vag.format = 2;
    vag.samples = nsMkdata::SineTone(441, 22050, 22050 / 2, -6);
    loop.samples = nsMkdata::SineTone(551.25, 22050, 2205, -6);  // whole periods: a seamless loop
    loop.loop = true;
    loop.rr = 200;
    loop.fxSendVol = 0;  // a full send to the reverb
    loop.pan = -90;
    const std::string bank = nsMkdata::SoundBankBytes(2, {vag, loop});
    voSINT32 h;
    ASSERT_EQ(voSound2BankRegister(bank.data(), bank.size(), &h), VOD_SOUND2_OK);
    voUINT32 id;
    ASSERT_EQ(voSound2KeyOnHandle(h, 0, &id), VOD_SOUND2_OK);
    RunUntilFinished(id);
    EXPECT_TRUE(voSound2VoiceIsFinished(id));
    ASSERT_EQ(voSound2KeyOnHandle(h, 1, &id), VOD_SOUND2_OK);
    for (int i = 0; i < 60; ++i) Frame();  // about a second: ten times the wave's length
    EXPECT_TRUE(voSound2VoiceIsPlaying(id));
    ASSERT_EQ(voSound2KeyOff(id), VOD_SOUND2_OK);
    RunUntilFinished(id, 100);
    EXPECT_TRUE(voSound2VoiceIsFinished(id));
    for (int i = 0; i < 30; ++i) Frame();
    const std::string capture = StopAndCapture();

    // The loop at pan -90 sounds in the left surround well past its wave's length.
    const stTrack ls = Track(capture, 4);
    size_t first = 0, last = ls.s.size();
    while (first < last && std::fabs(ls.s[first]) < 1e-4) ++first;
    while (last > first && std::fabs(ls.s[last - 1]) < 1e-4) --last;
    double amp, hz;
    Measure(Track(capture, 0), amp, hz, 0, first);  // the VAG tone at pan 0, before the loop
    EXPECT_NEAR(hz, 441, 5);
    // A -6 dBFS tone less the head room, at the centre's pan gain.
    EXPECT_NEAR(Db(amp), Db(std::pow(10.0, (-6 - nsMkdata::GameSoundConfig().headRoom) / 20.0) * 0.70710677), 1.0);
    EXPECT_GT(double(last - first) / 48000.0, 0.8);
    // After the key-off the level falls over the 200 ms release, then the reverb tail
    // (on the front pair) goes on after the voice has ended.
    const stTrack fl = Track(capture, 0);
    size_t tailEnd = fl.s.size();
    while (tailEnd > 0 && std::fabs(fl.s[tailEnd - 1]) < 1e-5) --tailEnd;
    EXPECT_GT(tailEnd, last + 4800);  // at least 0.1 s of tail after the dry voice ended
}

}  // namespace
