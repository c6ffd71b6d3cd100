// The IS14 decoder: its transform, the flush frame, the noise generator, the
// bitstream against the encoder, and its entry points.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "Is14Fixtures.h"
#include "is14enc/Is14Signals.h"
#include "sound/core/Is14Tables.h"

using namespace nsSoundFixture;
using namespace nsIs14;

namespace {

// Checks the IS14 decoder from its parts up to its entry points, starting from a fixed 60-byte
// frame. The transform is compared with a direct sum and with its own inverse, and parsed frames
// are compared with what the encoder recorded while writing them. Whole decodes pass through a
// SIREN14_WORK that carries history from one frame to the next, so output lags input by one frame
// of 640 samples. The noise generator is state shared by all decoders, and tests that compare two
// decodes reset it before each.
const uint8_t kFlush[60] = {0x1e, 0x0b, 0x89, 0x40, 0x02, 0x4f, 0x51, 0x35, 0x10, 0xa1, 0xfe, 0xdf,
                            0x52, 0x51, 0x10, 0x0b, 0xf0, 0x69, 0x7b, 0xae, 0x18, 0x17, 0x00, 0x52,
                            0x07, 0x74, 0xf4, 0x65, 0xa2, 0x58, 0xd8, 0x3f, 0xd9, 0xaa, 0x65, 0x35,
                            0x2a, 0x14, 0xe3, 0x58, 0xd7, 0xc0, 0xd2, 0x02, 0x5b, 0x0e, 0x2a, 0x98,
                            0xa3, 0x04, 0x5e, 0x51, 0xe5, 0xc5, 0xb2, 0x14, 0xbf, 0x58, 0xff, 0xff};

// Reads through clBitReader so that positions follow the stream's own bit order. It discards the
// first `from` bits and then demands ones up to the end: a frame of 480 bits with 461 used must
// end in 19 ones. With nothing left it returns true.
bool RestIsOnes(const uint8_t* frame, int bits, int from) {
    clBitReader in(frame, bits);
    for (int i = 0; i < from; ++i) in.Bit();
    while (in.Remaining())
        if (in.Bit() != 1) return false;
    return true;
}

}  // namespace

TEST(Is14Transform, FastDctMatchesTheDirectSum) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> full(-32768.0f, 32767.0f);
    float in[640], out[640];
    double din[640], dout[640];
    // Both inputs get the same float value, so the double version differs only in how it
    // calculates.
    for (int i = 0; i < 640; ++i) din[i] = in[i] = full(rng);
    DctIv(in, out);
    DctIvDirect(din, dout);
    for (int k = 0; k < 640; ++k) ASSERT_NEAR(out[k], dout[k], 1e-4 * 32768.0) << k;
    // Orthonormal: applied twice it gives the input back.
    float back[640];
    // The transform is its own inverse, so no scale factor is needed between the two passes.
    DctIv(out, back);
    for (int i = 0; i < 640; ++i) ASSERT_NEAR(back[i], in[i], 0.05f);
}

TEST(Is14Transform, AnalysisAndSynthesisInvertEachOtherWithOneFrameDelay) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> noise(-32768, 32767);
    // The noise and step signals start empty and are filled below, because they need the generator
    // or an index.
    struct stCase {
        const char* what;
        std::vector<int16_t> x;
    } cases[] = {{"noise", {}}, {"sine", nsIs14Enc::Tones(0.4, 30000.0, {1234.5})}, {"step", {}}};
    cases[0].x.resize(640 * 20);
    for (int16_t& s : cases[0].x) s = int16_t(noise(rng));
    cases[2].x.assign(640 * 20, 0);
    // The step begins 123 samples into frame 7, so the jump falls inside a frame and not on a
    // boundary.
    for (size_t i = 640 * 7 + 123; i < cases[2].x.size(); ++i) cases[2].x[i] = 32767;
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The forward transform needs the whole previous frame, while the inverse carries only 320
        // values between calls. Both start at zero, as if silence came before.
        float prev[640] = {}, cur[640], coefs[640], history[320] = {};
        int16_t out[640];
        const size_t frames = c.x.size() / 640;
        for (size_t f = 0; f < frames; ++f) {
            for (int i = 0; i < 640; ++i) cur[i] = c.x[f * 640 + i];
            ForwardMlt(prev, cur, coefs);
            InverseMlt(coefs, history, out);
            for (int i = 0; i < 640; ++i) {
                // Output f holds input frame f - 1, and the first output has to be silence. The
                // tolerance of 1 leaves room for rounding to 16 bits.
                const int want = f ? c.x[(f - 1) * 640 + i] : 0;
                ASSERT_NEAR(out[i], want, 1) << "frame " << f << " sample " << i;
            }
            // Must follow ForwardMlt, which still needs the old previous frame beside the current
            // one.
            std::memcpy(prev, cur, sizeof(cur));
        }
    }
}

