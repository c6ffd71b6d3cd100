/*
 * Runs the PCM, WAV and AIFF codecs through clCodecHarness, after a check of the codec registry.
 * Samples reach a codec inside its header buffer, as a separate body, or through a ring filled in
 * pieces. Decode returns floats, the frames delivered and a flag: 1 when the sound has finished, 2
 * when the loop end was reached, otherwise 0. In the ring tests the order of Add and Decode
 * matters, because room comes back only as the reader moves on. Many bodies are ramps, so a value
 * heard also tells which source frame it came from.
 */
#include <gtest/gtest.h>

#include "CodecHarness.h"
#include "SoundFixtures.h"

using namespace nsSoundFixture;

namespace {

constexpr float kQ = 1.0f / 32768.0f;

TEST(KlarCoreCodecRegistry, DefaultOrderSizesAndFullRegistry) {
    // The registry is global, so it is emptied and built anew; entries left by another test would
    // take up room and upset the count below.
    klarCoreCodecQuit();
    klarCoreCodecInit();
    klarCoreCodecRegisterDefault();
    const char* ids[] = {"PCM ", "PCML", "WAV ", "AIFF", "VAG ", "IS14"};
    // "IS14" registers its record's real size (with 64-bit pointers).
    const uint32_t sizes[][2] = {{60, 16}, {60, 16}, {60, 16}, {60, 16}, {184, 144}, {120, 32}};
    for (int i = 0; i < 6; ++i) {
        uint32_t id;
        std::memcpy(&id, ids[i], 4);
        EXPECT_TRUE(klarCoreCodecIsRegistered(id)) << ids[i];
        EXPECT_EQ(klarCoreCodecGetParamSize(id), sizes[i][0]) << ids[i];
        EXPECT_EQ(klarCoreCodecGetStatusSize(id), sizes[i][1]) << ids[i];
    }
    // A copy of the PCM entry under new ids fills the registry. Six defaults and two extras make
    // eight entries; the next one is refused with 0 and must leave no trace.
    KLAR_CODEC_INFO extra = klarCoreCodecPcmInfo();
    extra.nCodecID = KlarFourCC("EXT1");
    EXPECT_EQ(klarCoreCodecRegister(&extra), extra.nCodecID);
    extra.nCodecID = KlarFourCC("EXT2");
    EXPECT_EQ(klarCoreCodecRegister(&extra), extra.nCodecID);
    extra.nCodecID = KlarFourCC("EXT3");
    EXPECT_EQ(klarCoreCodecRegister(&extra), 0u);
    EXPECT_FALSE(klarCoreCodecIsRegistered(KlarFourCC("EXT3")));
    EXPECT_EQ(klarCoreCodecGetDecodeFunc(KlarFourCC("NONE")), nullptr);
}

TEST(KlarCoreCodecPcm, ByteOrderAndChannelSlots) {
    // The same two bytes are 0x1234 with the high byte first and 0x3412 with the low byte first,
    // so a codec with the wrong order cannot pass.
    const std::string body("\x12\x34", 2);
    clCodecHarness be("PCM "), le("PCML");
    ASSERT_EQ(be.Init(PcmHeader(1, 48000, 1), &body), 0);
    ASSERT_EQ(le.Init(PcmHeader(1, 48000, 1), &body), 0);
    auto b = be.Decode(1), l = le.Decode(1);
    EXPECT_FLOAT_EQ(b.at(0, 0), 0x1234 * kQ);  // mono fills slot 0 alone
    EXPECT_FLOAT_EQ(l.at(0, 0), 0x3412 * kQ);
    const std::string stereo = Samples16({1000, -1000}, false);
    clCodecHarness st("PCML");
    ASSERT_EQ(st.Init(PcmHeader(2, 44100, 1), &stereo), 0);
    EXPECT_EQ(st.attr.nNumChannels, 2u);
    EXPECT_EQ(st.attr.nSamplesPerSec, 44100u);
    auto s = st.Decode(2);
    EXPECT_FLOAT_EQ(s.at(0, 0), 1000 * kQ);
    EXPECT_FLOAT_EQ(s.at(0, 1), -1000 * kQ);
    // Only the sound's own slots are written (the harness fills with 99).
    for (int c = 2; c < 8; ++c) EXPECT_EQ(s.at(0, c), 99.0f);
    for (int c = 0; c < 2; ++c) EXPECT_EQ(s.at(1, c), 0.0f);  // past the end: zeroed
}

// Of 500 frames the first request takes 400. The second asks for 256 but gets the last 100 with
// the finish flag, and the rest of the buffer is zeroed.
TEST(KlarCoreCodecPcm, MonoBodyEndsWithFinishFlagAndSilence) {
    const std::string body = Samples16(Ramp(500), false);  // 1000 bytes
    clCodecHarness h("PCML");
    ASSERT_EQ(h.Init(PcmHeader(1, 48000, 500), &body), 0);
    EXPECT_EQ(h.attr.nLoopCnt, 0);
    auto a = h.Decode(400);
    EXPECT_EQ(a.frames, 400u);
    EXPECT_EQ(a.flag, 0u);
    auto b = h.Decode(256);
    EXPECT_EQ(b.frames, 100u);
    EXPECT_EQ(b.flag, 1u);
    EXPECT_FLOAT_EQ(b.at(99, 0), 499 * kQ);
    EXPECT_EQ(b.at(100, 0), 0.0f);
    EXPECT_EQ(b.at(255, 0), 0.0f);
}

TEST(KlarCoreCodecPcm, StereoLoopReplaysLoopRegionWithLoopFlag) {
    std::vector<int16_t> s;
    for (int k = 0; k < 300; ++k) {
        s.push_back(int16_t(k));
        s.push_back(int16_t(-k));
    }
    const std::string body = Samples16(s, false);
    clCodecHarness h("PCML");
    // The last two figures are the loop start and the loop length, not its end: 100 + 200 = 300,
    // the end of the body.
    ASSERT_EQ(h.Init(PcmHeader(2, 48000, 300, 100, 200), &body), 0);
    EXPECT_EQ(h.attr.nLoopCnt, -1);
    auto a = h.Decode(300);
    EXPECT_EQ(a.frames, 300u);
    // Reaching the loop end exactly already raises the flag, though no frame has been replayed
    // yet.
    EXPECT_EQ(a.flag, 2u);
    EXPECT_FLOAT_EQ(a.at(299, 0), 299 * kQ);
    auto b = h.Decode(250);
    EXPECT_EQ(b.frames, 250u);
    EXPECT_EQ(b.flag, 2u);
    EXPECT_FLOAT_EQ(b.at(0, 0), 100 * kQ);
    // The second call begins at frame 100, so its frame 199 is source frame 299, the last of the
    // loop.
    EXPECT_FLOAT_EQ(b.at(199, 1), -299 * kQ);
    EXPECT_FLOAT_EQ(b.at(200, 0), 100 * kQ);  // wrapped a second time inside one call
}

TEST(KlarCoreCodecPcm, StreamRingRoomUnderrunAndLastData) {
    clCodecHarness h("PCML");
    ASSERT_EQ(h.InitStream(PcmHeader(1, 48000, 0), 4096), 0);
    EXPECT_EQ(h.Writable(), 4096u);
    const std::string first = Samples16(Ramp(1500), false);  // 3000 bytes
    EXPECT_EQ(h.Add(first), 3000u);
    // 4096 - 3000 leaves 1096 bytes. A piece of 2000 is refused whole, not cut to fit.
    EXPECT_EQ(h.Add(std::string(2000, '\0')), 0u);  // does not fit: nothing taken
    auto a = h.Decode(500);                         // reader at 1000 bytes
    EXPECT_EQ(a.frames, 500u);
    // The 500 frames read give 1000 bytes back: 1096 + 1000 = 2096.
    EXPECT_EQ(h.Writable(), 2096u);
    auto b = h.Decode(1200);  // only 1000 frames written beyond the reader
    EXPECT_EQ(b.frames, 1000u);
    // Running dry before the last data has been announced is an underrun, not the end, so no
    // finish flag is set.
    EXPECT_EQ(b.flag, 0u);
    EXPECT_FLOAT_EQ(b.at(999, 0), 1499 * kQ);
    EXPECT_EQ(b.at(1000, 0), 0.0f);
    // Crossing the end of the ring, then the last data ends the sound where it stops.
    std::vector<int16_t> more(1200);
    for (int k = 0; k < 1200; ++k) more[k] = int16_t(1500 + k);
    // The writer stands at byte 3000, so 1096 bytes go to the end of the ring and the other 1304
    // to its start. The 2 marks this as the last data, after which the ring offers no more room.
    EXPECT_EQ(h.Add(Samples16(more, false), 2), 2400u);
    EXPECT_EQ(h.Writable(), 0u);
    auto c = h.Decode(1000);
    EXPECT_EQ(c.frames, 1000u);
    EXPECT_FLOAT_EQ(c.at(0, 0), 1500 * kQ);
    EXPECT_FLOAT_EQ(c.at(999, 0), 2499 * kQ);
    auto d = h.Decode(1000);
    EXPECT_EQ(d.frames, 200u);
    EXPECT_EQ(d.flag, 1u);
    EXPECT_FLOAT_EQ(d.at(199, 0), 2699 * kQ);
}

// The ring holds 20 frames and the loop has 30, so the codec cannot replay the loop from the ring.
// The caller has to hand over frames 10 to 39 again each time the writer reaches 40.
TEST(KlarCoreCodecPcm, LoopingStreamRestreamsLoopRegion) {
    // Loop 10..40 of a mono sound through a ring of 20 frames.
    clCodecHarness h("PCML");
    ASSERT_EQ(h.InitStream(PcmHeader(1, 48000, 40, 10, 30), 40), 0);
    auto frames = [](int from, int to) {
        std::vector<int16_t> v;
        for (int k = from; k < to; ++k) v.push_back(int16_t(k));
        return Samples16(v, false);
    };
    std::vector<float> heard;
    int writer = 0;  // next source frame to hand over, following the loop
    for (int round = 0; round < 12; ++round) {
        // Pieces are 5 frames, or 10 bytes, so the ring is topped up while at least that much room
        // is left.
        while (h.Writable() >= 10) {
            const int to = writer + 5 > 40 ? 40 : writer + 5;
            ASSERT_EQ(h.Add(frames(writer, to)), uint32_t(2 * (to - writer)));
            writer = to == 40 ? 10 : to;
        }
        auto d = h.Decode(7);
        for (uint32_t i = 0; i < d.frames; ++i) heard.push_back(d.at(i, 0) * 32768.0f);
    }
    // 70 frames are the 40 of the first pass and one full loop of 30, the least that shows a
    // complete replay.
    ASSERT_GE(heard.size(), 70u);
    int expect = 0;
    for (float v : heard) {
        EXPECT_FLOAT_EQ(v, float(expect));
        // The expected value follows the same path as the writer: 39 is followed by 10.
        expect = expect + 1 == 40 ? 10 : expect + 1;
    }
}

// A stereo frame takes 4 bytes, so a ring of 3 has room for no whole frame. It must report no room
// and accept nothing instead of storing part of a frame.
TEST(KlarCoreCodecPcm, RingSmallerThanAFrameTakesNothing) {
    clCodecHarness h("PCML");
    ASSERT_EQ(h.InitStream(PcmHeader(2, 48000, 0), 3), 0);
    EXPECT_EQ(h.Writable(), 0u);
    EXPECT_EQ(h.Add(std::string()), 0u);
    EXPECT_EQ(h.Add(std::string(2, 'x')), 0u);
    EXPECT_EQ(h.Decode(16).frames, 0u);
}

// The loop ends at frame 5000 although the file holds 6000, so the loop flag has to come from the
// smpl figures and not from the end of the data.
TEST(KlarCoreCodecWav, FileFiguresAndLoop) {
    stWavOptions o;
    o.withSmpl = true;
    o.loopStart = 1000;
    o.loopEnd = 5000;
    const std::string wav = Wav(2, 22050, Samples16(std::vector<int16_t>(2 * 6000, 7), false), o);
    clCodecHarness h("WAV ");
    ASSERT_EQ(h.Init(wav), 0);
    EXPECT_EQ(h.attr.nNumChannels, 2u);
    EXPECT_EQ(h.attr.nSamplesPerSec, 22050u);
    EXPECT_EQ(h.attr.nLoopCnt, -1);
    auto a = h.Decode(5000);
    EXPECT_EQ(a.frames, 5000u);
    EXPECT_EQ(a.flag, 2u);
    EXPECT_FLOAT_EQ(a.at(0, 0), 7 * kQ);

    // A header that stops inside the data chunk, with the samples apart.
    const std::string plain = Wav(1, 48000, Samples16(Ramp(100), false));
    // 44 bytes of headers and 10 bytes of samples remain, while the data chunk still announces 200
    // bytes. The separate body has 50 frames, and its size decides where the sound ends.
    const std::string header = plain.substr(0, 44 + 10);
    const std::string body = Samples16(Ramp(50), false);
    clCodecHarness split("WAV ");
    ASSERT_EQ(split.Init(header, &body), 0);
    auto b = split.Decode(60);
    EXPECT_EQ(b.frames, 50u);
    EXPECT_EQ(b.flag, 1u);
}

// The samples are written with the high byte first. Hearing 100 as the first frame also shows that
// the fields at the start of the SSND chunk are not taken for sound.
TEST(KlarCoreCodecAiff, BigEndianFileReadsFromTheSampleFrames) {
    const std::string aiff = Aiff(1, 44100, Samples16({100, -200, 300}, true));
    clCodecHarness h("AIFF");
    ASSERT_EQ(h.Init(aiff), 0);
    EXPECT_EQ(h.attr.nNumChannels, 1u);
    EXPECT_EQ(h.attr.nSamplesPerSec, 44100u);
    auto d = h.Decode(4);
    EXPECT_EQ(d.frames, 3u);
    EXPECT_EQ(d.flag, 1u);
    EXPECT_FLOAT_EQ(d.at(0, 0), 100 * kQ);
    EXPECT_FLOAT_EQ(d.at(2, 0), 300 * kQ);
}

TEST(KlarCoreCodecPcm, DamagedHeadersAreRefused) {
    const std::string tone = Samples16(Ramp(64), false);
    // Each option set departs from a valid file in one respect, so the refusal can be traced to
    // it. The loop of the last set ends at 1000 in a sound of 64 frames.
    stWavOptions floatTag;
    floatTag.formatTag = 3;
    stWavOptions bits8;
    bits8.bits = 8;
    stWavOptions badAlign;
    badAlign.blockAlign = 3;
    stWavOptions noFmt;
    noFmt.withFmt = false;
    stWavOptions notWave;
    notWave.form = "AVI ";
    stWavOptions loopPastEnd;
    loopPastEnd.withSmpl = true;
    loopPastEnd.loopStart = 10;
    loopPastEnd.loopEnd = 1000;
    const std::string wav = Wav(1, 48000, tone);
    const std::string aiff = Aiff(1, 44100, Samples16(Ramp(8), true));
    // A PCM header carries no samples and so comes with a body, whereas the WAV and AIFF cases
    // pass the file bytes alone. The PCM loop runs to 60 + 10 = 70, past the 64 frames. The last
    // AIFF is cut after 12 bytes of FORM header and 26 of COMM chunk, just before SSND.
    struct stCase {
        const char* what;
        const char* codec;
        std::string header;
        bool withBody;
    } cases[] = {
        {"PCM header of 19 bytes", "PCML", PcmHeader(1, 48000, 64).substr(0, 19), true},
        {"PCM with no channels", "PCML", PcmHeader(0, 48000, 64), true},
        {"PCM with 9 channels", "PCM ", PcmHeader(9, 48000, 64), true},
        {"PCM loop past the body", "PCML", PcmHeader(1, 48000, 64, 60, 10), true},
        {"WAV float samples", "WAV ", Wav(1, 48000, tone, floatTag), false},
        {"WAV 8-bit samples", "WAV ", Wav(1, 48000, tone, bits8), false},
        {"WAV odd block align", "WAV ", Wav(1, 48000, tone, badAlign), false},
        {"WAV without fmt", "WAV ", Wav(1, 48000, tone, noFmt), false},
        {"WAV not WAVE", "WAV ", Wav(1, 48000, tone, notWave), false},
        {"WAV not RIFF", "WAV ", "RIFX" + wav.substr(4), false},
        {"WAV cut before data", "WAV ", wav.substr(0, 40), false},
        {"WAV of 3 bytes", "WAV ", wav.substr(0, 3), false},
        {"WAV loop past the data", "WAV ", Wav(1, 48000, tone, loopPastEnd), false},
        {"AIFF not FORM", "AIFF", "MROF" + aiff.substr(4), false},
        {"AIFF cut inside COMM", "AIFF", aiff.substr(0, 20), false},
        {"AIFF without SSND", "AIFF", aiff.substr(0, 12 + 26), false},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The harness takes a reference to an array of five characters, which a plain pointer
        // cannot provide, so the four letters and a terminator are copied into one.
        char id[5] = {c.codec[0], c.codec[1], c.codec[2], c.codec[3], 0};
        clCodecHarness h(reinterpret_cast<const char(&)[5]>(id));
        EXPECT_EQ(h.Init(c.header, c.withBody ? &tone : nullptr), int32_t(KLAR_ERROR_FORMAT));
    }
}

}  // namespace
