// The plug-in on its own, on a real ALSA device.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <vector>

#include "AlsaHarness.h"

using namespace nsPcmdrvTest;

namespace {

class Pcmdrv : public clAlsaTest {};

TEST_F(Pcmdrv, PlaysBlocksIntoTheDeviceInOrder) {
    stPlugin p;
    ASSERT_TRUE(p.Load()) << dlerror();
    stPcmdrvHwMixerParam state;
    std::memset(&state, 0xEE, sizeof(state));
    ASSERT_EQ(p.init(kCard, "surround51", 6, 32, 48000, 256, &state), 0);
    const int blocks = 12;
    std::vector<int32_t> frames(256 * 6);
    for (int b = 0; b < blocks; ++b) {
        const int n = p.wait(20);
        EXPECT_TRUE(n == -1 || n >= 0);
        // Each sample carries its block number from bit 20 up and its index below, so a lost,
        // repeated or swapped block shows: sample 97 of block 2 is 2097249.
        for (int i = 0; i < 256 * 6; ++i) frames[i] = (b << 20) | i;
        ASSERT_EQ(p.write(frames.data(), 256), 0);
        ASSERT_EQ(p.start(), 0);
        ASSERT_EQ(p.start(), 0);  // already running
    }
    ASSERT_EQ(p.term(kCard), 0);
    const std::string capture = nsTest::ReadFile(m_capture);
    // 12 blocks of 256 frames, 6 channels and 4 bytes make 73728 bytes. The file may be longer,
    // but block 0 has to stand at its very start.
    ASSERT_GE(capture.size(), size_t(blocks) * 256 * 6 * 4);
    const int32_t* got = reinterpret_cast<const int32_t*>(capture.data());
    // A stride of 97 checks 16 samples a block and, as 97 leaves 1 when divided by 6, reaches
    // every channel.
    for (int b = 0; b < blocks; ++b)
        for (int i = 0; i < 256 * 6; i += 97) ASSERT_EQ(got[b * 256 * 6 + i], (b << 20) | i) << b << " " << i;
}

// The mixing thread stalls for 100 ms and the device underruns. Driven as
// the sound core drives it (a block whenever one fits, then start), it takes
// blocks again within a few block times: a click, not seconds of silence.
TEST_F(Pcmdrv, AnUnderrunCostsAFewBlocksNotSeconds) {
    stPlugin p;
    ASSERT_TRUE(p.Load()) << dlerror();
    stPcmdrvHwMixerParam state;
    ASSERT_EQ(p.init(kCard, "surround51", 6, 32, 48000, 256, &state), 0);
    std::vector<int32_t> frames(256 * 6, 1 << 20);
    using tdClock = std::chrono::steady_clock;
    const double blockSeconds = 256.0 / 48000.0;
    // Blocks written until `until`, or until `count` of them were.
    auto play = [&](tdClock::time_point until, int count) {
        int written = 0;
        while (tdClock::now() < until && written < count) {
            const int n = p.wait(6);
            // The unsigned cast turns -1 into 4294967295, so a block is written after an error
            // from wait too, which gives write the chance to prepare the device again. Counts from
            // 0 to 255 go round again without writing.
            if (unsigned(n) >= 256u) {
                EXPECT_EQ(p.write(frames.data(), 256), 0);
                EXPECT_EQ(p.start(), 0);
                ++written;
            } else if (n < 0) {
                usleep(5333);
            }
        }
        return written;
    };
    // The sound server asks for a new stream's first data when it likes.
    ASSERT_EQ(play(tdClock::now() + std::chrono::seconds(5), 200), 200);
    usleep(100000);  // the stall: the device runs dry
    const auto from = tdClock::now();
    const int written = play(from + std::chrono::seconds(1), 1 << 30);
    const int due = int(1.0 / blockSeconds);
    // A second holds 187.5 blocks, cut to 187. Fewer than 40 silent ones means at least 148
    // written; filling the device's buffer ahead can even make the number negative.
    const int silent = due - written;
    std::cout << "silent blocks after the underrun: " << silent << " of " << due << "\n";
    EXPECT_LT(silent, 40);  // seconds of silence would be all of them
    EXPECT_EQ(p.term(kCard), 0);
}

TEST_F(Pcmdrv, MixerSlotsAreBoundAndVolumesApplied) {
    stPlugin p;
    ASSERT_TRUE(p.Load());
    stPcmdrvHwMixerParam state;
    ASSERT_EQ(p.init(kCard, "surround51", 6, 32, 48000, 256, &state), 0);
    // The sound server's card has one playback element, "Master".
    EXPECT_EQ(p.mixsts(0), 1);
    for (int slot = 1; slot < 16; ++slot) EXPECT_EQ(p.mixsts(slot), 0) << slot;
    // -1 and 16 lie just outside the slots 0 to 15 and have to read as unbound.
    EXPECT_EQ(p.mixsts(-1), 0);
    EXPECT_EQ(p.mixsts(16), 0);
    const uint32_t max = state.max[0];
    ASSERT_GT(max, 0u);
    // init itself sets the volume to nine tenths of the maximum, multiplying before the integer
    // division: a maximum of 99 gives 89 on both channels.
    EXPECT_EQ(state.vol[0][0], uint32_t(9 * int(max) / 10));
    EXPECT_EQ(state.vol[0][1], state.vol[0][0]);
    EXPECT_EQ(state.flag[0], 0u);
    EXPECT_EQ(AwaitVolume("Master", long(9 * int(max) / 10)), long(9 * int(max) / 10));

    // mixup applies the volumes of flagged slots and clears the flags, so the new values and the
    // flags both have to be in place before the call.
    state.vol[0][0] = state.vol[0][1] = max / 4;
    state.vol[3][0] = 77;
    state.flag[0] = state.flag[3] = 1;  // slot 3 is unbound: its flag is still cleared
    EXPECT_EQ(p.mixup(&state), 0);
    EXPECT_EQ(state.flag[0], 0u);
    EXPECT_EQ(state.flag[3], 0u);
    EXPECT_EQ(AwaitVolume("Master", long(max / 4)), long(max / 4));
    EXPECT_EQ(p.term(kCard), 0);
}

TEST_F(Pcmdrv, InitFailuresSayWhy) {
    struct stCase {
        const char* card;
        const char* pcm;
        int rate;
        const char* message;
    } cases[] = {
        {"default", "nosuchdevice", 48000, "pcmdrv: cannot open audio device nosuchdevice ("},
        {"nosuchcard", "surround51", 48000, "pcmdrv: cannot open sound control ("},
    };
    // Each case has one name that does not exist, so the message shows which open failed. A new
    // plug-in object is loaded for each, and term is called even after init has failed.
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.message);
        stPlugin p;
        ASSERT_TRUE(p.Load());
        stPcmdrvHwMixerParam state;
        testing::internal::CaptureStderr();
        EXPECT_EQ(p.init(c.card, c.pcm, 6, 32, c.rate, 256, &state), -1);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.message), std::string::npos);
        p.term(c.card);
    }
}

}  // namespace

