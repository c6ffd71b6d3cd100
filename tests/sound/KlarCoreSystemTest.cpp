/*
 * Steps the core block by block and checks the bookkeeping around its voices, buses and timing.
 * Tests set state through the klarCore functions or a voice's parameters, run blocks with Block
 * where the change needs one, then read the result back. The three callbacks append to one
 * stCallLog, so their order can be checked along with their arguments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CoreHarness.h"

using namespace nsSoundFixture;

namespace {

class KlarCoreSystem : public clCoreTest {};

TEST_F(KlarCoreSystem, AcquisitionExhaustsThenResumesAfterTheLastTaken) {
    for (int i = 0; i < KLAR_NUM_VOICES; ++i) ASSERT_EQ(klarCoreAcquireVoice(), i);
    EXPECT_EQ(klarCoreGetAcquiredVoiceCnt(), 192u);
    EXPECT_EQ(klarCoreAcquireVoice(), -1);
    EXPECT_EQ(klarCoreGetDroppedVoiceCnt(), 1u);
    EXPECT_EQ(klarCoreReleaseVoice(5), 5);
    EXPECT_EQ(klarCoreReleaseVoice(5), -1);  // already on its way out
    // The count falls at the release call itself, while index 5 stays unavailable until a block
    // has run.
    EXPECT_EQ(klarCoreGetAcquiredVoiceCnt(), 191u);
    EXPECT_EQ(klarCoreAcquireVoice(), -1);  // free only after the next block
    Block();
    EXPECT_EQ(klarCoreAcquireVoice(), 5);
}

TEST_F(KlarCoreSystem, ReleaseIsCarriedOutAfterTheNextBlock) {
    const int32_t v = Voice(Ramp(1000));
    const uint32_t id = klarCoreVoiceGetUniqueID(v);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(klarCoreReleaseVoice(v), v);
    EXPECT_FALSE(klarCoreVoiceIsReleased(v, id));
    EXPECT_EQ(CodecLog().quits, 0);
    Block();
    EXPECT_EQ(CodecLog().quits, 1);
    EXPECT_TRUE(klarCoreVoiceIsReleased(v, id));
    const int32_t again = klarCoreAcquireVoice();
    EXPECT_NE(klarCoreVoiceGetUniqueID(again), id);
    EXPECT_NE(klarCoreVoiceGetUniqueID(again), 0u);
    EXPECT_EQ(klarCoreReleaseVoice(100), -1);  // never acquired
}

TEST_F(KlarCoreSystem, PauseIsCounted) {
    const int32_t v = Voice(Ramp(1000));
    // If this took the count to -1, the next pause would only bring it back to 0 and the voice
    // would not pause.
    klarCoreVoicePause(v, false);  // not paused: stays at 0
    EXPECT_FALSE(klarCoreVoiceIsPaused(v));
    klarCoreVoicePause(v, true);
    klarCoreVoicePause(v, true);
    // Two pauses less one resume leave 1, so the voice stays paused; it still counts as playing
    // while nSetStatus reads 0.
    klarCoreVoicePause(v, false);
    EXPECT_TRUE(klarCoreVoiceIsPaused(v));
    EXPECT_TRUE(klarCoreVoiceIsPlaying(v));
    EXPECT_EQ(Param(v).nSetStatus, 0u);
    klarCoreVoicePause(v, false);
    EXPECT_FALSE(klarCoreVoiceIsPaused(v));
    EXPECT_EQ(Param(v).nSetStatus, 3u);
}

TEST_F(KlarCoreSystem, PitchRuleGivesTheStep) {
    struct stCase {
        uint32_t rate;
        float pitch;
        float step;
    } cases[] = {
        {22050, 1.0f, 0.459375f}, {48000, 1.0f, 1.0f},
        {48000, 10.0f, 4.0f},     {48000, -1.0f, 0.01f},
        {48000, 0.0f, 0.01f},     {48000, std::numeric_limits<float>::quiet_NaN(), 0.01f},
        {96000, 1.0f, 2.0f},
    };
    // The step is rate / 48000 * pitch, held within 0.01 to 4.0: 22050 Hz gives 0.459375, a pitch
    // of 10 is cut to 4.0, and NaN ends at the lower bound. klarCoreVoiceGetPitch returns this
    // step, not the pitch that was set.
    for (const stCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz at " << c.pitch);
        const int32_t v = Voice(Ramp(10), c.rate);
        klarCoreVoiceSetPitch(v, c.pitch);
        EXPECT_EQ(klarCoreVoiceGetPitch(v), c.step);
        klarCoreReleaseVoice(v);
    }
}

struct stCallLog {
    std::vector<std::string> calls;
};
int OnBlock(void* arg, uint32_t samples, uint32_t flag) {
    static_cast<stCallLog*>(arg)->calls.push_back("block " + std::to_string(samples) + " " +
                                                  std::to_string(flag));
    return 0;
}
int OnFinish(void* arg, uint32_t samples, uint32_t flag) {
    static_cast<stCallLog*>(arg)->calls.push_back("finish " + std::to_string(samples) + " " +
                                                  std::to_string(flag));
    return 0;
}
int OnLoop(void* arg, uint32_t samples, uint32_t flag) {
    static_cast<stCallLog*>(arg)->calls.push_back("loop " + std::to_string(samples) + " " +
                                                  std::to_string(flag));
    return 0;
}

TEST_F(KlarCoreSystem, CallbacksOfAFinishingVoice) {
    stCallLog log;
    const int32_t v = Voice(Ramp(300));
    klarCoreVoiceSetCallback(v, OnBlock, &log);
    klarCoreVoiceSetFinishCallback(v, OnFinish, &log);
    Block(3);
    // The sample count is cumulative: 256 after the first block, then 300 with flag 1 once the
    // last 44 are used. The finish call follows, and no block call is logged after it.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"block 256 0", "block 300 1", "finish 300 1"}));
    EXPECT_TRUE(klarCoreVoiceIsFinished(v));
    EXPECT_FALSE(klarCoreVoiceIsPlaying(v));
    // Two blocks of 256 / 48000 s make 10.67 ms, truncated to 10; the third block adds no time.
    EXPECT_EQ(klarCoreVoiceGetPlayTime(v), uint32_t(2 * 5.3333335f));
}

TEST_F(KlarCoreSystem, LoopPassesAndLoopCount) {
    stCallLog log;
    const int32_t endless = Voice(Ramp(200), 48000, 1, kRecordingCodec, 0, 100);
    klarCoreVoiceSetLoopCallback(endless, OnLoop, &log);
    const int32_t twice = Voice(Ramp(200), 48000, 1, kRecordingCodec, 0, 100);
    EXPECT_EQ(Param(twice).nSetLoopCnt, -1);
    // The initial -1 loops without end, as the first voice shows. A limit of 1 lets the voice go
    // on after the first counted pass and finishes it when nGetLoopCnt reaches 2.
    Param(twice).nSetLoopCnt = 1;
    Block(8);
    EXPECT_TRUE(klarCoreVoiceIsPlaying(endless));
    EXPECT_EQ(Param(endless).nGetLoopCnt, 8);  // one count per block that ended a pass
    EXPECT_EQ(log.calls.size(), 8u);           // each block ends at least one pass
    EXPECT_TRUE(klarCoreVoiceIsFinished(twice));
    EXPECT_EQ(Param(twice).nGetLoopCnt, 2);
}

TEST_F(KlarCoreSystem, SecondStartChangesNothing) {
    // A second start that allocated again would show as changed addresses below.
    float* master = klarCoreGetMasterBuffer();
    KLAR_VOICE_PARAM* voices = g_klarCoreSystem.m_pVoiceParam;
    EXPECT_TRUE(klarCoreInitWithoutDevice());
    EXPECT_TRUE(klarCoreInit());  // already started: nothing loaded, nothing started
    EXPECT_EQ(klarCoreGetMasterBuffer(), master);
    EXPECT_EQ(g_klarCoreSystem.m_pVoiceParam, voices);
    EXPECT_EQ(klarCoreGetNumVoices(), 192);
    EXPECT_EQ(klarCoreGetNumBuses(), 8);
}

TEST_F(KlarCoreSystem, UnregisteredCodecAndEffectAreRefused) {
    const int32_t v = klarCoreAcquireVoice();
    const std::string header = PcmHeader(1, 48000, 1);
    EXPECT_EQ(klarCoreVoiceSubmitBuffer(v, KlarFourCC("NOPE"), header.data(), 20, nullptr, 0),
              int32_t(KLAR_ERROR_UNKNOWN_ID));
    // This id is known, so the refusal comes from the header: the error is about the format, not
    // the id.
    EXPECT_EQ(klarCoreVoiceSubmitBuffer(v, KlarFourCC("IS14"), header.data(), 20, nullptr, 0),
              int32_t(KLAR_ERROR_FORMAT));
    klarCoreVoicePlay(v);
    EXPECT_FALSE(klarCoreVoiceIsPlaying(v));
    int state = 0;
    EXPECT_FALSE(klarCoreFxBusSetFx(0, 0, KlarFourCC("NOPE"), &state));
    // Slots run from 0 to 3, so 4 is refused although the effect is registered.
    EXPECT_FALSE(klarCoreBusSetFx(0, 4, KlarFourCC("VOLP"), &state));
    EXPECT_TRUE(klarCoreBusSetFx(0, 3, KlarFourCC("VOLP"), &state));
    EXPECT_TRUE(klarCoreBusSetFx(0, 3, 0, nullptr));
}

TEST_F(KlarCoreSystem, ProcessTimeAveragesOver46Blocks) {
    for (uint32_t t = 1; t <= 46; ++t) g_klarCoreSystem.SetProcessTime(t);
    EXPECT_EQ(klarCoreGetProcessTime(), 46u);
    EXPECT_EQ(klarCoreGetProcessTimeAverage(), 23u);  // 1081 / 46
    EXPECT_EQ(klarCoreGetProcessTimeMax(), 46u);
    g_klarCoreSystem.SetProcessTime(5);
    EXPECT_EQ(klarCoreGetProcessTimeMax(), 46u);  // until the next 46 are in
}

TEST_F(KlarCoreSystem, ProcessListNamesPlayingVoicesThenTheMasterBus) {
    Voice(Ramp(1000));
    const int32_t b = Voice(Ramp(1000));
    // b - 1 is the first voice, since acquisition takes indices in order.
    klarCoreVoiceStop(b - 1);
    Block();
    g_klarCoreSystem.PreProc();
    // 0x20000 marks a voice entry and 0x10000 the master bus; with b = 1 the first entry is
    // 0x20001, and the 0 after them means nothing else is listed.
    EXPECT_EQ(g_klarCoreSystem.m_pProcessList[0], uint32_t(b) | 0x20000);
    EXPECT_EQ(g_klarCoreSystem.m_pProcessList[1], 0x10000u);
    EXPECT_EQ(g_klarCoreSystem.m_pProcessList[2], 0u);
}

}  // namespace
