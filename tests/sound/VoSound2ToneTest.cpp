// Tone queries and the tone name table reader.
#include "LibHarness.h"
#include "sound/VoSound2File.h"

#include <unistd.h>

using namespace nsSoundFixture;
using nsMkdata::stToneDesc;

class ToneQueries : public clLibTest {};

TEST_F(ToneQueries, LengthsLinksLevelsAndPlayingState) {
    stToneDesc pcm = Tone(441, 22050);  // 1 s at 22,050 Hz
    pcm.loop = true;
    // Two links mean the two tones that follow this one in the bank, which is why the query below
    // returns 1 and 2.
    pcm.linkNum = 2;
    pcm.user[2] = 77;
    stToneDesc vag = Tone(441, 2800);
    vag.format = 2;
    stToneDesc nine = Tone();
    nine.format = 9;
    const voSINT32 h = Bank({pcm, vag, nine}, 42);
    voUINT32 n = 0, ms = 0;
    ASSERT_EQ(voSound2ToneGetTotalSamplesHandle(h, 0, &n), VOD_SOUND2_OK);
    EXPECT_EQ(n, 22050u);
    ASSERT_EQ(voSound2ToneGetTotalTimeID(42, 0, &ms), VOD_SOUND2_OK);
    EXPECT_EQ(ms, 1000u);
    ASSERT_EQ(voSound2ToneGetTotalSamplesHandle(h, 1, &n), VOD_SOUND2_OK);
    EXPECT_EQ(n, 2800u);  // 100 blocks of 28
    // A format the library does not know is no error for this query; it succeeds with a length of
    // 0 ms.
    ASSERT_EQ(voSound2ToneGetTotalTimeHandle(h, 2, &ms), VOD_SOUND2_OK);
    EXPECT_EQ(ms, 0u);
    EXPECT_TRUE(voSound2ToneIsLoopHandle(h, 0));
    EXPECT_FALSE(voSound2ToneIsLoopHandle(h, 1));
    EXPECT_EQ(voSound2ToneGetFileFormatID(42, 1), 2);
    // The bank holds tones 0 to 2, so index 3 tests the first one past the end.
    EXPECT_EQ(voSound2ToneGetFileFormatHandle(h, 3), -1);
    // The query is given no array size, so the caller must provide room for every link of the
    // tone, here two.
    voSINT32 links[2] = {-1, -1}, num = 0;
    ASSERT_EQ(voSound2ToneGetLinkInfoID(42, 0, links, &num), VOD_SOUND2_OK);
    EXPECT_EQ(num, 2);
    EXPECT_EQ(links[0], 1);
    EXPECT_EQ(links[1], 2);
    voSINT32 u = 0;
    ASSERT_EQ(voSound2ToneGetUserParamHandle(h, 0, 2, &u), VOD_SOUND2_OK);
    EXPECT_EQ(u, 77);
    // Set through the bank id and read back through the handle: both ways must reach the same tone
    // record.
    ASSERT_EQ(voSound2ToneSetVolID(42, 1, -7.5f), VOD_SOUND2_OK);
    float v = 0;
    ASSERT_EQ(voSound2ToneGetVolHandle(h, 1, &v), VOD_SOUND2_OK);
    EXPECT_FLOAT_EQ(v, -7.5f);
    EXPECT_FALSE(voSound2ToneIsPlaying(42, 1));
    voUINT32 id;
    ASSERT_EQ(voSound2KeyOnHandle(h, 1, &id), VOD_SOUND2_OK);
    // The changed level is picked up at key-on and becomes the base level of the new voice.
    EXPECT_FLOAT_EQ(Chan(ChOf(id)).fBaseDecibel, -7.5f);
    EXPECT_TRUE(voSound2ToneIsPlaying(42, 1));
    EXPECT_TRUE(voSound2ToneWaveIsPlayingID(42, 1));
    EXPECT_TRUE(voSound2ToneBankIsPlaying(42));
    // The chain of tone 0 covers tone 2 too, its last link.
    EXPECT_TRUE(voSound2ToneLinkIsPlaying(42, 0));
    EXPECT_EQ(voSound2ToneGetVolHandle(9, 0, &v), VOD_SOUND2_ERROR_BANK_NOT_REGISTERED_HANDLE);
    // A format block too short for a field reads as 0 frames.
    voSINT32 fmtOk = voSound2WaveGetChNum(1, "\1\0\2\0", 4);
    // The channel count is the second 16-bit field, bytes 2 and 3. Four bytes just hold it, and
    // three cut it in half.
    EXPECT_EQ(fmtOk, 2);
    EXPECT_EQ(voSound2WaveGetChNum(1, "\1\0\2\0", 3), 0);
}

