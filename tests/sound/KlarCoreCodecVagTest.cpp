/*
 * Feeds hand-built 16-byte blocks to the VAG decoder through the codec harness and checks samples,
 * frame counts and flags. A block gives 28 samples, and the expected counts and positions follow
 * from that. In the flags returned by a decode, 1 goes with the end of the sound, 2 with reaching
 * the loop end, and 0 with a stream that has merely run out of data. The harness keeps its
 * position between calls, so the order of the requests within a test matters.
 */
#include <gtest/gtest.h>

#include "CodecHarness.h"
#include "SoundFixtures.h"

using namespace nsSoundFixture;

namespace {

// Turns a value in 16-bit units into the decoder's float scale, where 32768 is 1.0.
constexpr float kQ = 1.0f / 32768.0f;

// The first nibble is set apart because tests recognise a block by its first sample.
std::vector<int> Nibbles(int first, int rest = 0) {
    std::vector<int> n(28, rest);
    n[0] = first;
    return n;
}

// A nibble counts as signed and is scaled by 4096, then shifted down: nibble 1 gives 1 at shift 12
// and 1024 at shift 2, while 0xF is -1 and gives -4096. Frame 28 is the first sample of the second
// block, so there the prediction works on the 1024s before it: 0.9375 * 1024 = 960 for predictor
// 1, and 1840 - 832 = 1008 for predictor 2.
TEST(KlarCoreCodecVag, PredictionShiftAndUnknownPredictors) {
    struct stCase {
        const char* what;
        std::string blocks;
        uint32_t frame;
        float expect;  // before the 2^-15 scaling
    } cases[] = {
        {"shift 12, nibble 1", VagBlock(12, 0, 0, Nibbles(1)), 0, 1.0f},
        {"negative nibble", VagBlock(0, 0, 0, Nibbles(0xF)), 0, -4096.0f},
        {"predictor 1 after 1000",
         VagBlock(0, 0, 0, std::vector<int>(28, 0)) + VagBlock(12, 0, 0, Nibbles(0, 0)), 0, 0.0f},
        // 1000 = 4096 >> 2 would be 1024; build 1000 from the first block's last samples instead.
        {"predictor 1 decays the last sample",
         VagBlock(2, 0, 0, std::vector<int>(28, 1)) + VagBlock(0, 1, 0, {}), 28, 0.9375f * 1024.0f},
        {"predictor 2 uses both samples", VagBlock(2, 0, 0, std::vector<int>(28, 1)) + VagBlock(0, 2, 0, {}),
         28, 1.796875f * 1024.0f - 0.8125f * 1024.0f},
        {"predictor 9 predicts nothing",
         VagBlock(2, 0, 0, std::vector<int>(28, 1)) + VagBlock(0, 9, 0, Nibbles(1)), 28, 4096.0f},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.what);
        clCodecHarness h("VAG ");
        ASSERT_EQ(h.Init(VagHeader(22050), &c.blocks), 0);
        EXPECT_EQ(h.attr.nNumChannels, 1u);
        EXPECT_EQ(h.attr.nSamplesPerSec, 22050u);
        auto d = h.Decode(c.frame + 1);
        ASSERT_EQ(d.frames, c.frame + 1);
        // A mono source is expected in all eight slots of the frame.
        for (int ch = 0; ch < 8; ++ch) EXPECT_FLOAT_EQ(d.at(c.frame, ch), c.expect * kQ);
    }
}

