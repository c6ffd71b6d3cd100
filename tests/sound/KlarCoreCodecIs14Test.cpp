// The "IS14" codec: KLSF containers, the frame delay, the remainder, loops and
// the stream ring, alone and in the hand-stepped core.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "CodecHarness.h"
#include "CoreHarness.h"
#include "Is14Fixtures.h"
#include "is14enc/Is14Signals.h"

using namespace nsSoundFixture;

namespace {

// Scales a 16-bit sample to the codec's float range, so 16384 becomes 0.5. A power of two makes
// the product exact, which is why the tests below may compare floats for equality.
constexpr float kQ = 1.0f / 32768.0f;

// The rate is the bit rate of the code, not the sample rate: 24000 bits per second over a frame of
// 640 samples at 32 kHz, or 20 ms, give 480 bits, or 60 bytes.
nsIs14Enc::stKlsf Encode(const std::vector<int16_t>& pcm, uint32_t channels, uint32_t rate, bool loop = false,
                         uint32_t start = 0, uint32_t end = 0) {
    nsIs14Enc::stKlsfOptions o;
    o.nBitrate = rate;
    o.blLoop = loop;
    o.nLoopStart = start;
    o.nLoopEnd = end;
    nsIs14Enc::stKlsf k;
    std::string error;
    // A failure is recorded without leaving, since the function has to return a value.
    EXPECT_TRUE(nsIs14Enc::EncodeKlsf(pcm, channels, o, k, error)) << error;
    return k;
}

// Frames of one channel slot of a decode, in 16-bit units.
std::vector<int16_t> Slot(const clCodecHarness::stDecoded& d, int channel) {
    std::vector<int16_t> v;
    for (uint32_t i = 0; i < d.frames; ++i) v.push_back(int16_t(std::lround(d.at(i, channel) * 32768.0f)));
    return v;
}

}  // namespace

// Follows 1000 samples through two frames of 640. The codec's output lags by one frame, so the
// first 640 delivered samples come from the second block, and the last 360 come from a flush after
// the data has run out.
TEST(KlarCoreCodecIs14, MonoSoundDeliversAfterTheDelayAndTheFlush) {
    const auto x = nsIs14Enc::Tones(1000.0 / 32000.0, 8000.0, {440.0});
    const auto k = Encode(x, 1, 24000);
    ASSERT_EQ(k.sBlocks.size(), 120u);  // 2 frames of 60 bytes
    // The noise generator is state shared by all decoding. The reference has to start from its
    // reset state, as the codec does on Init, or the exact comparison below would fail.
    nsIs14::NoiseReset();
    const auto want = DecodeChannel(k.sBlocks, 24000);  // the same frames, the flush aside
    clCodecHarness h("IS14");
    ASSERT_EQ(h.Init(k.sFile), 0);
    EXPECT_EQ(h.attr.nNumChannels, 1u);
    EXPECT_EQ(h.attr.nSamplesPerSec, 32000u);
    EXPECT_EQ(h.attr.nLoopCnt, 0);
    auto a = h.Decode(640);
    EXPECT_EQ(a.frames, 640u);
    EXPECT_EQ(a.flag, 0u);
    // Only 1000 - 640 = 360 frames are left, so the request is cut short and the finish flag is
    // set.
    auto b = h.Decode(640);
    EXPECT_EQ(b.frames, 360u);
    EXPECT_EQ(b.flag, 1u);
    // A mono sound is copied to all eight slots here.
    for (uint32_t i = 0; i < 640; ++i)
        for (int c = 0; c < 8; ++c) ASSERT_EQ(a.at(i, c), want[i] * kQ) << i;
    // The flush frame differs from a silent frame only far below a sample step.
    for (uint32_t i = 0; i < 360; ++i) ASSERT_NEAR(b.at(i, 0) * 32768.0f, want[640 + i], 2.0f) << i;
    // The two parts are joined to 640 + 360 = 1000 samples, the length of the source, before the
    // ratio of signal to error is taken.
    EXPECT_GT(SnrDb(x, [&] {
                  auto v = Slot(a, 0);
                  auto w = Slot(b, 0);
                  v.insert(v.end(), w.begin(), w.end());
                  return v;
              }()),
              15.0);
    // Frame 360 is the first one after the end and has to be silence.
    EXPECT_EQ(b.at(360, 0), 0.0f);
}