TEST(Is14Decoder, FlushFrameParsesWholeWithTheCategorisation) {
    stFrame f;
    // 60 bytes are 480 bits, the frame size at 24000 bit/s (rate / 400 bytes).
    ParseFrame(kFlush, 480, f);
    EXPECT_EQ(f.nPower[0], -6);
    for (int r = 1; r < kRegions; ++r) {
        EXPECT_GE(f.nPower[r], -14) << r;
        EXPECT_LE(f.nPower[r], -10) << r;
    }
    EXPECT_EQ(f.nControl, 13);
    EXPECT_FALSE(f.blRanOut);
    EXPECT_EQ(f.nBitsUsed, 461);
    EXPECT_TRUE(RestIsOnes(kFlush, 480, f.nBitsUsed));
    // It decodes to silence.
    SIREN14_WORK work;
    siren14_init(&work);
    int16_t pcm[640];
    uint32_t read = 0, count = 0;
    // The second call is the one that brings out the whole content of the first, because of the
    // one-frame delay.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(siren14_decode(24000, kFlush, 60, &work, &read, pcm, &count), 0);
        EXPECT_EQ(read, 60u);
        EXPECT_EQ(count, 640u);
        int loud = 0;
        for (int16_t s : pcm) loud = std::max(loud, std::abs(int(s)));
        // The powers in the frame are low but present, so the output may stray slightly from zero.
        EXPECT_LE(loud, 2);
    }
}

TEST(Is14Decoder, NoiseGeneratorAndItsSigns) {
    NoiseReset();
    EXPECT_EQ(NoiseState(), 65537u);
    uint32_t x = 65537u;
    for (int i = 0; i < 5; ++i) {
        // The product wraps at 32 bits, as the generator's does: 65537 * 69069 = 4526575053, which
        // becomes 231607757.
        x *= 69069u;
        EXPECT_EQ(NoiseAdvance(), x);
    }
    // All regions of category 7 at power 0 (deviation 1), region 1 of category 5
    // with one coded level: the fill takes bit 20 - k of each region's new value.
    stFrame f;
    std::memset(&f, 0, sizeof(f));
    for (int r = 0; r < kRegions; ++r) f.nCategory[r] = 7;
    f.nCategory[1] = 5;
    // Index 20 + 3 is coefficient 3 of region 1, as each region owns 20 consecutive entries.
    f.nLevel[20 + 3] = 2;
    f.nSign[20 + 3] = -1;
    NoiseReset();
    float coefs[640];
    Reconstruct(f, coefs);
    x = 65537u;
    for (int r = 0; r < kRegions; ++r) {
        // The generator moves once per region, not once per coefficient, and one value supplies
        // all 20 signs.
        x *= 69069u;
        // The fill level depends on the category: about 0.177 for category 5 and 0.707 for
        // category 7, at deviation 1.
        const float level = r == 1 ? 5793.0f / 32768.0f : 23170.0f / 32768.0f;
        for (int k = 0; k < 20; ++k) {
            // A coded level replaces the fill but does not shift the signs after it: k = 4 still
            // takes bit 16.
            if (r == 1 && k == 3) {
                EXPECT_FLOAT_EQ(coefs[20 + 3], -3.491f);
                continue;
            }
            EXPECT_FLOAT_EQ(coefs[r * 20 + k], ((x >> (20 - k)) & 1) ? level : -level) << r << " " << k;
        }
    }
    // Equality here proves that Reconstruct took no further steps. The regions end at coefficient
    // 560, and the rest must be zero.
    EXPECT_EQ(NoiseState(), x);
    for (int k = 560; k < 640; ++k) EXPECT_EQ(coefs[k], 0.0f);
    // A new decoder resets it.
    SIREN14_WORK work;
    siren14_init(&work);
    EXPECT_EQ(NoiseState(), 65537u);
}

