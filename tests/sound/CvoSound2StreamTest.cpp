// Streamed voices: the header reader over damaged and valid headers, and the
// stream's state machine with its real reader thread feeding a core voice
// whose blocks the test steps (no device).
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LibHarness.h"
#include "is14enc/Is14Encoder.h"
#include "mkdata/SoundBank.h"
#include "sound/CvoSound2StreamHeader.h"
#include "sound/VoSound2Stream.h"
#include "sound/core/KlarCoreTypes.h"
#include "sound/core/SysPrio.h"
#include "support/TestSupport.h"
#include "syspriod/SysPrioDaemon.h"

namespace {

// ---------------------------------------------------------------- fixtures

void Le16(std::string& s, uint32_t v) {
    // Bytes are pushed one at a time, so the result does not depend on the host's byte order; bits
    // above the low 16 are dropped.
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8 & 0xFF));
}
void Le32(std::string& s, uint32_t v) {
    Le16(s, v & 0xFFFF);
    Le16(s, v >> 16);
}
void Be16(std::string& s, uint32_t v) {
    s.push_back(char(v >> 8 & 0xFF));
    s.push_back(char(v & 0xFF));
}
void Be32(std::string& s, uint32_t v) {
    Be16(s, v >> 16);
    Be16(s, v & 0xFFFF);
}

// The defaults describe 16-bit stereo PCM: 1000000 data bytes at 4 bytes a frame are 250000
// frames. Tests change single fields to damage the header, and nothing here keeps the fields
// consistent with each other.
struct stWav {
    uint32_t tag = 1, channels = 2, rate = 44100, bits = 16, blockAlign = 4;
    uint32_t dataBytes = 1000000;
    bool smpl = false;
    uint32_t loopStart = 0, loopEnd = 0;
    std::string before;  // chunks between fmt and data
    bool withData = true;
};

// The file's header part (the data chunk's body is not written unless asked).
std::string Wav(const stWav& w, const std::string& body = "") {
    std::string s = "RIFF";
    Le32(s, 0);
    s += "WAVEfmt ";
    Le32(s, 16);
    Le16(s, w.tag);
    Le16(s, w.channels);
    Le32(s, w.rate);
    Le32(s, w.rate * w.blockAlign);
    Le16(s, w.blockAlign);
    Le16(s, w.bits);
    if (w.smpl) {
        s += "smpl";
        // 60 bytes are the 36 of the fixed part plus one loop record of six 32-bit values.
        Le32(s, 60);
        s += std::string(36, '\0');
        Le32(s, 0);  // cue id
        Le32(s, 0);  // type
        Le32(s, w.loopStart);
        Le32(s, w.loopEnd);
        Le32(s, 0);
        Le32(s, 0);
    }
    s += w.before;
    if (w.withData) {
        s += "data";
        // The size is what the header claims, whatever the length of body, so a caller can write a
        // file shorter than it says.
        Le32(s, w.dataBytes);
        s += body;
    }
    return s;
}

// Big-endian throughout. The head ends after sdat's size with no data behind it, and spb and ba
// are the samples and bytes of one block.
std::string Klsf(uint32_t spb, uint32_t ba, uint32_t total, bool loop, uint32_t ls, uint32_t le,
                 uint32_t sdat, const char* form = "IS14", uint32_t channels = 1) {
    std::string s = "KLSF";
    Be32(s, 0);
    s += form;
    s += "sfmt";
    // The fields that follow add up to 20 bytes: 2 + 2 + 4 + 4 + 4 + 2 + 2.
    Be32(s, 20);
    Be16(s, 1);
    Be16(s, channels);
    Be32(s, 32000);
    Be32(s, total);
    Be32(s, 0);
    Be16(s, ba);
    Be16(s, spb);
    if (loop) {
        s += "loop";
        Be32(s, 8);
        Be32(s, ls);
        Be32(s, le);
    }
    s += "sdat";
    Be32(s, sdat);
    return s;
}

// Gives exactly 1024 bytes: a longer head is cut, a shorter one filled with zeros.
std::string Block(const std::string& head) {
    std::string b = head.substr(0, std::min<size_t>(head.size(), 1024));
    b.resize(1024, '\0');
    return b;
}

// A bank of one tone, as its record block at the tone's record.
std::string ToneBlock(const nsMkdata::stToneDesc& t) {
    // The block starts at the tone's record, not at the start of the bank.
    const std::string bank = nsMkdata::SoundBankBytes(1, {t});
    return Block(bank.substr(nsMkdata::SoundBankRecordPos(bank, 0)));
}