// Decodes the blocks by hand with one work area per channel, then expects the codec to give the
// same samples from the whole container and from a bank header with a separate body.
TEST(KlarCoreCodecIs14, StereoBlocksAndTheBankForm) {
    const auto l = nsIs14Enc::Tones(0.2, 6000.0, {500.0}), r = nsIs14Enc::Tones(0.2, 6000.0, {1500.0});
    std::vector<int16_t> pcm;
    for (size_t i = 0; i < l.size(); ++i) {
        pcm.push_back(l[i]);
        pcm.push_back(r[i]);
    }
    const auto k = Encode(pcm, 2, 32000);
    // A block of 160 bytes: 80 per channel, 32 kbit/s each, channel 0 first.
    nsIs14::NoiseReset();
    std::vector<int16_t> want[2];
    {
        // Each channel needs its own work area, because a decoder carries state from one frame to
        // the next.
        SIREN14_WORK w[2];
        siren14_init(&w[0]);
        siren14_init(&w[1]);
        // Both channels of a block are decoded before the next block. With a shared noise
        // generator the order of the calls affects the samples, so a channel by channel reference
        // could differ.
        for (size_t b = 0; b < k.sBlocks.size() / 160; ++b)
            for (int c = 0; c < 2; ++c) {
                int16_t out[640];
                uint32_t read, count;
                // Block b starts at b * 160 and channel c 80 bytes further for each step of c:
                // block 1, channel 1 is at byte 240.
                siren14_decode(32000, reinterpret_cast<const uint8_t*>(k.sBlocks.data()) + b * 160 + c * 80, 80,
                               &w[c], &read, out, &count);
                // The first frame of each channel is decoded for the state it leaves but not kept,
                // since the codec does not deliver it.
                if (b) want[c].insert(want[c].end(), out, out + 640);
            }
    }
    const std::string header = nsIs14Enc::BankHeader(k.sFile);
    ASSERT_EQ(header.size(), 64u);
    // Both forms are held against the same reference, so the second Init must also bring the noise
    // generator back to its start.
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank ? "bank header and body" : "whole container");
        clCodecHarness h("IS14");
        ASSERT_EQ(bank ? h.Init(header, &k.sBlocks) : h.Init(k.sFile), 0);
        EXPECT_EQ(h.attr.nNumChannels, 2u);
        auto d = h.Decode(1280);
        ASSERT_EQ(d.frames, 1280u);
        for (uint32_t i = 0; i < 1280; ++i) {
            ASSERT_EQ(d.at(i, 0), want[0][i] * kQ) << i;
            ASSERT_EQ(d.at(i, 1), want[1][i] * kQ) << i;
            for (int c = 2; c < 8; ++c) ASSERT_EQ(d.at(i, c), 0.0f);
        }
    }
}

// Loops from sample 640, the start of block 1, to an end of 2900 or 2560. The first lies 340
// samples into the fifth frame, so only a remainder of that frame may be played; the second closes
// the fourth frame exactly.
TEST(KlarCoreCodecIs14, LoopRestartsAtItsStartBlockWithTheRemainder) {
    const auto x = nsIs14Enc::Tones(0.1, 8000.0, {330.0, 990.0});  // 3200 samples, 5 blocks
    // An end inside a frame and an end on a frame boundary.
    for (uint32_t end : {2900u, 2560u}) {
        SCOPED_TRACE(end);
        const auto k = Encode(x, 1, 32000, true, 640, end);
        clCodecHarness h("IS14");
        ASSERT_EQ(h.Init(k.sFile), 0);
        EXPECT_EQ(h.attr.nLoopCnt, -1);
        // Asking for exactly the frames up to the loop end makes the next Decode begin at the loop
        // start.
        auto first = h.Decode(end);
        EXPECT_EQ(first.frames, end);
        EXPECT_EQ(first.flag, 2u);
        // The intro's last frame meets the loop-start block made for the wrap.
        const auto firstPass = Slot(first, 0);
        // The first 640 samples are the intro before the loop, so they are skipped and the same
        // region is measured as in the later passes.
        EXPECT_GT(SnrDb(std::vector<int16_t>(x.begin() + 640, x.begin() + end),
                        std::vector<int16_t>(firstPass.begin() + 640, firstPass.end())),
                  15.0);
        // Several passes are needed to show a wrong remainder: an error of a few samples would
        // move every later pass further from the source and lower the ratio.
        for (int pass = 0; pass < 3; ++pass) {
            auto again = h.Decode(end - 640);
            EXPECT_EQ(again.frames, end - 640);
            EXPECT_EQ(again.flag, 2u);
            EXPECT_GT(SnrDb(std::vector<int16_t>(x.begin() + 640, x.begin() + end), Slot(again, 0)), 15.0)
                << "pass " << pass;
        }
    }
}