TEST(Is14Decoder, EncoderFramesParseBackAtEveryRateMonoAndStereo) {
    const auto voice = nsIs14Enc::SpeechLike(1.0, 16000.0);
    const auto chord = nsIs14Enc::Tones(1.0, 6000.0, {700.0, 1100.0, 2900.0});
    for (uint32_t rate : {24000u, 32000u, 48000u}) {
        for (uint32_t channels : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << rate << " bit/s, " << channels << " channel(s)");
            std::vector<int16_t> pcm;
            for (size_t i = 0; i < voice.size(); ++i) {
                pcm.push_back(voice[i]);
                // Stereo input is interleaved, left sample first.
                if (channels == 2) pcm.push_back(chord[i]);
            }
            nsIs14Enc::stKlsfOptions o;
            o.nBitrate = rate;
            nsIs14Enc::stKlsf klsf;
            std::string error;
            ASSERT_TRUE(nsIs14Enc::EncodeKlsf(pcm, channels, o, klsf, error)) << error;
            EXPECT_EQ(klsf.nClamps, 0u);
            const size_t bytes = rate / 400;
            // A partial last frame counts as a whole one, so 641 samples would make two frames for
            // each channel.
            ASSERT_EQ(klsf.sBlocks.size(), (voice.size() + 639) / 640 * bytes * channels);
            for (uint32_t c = 0; c < channels; ++c) {
                // The same channel through its own encoder gives the frames' contents.
                nsIs14Enc::clIs14Encoder enc(rate);
                const auto& src = c ? chord : voice;
                std::vector<uint8_t> frame(bytes);
                for (size_t b = 0; b * 640 < src.size(); ++b) {
                    int16_t in[640] = {};
                    // Samples past the end stay zero, which pads a short last frame.
                    for (size_t i = 0; i < 640 && b * 640 + i < src.size(); ++i) in[i] = src[b * 640 + i];
                    nsIs14Enc::stEncodedFrame e;
                    enc.EncodeFrame(in, frame.data(), &e);
                    // Channels alternate frame by frame: at 24000 bit/s, block 2 of the second
                    // stereo channel starts at (2 * 2 + 1) * 60 = 300.
                    const uint8_t* got = reinterpret_cast<const uint8_t*>(klsf.sBlocks.data()) +
                                         (b * channels + c) * bytes;
                    ASSERT_EQ(std::memcmp(got, frame.data(), bytes), 0) << "block " << b;
                    stFrame f;
                    ParseFrame(got, int(bytes * 8), f);
                    // From here the parsed fields are held against the encoder's own record, so a
                    // mismatch names the stage where the two part ways.
                    ASSERT_EQ(std::vector<int>(f.nPower, f.nPower + kRegions),
                              std::vector<int>(e.nPower, e.nPower + kRegions));
                    ASSERT_EQ(f.nControl, e.nControl);
                    ASSERT_EQ(std::vector<int>(f.nCategory, f.nCategory + kRegions),
                              std::vector<int>(e.nCategory, e.nCategory + kRegions));
                    ASSERT_EQ(std::memcmp(f.nLevel, e.nLevel, sizeof(f.nLevel)), 0) << "block " << b;
                    ASSERT_EQ(std::memcmp(f.nSign, e.nSign, sizeof(f.nSign)), 0) << "block " << b;
                    ASSERT_FALSE(f.blRanOut);
                    ASSERT_EQ(f.nBitsUsed, e.nBitsUsed);
                    ASSERT_TRUE(RestIsOnes(got, int(bytes * 8), f.nBitsUsed));
                }
            }
        }
    }
}

