// The sound core playing through the real plug-in: generated tones from a
// memory voice, a stream-ring voice and a VAG voice reach the captured
// 6-channel stream at their speakers' positions and levels, and hardware
// volume changes reach the card's mixer.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "AlsaHarness.h"
#include "sound/SoundFixtures.h"
#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreSettings.h"

using namespace nsPcmdrvTest;
using namespace nsSoundFixture;

namespace {

class CoreOutput : public clAlsaTest {};

std::vector<int16_t> Sine(int frames, double hz, double amplitude) {
    std::vector<int16_t> s(frames);
    for (int k = 0; k < frames; ++k)
        s[k] = int16_t(std::lround(amplitude * std::sin(2 * M_PI * hz * k / 48000.0)));
    return s;
}

// A VAG body of predictor-0 blocks whose samples are n x 4096 with n following
// a sine; the decoded values are known exactly.
std::string VagTone(int blocks, std::vector<int16_t>& decoded) {
    std::string body;
    for (int b = 0; b < blocks; ++b) {
        std::vector<int> n(28);
        for (int i = 0; i < 28; ++i) {
            n[i] = int(std::lround(7 * std::sin(2 * M_PI * (b * 28 + i) / 96.0)));
            decoded.push_back(int16_t(n[i] * 4096));
        }
        body += VagBlock(0, 0, 0, n);
    }
    return body;
}

// Output position of a speaker in the card's channel order.
constexpr int kPosition[6] = {0, 1, 4, 5, 2, 3};

// Finds the source in one output position of the capture: the first frame
// where it starts, then every later frame must be the source times the gain.
void ExpectTone(const std::string& capture, int speaker, const std::vector<int16_t>& source, double gain,
                size_t frames) {
    const int32_t* pcm = reinterpret_cast<const int32_t*>(capture.data());
    const size_t total = capture.size() / (6 * sizeof(int32_t));
    const int pos = kPosition[speaker];
    size_t first = 0;
    while (first < total && pcm[first * 6 + pos] == 0) ++first;
    ASSERT_LT(first + frames, total) << "speaker " << speaker << " is silent";
    // The source may start with zeros: line its first non-zero sample up.
    size_t lead = 0;
    while (lead < source.size() && source[lead] == 0) ++lead;
    ASSERT_GE(first, lead);
    first -= lead;
    // The voice's first block ramps its gain in; compare from its second block on.
    for (size_t k = 256; k < frames; ++k) {
        const double expect = source[k] / 32768.0 * gain * 2147483648.0;
        ASSERT_NEAR(double(pcm[(first + k) * 6 + pos]), expect, 2e-6 * 2147483648.0)
            << "speaker " << speaker << " frame " << k;
    }
}

TEST_F(CoreOutput, TonesReachTheirSpeakersAndMixerChangesReachTheCard) {
    ASSERT_EQ(symlink(PluginPath().c_str(), m_dir.file("pcmdrv.dll").c_str()), 0);
    nsTest::clScopedCwd cwd(m_dir.path());
    klarCoreSettings().card = kCard;
    ASSERT_TRUE(klarCoreInit());
    const int frames = 48000 / 5;

    // Memory voice, big-endian PCM, to the centre speaker at half level.
    const std::vector<int16_t> tone = Sine(frames, 440, 12000);
    const std::string pcmHeader = PcmHeader(1, 48000, frames);
    const std::string pcmBody = Samples16(tone, true);
    const int32_t a = klarCoreAcquireVoice();
    ASSERT_EQ(klarCoreVoiceSubmitBuffer(a, KlarFourCC("PCM "), pcmHeader.data(), 20, pcmBody.data(),
                                        uint32_t(pcmBody.size())),
              0);
    const float centre[8] = {0, 0, 0.5f, 0, 0, 0, 0, 0};
    klarCoreVoiceSetSpeakerVolumeChannel(a, centre, 8, 0);

    // Stream-ring voice, little-endian PCM, to the left surround speaker.
    const std::vector<int16_t> tone2 = Sine(frames, 1000, 9000);
    const std::string ringHeader = PcmHeader(1, 48000, 0);
    std::vector<char> ring(frames * 2);
    const int32_t b = klarCoreAcquireVoice();
    ASSERT_EQ(klarCoreVoiceSubmitStreamBuffer(b, KlarFourCC("PCML"), ringHeader.data(), 20, ring.data(),
                                              uint32_t(ring.size())),
              0);
    const std::string streamed = Samples16(tone2, false);
    ASSERT_EQ(klarCoreVoiceAddStreamData(b, streamed.data(), uint32_t(streamed.size()), 2), streamed.size());
    const float leftSurround[8] = {0, 0, 0, 0, 1.0f, 0, 0, 0};
    klarCoreVoiceSetSpeakerVolumeChannel(b, leftSurround, 8, 0);

    // VAG voice to the right surround speaker at 0.75.
    std::vector<int16_t> vagDecoded;
    const std::string vagBody = VagTone(frames / 28, vagDecoded);
    const std::string vagHeader = VagHeader(48000);
    const int32_t c = klarCoreAcquireVoice();
    ASSERT_EQ(klarCoreVoiceSubmitBuffer(c, KlarFourCC("VAG "), vagHeader.data(), 64, vagBody.data(),
                                        uint32_t(vagBody.size())),
              0);
    const float rightSurround[8] = {0, 0, 0, 0, 0, 0.75f, 0, 0};
    klarCoreVoiceSetSpeakerVolumeChannel(c, rightSurround, 8, 0);

    klarCoreVoicePlay(a);
    klarCoreVoicePlay(b);
    klarCoreVoicePlay(c);

    // The card's "Master" follows a hardware volume change within a few loop turns.
    const uint32_t max = pcmdrv_getHwMixerMaxVol(0);
    ASSERT_GT(max, 0u);
    EXPECT_EQ(pcmdrv_getHwMixerStatus(0), 1u);
    pcmdrv_setHwMixerVol(0, max / 3, max / 3);
    EXPECT_EQ(AwaitVolume("Master", long(max / 3)), long(max / 3));

    while (!klarCoreVoiceIsFinished(a) || !klarCoreVoiceIsFinished(b) || !klarCoreVoiceIsFinished(c))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(klarCoreGetFrameCount(), uint32_t(frames / 256));
    ASSERT_TRUE(klarCoreQuit());

    const std::string capture = nsTest::ReadFile(m_capture);
    ExpectTone(capture, 2, tone, 0.5, frames);
    ExpectTone(capture, 4, tone2, 1.0, frames);
    ExpectTone(capture, 5, vagDecoded, 0.75, vagDecoded.size());
}

TEST_F(CoreOutput, MissingDeviceEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(symlink(PluginPath().c_str(), m_dir.file("pcmdrv.dll").c_str()), 0);
    nsTest::clScopedCwd cwd(m_dir.path());
    klarCoreSettings().card = kCard;
    klarCoreSettings().pcmDevice = "nosuchdevice";
    EXPECT_EXIT(klarCoreInit(), ::testing::ExitedWithCode(1),
                "pcmdrv: cannot open audio device nosuchdevice \\(");
}

}  // namespace