// Feeds the blocks through a small ring in uneven pieces and reads more than is there, then
// expects the same floats as from an uninterrupted decode. An underrun must therefore neither
// insert samples nor lose codec state.
TEST(KlarCoreCodecIs14, StreamRingUnderrunsAndRecoversSampleExact) {
    const auto x = nsIs14Enc::SpeechLike(0.2, 12000.0);  // 6400 samples, 10 blocks of 80 bytes
    const auto k = Encode(x, 1, 32000);
    clCodecHarness whole("IS14");
    ASSERT_EQ(whole.Init(k.sFile), 0);
    // This decode is finished before the stream starts, because both draw on the shared noise
    // generator.
    const auto want = whole.Decode(7000);
    ASSERT_EQ(want.frames, 6400u);

    const std::string header = k.sFile.substr(0, k.sFile.size() - k.sBlocks.size());
    clCodecHarness h("IS14");
    // 370 bytes hold four blocks of 80, so 320 are usable and the other 50 are not offered.
    ASSERT_EQ(h.InitStream(header, 4 * 80 + 50), 0);  // the ring: whole blocks only
    EXPECT_EQ(h.Writable(), 320u);
    EXPECT_EQ(h.Decode(100).frames, 0u);  // nothing written yet
    std::vector<float> got;
    // Keeps just the delivered frames, eight floats each, and drops the silence that fills the
    // rest of a request.
    auto keep = [&](const clCodecHarness::stDecoded& d) {
        got.insert(got.end(), d.data.begin(), d.data.begin() + size_t(d.frames) * 8);
        return d.flag;
    };
    size_t sent = 0;
    uint32_t flag = 0;
    // The first two pieces split a block into 37 and 43 bytes, and 30 and 50 do so later on. The
    // first nine pieces add up to the 800 bytes of the sound.
    const uint32_t pieces[] = {37, 43, 80, 160, 30, 50, 80, 200, 120, 800};
    for (uint32_t piece : pieces) {
        if (sent >= k.sBlocks.size()) break;
        const size_t n = std::min<size_t>(piece, k.sBlocks.size() - sent);
        while (h.Writable() < n) flag = keep(h.Decode(256));  // the reader makes room
        // The piece that completes the data is added with 2, which tells the codec that the end
        // has come and an empty ring is no longer an underrun.
        ASSERT_EQ(h.Add(k.sBlocks.substr(sent, n), sent + n == k.sBlocks.size() ? 2 : 0), n);
        sent += n;
        flag = keep(h.Decode(333));  // more than the data allows: an underrun, no flag
    }
    while (flag != 1 && got.size() < 8 * 7000) flag = keep(h.Decode(256));
    EXPECT_EQ(flag, 1u);
    ASSERT_EQ(got.size(), size_t(want.frames) * 8);
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want.data[i]) << "frame " << i / 8;
    EXPECT_EQ(h.Writable(), 0u);
}