namespace {

// The plug-in against the flaky test device.
class PcmdrvFlaky : public clAlsaTest {
protected:
    void SetUp() override {
        clAlsaTest::SetUp();
        // GTEST_SKIP in the base SetUp returns from that function alone, so the skip has to be
        // tested here before the plug-in is loaded.
        if (IsSkipped()) return;
        ASSERT_TRUE(m_plugin.Load());
        // The device library is loaded by ALSA; reach its controls by name.
        m_flaky = dlopen(FlakyPath().c_str(), RTLD_NOW);
        ASSERT_NE(m_flaky, nullptr) << dlerror();
        // A library is loaded once per process, so ALSA opening the same path later shares the
        // state these functions change.
        failNext = reinterpret_cast<void (*)(int)>(dlsym(m_flaky, "flaky_fail_next"));
        forcePeriod = reinterpret_cast<void (*)(unsigned)>(dlsym(m_flaky, "flaky_force_period"));
        prepares = reinterpret_cast<int (*)()>(dlsym(m_flaky, "flaky_prepares"));
        frames = reinterpret_cast<long (*)()>(dlsym(m_flaky, "flaky_frames"));
        ASSERT_NE(frames, nullptr);
    }

    stPlugin m_plugin;
    void* m_flaky = nullptr;
    // failNext takes the number of coming writes that are to fail; prepares and frames are running
    // counts, so a test can subtract the value from before a call.
    void (*failNext)(int) = nullptr;
    void (*forcePeriod)(unsigned) = nullptr;
    int (*prepares)() = nullptr;
    long (*frames)() = nullptr;
};

// One write makes up to three attempts, with a prepare before the second and the third. Two
// failures therefore still deliver 256 frames after 2 prepares, while three give -1, 2 prepares
// and no frames.
TEST_F(PcmdrvFlaky, WritesAreRetriedTwiceAfterPreparingAgain) {
    stPcmdrvHwMixerParam state;
    ASSERT_EQ(m_plugin.init(kCard, "flaky", 6, 32, 48000, 256, &state), 0);
    ASSERT_EQ(m_plugin.start(), 0);
    std::vector<int32_t> block(256 * 6, 1);
    struct stCase {
        int failures;
        int result;
        int prepares;
        long frames;
    } cases[] = {{0, 0, 0, 256}, {1, 0, 1, 256}, {2, 0, 2, 256}, {3, -1, 2, 0}};
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.failures);
        const int preparesBefore = prepares();
        const long framesBefore = frames();
        failNext(c.failures);
        EXPECT_EQ(m_plugin.write(block.data(), 256), c.result);
        EXPECT_EQ(prepares() - preparesBefore, c.prepares);
        EXPECT_EQ(frames() - framesBefore, c.frames);
        failNext(0);
        // After a re-prepare the device is stopped until started again.
        EXPECT_EQ(m_plugin.start(), 0);
    }
    EXPECT_EQ(m_plugin.term(kCard), 0);
}