// ---------------------------------------------------------------- the header reader

TEST(StreamHeader, ReadsEachFormAndRefusesDamagedOnes) {
    stWav plain;
    stWav looped = plain;
    looped.smpl = true;
    looped.loopStart = 1000;
    looped.loopEnd = 200000;
    stWav notWave = plain;
    stWav floatWav = plain;
    floatWav.tag = 3;
    floatWav.bits = 32;
    floatWav.blockAlign = 8;
    stWav eightBit = plain;
    eightBit.bits = 8;
    eightBit.blockAlign = 2;
    stWav oddList = plain;
    // Five bytes of content need a padding byte to keep chunks on even offsets; a reader that
    // skips only five would miss the data chunk. The size has an explicit length because its text
    // contains zero bytes.
    oddList.before = std::string("LIST") + std::string("\x05\0\0\0", 4) + "abcde" + std::string(1, '\0');
    stWav zeroAlign = plain;
    zeroAlign.blockAlign = 0;
    stWav reversed = looped;
    reversed.loopStart = 2000;
    reversed.loopEnd = 1000;
    stWav pastData = looped;
    pastData.loopEnd = 300000;  // 1.2 MB of loop in 1 MB of data
    stWav sevenCh = plain;
    sevenCh.channels = 7;
    sevenCh.blockAlign = 14;
    stWav atrac = plain;
    atrac.tag = 0xFFFE;
    stWav fmtAtEdge = plain;  // a chunk pushes fmt's fields past the block
    fmtAtEdge.withData = false;
    std::string edge = "RIFF";
    Le32(edge, 0);
    edge += "WAVEJUNK";
    // RIFF and WAVE take 12 bytes, the JUNK header 8 and its body 994, so fmt begins at 1014. Its
    // 8-byte chunk header still fits, but only 2 bytes of its fields do.
    Le32(edge, 1024 - 12 - 8 - 10);
    edge += std::string(1024 - 12 - 8 - 10, '\0');
    // Drops the 12 bytes of RIFF and WAVE, which edge already has.
    edge += Wav(plain).substr(12);  // fmt starts 10 bytes before the end

    nsMkdata::stToneDesc vag;
    vag.format = 2;
    vag.samples = nsMkdata::SineTone(440, 22050, 2205);
    nsMkdata::stToneDesc wav8;
    wav8.samples = nsMkdata::SineTone(440, 22050, 2205);
    // The tone brings its own format block: PCM, mono, 22050 Hz and one byte a sample, so the byte
    // rate equals the sample rate.
    std::string fmt8;
    Le16(fmt8, 1);
    Le16(fmt8, 1);
    Le32(fmt8, 22050);
    Le32(fmt8, 22050);
    Le16(fmt8, 1);
    Le16(fmt8, 8);
    Le16(fmt8, 0);
    wav8.formatBlock = fmt8;

    std::string notWaveHead = Wav(notWave);
    // Overwrites the form name at offset 8 and leaves the rest a valid WAV.
    std::memcpy(&notWaveHead[8], "AVI ", 4);
    std::string vagFile = "VAGp";
    Be32(vagFile, 3);
    Be32(vagFile, 0);
    // 1600 data bytes are 100 VAG blocks of 16 bytes, each holding 28 samples, hence the 2800
    // samples expected below.
    Be32(vagFile, 1600);
    Be32(vagFile, 22050);
    std::string vagEmpty = "VAGp";
    Be32(vagEmpty, 3);
    Be32(vagEmpty, 0);
    Be32(vagEmpty, 0);
    Be32(vagEmpty, 22050);

    const voSINT32 OK = VOD_SOUND2_OK, BAD = VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT,
                   UNSUP = VOD_SOUND2_ERROR_STREAM_UNSUPPORTED_FORMAT;
    struct stCase {
        const char* name;
        std::string block;
        voSINT32 result;
        // total counts frames, while the loop fields and dataLength count bytes. The looped WAV
        // ends at its loop end: 200000 frames of 4 bytes are 800000, the loop starts at 1000 * 4 =
        // 4000, and 796000 remain. In KLSF a start of 700 lies inside the second block of 640, so
        // the loop begins at the third, at 2 * 120 = 240 bytes.
        uint32_t codec, total, loopStart, loopLength, dataLength;
    } cases[] = {
        {"PCM WAV", Block(Wav(plain)), OK, KlarFourCC("PCML"), 250000, 0, 0, 1000000},
        {"PCM WAV with a loop", Block(Wav(looped)), OK, KlarFourCC("PCML"), 200000, 4000, 796000, 800000},
        {"odd LIST chunk before data", Block(Wav(oddList)), OK, KlarFourCC("PCML"), 250000, 0, 0, 1000000},
        {"RIFF but not WAVE", Block(notWaveHead), BAD, 0, 0, 0, 0, 0},
        {"float WAV", Block(Wav(floatWav)), BAD, 0, 0, 0, 0, 0},
        {"8-bit WAV", Block(Wav(eightBit)), BAD, 0, 0, 0, 0, 0},
        {"zero block align", Block(Wav(zeroAlign)), BAD, 0, 0, 0, 0, 0},
        {"reversed loop", Block(Wav(reversed)), BAD, 0, 0, 0, 0, 0},
        {"loop beyond the data", Block(Wav(pastData)), BAD, 0, 0, 0, 0, 0},
        {"seven channels", Block(Wav(sevenCh)), BAD, 0, 0, 0, 0, 0},
        {"ATRAC3plus tag", Block(Wav(atrac)), BAD, 0, 0, 0, 0, 0},
        {"fmt reaching past the block", Block(edge), BAD, 0, 0, 0, 0, 0},
        // The loop is counted in whole blocks as the IS14 codec plays them:
        // from the block the start sample begins to the one holding the
        // sample before the end.
        {"KLSF with a loop", Block(Klsf(640, 120, 64000, true, 640, 64000, 12000)), OK, KlarFourCC("IS14"),
         64000, 120, 11880, 12000},
        {"KLSF loop from inside a block", Block(Klsf(640, 120, 64000, true, 700, 64000, 12000)), OK,
         KlarFourCC("IS14"), 64000, 240, 11760, 12000},
        {"KLSF not IS14", Block(Klsf(640, 120, 64000, false, 0, 0, 12000, "AT3P")), UNSUP, 0, 0, 0, 0, 0},
        {"KLSF zero samples per block", Block(Klsf(0, 120, 64000, false, 0, 0, 12000)), BAD, 0, 0, 0, 0, 0},
        {"KLSF reversed loop", Block(Klsf(640, 120, 64000, true, 6400, 640, 12000)), BAD, 0, 0, 0, 0, 0},
        {"KLSF loop beyond sdat", Block(Klsf(640, 120, 64000, true, 0, 64000, 6000)), BAD, 0, 0, 0, 0, 0},
        {"KLSF nine channels", Block(Klsf(640, 540, 64000, false, 0, 0, 12000, "IS14", 9)), BAD, 0, 0, 0, 0,
         0},
        {"VAG file", Block(vagFile), OK, KlarFourCC("VAG "), 2800, 0, 0, 1600},
        {"VAG file without data", Block(vagEmpty), BAD, 0, 0, 0, 0, 0},
        {"bank tone of type vag", ToneBlock(vag), BAD, 0, 0, 0, 0, 0},
        {"bank tone of 8-bit PCM", ToneBlock(wav8), BAD, 0, 0, 0, 0, 0},
        {"unknown form", Block("ABCDxxxxxxxxxxxx"), UNSUP, 0, 0, 0, 0, 0},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The reader gets a pointer and no length, so a shorter string would be read past its end.
        ASSERT_EQ(c.block.size(), 1024u);
        stVoSound2StreamFormat f;
        EXPECT_EQ(_voSound2StreamReadHeader(reinterpret_cast<const uint8_t*>(c.block.data()), 0, &f),
                  c.result);
        if (c.result != OK) {
            EXPECT_EQ(f.nFormat, 0u);  // nothing to play
            continue;
        }
        EXPECT_EQ(f.nFormat, c.codec);
        EXPECT_EQ(f.nTotalSamples, c.total);
        EXPECT_EQ(f.nLoopStart, c.loopStart);
        EXPECT_EQ(f.nLoopLength, c.loopLength);
        EXPECT_EQ(f.nDataLength, c.dataLength);
    }
}