// Most cases change the fields of a container that is otherwise accepted, so that the refusal can
// be put down to the change. The body is two blocks of 60 bytes, which can deliver 2 * 640 = 1280
// samples at most; a count of 1281 is one too many.
TEST(KlarCoreCodecIs14, DamagedContainersAreRefused) {
    const std::string two(120, '\x55');
    struct stCase {
        const char* what;
        stKlsfFields k;
        bool withBody;
        bool pcmHeader;
    } cases[] = {
        {"no KLSF", [] { stKlsfFields k; k.magic = "RIFF"; return k; }(), false, false},
        {"a PCM header", {}, false, true},
        {"short sfmt", [] { stKlsfFields k; k.sfmtSize = 18; return k; }(), false, false},
        {"short loop", [] { stKlsfFields k; k.loop = true; k.loopEnd = 900; k.loopSize = 6; return k; }(), false, false},
        {"one channel in 100 bytes", [] { stKlsfFields k; k.blockAlign = 100; return k; }(), false, false},
        {"two channels in 150 bytes", [] { stKlsfFields k; k.channels = 2; k.blockAlign = 150; return k; }(), false, false},
        {"no channels", [] { stKlsfFields k; k.channels = 0; k.blockAlign = 0; return k; }(), false, false},
        {"nine channels", [] { stKlsfFields k; k.channels = 9; k.blockAlign = 540; return k; }(), false, false},
        {"no sdat", [] { stKlsfFields k; k.sdat = false; return k; }(), false, false},
        {"data outside the header", {}, false, false},
        {"reversed loop", [] { stKlsfFields k; k.loop = true; k.loopStart = 700; k.loopEnd = 600; return k; }(), false, false},
        {"end beyond the body", [] { stKlsfFields k; k.samples = 1281; return k; }(), true, false},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.what);
        clCodecHarness h("IS14");
        std::string header = c.pcmHeader ? PcmHeader(1, 32000, 100) : Klsf(c.k, two);
        // Cuts 30 bytes off the data, so the container no longer holds what it announces and no
        // separate body makes up for it.
        if (std::string(c.what) == "data outside the header") header.resize(header.size() - 30);
        // Takes the 120 body bytes off the end, as they are passed on their own instead.
        if (c.withBody) header.resize(header.size() - two.size());
        EXPECT_EQ(h.Init(header, c.withBody ? &two : nullptr), int32_t(KLAR_ERROR_FORMAT));
    }
    clCodecHarness noRing("IS14");
    EXPECT_EQ(noRing.Init(Klsf({}, two), nullptr, true), int32_t(KLAR_ERROR_FORMAT));
    // The same container whole is good, and with a separate body too.
    clCodecHarness h("IS14");
    EXPECT_EQ(h.Init(Klsf({}, two)), 0);
    h.Decode(10);
    clCodecHarness b("IS14");
    const std::string header = Klsf({}, two);
    EXPECT_EQ(b.Init(header.substr(0, 64), &two), 0);
    EXPECT_EQ(b.Decode(2000).frames, 1000u);
}

TEST(KlarCoreCodecIs14, WorkAreasComeFromTheHeapHooks) {
    // The hooks are plain function pointers, so the lambdas cannot capture anything. Static
    // variables can be reached without a capture, but they keep their values when the test is
    // repeated and are therefore set again below.
    static int allocs = 0, frees = 0;
    static bool refuse = false;
    allocs = frees = 0;
    klarCoreSetHeapAllocFunc([](uint32_t size) -> void* {
        ++allocs;
        return refuse ? nullptr : std::malloc(size);
    });
    klarCoreSetHeapFreeFunc([](void* p) {
        ++frees;
        std::free(p);
    });
    const std::string two(120, '\x55');
    {
        clCodecHarness h("IS14");
        ASSERT_EQ(h.Init(Klsf({}, two)), 0);
        EXPECT_EQ(allocs, 2);
        klarCoreCodecGetQuitFunc(KlarFourCC("IS14"))(h.area());
        EXPECT_EQ(frees, 2);
        // With the earlier areas released, a refused allocation has to surface as
        // KLAR_ERROR_MEMORY from Init.
        refuse = true;
        EXPECT_EQ(h.Init(Klsf({}, two)), int32_t(KLAR_ERROR_MEMORY));
        refuse = false;
    }
    // The hooks are global to the core, so they are withdrawn for the tests that follow. The
    // harness has gone out of scope by then, and anything it released went through the same pair.
    klarCoreSetHeapAllocFunc(nullptr);
    klarCoreSetHeapFreeFunc(nullptr);
    EXPECT_LE(klarCoreCodecGetParamSize(KlarFourCC("IS14")), uint32_t(KLAR_CODEC_AREA_SIZE));
}

