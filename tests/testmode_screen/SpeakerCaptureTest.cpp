// SOUND TEST's speaker test on the real sound layer and output plug-in: the
// device's capture has the tone in the front left only, then in the front
// right only, then in both.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ScreenFixture.h"
#include "audio/SNDApi.h"
#include "audio/clAudio.h"
#include "common/CSVObjectManager.h"
#include "mkdata/DefaultTrail.h"
#include "mkdata/GameSoundBanks.h"
#include "mkdata/Mkdata.h"
#include "support/DataTree.h"
#include "support/GameSound.h"
#include "testmode_screen/SeqTestModeSoundTest.h"

namespace {

using namespace nsScreenTest;

// The capture's channels (6 x 32-bit, 48 kHz) as the output device orders them.
enum { CH_L, CH_R, CH_LS, CH_RS, CH_C, CH_LFE, CH_NUM };

double Energy(const std::string& raw, double freq, size_t from, size_t n, int channel) {
    double re = 0, im = 0;
    for (size_t i = 0; i < n; ++i) {
        int32_t v;
        std::memcpy(&v, raw.data() + ((from + i) * CH_NUM + size_t(channel)) * 4, 4);
        const double x = double(v) / 4294967296.0;
        const double a = 2 * M_PI * freq * double(i) / 48000.0;
        re += x * std::cos(a);
        im += x * std::sin(a);
    }
    return (re * re + im * im) / double(n > 0 ? n : 1);
}

class SpeakerCaptureTest : public clScreenTest {
protected:
    void SetUp() override {
        clScreenTest::SetUp();
        std::string error;
        ASSERT_TRUE(nsTest::WriteDataTree(m_dir.path(), error, {nsMkdata::kDefaultTrailWriter})) << error;
        const std::string why = m_sound.setUp(m_dir.path());
        if (!why.empty()) GTEST_SKIP() << why;
    }
    nsTest::clGameSound m_sound;
};

TEST_F(SpeakerCaptureTest, TheToneIsHeardLeftThenRightThenOnBoth) {
    std::vector<std::string> messages;
    {
        clCSVObjectManager csv(8);
        nsAudio::clAudio audio;
        ASSERT_TRUE(nsAudio::clAudio::IsReady());
        audio.loadVolumeCSVData();
        nsAudio::SNDSetAttractVolume(15, true);
        nsAudio::SNDSetSeVolume(11);
        auto* f = Start<clSeqTestModeSoundTestThread>();
        // Frames in real time with the sound layer's update, as the frame
        // loop runs them, so the device plays what the screen asks.
        auto frame = [&](uint16_t held) {
            Frame(held, f);
            audio.update();
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        };
        frame(0);
        // REQUEST SONG NO. 01 is the speaker test; SERVICE starts it.
        for (uint16_t sw : {SW_UP, SW_ENTER, SW_UP, SW_ENTER, SW_SERVICE}) {
            frame(sw);
            frame(0);
        }
        ASSERT_EQ(TextAt(620, 370), "01");
        for (int i = 0; i < 180; ++i) {  // three half-second tones
            frame(0);
            const std::string m = TextAt(620, 400);
            if (!m.empty() && (messages.empty() || messages.back() != m)) messages.push_back(m);
        }
        KillAll();
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"LEFT", "RIGHT", "LEFT+RIGHT"}));

    // Each 50 ms of the capture: left only, right only, both or quiet; a
    // phase counts when it holds for three windows (the joins overlap).
    const std::string raw = m_sound.capture();
    const size_t frames = raw.size() / (4 * CH_NUM), win = 2400;
    const double f = nsMkdata::OneshotFrequency(31);
    std::vector<char> phases;
    char last = 0;
    int run = 0;
    for (size_t at = 0; at + win <= frames; at += win) {
        const double l = Energy(raw, f, at, win, CH_L), r = Energy(raw, f, at, win, CH_R);
        char c = '-';
        if (l > 1e-5 && l > 100 * r)
            c = 'L';
        else if (r > 1e-5 && r > 100 * l)
            c = 'R';
        else if (l > 1e-5 && r > 1e-5 && l < 2 * r && r < 2 * l)
            c = 'B';
        run = c == last ? run + 1 : 1;
        last = c;
        if (run == 3 && c != '-' && (phases.empty() || phases.back() != c)) phases.push_back(c);
    }
    EXPECT_EQ(std::string(phases.begin(), phases.end()), "LRB") << frames << " frames";
}

}  // namespace
