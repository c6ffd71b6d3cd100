// Bank files: loaded with their sizes, a missing or refused one leaves the
// object empty with one line on standard output, and the image is freed.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/clAudio.h"
#include "audio/clAudioBank.h"
#include "mkdata/SoundBank.h"
#include "sound/VoSound2.h"
#include "sound/core/KlarCoreSystem.h"
#include "support/TestSupport.h"

namespace {

// Takes one bank object through good, failing and repeated loads on a sound library started
// without an output device. The fixture brings up the core first, then the library, from
// configuration bytes kept in a member that outlives voSound2Quit. The error-text test calls a
// plain lookup and runs without the fixture.
class AudioBank : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(klarCoreInitWithoutDevice());
        m_config = nsMkdata::SoundConfigBytes(nsMkdata::GameSoundConfig());
        ASSERT_EQ(voSound2Init(m_config.data(), m_config.size()), VOD_SOUND2_OK);
    }
    void TearDown() override { voSound2Quit(); }
    std::string m_config;
};

TEST_F(AudioBank, LoadFreeAndDamagedFiles) {
    nsTest::clTempDir dir;
    nsMkdata::stToneDesc t;
    t.samples = nsMkdata::SineTone(440, 22050, 2205);
    const std::string good = nsMkdata::SoundBankBytes(3, {t});
    nsTest::WriteFile(dir.file("good.vbk"), good);
    nsTest::WriteFile(dir.file("short.vbk"), good.substr(0, 40));
    // Same length as the good image with only the first byte changed, so the refusal comes from
    // content, not size.
    std::string endian = good;
    endian[0] = 9;
    nsTest::WriteFile(dir.file("endian.vbk"), endian);

    nsAudio::clAudioBank b;
    ASSERT_TRUE(b.LoadBank(dir.file("good.vbk").c_str()));
    EXPECT_TRUE(b.IsLoaded());
    const struct {
        const char* file;
    } bad[] = {{"missing.vbk"}, {"short.vbk"}, {"endian.vbk"}};
    // Only the first pass starts with a bank loaded, so the missing file is the case that shows a
    // failed load dropping the old bank.
    for (const auto& c : bad) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(b.LoadBank(dir.file(c.file).c_str())) << c.file;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(b.IsLoaded()) << c.file;  // the bank held before is freed first
        EXPECT_EQ(out.rfind("[clAudio] cannot load bank " + dir.file(c.file) + ": ", 0), 0u) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
    // A failed load leaves the object usable. The second FreeBank returns false because the first
    // already emptied it.
    ASSERT_TRUE(b.LoadBank(dir.file("good.vbk").c_str()));
    EXPECT_TRUE(b.FreeBank());
    EXPECT_FALSE(b.FreeBank());
}

TEST(AudioErrorList, TextsOfResults) {
    EXPECT_EQ(nsAudio::GetErrorLog(0, false), "成功");
    EXPECT_EQ(nsAudio::GetErrorLog(0, true), "");
    EXPECT_EQ(nsAudio::GetErrorLog(VOD_SOUND2_ERROR_ALREADY_INITIALIZED, false), "初期化済み.");
    // Two named voice errors and an arbitrary 12345 share one fallback text, compared exactly as
    // spelled.
    EXPECT_EQ(nsAudio::GetErrorLog(VOD_SOUND2_ERROR_VOICE_INVALID_FORMAT, false), "unkown error");
    EXPECT_EQ(nsAudio::GetErrorLog(VOD_SOUND2_ERROR_VOICE_INVALID_DELAY_LINK, false), "unkown error");
    EXPECT_EQ(nsAudio::GetErrorLog(12345, false), "unkown error");
}

}  // namespace