// The reader's format carries loops in bytes, but the 20-byte header it prepares for the PCM codec
// counts frames. That header holds channels, rate, total, loop start and loop length, where the
// length is 200000 - 1000 = 199000.
TEST(StreamHeader, PcmHeaderCarriesTheLoopInFramesAndTheDataFollowsItsChunk) {
    stWav w;
    w.smpl = true;
    w.loopStart = 1000;
    w.loopEnd = 200000;
    const std::string head = Wav(w);
    const std::string b = Block(head);
    stVoSound2StreamFormat f;
    ASSERT_EQ(_voSound2StreamReadHeader(reinterpret_cast<const uint8_t*>(b.data()), 0, &f), VOD_SOUND2_OK);
    EXPECT_EQ(f.nDataAddr, head.size());
    ASSERT_EQ(f.nHeaderSize, 20u);
    uint32_t h[5];
    // Copied out, as the header is a run of bytes and need not be aligned for 32-bit reads.
    std::memcpy(h, f.header, sizeof h);
    EXPECT_EQ(h[0], 2u);
    EXPECT_EQ(h[1], 44100u);
    EXPECT_EQ(h[2], 200000u);
    EXPECT_EQ(h[3], 1000u);
    EXPECT_EQ(h[4], 199000u);
}

// ---------------------------------------------------------------- streams on the core