TEST(Is14Decoder, ShortFramesAndDamagedFrames) {
    SIREN14_WORK work;
    siren14_init(&work);
    int16_t pcm[640];
    // Marker values in pcm, read and count reveal any write made by a call that refuses its input.
    std::fill(pcm, pcm + 640, int16_t(77));
    uint32_t read = 5, count = 5;
    const std::vector<uint8_t> bytes(120, 0x5A);
    // Three sizes fall one byte short of a frame (60, 80 and 120), one is empty, and the last has
    // plenty of bytes but a rate of 0.
    struct stShort {
        uint32_t rate, size;
    } shorts[] = {{24000, 59}, {32000, 79}, {48000, 119}, {48000, 0}, {0, 120}};
    for (const stShort& s : shorts) {
        EXPECT_EQ(siren14_decode(s.rate, bytes.data(), s.size, &work, &read, pcm, &count), 1);
        EXPECT_EQ(read, 5u);
        EXPECT_EQ(count, 5u);
        EXPECT_EQ(pcm[0], 77);
    }
    // Random frames decode to some sound, every sample of it a defined value.
    std::mt19937 rng(11);
    for (uint32_t rate : {24000u, 32000u, 48000u}) {
        std::vector<uint8_t> frame(rate / 400);
        for (int n = 0; n < 300; ++n) {
            for (uint8_t& b : frame) b = uint8_t(rng());
            ASSERT_EQ(siren14_decode(rate, frame.data(), uint32_t(frame.size()), &work, &read, pcm, &count), 0);
            EXPECT_EQ(count, 640u);
            // The 16-bit output could not show a NaN or infinity, but the float history would, and
            // it would carry the value into later frames. The work area is deliberately kept
            // across all frames and rates.
            for (float h : work.fHistory) ASSERT_TRUE(std::isfinite(h));
        }
    }
}

// A damaged frame whose power differences all climb (or all fall) as far as
// a code allows: the powers stay within the standard deviations' table.
TEST(Is14Decoder, DamagedPowerEnvelopeStaysWithinTheTable) {
    struct stCase {
        const char* name;
        int region0;  // the first five bits
        int value;    // every later region's difference + 12
    } cases[] = {{"climbing", 31, 23}, {"falling", 0, 0}};
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Bits that are not written below stay ones.
        std::vector<uint8_t> frame(60, 0xff);  // 24 kbit/s
        int at = 0;
        auto put = [&](uint32_t bits, int length) {
            for (int b = length - 1; b >= 0; --b, ++at) {
                // The stream runs high bit first through 16-bit words whose bytes are swapped: bit
                // 0 goes to the top of byte 1, bit 8 to the top of byte 0 and bit 16 to the top of
                // byte 3.
                const int byte = 2 * (at >> 4) + ((at & 15) < 8 ? 1 : 0), bit = 7 - (at & 7);
                if ((bits >> b) & 1)
                    frame[byte] |= uint8_t(1 << bit);
                else
                    frame[byte] &= uint8_t(~(1 << bit));
            }
        };
        put(uint32_t(c.region0), 5);
        for (int r = 1; r < kRegions; ++r) {
            // Looks up the code that stands for the wanted difference in this region's table.
            // Entries of length 0 are passed over.
            const nsIs14Tables::stDiffCode* code = nullptr;
            for (const auto& d : nsIs14Tables::kRegionPowerDiff[r - 1])
                if (d.nLength > 0 && d.nValue == c.value) code = &d;
            ASSERT_NE(code, nullptr) << r;
            put(code->nBits, code->nLength);
        }
        stFrame f;
        ParseFrame(frame.data(), 480, f);
        // Stored values are offset by 12, so 23 means +11 and 0 means -12. Without a limit, 27
        // such steps would add up to +297 or -324.
        EXPECT_EQ(f.nPower[1] - f.nPower[0], c.value - 12);  // the frame reads as built
        for (int r = 0; r < kRegions; ++r) {
            EXPECT_GE(f.nPower[r], kPowerMin) << r;
            EXPECT_LE(f.nPower[r], kPowerMax) << r;
        }
        float coefs[640];
        Reconstruct(f, coefs);
        for (float v : coefs) ASSERT_TRUE(std::isfinite(v));
    }
}