namespace {
class KlarCoreIs14Voices : public clCoreTest {
protected:
    void SetUp() override {
        klarCoreCodecQuit();  // the codec harness leaves its registrations
        clCoreTest::SetUp();
    }
};
}  // namespace

TEST_F(KlarCoreIs14Voices, VoicesShareTheNoiseGeneratorAndANewVoiceResetsIt) {
    const auto k = Encode(nsIs14Enc::Tones(1.0, 6000.0, {700.0, 5000.0}), 1, 24000);
    const int32_t a = klarCoreAcquireVoice();
    ASSERT_EQ(klarCoreVoiceSubmitBuffer(a, KlarFourCC("IS14"), k.sFile.data(), uint32_t(k.sFile.size()), nullptr, 0), 0);
    // 65537 is the state right after a reset. Submitting the buffer resets the generator, before a
    // single block has been mixed.
    EXPECT_EQ(nsIs14::NoiseState(), 65537u);
    klarCoreVoicePlay(a);
    Block(20);
    const uint32_t afterA = nsIs14::NoiseState();
    EXPECT_NE(afterA, 65537u);
    float loud = 0.0f;
    for (int f = 0; f < KLAR_BLOCK_FRAMES; ++f) loud = std::max(loud, std::fabs(Out(f, 0)));
    EXPECT_GT(loud, 100.0f);
    const int32_t b = klarCoreAcquireVoice();
    ASSERT_EQ(klarCoreVoiceSubmitBuffer(b, KlarFourCC("IS14"), k.sFile.data(), uint32_t(k.sFile.size()), nullptr, 0), 0);
    // Voice a is still playing, yet the state is back at its start: a reset for one voice reaches
    // into the noise of the others. The check can be exact because no block runs between the
    // submit and this line.
    EXPECT_EQ(nsIs14::NoiseState(), 65537u);
    klarCoreVoicePlay(b);
    Block(5);
    EXPECT_TRUE(klarCoreVoiceIsPlaying(a));
    EXPECT_TRUE(klarCoreVoiceIsPlaying(b));
    Block(400);  // both end: 1 s at 48 kHz is under 200 blocks
    EXPECT_FALSE(klarCoreVoiceIsPlaying(a));
    EXPECT_FALSE(klarCoreVoiceIsPlaying(b));
}

// Sets up, starts and releases voices while another thread keeps mixing. The sound itself is not
// compared; what counts is that each acquire and submit succeeds with the mixer running.
TEST_F(KlarCoreIs14Voices, VoicesStartWhileBlocksMixOnAnotherThread) {
    const auto k = Encode(nsIs14Enc::Tones(0.3, 6000.0, {700.0, 5000.0}), 1, 24000);
    std::atomic<bool> stop{false};
    std::thread mixer([&] {
        while (!stop.load()) klarCoreProcessBlock();
    });
    for (int round = 0; round < 40; ++round) {
        const int32_t v = klarCoreAcquireVoice();
        ASSERT_GE(v, 0);
        ASSERT_EQ(klarCoreVoiceSubmitBuffer(v, KlarFourCC("IS14"), k.sFile.data(), uint32_t(k.sFile.size()), nullptr, 0), 0);
        klarCoreVoicePlay(v);
        // The pause gives the mixer time to run blocks with the new voice before the next change.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Rounds 2, 5, 8 and so on release a voice by hand, possibly in the middle of its sound,
        // while the others are left to play on.
        if (round % 3 == 2) klarCoreReleaseVoice(v);
    }
    stop = true;
    // The thread uses stop by reference, so it has to be finished before this function returns.
    mixer.join();
}
