// The sound core set up without its output device, with blocks stepped on the
// test's thread, and a recording codec that wraps "PCML".
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "SoundFixtures.h"
#include "sound/core/KlarCore.h"
#include "sound/core/KlarCoreCodec.h"
#include "sound/core/KlarCoreSystem.h"

namespace nsSoundFixture {

// An id of its own, so voices submitted under it go through the recording functions while PCML
// stays registered as it was.
constexpr uint32_t kRecordingCodec = KlarFourCC("TREC");

struct stCodecLog {
    std::vector<uint32_t> needs;
    int quits = 0;
};
// A static inside an inline function is one object for the whole program, so every test source
// that includes this header shares the log.
inline stCodecLog& CodecLog() {
    static stCodecLog log;
    return log;
}

// Notes the requested sample count before decoding, then passes PCML's result and flag through
// unchanged.
inline uint32_t RecordingDecode(void* area, KLAR_CODEC_RUNTIME_ATTR* request, uint32_t* flag) {
    CodecLog().needs.push_back(request->nNeedSamples);
    return klarCoreCodecPcmlInfo().pDecodeFunc(area, request, flag);
}
inline void RecordingQuit(void*) { CodecLog().quits++; }

class clCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(klarCoreInitWithoutDevice());
        // A copy of PCML's entry with id, decode and quit replaced; the other functions remain
        // PCML's. The core is set up before the codec is registered with it.
        KLAR_CODEC_INFO rec = klarCoreCodecPcmlInfo();
        rec.nCodecID = kRecordingCodec;
        rec.pDecodeFunc = RecordingDecode;
        rec.pQuitFunc = RecordingQuit;
        klarCoreRegisterCodec(&rec);
        CodecLog() = stCodecLog();
    }
    void TearDown() override { klarCoreQuit(); }

    // A playing mono (or n-channel) little-endian voice over the given samples.
    int32_t Voice(const std::vector<int16_t>& samples, uint32_t rate = 48000, uint32_t channels = 1,
                  uint32_t codec = kRecordingCodec, uint32_t loopStart = 0, uint32_t loopLength = 0) {
        // The container is a deque because its push_back leaves references to existing elements
        // valid: header must survive the second push. The frame count is samples over channels, so
        // 512 values in stereo are 256 frames.
        m_data.push_back(
            PcmHeader(channels, rate, uint32_t(samples.size() / channels), loopStart, loopLength));
        const std::string& header = m_data.back();
        m_data.push_back(Samples16(samples, false));
        const std::string& body = m_data.back();
        const int32_t v = klarCoreAcquireVoice();
        EXPECT_GE(v, 0);
        EXPECT_EQ(klarCoreVoiceSubmitBuffer(v, codec, header.data(), uint32_t(header.size()), body.data(),
                                            uint32_t(body.size())),
                  0);
        klarCoreVoicePlay(v);
        return v;
    }
    void Block(int count = 1) {
        for (int i = 0; i < count; ++i) klarCoreProcessBlock();
    }
    // Master buffer sample of a frame and channel, in 16-bit units.
    float Out(int frame, int channel) const {
        // Samples are interleaved by frame, and full scale 1.0 is 32768, so 0.5 reads as 16384.
        return klarCoreGetMasterBuffer()[frame * KLAR_CHANNELS + channel] * 32768.0f;
    }
    KLAR_VOICE_PARAM& Param(int32_t v) { return g_klarCoreSystem.m_pVoiceParam[v]; }

    std::deque<std::string> m_data;
};

}  // namespace nsSoundFixture