TEST(KlarCoreCodecVag, EndsAtBodyEndOrEndFlag) {
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += VagBlock(0, 0, 0, Nibbles(1));
    clCodecHarness h("VAG ");
    ASSERT_EQ(h.Init(VagHeader(48000), &ten), 0);
    auto a = h.Decode(300);
    EXPECT_EQ(a.frames, 280u);
    EXPECT_EQ(a.flag, 1u);

    // The block flagged 7 ends the sound and adds no samples itself, so just the first block's 28
    // frames come out.
    const std::string flagged =
        VagBlock(0, 0, 0, Nibbles(1)) + VagBlock(0, 0, 7, Nibbles(1)) + VagBlock(0, 0, 0, {});
    clCodecHarness e("VAG ");
    ASSERT_EQ(e.Init(VagHeader(48000), &flagged), 0);
    auto b = e.Decode(84);
    EXPECT_EQ(b.frames, 28u);
    EXPECT_EQ(b.flag, 1u);

    // The samples may follow the header in one piece.
    clCodecHarness whole("VAG ");
    ASSERT_EQ(whole.Init(VagHeader(48000) + ten), 0);
    EXPECT_EQ(whole.Decode(300).frames, 280u);
}

TEST(KlarCoreCodecVag, LoopRestartsAtNextBlockBoundary) {
    // Each block's first sample tells the block apart: block b starts with b + 1 (shift 12).
    std::string blocks;
    for (int b = 0; b < 4; ++b) blocks += VagBlock(12, 0, 0, Nibbles(b + 1));
    clCodecHarness h("VAG ");
    ASSERT_EQ(h.Init(VagHeader(48000, 30, 60), &blocks), 0);  // loop 30..90
    EXPECT_EQ(h.attr.nLoopCnt, -1);
    // The request stops exactly on the loop end, and the flag already reports it in this call.
    auto a = h.Decode(90);
    EXPECT_EQ(a.frames, 90u);
    EXPECT_EQ(a.flag, 2u);
    auto b = h.Decode(1);
    // Decoding goes on with the block at byte 32 (block 2), the cursor at 30.
    EXPECT_FLOAT_EQ(b.at(0, 0), 3.0f * kQ);
    // One frame of the 60-frame loop went to the request before, so 59 more reach the loop end
    // again.
    auto c = h.Decode(59);
    EXPECT_EQ(c.frames, 59u);
    EXPECT_EQ(c.flag, 2u);
}

TEST(KlarCoreCodecVag, StreamWithLastData) {
    clCodecHarness h("VAG ");
    ASSERT_EQ(h.InitStream(VagHeader(48000), 64), 0);
    EXPECT_EQ(h.Writable(), 64u);
    EXPECT_EQ(h.Add(VagBlock(12, 0, 0, Nibbles(1)) + VagBlock(12, 0, 0, Nibbles(2))), 32u);
    auto a = h.Decode(100);
    EXPECT_EQ(a.frames, 56u);  // underrun after two blocks
    EXPECT_EQ(a.flag, 0u);
    EXPECT_FLOAT_EQ(a.at(28, 0), 2.0f * kQ);
    // The second argument 2 marks the last data: running out now means the end, flag 1, where the
    // same shortage gave 0 before.
    EXPECT_EQ(h.Add(VagBlock(12, 0, 0, Nibbles(3)), 2), 16u);
    auto b = h.Decode(100);
    EXPECT_EQ(b.frames, 28u);
    EXPECT_EQ(b.flag, 1u);
}

TEST(KlarCoreCodecVag, DamagedHeadersAreRefused) {
    const std::string block = VagBlock(0, 0, 0, {});
    struct stCase {
        const char* what;
        std::string header;
        bool withBody;
    } cases[] = {
        {"empty", "", false},
        {"63 bytes without body", VagHeader(48000).substr(0, 63), false},
        {"63 bytes with body", VagHeader(48000).substr(0, 63), true},
        {"loop past the body", VagHeader(48000, 0, 29), true},
        {"loop end overflows", VagHeader(48000, 0xFFFFFFF0u, 0x20), true},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.what);
        clCodecHarness h("VAG ");
        // In the overflow case 0xFFFFFFF0 + 0x20 wraps to 0x10, which would pass a plain
        // comparison with the block's 28 samples.
        EXPECT_EQ(h.Init(c.header, c.withBody ? &block : nullptr), int32_t(KLAR_ERROR_FORMAT));
    }
}

}  // namespace