TEST_F(PcmdrvFlaky, APartWriteContinuesWithTheFirstFrameNotWritten) {
    auto acceptNext = reinterpret_cast<void (*)(unsigned)>(dlsym(m_flaky, "flaky_accept_next"));
    auto seen = reinterpret_cast<const int32_t* (*)()>(dlsym(m_flaky, "flaky_seen"));
    ASSERT_NE(seen, nullptr);
    stPcmdrvHwMixerParam state;
    ASSERT_EQ(m_plugin.init(kCard, "flaky", 6, 32, 48000, 256, &state), 0);
    ASSERT_EQ(m_plugin.start(), 0);
    std::vector<int32_t> block(256 * 6);
    // Just channel 0 is marked, with 1000 plus the frame number, because seen() gives one value a
    // frame.
    for (int k = 0; k < 256; ++k) block[k * 6] = 1000 + k;
    acceptNext(100);  // ALSA takes 100 frames, then reports an error
    EXPECT_EQ(m_plugin.write(block.data(), 256), 0);
    // 100 frames and then the remaining 156 make 256. Starting the block over would give 356, and
    // seen()[100] would be 1000 instead of 1100.
    ASSERT_EQ(frames(), 256);
    for (int k = 0; k < 256; ++k) ASSERT_EQ(seen()[k], 1000 + k) << k;
    EXPECT_EQ(m_plugin.term(kCard), 0);
}

TEST_F(PcmdrvFlaky, SampleFormatFollowsTheBits) {
    auto format = reinterpret_cast<int (*)()>(dlsym(m_flaky, "flaky_format"));
    ASSERT_NE(format, nullptr);
    struct stCase {
        int bits;
        snd_pcm_format_t format;
    } cases[] = {{16, SND_PCM_FORMAT_S16_LE}, {12, SND_PCM_FORMAT_S16_LE}, {0, SND_PCM_FORMAT_S16_LE},
                 {24, SND_PCM_FORMAT_S24_LE}, {32, SND_PCM_FORMAT_S32_LE}, {8, SND_PCM_FORMAT_S8}};
    // The format is chosen in init, so each depth needs its own init and term. 12 and 0 have no
    // format of their own and are played as 16 bits.
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.bits);
        stPcmdrvHwMixerParam state;
        ASSERT_EQ(m_plugin.init(kCard, "flaky", 6, c.bits, 48000, 256, &state), 0);
        EXPECT_EQ(format(), int(c.format));
        EXPECT_EQ(m_plugin.term(kCard), 0);
    }
}

TEST_F(PcmdrvFlaky, AnotherPeriodSizeIsRefused) {
    // The period is agreed during init, so the device has to be told before it. Blocks are 256
    // frames, and init refuses a device that settles on 240 instead of going on with another size.
    forcePeriod(240);
    stPcmdrvHwMixerParam state;
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_plugin.init(kCard, "flaky", 6, 32, 48000, 256, &state), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "pcmdrv: stream buffer size 240 is not capable with application (256)\n"),
              std::string::npos);
}

}  // namespace
