// What every built-in codec shares: the packed frames the mixing block asks
// for hold, channel for channel, what the 8-slot frames hold.
#include <gtest/gtest.h>

#include <cstring>

#include "CodecHarness.h"
#include "SoundFixtures.h"
#include "is14enc/Is14Encoder.h"
#include "is14enc/Is14Signals.h"
#include "sound/core/Is14Decoder.h"

using namespace nsSoundFixture;

namespace {

// A triangle with noise, full scale, interleaved over `channels`.
std::vector<int16_t> Source(uint32_t frames, uint32_t channels) {
    std::vector<int16_t> s(size_t(frames) * channels);
    uint32_t x = 7;
    // The index counts samples, not frames, so the channels of one frame hold different values and
    // a swapped channel shows.
    for (size_t k = 0; k < s.size(); ++k) {
        x = x * 1664525u + 1013904223u;
        // The first term spans -25600 to 25500 and the noise -512 to 511, so the sum fits 16 bits
        // and the cast does not wrap.
        s[k] = int16_t((int(k * 13 % 512) - 256) * 100 + int(x >> 22) - 512);
    }
    return s;
}

// Headerless VAG body that varies shift (0 to 10), predictor (0 to 4) and nibbles from block to
// block. Stepping the nibbles by 5 modulo 16 brings up all sixteen values within any 16
// neighbours.
std::string Vag(uint32_t blocks) {
    std::string body;
    for (uint32_t b = 0; b < blocks; ++b) {
        std::vector<int> nibbles(28);
        for (int i = 0; i < 28; ++i) nibbles[size_t(i)] = int((b * 7 + uint32_t(i) * 5) % 16);
        body += VagBlock(int(b % 11), int(b % 5), 0, nibbles);
    }
    return body;
}

std::string Is14(uint32_t channels, bool loop) {
    nsIs14Enc::stKlsfOptions o;
    o.blLoop = loop;
    o.nLoopStart = loop ? 640 : 0;
    o.nLoopEnd = loop ? 3 * 640 + 100 : 0;
    std::vector<int16_t> tone = nsIs14Enc::Tones(0.15, 8000.0, {440.0, 1250.0});
    std::vector<int16_t> samples;
    // Channel c gets the tone divided by c + 1, so the second channel of a stereo file is at half
    // level and can be told from the first.
    for (int16_t v : tone)
        for (uint32_t c = 0; c < channels; ++c) samples.push_back(int16_t(v / int(c + 1)));
    nsIs14Enc::stKlsf k;
    std::string error;
    // An ASSERT would not compile here, as it returns without a value; EXPECT records the failure
    // and lets the function return.
    EXPECT_TRUE(nsIs14Enc::EncodeKlsf(samples, channels, o, k, error)) << error;
    return k.sFile;
}

TEST(KlarCoreCodec, PackedFramesHoldWhatTheEightSlotFramesHold) {
    const std::string mono = Samples16(Source(700, 1), true);
    const std::string stereo = Samples16(Source(900, 2), false);
    const std::string six = Samples16(Source(500, 6), false);
    const std::string vag = Vag(40);
    const struct {
        const char* what;
        char codec[5];
        std::string header, body;
        uint32_t channels;
    } cases[] = {
        {"big-endian mono", "PCM ", PcmHeader(1, 44100, 700), mono, 1},
        {"little-endian stereo loop", "PCML", PcmHeader(2, 32000, 900, 100, 650), stereo, 2},
        {"6 channels", "PCML", PcmHeader(6, 48000, 500), six, 6},
        {"a WAV file", "WAV ", Wav(2, 22050, stereo), "", 2},
        {"VAG with a loop", "VAG ", VagHeader(22050, 30, 900), vag, 1},
        {"IS14 mono", "IS14", Is14(1, false), "", 1},
        {"IS14 stereo loop", "IS14", Is14(2, true), "", 2},
    };
    // Requests as the mixing block makes them, a wrap or an end among them.
    const uint32_t needs[] = {1, 256, 129, 1025, 300, 77, 512, 256, 1024, 600};
    // The requests add up to 4180 frames, more than the 700, 500 and 900 frames of the PCM
    // sources, so sources without a loop run dry on the way.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<clCodecHarness::stDecoded> runs[2];
        for (int packed = 0; packed < 2; ++packed) {
            nsIs14::NoiseReset();  // IS14 fills empty bands from one shared generator
            clCodecHarness h(c.codec);
            // An empty body marks the formats whose header string already carries the samples,
            // here WAV and IS14.
            ASSERT_EQ(c.body.empty() ? h.Init(c.header) : h.Init(c.header, &c.body), 0);
            ASSERT_EQ(h.attr.nNumChannels, c.channels);
            for (uint32_t need : needs) runs[packed].push_back(h.Decode(need, packed ? c.channels : 0));
        }
        uint32_t total = 0;
        for (size_t r = 0; r < runs[0].size(); ++r) {
            const auto &a = runs[0][r], &b = runs[1][r];
            ASSERT_EQ(b.frames, a.frames) << "request " << r;
            ASSERT_EQ(b.flag, a.flag) << "request " << r;
            total += a.frames;
            // The whole request is compared, not just the frames delivered, so what stands behind
            // a short result must match too.
            for (uint32_t f = 0; f < needs[r]; ++f)
                for (uint32_t ch = 0; ch < c.channels; ++ch) {
                    const float x = a.at(f, int(ch)), y = b.at(f, int(ch));
                    // Comparing bytes is stricter than ==, which would take 0.0 and -0.0 as equal.
                    ASSERT_EQ(std::memcmp(&x, &y, sizeof(x)), 0) << "request " << r << " frame " << f;
                }
        }
        // Two runs that both deliver nothing would agree as well, so some output is required.
        EXPECT_GT(total, 0u);
    }
}

}  // namespace