TEST(ToneStrings, FieldsOnlyInsideTheTable) {
    const std::string t = nsMkdata::ToneNameTableBytes(9, "engine", {{"idle", "idle.wav"}, {"rev", "rev.wav"}});
    EXPECT_EQ(voSound2ToneStringGetBankID(t.data(), t.size()), 9);
    EXPECT_EQ(voSound2ToneStringGetToneNum(t.data(), t.size()), 2);
    EXPECT_STREQ(voSound2ToneStringGetBankName(t.data(), t.size()), "engine");
    EXPECT_STREQ(voSound2ToneStringGetToneName(t.data(), t.size(), 1), "rev");
    EXPECT_STREQ(voSound2ToneStringGetWaveName(t.data(), t.size(), 0), "idle.wav");
    // The table has tones 0 and 1, so these are the nearest indices outside it on either side.
    for (voSINT32 bad : {-1, 2}) EXPECT_EQ(voSound2ToneStringGetToneName(t.data(), t.size(), bad), nullptr);
    // Losing the last byte cuts into the last wave name, which must then be withheld instead of
    // returned without its end.
    EXPECT_EQ(voSound2ToneStringGetWaveName(t.data(), t.size() - 1, 1), nullptr);
    EXPECT_EQ(voSound2ToneStringGetBankName(t.data(), 63), nullptr);
    EXPECT_EQ(voSound2ToneStringGetToneNum(nullptr, 0), -1);
    // Found by the fuzz target: an empty wave-name field at the table's end.
    const std::string empty = nsMkdata::ToneNameTableBytes(1, "x", {{"tone", ""}}, 36, 0);
    EXPECT_STREQ(voSound2ToneStringGetToneName(empty.data(), empty.size(), 0), "tone");
    // A field with no room even for a terminator gives a null pointer, not an empty string, while
    // the tone name before it stays readable.
    EXPECT_EQ(voSound2ToneStringGetWaveName(empty.data(), empty.size(), 0), nullptr);
}

TEST(SoundFileLayer, SlotsDescriptorsAndErrors) {
    voSound2FileInit_linux();
    // A writable array is needed because mkstemp replaces the X characters in place.
    char path[] = "/tmp/rgsoundfileXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "abcdef", 6), 6);
    close(fd);
    std::vector<voSINT32> open;
    // Handles are 765 plus the slot number, so sixteen opens give 765 to 780 and the seventeenth
    // finds no slot.
    for (int i = 0; i < 16; ++i) open.push_back(voSound2FileOpen_linux(path, nullptr));
    EXPECT_EQ(open.front(), 765);
    EXPECT_EQ(open.back(), 780);
    EXPECT_EQ(voSound2FileOpen_linux(path, nullptr), VOD_SOUND2_FILE_ERROR_NO_SLOT);
    EXPECT_EQ(voSound2FileClose_linux(770), 0);
    // Slot 5 is the only free one after the close, so its handle, 770, is given out again.
    EXPECT_EQ(voSound2FileOpen_linux(path, nullptr), 770);
    char buf[8] = {};
    EXPECT_EQ(voSound2FileSeek_linux(765, 2), 2);
    // From offset 2 four of the six bytes remain, so the read is short. The zeroed buffer supplies
    // the terminator for the string comparison.
    EXPECT_EQ(voSound2FileRead_linux(765, buf, 8), 4);
    EXPECT_STREQ(buf, "cdef");
    EXPECT_EQ(voSound2FileRead_linux(765, buf, 8), 0);
    // These handles lie just outside 765 to 780. The error is a negative 32-bit code widened with
    // its sign, here -2147483643, so it cannot be confused with a byte count.
    for (voSINT32 bad : {764, 781}) EXPECT_EQ(voSound2FileRead_linux(bad, buf, 1), int64_t(voSINT32(0x80000005)));
    // One more than the highest signed 32-bit offset. The cast comes before the shift so that the
    // shift is done in 64 bits.
    EXPECT_EQ(voSound2FileSeek_linux(765, int64_t(1) << 31), int64_t(voSINT32(0x80000007)));
    voSound2FileQuit_linux();
    voSound2FileInit_linux();
    // The slots were in use before Quit, so this shows that none survives into the next Init.
    EXPECT_EQ(voSound2FileRead_linux(765, buf, 1), int64_t(voSINT32(0x80000005)));
    EXPECT_EQ(voSound2FileOpen_linux("/nonexistent/x", nullptr), VOD_SOUND2_FILE_ERROR_OPEN);
    // Getting the first handle proves that the failed open above did not keep a slot.
    EXPECT_EQ(voSound2FileOpen_linux(path, nullptr), 765);
    voSound2FileQuit_linux();
    unlink(path);
}
