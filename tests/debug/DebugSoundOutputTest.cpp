// The one-shot sound screen on the real sound layer, library, core and output
// plug-in: decide on a tone puts that tone into the device's capture, the
// speaker test's stereo tone on the front pair.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "audio/SNDApi.h"
#include "audio/clAudio.h"
#include "common/CSVObjectManager.h"
#include "debug/DebugScreenTestSupport.h"
#include "debug/DebugSound.h"
#include "mkdata/DefaultTrail.h"
#include "mkdata/GameSoundBanks.h"
#include "mkdata/Mkdata.h"
#include "support/DataTree.h"
#include "support/GameSound.h"

namespace {

using namespace nsDebugTest;

// The capture's channels (6 x 32-bit, 48 kHz) as the output device orders them.
enum { CH_L, CH_R, CH_LS, CH_RS, CH_C, CH_LFE, CH_NUM };

// Energy of one frequency in the given capture channels over frames
// [from, from + n).
double Energy(const std::string& raw, double freq, size_t from, size_t n, const std::vector<int>& channels) {
    const size_t frames = raw.size() / (4 * CH_NUM);
    if (from >= frames) return 0;
    n = std::min(n, frames - from);
    double re = 0, im = 0;
    for (size_t i = 0; i < n; ++i) {
        double x = 0;
        for (int c : channels) {
            int32_t v;
            std::memcpy(&v, raw.data() + ((from + i) * CH_NUM + size_t(c)) * 4, 4);
            x += double(v) / 4294967296.0;
        }
        const double a = 2 * M_PI * freq * double(i) / 48000.0;
        re += x * std::cos(a);
        im += x * std::sin(a);
    }
    return (re * re + im * im) / double(n > 0 ? n : 1);
}
const std::vector<int> kFullRange = {CH_L, CH_R, CH_LS, CH_RS, CH_C};

class DebugSoundOutputTest : public DebugScreenFixture {
protected:
    void SetUp() override {
        DebugScreenFixture::SetUp();
        std::string error;
        ASSERT_TRUE(nsTest::WriteDataTree(m_dir.path(), error, {nsMkdata::kDefaultTrailWriter})) << error;
        const std::string why = m_sound.setUp(m_dir.path());
        if (!why.empty()) GTEST_SKIP() << why;
    }
    nsTest::clGameSound m_sound;
};

TEST_F(DebugSoundOutputTest, DecideOnTheSpeakerTestToneIsHeard) {
    constexpr int kTone = 31;
    {
        clCSVObjectManager csv(8);
        nsAudio::clAudio audio;
        ASSERT_TRUE(nsAudio::clAudio::IsReady());
        audio.loadVolumeCSVData();
        nsAudio::SNDSetAttractVolume(15, true);
        nsAudio::SNDSetSeVolume(11);
        // Right to the tone, decide, a second and a half of frames, then EXIT.
        std::vector<int> steps;
        for (int i = 0; i < kTone; ++i) steps.insert(steps.end(), {BUTTON_RIGHT, 0});
        for (int s : Presses({BUTTON_DECIDE})) steps.push_back(s);
        steps.insert(steps.end(), 90, 0);
        for (int s : Presses({BUTTON_DOWN, BUTTON_DOWN, BUTTON_DOWN, BUTTON_DECIDE})) steps.push_back(s);
        int id = -1;
        // Frames in real time, so the device plays what the frame loop asks.
        Script(steps, [&](int) {
            if (auto* s = FindFiber<clDebugSoundOneshotThread>()) id = s->State().id;
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        });
        EXPECT_EQ(SeqDebugFMerowSoundOneshot(0), 0);
        EXPECT_FALSE(m_timed_out);
        EXPECT_EQ(id, kTone);
    }
    // The file plug-in has written everything once the device is closed.
    const std::string raw = m_sound.capture();
    const size_t frames = raw.size() / (4 * CH_NUM), win = 4800;
    const double f = nsMkdata::OneshotFrequency(kTone);
    size_t best = 0;
    double tone = 0;
    for (size_t at = 0; at + win <= frames; at += win / 2) {
        const double e = Energy(raw, f, at, win, kFullRange);
        if (e > tone) tone = e, best = at;
    }
    EXPECT_GT(tone, 1e-5) << frames << " frames";
    // Its own pitch, not broadband noise.
    for (double off : {f * 0.62, f * 1.37, f * 2.3})
        EXPECT_GT(tone, 5 * Energy(raw, off, best, win, kFullRange)) << off;
    // Both front speakers carry it, the rear pair and the centre (almost) nothing.
    const double left = Energy(raw, f, best, win, {CH_L}), right = Energy(raw, f, best, win, {CH_R});
    for (int quiet : {CH_LS, CH_RS, CH_C}) {
        const double e = Energy(raw, f, best, win, {quiet});
        EXPECT_GT(left, 100 * e) << "channel " << quiet;
        EXPECT_GT(right, 100 * e) << "channel " << quiet;
    }
    EXPECT_NEAR(left / right, 1.0, 0.1);
}

}  // namespace