class StreamTest : public nsSoundFixture::clLibTest {
protected:
    void SetUp() override {
        // The order matters: the library first, then the streams, then their buffer sizes, and the
        // allocation last because it uses those sizes.
        clLibTest::SetUp();
        ASSERT_EQ(voSound2StreamInit(1), VOD_SOUND2_OK);
        // Small blocks so that a few seconds of sound take several reads.
        ASSERT_EQ(voSound2StreamSetBuffer(0, 8192, 0, 0, 0, 2), VOD_SOUND2_OK);
        ASSERT_EQ(voSound2StreamAllocate(), VOD_SOUND2_OK);
        voSound2BusSetVol(1, 0);
    }
    void TearDown() override {
        {
            // The inner scope ends the pump once the streams have quit, before the base class
            // takes the library down.
            nsSoundFixture::clBlockPump pump;
            voSound2StreamQuit();
        }
        clLibTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string p = m_dir.file(name);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is handed out.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // A bank of music-like tones on bus 1: 0 one second, 1 the same looping.
    std::string MusicBank() {
        std::vector<nsMkdata::stToneDesc> tones(2);
        for (int i = 0; i < 2; ++i) {
            tones[i].rate = 44100;
            tones[i].channels = 1;
            // 441 Hz at 44100 is 100 samples a period, so one second holds whole periods and the
            // looping tone joins without a step.
            tones[i].samples = nsMkdata::SineTone(441, 44100, 44100);
            tones[i].outBus = 1;
            tones[i].flag = 3;
            tones[i].loop = i == 1;
        }
        return Write("music.vbk", nsMkdata::SoundBankBytes(40, tones));
    }
    // Steps blocks (and a frame step now and then) until pred holds.
    static bool Until(const std::function<bool()>& pred, int blocks = 4000) {
        // The sleep gives the real reader thread time to refill between blocks. Three 256-frame
        // blocks at 48 kHz last 16 ms, which is why every third pass advances the library by 16.
        // The limit counts blocks, so a condition that never holds ends in false instead of
        // hanging.
        for (int i = 0; i < blocks; ++i) {
            if (pred()) return true;
            if (i % 3 == 0) voSound2Main(16);
            klarCoreProcessBlock();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return pred();
    }
    // No sleep and no frame step here, so what happens depends on what the reader has already
    // delivered.
    static void Blocks(int n) {
        for (int i = 0; i < n; ++i) klarCoreProcessBlock();
    }
    // The highest volume the core holds for a playing voice.
    static float LoudestVoice() {
        float v = 0;
        for (int32_t i = 0; i < klarCoreGetNumVoices(); ++i)
            if (klarCoreVoiceIsPlaying(i)) v = std::max(v, klarCoreVoiceGetVolume(i));
        return v;
    }
    nsTest::clTempDir m_dir;
};

TEST_F(StreamTest, ReadyWaitsForGoAndFadeGoRampsOver187Blocks) {
    const std::string bank = MusicBank();
    ASSERT_EQ(voSound2StreamReadyEx(0, bank.c_str(), 0, 1), VOD_SOUND2_OK);
    // Status values as these tests use them: 0 idle, 1 started but not yet playing, 2 ready, 3
    // playing, 4 paused.
    ASSERT_TRUE(Until([] { return voSound2StreamGetStatus(0) == 2; }));
    EXPECT_EQ(voSound2StreamIsReady(0), 1);
    Blocks(20);
    EXPECT_EQ(voSound2StreamGetPlaySamples(0), 0);  // nothing heard before the go
    EXPECT_EQ(voSound2StreamGetTotalSamples(0), 44100);
    ASSERT_EQ(voSound2StreamFadeGo(0, 1000), VOD_SOUND2_OK);
    EXPECT_EQ(voSound2StreamGetStatus(0), 3);
    // The first block after the go is mixed at the fade's start, not at the
    // level the piece was prepared with.
    EXPECT_LT(LoudestVoice(), 1e-3f);
    // The level for the compressor is 0 dB once the fade-in has run out.
    int blocks = 0;
    voFLOAT db = -90;
    // A block lasts 256 / 48000 s, about 5.33 ms, so 1000 ms are 187.5 blocks and the level must
    // reach 0 dB in the 187th. The cap of 400 stops the loop if it never does.
    while (blocks < 400) {
        klarCoreProcessBlock();
        ++blocks;
        ASSERT_EQ(_voSound2StreamGetDecibelForComp(0, &db), VOD_SOUND2_OK);
        if (db >= 0) break;
    }
    EXPECT_EQ(blocks, 187);
    EXPECT_GT(LoudestVoice(), 0.1f);
    EXPECT_GT(voSound2StreamGetPlaySamples(0), 0);
    EXPECT_EQ(voSound2StreamStop(0), VOD_SOUND2_OK);
    EXPECT_TRUE(Until([] { return voSound2StreamGetStatus(0) == 0; }));
}

// The counters are atomic so the test may read them whichever thread a callback runs on.
struct stCalls {
    std::atomic<int> finished{0}, loops{0}, number{-1};
};
void OnFinish(voSINT32 n, void* arg) {
    // The number is stored before the count goes up, so a test that sees the new count also sees
    // its number.
    static_cast<stCalls*>(arg)->number = n;
    static_cast<stCalls*>(arg)->finished++;
}
void OnLoop(voSINT32 n, void* arg) {
    static_cast<stCalls*>(arg)->number = n;
    static_cast<stCalls*>(arg)->loops++;
}

TEST_F(StreamTest, FinishAndLoopCallbacksGetTheStreamNumber) {
    const std::string bank = MusicBank();
    stCalls calls;
    voSound2StreamSetCallback(0, &OnFinish, &calls);
    voSound2StreamSetLoopCallback(0, &OnLoop, &calls);
    ASSERT_EQ(voSound2StreamStartEx(0, bank.c_str(), 0, 0), VOD_SOUND2_OK);
    // Both conditions are needed, as the callback and the return to idle need not come in the same
    // step, and the next start requires an idle stream.
    ASSERT_TRUE(Until([&] { return calls.finished.load() == 1 && voSound2StreamGetStatus(0) == 0; }));
    EXPECT_EQ(calls.number.load(), 0);
    EXPECT_EQ(calls.loops.load(), 0);
    EXPECT_EQ(voSound2StreamGetLastError(0), VOD_SOUND2_OK);

    ASSERT_EQ(voSound2StreamStartEx(0, bank.c_str(), 0, 1), VOD_SOUND2_OK);
    // Two rounds show that the stream goes on looping after the first one.
    ASSERT_TRUE(Until([&] { return calls.loops.load() >= 2; }));
    EXPECT_EQ(voSound2StreamIsPlaying(0), 1);  // a loop streams until stopped
    EXPECT_EQ(calls.finished.load(), 1);
    // A start on a playing stream is refused and leaves it alone.
    EXPECT_EQ(voSound2StreamStartEx(0, bank.c_str(), 0, 0), VOD_SOUND2_NG);
    EXPECT_EQ(voSound2StreamGetStatus(0), 3);
    voSound2StreamStop(0);
    EXPECT_TRUE(Until([] { return voSound2StreamGetStatus(0) == 0; }));
}

TEST_F(StreamTest, FadeOutWhilePausedStopsAtOnce) {
    const std::string bank = MusicBank();
    ASSERT_EQ(voSound2StreamStartEx(0, bank.c_str(), 0, 1), VOD_SOUND2_OK);
    ASSERT_TRUE(Until([] { return voSound2StreamGetStatus(0) == 3; }));
    // A fade of no time sets the library's dB of the volume at once.
    EXPECT_EQ(voSound2StreamFade(0, 0.5f, 0), VOD_SOUND2_OK);
    voFLOAT db = 0;
    ASSERT_EQ(voSound2StreamGetVolDecibel(0, &db), VOD_SOUND2_OK);
    EXPECT_FLOAT_EQ(db, voSound2VolumeToDecibels(0.5f));
    voSound2StreamSetPause(0, 1);
    EXPECT_EQ(voSound2StreamGetStatus(0), 4);
    EXPECT_EQ(voSound2StreamIsPaused(0), 1);
    EXPECT_EQ(voSound2StreamFadeOut(0, 1000), VOD_SOUND2_OK);
    EXPECT_TRUE(Until([] { return voSound2StreamGetStatus(0) == 0; }, 200));
    // The stream is idle by now, so there is nothing left to fade.
    EXPECT_EQ(voSound2StreamFadeOut(0, 1000), VOD_SOUND2_ERROR_STREAM_NOT_PLAY);
}

TEST_F(StreamTest, FailedStartsReturnToIdleWithTheirError) {
    const std::string bank = MusicBank();
    stWav floatWav;
    floatWav.tag = 3;
    floatWav.bits = 32;
    floatWav.blockAlign = 8;
    floatWav.dataBytes = 8000;
    const std::string badWav = Write("float.wav", Wav(floatWav, std::string(8000, '\0')));
    const std::string longName(300, 'a');
    struct stCase {
        const char* name;
        std::string file;
        voSINT32 tone;
        voSINT32 error;
    } cases[] = {
        {"missing file", m_dir.file("none.vbk"), 0, VOD_SOUND2_ERROR_STREAM_FILE_NOT_OPEN},
        {"tone beyond the bank", bank, 2, VOD_SOUND2_ERROR_STREAM_INVALID_TONE_NO},
        {"float WAV", badWav, -1, VOD_SOUND2_ERROR_STREAM_INVALID_FORMAT},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A negative tone picks the plain start, for a file that is not a bank. In all three cases
        // the start itself succeeds: the failure shows up later, through the status and the last
        // error.
        ASSERT_EQ(c.tone < 0 ? voSound2StreamStart(0, c.file.c_str(), 0)
                             : voSound2StreamStartEx(0, c.file.c_str(), 0, c.tone),
                  VOD_SOUND2_OK);
        ASSERT_TRUE(Until([] { return voSound2StreamGetStatus(0) == 0; }));
        EXPECT_EQ(voSound2StreamGetLastError(0), c.error);
        EXPECT_EQ(voSound2StreamGetLastError(0), VOD_SOUND2_OK);  // the read clears it
        EXPECT_EQ(voSound2StreamGetPlaySamples(0), 0);
    }
    // A file shorter than its header says: the read fails, the stream keeps
    // its state until it is stopped.
    stWav cut;
    // The header promises 1000000 bytes and the file has 4000, so the format is accepted and only
    // the reading fails.
    cut.dataBytes = 1000000;
    const std::string shortWav = Write("short.wav", Wav(cut, std::string(4000, '\0')));
    ASSERT_EQ(voSound2StreamStart(0, shortWav.c_str(), 0), VOD_SOUND2_OK);
    // Reading the error clears it, which works here because Until returns on the first true result
    // and does not ask again.
    ASSERT_TRUE(Until([] { return voSound2StreamGetLastError(0) == VOD_SOUND2_ERROR_STREAM_READ_FAILED; }));
    EXPECT_EQ(voSound2StreamGetStatus(0), 1);
    EXPECT_EQ(voSound2StreamStop(0), VOD_SOUND2_OK);
    ASSERT_TRUE(Until([] { return voSound2StreamGetStatus(0) == 0; }));

    // A name of 300 characters is refused by the call itself, so the stream never leaves idle.
    EXPECT_EQ(voSound2StreamStart(0, longName.c_str(), 0), VOD_SOUND2_ERROR_STREAM_FILENAME_LENGTH_OVER);
    EXPECT_EQ(voSound2StreamGetStatus(0), 0);
    // The bank holds tones 0 and 1, which makes tone 2 above the first number beyond it.
    EXPECT_EQ(voSound2StreamGetToneNum(0, bank.c_str(), 0), 2);
}

TEST_F(StreamTest, AnIs14ContainerStreamsAndLoops) {
    // 64000 samples at 32 kHz are two seconds, and 1000 Hz has 32 samples a period, so the loop
    // over the whole piece joins cleanly.
    std::vector<int16_t> pcm = nsMkdata::SineTone(1000, 32000, 64000, -12.0);
    nsIs14Enc::stKlsfOptions o;
    o.nBitrate = 32000;
    o.blLoop = true;
    o.nLoopStart = 0;
    o.nLoopEnd = 64000;
    nsIs14Enc::stKlsf klsf;
    std::string error;
    ASSERT_TRUE(nsIs14Enc::EncodeKlsf(pcm, 1, o, klsf, error)) << error;
    const std::string file = Write("loop.klsf", klsf.sFile);
    stCalls calls;
    voSound2StreamSetLoopCallback(0, &OnLoop, &calls);
    ASSERT_EQ(voSound2StreamStart(0, file.c_str(), 0), VOD_SOUND2_OK);
    voSound2StreamSetBus(0, 1);
    ASSERT_TRUE(Until([] { return voSound2StreamGetStatus(0) == 3; }));
    EXPECT_EQ(voSound2StreamGetTotalSamples(0), 64000);
    // The sine is in the mix.
    double peak = 0;
    // 50 blocks are 12800 frames, about a quarter of a second; the peak is taken over all
    // channels.
    for (int b = 0; b < 50; ++b) {
        klarCoreProcessBlock();
        const float* m = klarCoreGetMasterBuffer();
        for (int i = 0; i < 256 * KLAR_CHANNELS; ++i) peak = std::max(peak, double(std::fabs(m[i])));
    }
    EXPECT_GT(peak, 0.01);
    // Two passes of two seconds need at least 750 blocks, so 8000 leaves room for a slow reader.
    ASSERT_TRUE(Until([&] { return calls.loops.load() >= 2; }, 8000));
    EXPECT_EQ(voSound2StreamGetLastError(0), VOD_SOUND2_OK);
    voSound2StreamStop(0);
    EXPECT_TRUE(Until([] { return voSound2StreamGetStatus(0) == 0; }));
}

TEST_F(StreamTest, TheReaderAsksForItsPriorityNamingItsOwnThread) {
    const std::string bank = MusicBank();
    const std::string fifo = m_dir.file("pipe");
    nsSysPrio::clSysPrioDaemon daemon(fifo, getuid());
    std::string error;
    ASSERT_TRUE(daemon.Start(error)) << error;
    // The path is global to the process, so it is kept here and put back at the end.
    const std::string old = sysprio_get_fifo_path();
    sysprio_set_fifo_path(fifo);
    // The looping tone keeps the reader alive, and its entry under /proc can still be found below.
    ASSERT_EQ(voSound2StreamStartEx(0, bank.c_str(), 0, 1), VOD_SOUND2_OK);
    ASSERT_TRUE(daemon.WaitForRequests(1, 5000));
    const auto r = daemon.Requests();
    ASSERT_EQ(r.size(), 1u);  // the thread's own request, none from the caller
    // On Linux the main thread's id equals the process id, so a different number means another
    // thread asked.
    EXPECT_NE(r[0].target, getpid());
    EXPECT_EQ(access(("/proc/self/task/" + std::to_string(r[0].target)).c_str(), F_OK),
              0);  // a thread of ours
    EXPECT_EQ(r[0].value1, SCHED_RR);
    EXPECT_EQ(r[0].value2, 83);
    voSound2StreamStop(0);
    EXPECT_TRUE(Until([] { return voSound2StreamGetStatus(0) == 0; }));
    // The next playback's reader asks for itself; nothing names the last one.
    _voSound2StreamSetThreadPriority(80);
    ASSERT_EQ(voSound2StreamStartEx(0, bank.c_str(), 0, 1), VOD_SOUND2_OK);
    ASSERT_TRUE(daemon.WaitForRequests(2, 5000));
    // Gives a stray third request time to arrive before the count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto r2 = daemon.Requests();
    ASSERT_EQ(r2.size(), 2u);
    EXPECT_NE(r2[1].target, r[0].target);
    EXPECT_NE(r2[1].target, getpid());
    EXPECT_EQ(r2[1].value2, 80);
    // Puts back the priority the first playback asked for, as the setting outlasts the stream.
    _voSound2StreamSetThreadPriority(83);
    voSound2StreamStop(0);
    EXPECT_TRUE(Until([] { return voSound2StreamGetStatus(0) == 0; }));
    sysprio_set_fifo_path(old);
    daemon.Stop();
}

// ---------------------------------------------------------------- the interface

TEST(StreamInterface, NumbersCountsAndTheLastErrorRule) {
    // No fixture is used here, so the stream part is not initialised yet and the calls must say
    // so.
    EXPECT_EQ(voSound2StreamQuit(), VOD_SOUND2_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(voSound2StreamGetLastError(0), VOD_SOUND2_ERROR_NOT_INITIALIZED);
    EXPECT_EQ(voSound2StreamInit(9), VOD_SOUND2_NG);
    // Zero streams is accepted but initialises nothing: the next call succeeds instead of
    // reporting a second initialisation.
    EXPECT_EQ(voSound2StreamInit(0), VOD_SOUND2_OK);
    ASSERT_EQ(voSound2StreamInit(1), VOD_SOUND2_OK);
    EXPECT_EQ(voSound2StreamInit(1), VOD_SOUND2_ERROR_ALREADY_INITIALIZED);
    EXPECT_EQ(_voSound2StreamGetStreamNum(), 1);
    EXPECT_EQ(voSound2StreamGetLastError(5), VOD_SOUND2_ERROR_STREAM_INVALID_ID);
    EXPECT_EQ(voSound2StreamGetLastError(5), VOD_SOUND2_OK);  // reported once
    EXPECT_EQ(voSound2StreamGetLastError(0), VOD_SOUND2_OK);
    // Asking about a bad number raises the error itself, and the following read clears it, so this
    // third query for 5 reports it again.
    EXPECT_EQ(voSound2StreamGetLastError(5), VOD_SOUND2_ERROR_STREAM_INVALID_ID);
    EXPECT_EQ(voSound2StreamIsPlaying(3), VOD_SOUND2_ERROR_STREAM_INVALID_ID);
    // -1 addresses all streams and succeeds even when none plays, whereas naming idle stream 0 is
    // an error.
    EXPECT_EQ(voSound2StreamStop(-1), VOD_SOUND2_OK);  // idle streams too
    EXPECT_EQ(voSound2StreamStop(0), VOD_SOUND2_ERROR_STREAM_NOT_PLAY);
    EXPECT_EQ(voSound2StreamSetPlayCursor(0, 0), VOD_SOUND2_NG);
    voFLOAT db = 0;
    EXPECT_EQ(_voSound2StreamGetDecibelForComp(0, &db), VOD_SOUND2_NG);
    // Unallocated: a start is refused, not run on missing buffers.
    EXPECT_EQ(voSound2StreamStart(0, "x.wav", 0), VOD_SOUND2_ERROR_STREAM_BUFFER_SIZE_ERROR);
    EXPECT_EQ(voSound2StreamQuit(), VOD_SOUND2_OK);
    EXPECT_EQ(_voSound2StreamGetStreamNum(), 0);
}

std::atomic<int> s_allocsLeft{0};
// The count drops on each call: with 1 left the first request succeeds and the second gets null.
// It then goes below zero and further requests fail until a test sets it again.
void* Scarce(voUINT32 size) { return s_allocsLeft-- > 0 ? std::malloc(size) : nullptr; }
void Release(void* p) { std::free(p); }

TEST(StreamInterface, AFailedAllocationLeavesNoHalfBuiltStream) {
    // Both hooks go in before the first init and come out after the last quit, so each block is
    // freed by the partner of the function that allocated it.
    voSound2SetMemAllocFunc(&Scarce);
    voSound2SetMemFreeFunc(&Release);
    s_allocsLeft = 1;  // the first of two streams, not the second
    EXPECT_EQ(voSound2StreamInit(2), VOD_SOUND2_NG);
    EXPECT_EQ(_voSound2StreamGetStreamNum(), 0);
    s_allocsLeft = 2;  // the stream and its read block, not the ring
    ASSERT_EQ(voSound2StreamInit(1), VOD_SOUND2_OK);
    voSound2StreamSetBuffer(0, 4096, 0, 0, 0, 2);
    EXPECT_EQ(voSound2StreamAllocate(), VOD_SOUND2_NG);
    EXPECT_EQ(voSound2StreamStart(0, "x.wav", 0), VOD_SOUND2_ERROR_STREAM_BUFFER_SIZE_ERROR);
    // Three allocations cover what the failed attempt needed, so this one can complete.
    s_allocsLeft = 3;
    EXPECT_EQ(voSound2StreamAllocate(), VOD_SOUND2_OK);  // a later try may succeed
    EXPECT_EQ(voSound2StreamQuit(), VOD_SOUND2_OK);
    voSound2SetMemAllocFunc(nullptr);
    voSound2SetMemFreeFunc(nullptr);
}

}  // namespace