TEST(Is14Decoder, SilentFramesMidSideAndVersion) {
    const auto tone = nsIs14Enc::Tones(0.1, 9000.0, {900.0});
    nsIs14Enc::clIs14Encoder enc(32000);
    uint8_t frame[80], frame2[80];
    enc.EncodeFrame(tone.data(), frame);
    enc.EncodeFrame(tone.data() + 640, frame2);

    // A zero-led frame is 2 bytes of silence; the previous frame's tail still comes out.
    SIREN14_WORK a, b;
    siren14_init(&a);
    siren14_init(&b);
    int16_t pa[640], pb[640];
    uint32_t read = 0, count = 0;
    // The generator is shared, so it is reset before each decode. Only then do a and b end up with
    // the same history and can b serve as the reference for a.
    NoiseReset();
    siren14_decode_SSR(32000, frame, 80, &a, &read, pa, &count);
    EXPECT_EQ(read, 80u);
    NoiseReset();
    siren14_decode(32000, frame, 80, &b, &read, pb, &count);
    const uint8_t silent[80] = {};
    // Only 2 bytes are offered, which is enough for a silent frame although the rate normally
    // calls for 80.
    ASSERT_EQ(siren14_decode_SSR(32000, silent, 2, &a, &read, pa, &count), 0);
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(count, 640u);
    float zero[640] = {};
    // The expected tail is zero coefficients run through the history that b kept from the same
    // first frame.
    InverseMlt(zero, b.fHistory, pb);
    EXPECT_EQ(std::memcmp(pa, pb, sizeof(pa)), 0);
    int loud = 0;
    for (int16_t s : pa) loud = std::max(loud, std::abs(int(s)));
    // Makes sure the tail compared above is real sound, as two silent buffers would match too.
    EXPECT_GT(loud, 1000);
    // The tail is used up by now, so a second silent frame has to give exact zeros.
    siren14_decode_SSR(32000, silent, 2, &a, &read, pa, &count);
    for (int16_t s : pa) EXPECT_EQ(s, 0);

    // Mid and side: each through its own history, then sum and difference.
    SIREN14_WORK mw, sw, m2, s2;
    for (SIREN14_WORK* w : {&mw, &sw, &m2, &s2}) siren14_init(w);
    int16_t left[640], right[640], mid[640], side[640];
    uint32_t lc = 0, rc = 0, mr = 0, sr = 0;
    // The side channel gets the same frame in both rounds while the middle one changes. The second
    // round depends on the histories, so swapping or sharing them would show.
    for (const uint8_t* f : {frame, frame2}) {
        NoiseReset();
        ASSERT_EQ(siren14_MS_decode(32000, f, 80, &mw, &mr, left, &lc, 32000, frame, 80, &sw, &sr, right, &rc), 0);
        NoiseReset();
        // The middle must be decoded before the side, as in siren14_MS_decode, because both draw
        // on the same noise sequence after one reset.
        siren14_decode(32000, f, 80, &m2, &read, mid, &count);
        siren14_decode(32000, frame, 80, &s2, &read, side, &count);
        EXPECT_EQ(lc, 640u);
        EXPECT_EQ(rc, 640u);
        EXPECT_EQ(mr, 80u);
        for (int i = 0; i < 640; ++i) {
            // Sum and difference can leave the 16-bit range: 30000 + 10000 has to become 32767 and
            // not wrap.
            EXPECT_EQ(left[i], std::clamp(mid[i] + side[i], -32768, 32767));
            EXPECT_EQ(right[i], std::clamp(mid[i] - side[i], -32768, 32767));
        }
    }
    // The two halves must have the same bitrate.
    EXPECT_EQ(siren14_MS_decode(32000, frame, 80, &mw, &mr, left, &lc, 48000, frame, 80, &sw, &sr, right, &rc), 1);

    char text[SIREN14_VERSION_SIZE];
    ASSERT_EQ(siren14_version(text), 0);
    const std::string v = text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(v.rfind("IS14 decoder 1.0/", 0), 0u) << v;
    EXPECT_EQ(v.substr(v.size() - 24), "/racegame/klarCore/xxxx/") << v;
    // The prefix holds one slash and the suffix four, so the text between them must contain none.
    EXPECT_EQ(std::count(v.begin(), v.end(), '/'), 5);
}
