/*
 * Runs voices through the real mixer one 256-frame block at a time and checks what stands in the
 * master buffer, in 16-bit sample units. Settings made between two calls of Block take effect in
 * the block that follows, with gains sliding across it and bus volumes jumping at its start. The
 * first tests follow resampling, gain ramps, stopping, starved streams and effect sends by
 * computed values. The closing test hashes whole scenarios to the bit, so it notices changes the
 * tolerances of the others let through. Voices and bus settings outlive a case, so the loops clean
 * up after themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "CoreHarness.h"
#include "is14enc/Is14Encoder.h"
#include "sound/core/Is14Decoder.h"
#include "sound/core/KlarCoreFxFrvb.h"
#include "sound/core/KlarCoreMain.h"

using namespace nsSoundFixture;

namespace {

class KlarCoreMain : public clCoreTest {};

// Source position of each output frame, continued across blocks: a ramp source
// reads back as its own position, so a skipped or repeated frame shows at once.
struct stStepCase {
    // The number of pitches decides how many blocks a case runs; needs must have one entry for
    // each of them.
    const char* what;
    uint32_t rate;
    std::vector<float> pitches;   // pitch requested before each block
    std::vector<uint32_t> needs;  // frames requested from the codec per block
};

// When resampling, the codec has delivered ceil(end position) + 1 frames in total after a block.
// Step 0.459375 ends its blocks at 117.6, 235.2, 352.8 and 470.4, so the totals are 119, 237, 354
// and 472 and the requests 119, 118, 117 and 118. A step of 1.0 from a whole position is a plain
// copy and reads nothing ahead.
TEST_F(KlarCoreMain, ResamplerKeepsEverySourceFrame) {
    const stStepCase cases[] = {
        {"step 1.0", 48000, {1, 1, 1}, {256, 256, 256}},
        // The first block ends on a whole position: its last frame opens the next block.
        {"step 0.5", 24000, {1, 1, 1}, {129, 128, 128}},
        {"step 0.75", 36000, {1, 1, 1}, {193, 192, 192}},
        // Half a frame left over: the two saved frames come first, 192 new ones after them.
        {"step 0.75 from remainder 0.5", 36000, {385.0f / 384.0f, 1, 1}, {194, 192, 192}},
        // 117.6 frames per block: the two last frames are carried.
        {"step 0.459375", 22050, {1, 1, 1, 1}, {119, 118, 117, 118}},
        {"step 4.0 after a fraction", 22050, {1, 10, 10}, {119, 1024, 1024}},  // 2 carried + 1024: all 1026
        {"step 0.5 then 1.0", 24000, {1, 2, 2}, {129, 255, 256}},
    };
    for (const stStepCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t v = Voice(Ramp(8000), c.rate);
        // The log is shared by all voices, so earlier requests are dropped to compare this case
        // alone.
        CodecLog().needs.clear();
        double position = 0.0;
        for (size_t b = 0; b < c.pitches.size(); ++b) {
            klarCoreVoiceSetPitch(v, c.pitches[b]);
            // What comes back is the real step in source frames per output frame: it includes the
            // source rate and is limited to 4.0, so pitch 10 at 22050 Hz does not give 4.59.
            const double step = klarCoreVoiceGetPitch(v);
            Block();
            for (int i = 0; i < KLAR_BLOCK_FRAMES; ++i) {
                const double gain = b == 0 ? (i + 1) / 256.0 : 1.0;  // the first block ramps in
                // The allowance grows with the position because float values get coarser as they
                // get larger.
                ASSERT_NEAR(Out(i, 0), gain * position, 0.02 + 1e-5 * position)
                    << "block " << b << " frame " << i;
                position += step;
            }
        }
        EXPECT_EQ(CodecLog().needs, c.needs);
        klarCoreReleaseVoice(v);
        // A released voice is given one block to leave the mix, so the next case starts without
        // it.
        Block();
    }
}

// A pitch that comes back to exactly 1.0 between two source frames: the ramp
// source must read on without a jump across every change, and the voice
// copies whole frames again once a block starts on a whole position.
TEST_F(KlarCoreMain, ResamplerCarriesItsPositionBackToStepOne) {
    // After a block at 1.01 the position is 258.56, and at step 1.0 the fraction .56 stays for
    // good. Dropping it would jump by half a frame, far more than the tolerance allows.
    const struct {
        const char* what;
        std::vector<float> pitches;
    } cases[] = {
        {"1.01 then 1.0", {1.01f, 1.0f, 1.0f}},
        {"1.3 then 1.0", {1.3f, 1.0f, 1.0f}},
        {"0.7 then 1.0", {0.7f, 1.0f, 1.0f}},
        {"every change in turn", {1.0f, 1.01f, 1.0f, 1.3f, 1.0f, 0.7f, 1.0f, 2.0f, 1.0f, 0.5f, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t v = Voice(Ramp(8000), 48000);
        double position = 0.0;
        // The position is summed up independently of the mixer and carried over every change of
        // pitch, so an error in one block shows in all the later ones.
        for (size_t b = 0; b < c.pitches.size(); ++b) {
            klarCoreVoiceSetPitch(v, c.pitches[b]);
            const double step = klarCoreVoiceGetPitch(v);
            Block();
            for (int i = 0; i < KLAR_BLOCK_FRAMES; ++i) {
                const double gain = b == 0 ? (i + 1) / 256.0 : 1.0;
                ASSERT_NEAR(Out(i, 0), gain * position, 0.02 + 1e-5 * position)
                    << "block " << b << " frame " << i;
                position += step;
            }
        }
        klarCoreReleaseVoice(v);
        Block();
    }
    // 0.5 lands on whole positions: the next block at 1.0 copies 256 frames.
    const int32_t v = Voice(Ramp(8000), 24000);
    // At 24000 Hz pitch 1.0 is step 0.5. The block ends on position 128 with that frame already
    // read, so the first copying block asks for 255 new frames and the next for 256.
    klarCoreVoiceSetPitch(v, 1.0f);
    Block();
    CodecLog().needs.clear();
    klarCoreVoiceSetPitch(v, 2.0f);
    Block(2);
    EXPECT_EQ(CodecLog().needs, (std::vector<uint32_t>{255, 256}));
}

TEST_F(KlarCoreMain, GainChangesRampAcrossOneBlock) {
    const int32_t v = Voice(std::vector<int16_t>(2000, 16384));
    Block();  // the first block ramps from silence to the default matrix
    for (int i = 0; i < KLAR_BLOCK_FRAMES; ++i) {
        // The ramp already moves at frame 0, to 1/256 of the target, and reaches the target on
        // frame 255.
        ASSERT_FLOAT_EQ(Out(i, 0), 16384.0f * (i + 1) / 256.0f);
        ASSERT_FLOAT_EQ(Out(i, 1), Out(i, 0));
        for (int c = 2; c < 8; ++c) ASSERT_EQ(Out(i, c), 0.0f);
    }
    // What slides is the product of volume and speaker gain. Speaker 4 gets a gain of 0.5 here but
    // stays silent, since its product is 0 both before and after.
    klarCoreVoiceSetVolume(v, 0.0f);
    klarCoreVoiceSetSpeakerVolumeSingle(v, 0.5f, 4, 0);
    Block();
    EXPECT_NEAR(Out(0, 0), 16384.0f * 255 / 256, 0.01);
    EXPECT_NEAR(Out(255, 0), 0.0f, 0.01);
    EXPECT_NEAR(Out(255, 4), 0.0f, 0.01);
    // Now the product for speaker 4 goes from 0 to 0.5, so frame 255 has 8192 and frame 127, half
    // way, 4096.
    klarCoreVoiceSetVolume(v, 1.0f);
    Block();
    EXPECT_NEAR(Out(255, 4), 8192.0f, 0.01);
    EXPECT_NEAR(Out(127, 4), 8192.0f * 128 / 256, 0.01);
    klarCoreSetMasterVolume(0.5f);  // bus volumes step at the block boundary
    Block();
    // Frame 0 is already at the halved level; a ramp would still have it close to 8192.
    EXPECT_NEAR(Out(0, 4), 4096.0f, 0.01);
}

TEST_F(KlarCoreMain, StereoSourceFollowsItsMatrixRows) {
    std::vector<int16_t> s;
    for (int k = 0; k < 600; ++k) {
        s.push_back(1000);
        s.push_back(-3000);
    }
    const int32_t v = Voice(s, 48000, 2);
    const float row1[8] = {0, 0, 0, 0, 0, 1, 0, 0};
    klarCoreVoiceSetSpeakerVolumeChannel(v, row1, 8, 1);  // right source to speaker 5 only
    // The second block is examined because the first one still fades in.
    Block(2);
    EXPECT_NEAR(Out(100, 0), 1000.0f, 0.01);
    EXPECT_NEAR(Out(100, 1), 0.0f, 0.01);
    EXPECT_NEAR(Out(100, 5), -3000.0f, 0.01);
}

TEST_F(KlarCoreMain, StoppedVoiceIsMixedOneMoreBlock) {
    const int32_t v = Voice(std::vector<int16_t>(5000, 1000));
    Block(2);
    klarCoreVoiceStop(v);
    // The stop is noted at once but the voice still sounds in this block, and its status reads 0
    // afterwards. Three mixed blocks make the 768 samples counted at the end.
    Block();
    EXPECT_NEAR(Out(10, 0), 1000.0f, 0.01);
    EXPECT_EQ(Param(v).nGetStatus, 0u);
    Block();
    EXPECT_EQ(Out(10, 0), 0.0f);
    EXPECT_EQ(klarCoreVoiceGetPlaySamples(v), 768u);
}

TEST_F(KlarCoreMain, StarvedStreamIsSilentUntilDataArrives) {
    const int32_t v = klarCoreAcquireVoice();
    EXPECT_EQ(klarCoreVoiceAddStreamData(v, "ab", 2, 0), 0u);  // nothing bound yet
    EXPECT_EQ(klarCoreVoiceGetWritableStreamDataSize(v), 0u);
    const std::string header = PcmHeader(1, 48000, 0);
    std::vector<char> ring(4096);
    ASSERT_EQ(klarCoreVoiceSubmitStreamBuffer(v, KlarFourCC("PCML"), header.data(), 20, ring.data(), 4096),
              0);
    klarCoreVoicePlay(v);
    // A stream without data keeps playing silently, and its sample count and time stand still.
    // Silence through lack of data must not be taken for the end of the voice.
    Block(2);
    EXPECT_EQ(Out(0, 0), 0.0f);
    EXPECT_EQ(klarCoreVoiceGetPlaySamples(v), 0u);
    EXPECT_EQ(klarCoreVoiceGetPlayTime(v), 0u);
    EXPECT_TRUE(klarCoreVoiceIsPlaying(v));
    const std::string data = Samples16(std::vector<int16_t>(1000, 500), false);
    EXPECT_EQ(klarCoreVoiceAddStreamData(v, data.data(), uint32_t(data.size()), 0), data.size());
    // 1000 mono samples take 2000 bytes of the ring, which leaves 2096 free.
    EXPECT_EQ(klarCoreVoiceGetWritableStreamDataSize(v), 4096u - 2000u);
    Block();
    // The last frame is examined because a fade-in would be complete there.
    EXPECT_NEAR(Out(255, 0), 500.0f, 0.01);
    EXPECT_EQ(klarCoreVoiceGetPlaySamples(v), 256u);
}

// Voice k is heard directly at 100 * (k + 1), and a full send that reaches bus 0 adds the same
// amount again. In the last case the voices have 100, 200 and 300 but only the third is sent to
// bus 0, which gives 100 + 200 + 600 = 900.
TEST_F(KlarCoreMain, EffectSendsAreHeardThroughEffectBusZero) {
    // Effect bus 0's chain: an identity gain stage, so a heard send doubles the voice.
    KLAR_FX_VOLP_PARAM identity;
    // Last and current volume are equal, so the stage does not ramp and adds no change of its own.
    for (int c = 0; c < 8; ++c) identity.fLastVol[c] = identity.fVol[c] = 1.0f;
    struct stSend {
        int fxBus;
        float level;
    };
    struct stCase {
        const char* what;
        bool chain;
        std::vector<stSend> voices;  // voice k plays the constant 100 x (k + 1)
        float expect;
    } cases[] = {
        {"send to bus 0", true, {{0, 1.0f}}, 200.0f},
        {"send to bus 3 is not heard", true, {{3, 1.0f}}, 100.0f},
        {"bus 0 without effects is silent", false, {{0, 1.0f}}, 100.0f},
        {"half send", true, {{0, 0.5f}}, 150.0f},
        // The first voice's send to bus 3 must not take bus 0's buffer.
        {"bus 3 then bus 0", true, {{3, 1.0f}, {0, 1.0f}}, 100.0f + 2 * 200.0f},
        {"buses 3 and 5, then 0", true, {{3, 1.0f}, {5, 1.0f}, {0, 1.0f}}, 100.0f + 200.0f + 2 * 300.0f},
    };
    // The effect chain stays on the bus between cases, so a case without one must clear it.
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.chain)
            ASSERT_TRUE(klarCoreFxBusSetFx(0, 0, KlarFourCC("VOLP"), &identity));
        else
            klarCoreFxBusClearFx(0);
        std::vector<int32_t> voices;
        for (size_t k = 0; k < c.voices.size(); ++k) {
            voices.push_back(Voice(std::vector<int16_t>(3000, int16_t(100 * (k + 1)))));
            klarCoreVoiceSetFxBus(voices.back(), c.voices[k].fxBus);
            klarCoreVoiceSetFxVolume(voices.back(), c.voices[k].level);
        }
        // Two blocks bring the voice and send levels past their ramps.
        Block(2);
        EXPECT_NEAR(Out(200, 0), c.expect, 0.01);
        for (int32_t v : voices) klarCoreReleaseVoice(v);
        Block();
    }
}

TEST(KlarCoreMainFx, PitchAndGainStagesByThemselves) {
    // 1026 frames is the largest input one block can need: 2 carried frames plus 256 at step 4.0.
    std::vector<float> in(size_t(1026) * 8), out(256 * 8);
    // The whole part names the frame and the tenths the channel, so an output value tells where it
    // was read.
    for (int k = 0; k < 1026; ++k)
        for (int c = 0; c < 8; ++c) in[k * 8 + c] = float(k) + 0.1f * c;
    // With 256 in the first field and 256 frames asked for, the input is copied and the step of
    // 0.5 has no effect.
    KLAR_FX_PTCH_PARAM same = {256, 0.5f, 0.0f};
    klarCoreFxPitch(out.data(), in.data(), 256, &same);
    EXPECT_EQ(out[255 * 8 + 3], in[255 * 8 + 3]);  // passes unchanged
    // Output frame n reads position 0.25 + 0.5 * n. Frame 1 is at 0.75, to which channel 2 adds
    // 0.2, and frame 255 is at 127.75.
    KLAR_FX_PTCH_PARAM half = {0, 0.5f, 0.25f};
    klarCoreFxPitch(out.data(), in.data(), 256, &half);
    EXPECT_FLOAT_EQ(out[1 * 8 + 2], 0.75f + 0.2f);
    EXPECT_FLOAT_EQ(out[255 * 8], 0.25f + 127.5f);

    KLAR_FX_VOLP_PARAM ramp = {};
    for (int c = 0; c < 8; ++c) ramp.fVol[c] = 1.0f;
    std::vector<float> ones(256 * 8, 1.0f);
    klarCoreFxVolumePan(out.data(), ones.data(), 256, &ramp);
    EXPECT_FLOAT_EQ(out[0], 1.0f / 256);
    EXPECT_FLOAT_EQ(out[255 * 8 + 7], 1.0f);
    // The stage stores the volume it reached, so the next block continues from there without a
    // step.
    EXPECT_EQ(ramp.fLastVol[3], 1.0f);
}

}  // namespace

// Mixed output, block by block, must stay the same to the bit whatever the
// mixer's inner loops become. The checksums were recorded from the mixer that
// processed every voice as 8 channels through every stage.
namespace nsChecksum {

// FNV-1a over the raw bytes. The running hash is passed in and returned, so blocks can be chained,
// and the multiplication is meant to wrap at 64 bits.
uint64_t Fnv(uint64_t h, const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// A deterministic source without libm: a triangle plus noise, full scale.
std::vector<int16_t> Source(uint32_t frames, uint32_t channels, uint32_t seed) {
    // Integer arithmetic alone makes the samples identical on different machines, which the
    // recorded checksums need. The seed changes both the slope and the noise, and the sum stays
    // between -26112 and 26011.
    std::vector<int16_t> s(size_t(frames) * channels);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t k = 0; k < s.size(); ++k) {
        x = x * 1664525u + 1013904223u;
        const int tri = int((k * (7 + seed)) % 512) - 256;
        s[k] = int16_t(tri * 100 + int(x >> 22) - 512);
    }
    return s;
}

}  // namespace nsChecksum

TEST_F(KlarCoreMain, MixedBlocksMatchTheirRecordedChecksums) {
    using nsChecksum::Source;
    // Declared outside the scenarios because the reverb on bus 0 works in this memory for as long
    // as its scenario is mixed.
    std::vector<uint8_t> reverb(klarCoreFxFRVBGetBufferSize());
    struct stScenario {
        const char* what;
        int blocks;
        // Sets the voices up; called again before each block with its number.
        std::function<void(std::vector<int32_t>&, int block)> step;
        uint64_t expect;
    };
    // Loops over the full source. Lengths differ by 17 frames per seed, so the voices of a
    // scenario do not all wrap at the same moment.
    auto loopVoice = [this](uint32_t rate, uint32_t channels, uint32_t seed) {
        const uint32_t frames = 3000 + 17 * seed;
        return Voice(Source(frames, channels, seed), rate, channels, KlarFourCC("PCML"), 0, frames);
    };
    // One row holds a mono voice's gains to the 8 slots; the last two stay 0.
    const float pan51[6][8] = {
        {0.7f, 0.3f, 0.5f, 0, 0, 0, 0, 0}, {0, 0.8f, 0.4f, 0, 0, 0.2f, 0, 0},
        {0.1f, 0, 0, 0.3f, 0.6f, 0, 0, 0}, {0, 0, 0, 0, 0.5f, 0.5f, 0, 0},
        {0, 0, 1.0f, 0, 0, 0, 0, 0},       {0.25f, 0.25f, 0.25f, 0, 0.25f, 0.25f, 0, 0}};
    const stScenario scenarios[] = {
        {"64 looping mono voices, 44.1 kHz, rising pitches", 12,
         [&](std::vector<int32_t>& v, int b) {
             // Voices are set up before the first block and left alone afterwards.
             if (b) return;
             for (int i = 0; i < 64; ++i) {
                 v.push_back(loopVoice(44100, 1, uint32_t(i)));
                 // The share of 1/64 keeps the sum of all 64 voices within the range of a single
                 // one.
                 klarCoreVoiceSetVolume(v.back(), 1.0f / 64);
                 klarCoreVoiceSetPitch(v.back(), 1.0f + 0.01f * i);
             }
         },
         0x9637fda3c0fb5625ull},
        {"mono voices panned over 5.1, gains and pans changing", 10,
         [&](std::vector<int32_t>& v, int b) {
             if (b == 0)
                 for (int i = 0; i < 6; ++i) {
                     v.push_back(loopVoice(44100, 1, uint32_t(100 + i)));
                     klarCoreVoiceSetSpeakerVolume(v.back(), pan51[i], 8);
                     klarCoreVoiceSetPitch(v.back(), 0.6f + 0.27f * i);
                 }
             // The changes fall on different blocks, so ramps on some voices are mixed beside
             // steady gains on others.
             if (b == 3) klarCoreVoiceSetVolume(v[2], 0.25f);
             if (b == 5) klarCoreVoiceSetSpeakerVolume(v[4], pan51[1], 8);
             if (b == 6) klarCoreVoiceSetSpeakerVolumeSingle(v[0], 0.0f, 0, 0);
             if (b == 7) klarCoreVoiceSetVolume(v[1], 0.0f);
         },
         0x617c64442deb6677ull},
        {"stereo and 6-channel voices, at 1.0 and resampled", 8,
         [&](std::vector<int32_t>& v, int b) {
             if (b) return;
             // Two voices run at step 1.0 and two are resampled, so both ways of reading are
             // hashed for 2 and for 6 channels.
             v.push_back(loopVoice(48000, 2, 7));
             v.push_back(loopVoice(32000, 2, 8));
             v.push_back(loopVoice(48000, 6, 9));
             v.push_back(loopVoice(22050, 6, 10));
             const float row[8] = {0.2f, 0.9f, 0, 0, 0.3f, 0, 0, 0};
             klarCoreVoiceSetSpeakerVolumeChannel(v[0], row, 8, 1);
             klarCoreVoiceSetSpeakerVolumeChannel(v[2], row, 8, 4);
             klarCoreVoiceSetVolume(v[3], 0.5f);
         },
         0x079061d5cb0ae26aull},
        {"sends through the reverb and to an unheard bus", 10,
         [&](std::vector<int32_t>& v, int b) {
             if (b) return;
             // The reverb is initialised within the scenario, so its tail starts from a known
             // state.
             klarCoreFxFRVBInit(reverb.data(), nullptr);
             klarCoreFxBusSetFx(0, 0, KlarFourCC("FRVB"), reverb.data());
             for (int i = 0; i < 5; ++i) {
                 v.push_back(loopVoice(44100, i == 4 ? 2 : 1, uint32_t(200 + i)));
                 klarCoreVoiceSetPitch(v.back(), 1.0f + 0.05f * i);
                 klarCoreVoiceSetSpeakerVolume(v.back(), pan51[i], 8);
                 klarCoreVoiceSetFxVolume(v.back(), 0.2f + 0.1f * i);
                 // Voice 2 is sent to bus 3, whose sound does not reach the output, while the
                 // others feed the reverb on bus 0.
                 klarCoreVoiceSetFxBus(v.back(), i == 2 ? 3 : 0);
             }
         },
         0x0a71e0857fdd278full},
        {"VAG and IS14 voices, mono and stereo, resampled and at 1.0", 10,
         [&](std::vector<int32_t>& v, int b) {
             if (b) return;
             nsIs14::NoiseReset();  // IS14 fills empty bands from one shared generator
             auto submit = [&](const char(&codec)[5], const std::string& header, const std::string* body) {
                 const int32_t id = klarCoreAcquireVoice();
                 EXPECT_EQ(klarCoreVoiceSubmitBuffer(id, KlarFourCC(codec), header.data(),
                                                     uint32_t(header.size()), body ? body->data() : nullptr,
                                                     body ? uint32_t(body->size()) : 0),
                           0);
                 klarCoreVoicePlay(id);
                 v.push_back(id);
             };
             std::string vag;
             for (uint32_t k = 0; k < 60; ++k) {
                 std::vector<int> nibbles(28);
                 for (int i = 0; i < 28; ++i) nibbles[size_t(i)] = int((k * 7 + uint32_t(i) * 5) % 16);
                 vag += VagBlock(int(k % 11), int(k % 5), 0, nibbles);
             }
             // The strings are kept in m_data because the voices go on reading them after this
             // function has returned.
             m_data.push_back(VagHeader(22050, 30, 1500));
             // This reference is used after the next push_back, so m_data has to be a container
             // whose elements stay put when it grows at the end.
             const std::string& vagHeader = m_data.back();
             m_data.push_back(vag);
             // The order of the submits fixes the indices used below: v[0] is the VAG voice, v[1]
             // the mono and v[2] the stereo IS14 voice.
             submit("VAG ", vagHeader, &m_data.back());
             for (uint32_t channels = 1; channels <= 2; ++channels) {
                 nsIs14Enc::stKlsfOptions o;
                 o.blLoop = channels == 2;
                 o.nLoopEnd = o.blLoop ? 3 * 640 + 100 : 0;
                 const std::vector<int16_t> s = Source(4000 * channels, 1, 400 + channels);
                 nsIs14Enc::stKlsf k;
                 std::string error;
                 EXPECT_TRUE(nsIs14Enc::EncodeKlsf(s, channels, o, k, error)) << error;
                 m_data.push_back(k.sFile);
                 submit("IS14", m_data.back(), nullptr);
             }
             klarCoreVoiceSetPitch(v[0], 1.3f);
             klarCoreVoiceSetSpeakerVolume(v[0], pan51[1], 8);
             klarCoreVoiceSetPitch(v[1], 1.5f);  // 32 kHz at 48 kHz: step 1.0
             klarCoreVoiceSetVolume(v[2], 0.7f);
         },
         0x5e02e722f7248383ull},
        {"pitch steps between resampled rates, a stop and an ending voice", 10,
         [&](std::vector<int32_t>& v, int b) {
             if (b == 0) {
                 v.push_back(loopVoice(44100, 1, 300));
                 // This voice does not loop. At 44100 Hz a block uses 235.2 source frames, so its
                 // 700 frames run out in the third block.
                 v.push_back(Voice(Source(700, 1, 301), 44100));
                 v.push_back(loopVoice(24000, 1, 302));
             }
             const float pitches[] = {1.0f, 1.3f, 0.7f, 2.5f, 0.25f, 1.01f, 3.9f, 1.2f, 0.9f, 1.1f};
             // The table has one pitch for each of the ten blocks; raising the block count means
             // adding entries here.
             klarCoreVoiceSetPitch(v[0], pitches[b]);
             // Step 0.5 and 1.0 on a whole position: the carried frame path.
             klarCoreVoiceSetPitch(v[2], b % 3 == 2 ? 2.0f : 1.0f);
             // The pitch of the stopped voice is still set in the later blocks, which must not
             // disturb the mix.
             if (b == 6) klarCoreVoiceStop(v[0]);
             klarCoreSetMasterVolume(b >= 4 ? 0.8f : 1.0f);
         },
         0x9bd593e47fc1f5e9ull},
    };
    // With this variable set the computed checksums are printed in the form the table uses, ready
    // to be compared or recorded.
    const bool print = std::getenv("KLAR_PRINT_CHECKSUMS") != nullptr;
    for (const stScenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        std::vector<int32_t> voices;
        uint64_t h = 14695981039346656037ull;
        for (int b = 0; b < s.blocks; ++b) {
            // The step must run before the block is mixed, as its settings belong to that block.
            s.step(voices, b);
            Block();
            // The bytes of the floats are hashed, so a difference in a single bit of one sample,
            // even a changed sign of zero, alters the result.
            h = nsChecksum::Fnv(h, klarCoreGetMasterBuffer(),
                                sizeof(float) * KLAR_BLOCK_FRAMES * KLAR_CHANNELS);
        }
        if (print) std::printf("%s: 0x%016llxull\n", s.what, static_cast<unsigned long long>(h));
        EXPECT_EQ(h, s.expect);
        for (int32_t v : voices) klarCoreReleaseVoice(v);
        // Bus effects and master volume are global and would otherwise change the next scenario's
        // checksum; the extra block lets the released voices leave the mix.
        klarCoreFxBusClearFx(0);
        klarCoreSetMasterVolume(1.0f);
        Block();
    }
}
