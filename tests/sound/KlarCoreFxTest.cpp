/*
 * Checks the effects at three levels: the reverb called directly on its own memory, the registry
 * that maps effect ids to functions and sizes, and the store whose entries are created, changed
 * and assigned to a bus. The reverb's state block carries its delay lines from call to call, so
 * responses are built up over consecutive blocks and compared with a plain model. The last test
 * sends a voice through the whole mixer to hear the reverb on bus 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CoreHarness.h"
#include "sound/core/KlarCoreFx.h"
#include "sound/core/KlarCoreFxFrvb.h"
#include "sound/core/KlarCoreMain.h"

using namespace nsSoundFixture;

namespace {

// The caller owns the reverb's memory, and all its state lives in it. No settings are passed, so
// the defaults apply.
std::vector<uint8_t> NewReverb() {
    std::vector<uint8_t> state(klarCoreFxFRVBGetBufferSize());
    EXPECT_TRUE(klarCoreFxFRVBInit(state.data(), nullptr));
    return state;
}

// Runs blocks of 256 frames; the input's channel 0 holds an impulse at frame 0.
std::vector<float> Respond(void* state, int blocks, int channel) {
    // The result is interleaved by 8, so frame k of channel c is at k * 8 + c. The impulse is
    // removed after the first block, while the state keeps ringing.
    std::vector<float> in(256 * 8, 0.0f), out(256 * 8), response;
    for (int b = 0; b < blocks; ++b) {
        in[channel] = b == 0 ? 1.0f : 0.0f;
        klarCoreFxFRVB(out.data(), in.data(), 256, state);
        for (int k = 0; k < 256; ++k)
            for (int c = 0; c < 8; ++c) response.push_back(out[k * 8 + c]);
    }
    return response;
}

// Freeverb as published, written out plainly for one side: 8 combs into 4
// allpasses, with the default settings (room 0.84, damping 0.2, wet 3 x 1/3).
std::vector<float> ReferenceLeft(int frames) {
    const int combLen[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int allLen[4] = {556, 441, 341, 225};
    std::vector<std::vector<float>> comb(8), all(4);
    std::vector<int> ci(8, 0), ai(4, 0);
    std::vector<float> store(8, 0.0f);
    for (int i = 0; i < 8; ++i) comb[i].assign(combLen[i], 0.0f);
    for (int i = 0; i < 4; ++i) all[i].assign(allLen[i], 0.0f);
    // These come to a feedback of 0.84, damping of 0.2 and a wet gain of 1.0.
    const float feedback = 0.5f * 0.28f + 0.7f, damp = 0.5f * 0.4f, wet1 = (1.0f / 3.0f * 3.0f) * 1.0f;
    std::vector<float> out;
    for (int k = 0; k < frames; ++k) {
        const float input = (k == 0 ? 1.0f : 0.0f) * 0.015f;
        float acc = 0;
        for (int i = 0; i < 8; ++i) {
            // Reading the cell before overwriting it makes the delay exactly the length of the
            // line: the impulse written at frame 0 comes out of the shortest comb at frame 1116.
            const float y = comb[i][ci[i]];
            // Damping is a one-pole low-pass inside the loop, so the repeats lose treble as they
            // fade.
            store[i] = y * (1 - damp) + store[i] * damp;
            comb[i][ci[i]] = input + store[i] * feedback;
            ci[i] = (ci[i] + 1) % combLen[i];
            acc += y;
        }
        for (int i = 0; i < 4; ++i) {
            const float b = all[i][ai[i]];
            // With an empty line an allpass just flips the sign. Four in a row restore it, so the
            // first sound, at frame 1116, is +0.015.
            const float o = -acc + b;
            all[i][ai[i]] = acc + b * 0.5f;
            ai[i] = (ai[i] + 1) % allLen[i];
            acc = o;
        }
        out.push_back(acc * wet1);
    }
    return out;
}

// Init does not yet show the settings in the status; a block has to run before they can be read.
TEST(KlarCoreFrvb, DefaultsAreAppliedByTheFirstBlock) {
    auto state = NewReverb();
    Respond(state.data(), 1, 0);
    const stKlarFrvbStatus s = klarCoreFxFRVBGetStatus(state.data());
    EXPECT_FLOAT_EQ(s.roomsize, 0.84f);
    EXPECT_FLOAT_EQ(s.damp, 0.2f);
    EXPECT_FLOAT_EQ(s.wet, 1.0f);
    EXPECT_FLOAT_EQ(s.dry, 0.0f);
    EXPECT_FLOAT_EQ(s.wet1, 1.0f);
    EXPECT_FLOAT_EQ(s.wet2, 0.0f);
    EXPECT_FLOAT_EQ(s.gain, 0.015f);
}

// Sixteen blocks are 4096 frames, well past the longest comb of 1617, so feedback and damping take
// part in the comparison and not just the first echoes.
TEST(KlarCoreFrvb, ImpulseResponseMatchesTheModel) {
    auto state = NewReverb();
    const int blocks = 16;
    const std::vector<float> r = Respond(state.data(), blocks, 0);
    const std::vector<float> ref = ReferenceLeft(blocks * 256);
    for (int k = 0; k < 1116; ++k) ASSERT_EQ(r[k * 8 + 0], 0.0f) << k;  // the shortest left comb
    EXPECT_NE(r[1116 * 8 + 0], 0.0f);
    for (int k = 0; k < blocks * 256; ++k) {
        ASSERT_NEAR(r[k * 8 + 0], ref[k], 1e-6f) << k;
        for (int c = 2; c < 8; ++c) ASSERT_EQ(r[k * 8 + c], 0.0f);
    }
    // The right side hears the same input through its longer lines.
    for (int k = 0; k < 1139; ++k) ASSERT_EQ(r[k * 8 + 1], 0.0f) << k;
    // 1139 is the left side's 1116 plus the 23 samples by which Freeverb lengthens the right
    // lines.
    EXPECT_NE(r[1139 * 8 + 1], 0.0f);
}

TEST(KlarCoreFrvb, NewParametersApplyFromTheNextBlock) {
    auto state = NewReverb();
    std::vector<float> in(256 * 8, 0.0f), out(256 * 8);
    in[0] = 0.25f;
    in[1] = -0.5f;
    klarCoreFxFRVB(out.data(), in.data(), 256, state.data());
    EXPECT_EQ(out[0], 0.0f);  // dry 0
    KLAR_FX_FRVB_PARAM p = {0.0f, 0.5f, 0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_TRUE(klarCoreFxFRVBSetParam(state.data(), &p));
    // The wet sound needs at least 1116 frames to appear, so in this second block the first frame
    // holds the dry signal alone.
    klarCoreFxFRVB(out.data(), in.data(), 256, state.data());
    EXPECT_FLOAT_EQ(out[0], 0.25f);  // dry 0.5 is a gain of 1.0
    EXPECT_FLOAT_EQ(out[1], -0.5f);
    EXPECT_FLOAT_EQ(klarCoreFxFRVBGetStatus(state.data()).dry, 1.0f);
}

TEST(KlarCoreFxRegistry, TwelveSlotsAndLookups) {
    // The registry is global, so it is emptied first to make the slot count independent of what
    // ran before.
    klarCoreFxQuit();
    klarCoreFxInit();
    klarCoreFxRegisterDefault();
    EXPECT_EQ(klarCoreFxGetParamSize(KlarFourCC("PTCH")), 12);
    EXPECT_EQ(klarCoreFxGetParamSize(KlarFourCC("VOLP")), 64);
    EXPECT_EQ(klarCoreFxGetStatusSize(KlarFourCC("VOLP")), 32);
    EXPECT_EQ(klarCoreFxGetParamSize(KlarFourCC("FRVB")), 24);
    EXPECT_EQ(klarCoreFxGetFunc(KlarFourCC("NONE")), nullptr);
    KLAR_FX_INFO info = {0, klarCoreFxMix, 0, 0, nullptr, nullptr, nullptr};
    for (int i = 0; i < 8; ++i) {
        // Adding to the top byte gives eight distinct ids.
        info.nFxID = KlarFourCC("EX00") + uint32_t(i << 24);
        EXPECT_EQ(klarCoreFxRegister(&info), info.nFxID);
    }
    info.nFxID = KlarFourCC("LAST");
    // The defaults and the eight extra entries fill the table; a further one is turned down with 0
    // and cannot be found afterwards.
    EXPECT_EQ(klarCoreFxRegister(&info), 0u);
    EXPECT_EQ(klarCoreFxGetFunc(KlarFourCC("LAST")), nullptr);
}

// These counters are not reset anywhere, so the check for exactly one destroy call holds for a
// single run of the test below.
int s_created = 0, s_destroyed = 0, s_changed = 0;
// Copies the caller's setting to the start of the entry's own memory, where the test reads it
// back.
bool CountCreate(void* area, const void* setting) {
    ++s_created;
    *static_cast<int*>(area) = *static_cast<const int*>(setting);
    return true;
}
void CountDestroy(void*) { ++s_destroyed; }
bool CountChange(void* area, const void* setting) {
    ++s_changed;
    *static_cast<int*>(area) = *static_cast<const int*>(setting);
    return true;
}

class KlarCoreFxStore : public clCoreTest {};

TEST_F(KlarCoreFxStore, CreatesOnlyWhatFitsAndHasACreateFunction) {
    EXPECT_FALSE(klarCoreFxCreate(0, KlarFourCC("FRVB"), nullptr));  // the reverb does not fit
    EXPECT_FALSE(klarCoreFxCreate(0, KlarFourCC("MIX "), nullptr));  // nothing to create
    const KLAR_FX_INFO counted = {KlarFourCC("CNT "), klarCoreFxVolumePan, 64,         32,
                                  CountCreate,        CountDestroy,        CountChange};
    ASSERT_EQ(klarCoreRegisterFx(&counted), counted.nFxID);
    const int seven = 7, eight = 8;
    EXPECT_TRUE(klarCoreFxCreate(1, counted.nFxID, &seven));
    EXPECT_FALSE(klarCoreFxCreate(1, counted.nFxID, &seven));  // occupied
    EXPECT_FALSE(klarCoreFxCreate(2, counted.nFxID, &seven));  // no such entry
    EXPECT_TRUE(klarCoreFxIsCreated(1));
    EXPECT_TRUE(klarCoreFxChangeParam(1, &eight));
    EXPECT_EQ(*static_cast<int*>(klarCoreFxStoreGetParam(1)), 8);
    // The bus takes over the id and a pointer into the store, not a copy of the parameters, so the
    // entry and the bus slot share one memory.
    klarCoreFxBusAssignFx(0, 1);
    EXPECT_EQ(g_klarCoreSystem.m_pFxBusParam[0].nFxID[0], counted.nFxID);
    EXPECT_EQ(g_klarCoreSystem.m_pFxBusParam[0].pFxParam[0], klarCoreFxStoreGetParam(1));
    // Destroying calls the effect's destroy function and frees the entry, after which assigning it
    // or changing its parameters finds nothing.
    klarCoreFxDestroy(1);
    EXPECT_EQ(s_destroyed, 1);
    EXPECT_FALSE(klarCoreFxIsCreated(1));
    klarCoreFxBusAssignFx(0, 1);  // an empty entry empties the slot
    EXPECT_EQ(g_klarCoreSystem.m_pFxBusParam[0].nFxID[0], 0u);
    EXPECT_FALSE(klarCoreFxChangeParam(1, &eight));
}

TEST_F(KlarCoreFxStore, ReverbOnEffectBusZeroHearsTheSends) {
    auto state = NewReverb();
    ASSERT_TRUE(klarCoreFxBusSetFx(0, 0, KlarFourCC("FRVB"), state.data()));
    // The long silence after the click keeps the voice playing while the reverb answers.
    std::vector<int16_t> click(48000, 0);
    click[0] = 16384;
    const int32_t v = Voice(click);
    klarCoreVoiceSetVolume(v, 1.0f);
    klarCoreVoiceSetFxVolume(v, 1.0f);
    klarCoreVoiceSetSpeakerVolumeSingle(v, 0.0f, 1, 0);  // dry only on the left
    // The click passes the first block's volume ramp at 1/256; the wet tail
    // reaches the right side too.
    bool wetRight = false;
    // Twelve blocks are 3072 frames, enough for the first echo on the right after 1139. With the
    // voice's own level there at 0, any sound in slot 1 must come from the reverb.
    for (int b = 0; b < 12 && !wetRight; ++b) {
        Block();
        for (int i = 0; i < 256; ++i) wetRight = wetRight || Out(i, 1) != 0.0f;
    }
    EXPECT_TRUE(wetRight);
}

}  // namespace
