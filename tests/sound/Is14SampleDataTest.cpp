// The IS14 sample data and the encoder command.
#include <gtest/gtest.h>

#include "CodecHarness.h"
#include "Is14Fixtures.h"
#include "support/TestSupport.h"
#include "is14enc/Is14Signals.h"
#include "mkdata/Mkdata.h"

using namespace nsSoundFixture;

// Checks the sample sound from the written file to the decoded frames: Mkdata writes the data set
// into a temporary directory, and the file read back from there is handed to the codec as one
// buffer.
TEST(Is14SampleData, TestSoundLoopsWholeAtItsRate) {
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("sound/test_is14", dir.path(), error)) << error;
    const std::string file = nsTest::ReadFile(dir.file("data/sound/jp/sample/test_is14.klsf"));
    // The size is checked first because substr throws when its start lies past the end of the
    // string.
    ASSERT_GT(file.size(), 12u);
    EXPECT_EQ(file.substr(8, 4), "IS14");
    clCodecHarness h("IS14");
    ASSERT_EQ(h.Init(file), 0);
    EXPECT_EQ(h.attr.nNumChannels, 1u);
    EXPECT_EQ(h.attr.nLoopCnt, -1);
    // 100 blocks of 80 bytes: a tenth of the PCM's size.
    EXPECT_LT(file.size(), 64000u * 2 / 10 + 100);
    // Each pass asks for exactly one length of the sound, so each reaches the loop end and reports
    // flag 2. The second pass can only be loud if the codec really went back and decoded again.
    for (int pass = 0; pass < 2; ++pass) {
        auto d = h.Decode(64000);
        EXPECT_EQ(d.frames, 64000u);
        EXPECT_EQ(d.flag, 2u);
        float loud = 0.0f;
        for (uint32_t i = 0; i < d.frames; ++i) loud = std::max(loud, std::fabs(d.at(i, 0)));
        EXPECT_GT(loud, 0.05f);
    }
}

// The tool and the library get the same samples, bit rate and loop, and their files must match
// byte for byte. The loop starts at 640, a multiple of the frame length, while its end at 12000
// lies inside a frame.
TEST(Is14SampleData, EncoderCommandWritesWhatTheLibraryWrites) {
    nsTest::clTempDir dir;
    const auto x = nsIs14Enc::Tones(0.5, 5000.0, {800.0});
    nsTest::WriteFile(dir.file("in.wav"), Wav(1, 32000, Samples16(x, false)));
    const std::string tool = nsTest::BinDir() + "/tools/is14enc/is14enc";
    auto r = nsTest::Run({tool, dir.file("in.wav"), dir.file("out.klsf"), "--rate", "48000", "--loop", "640", "12000"});
    ASSERT_EQ(r.status, 0) << r.err;
    nsIs14Enc::stKlsfOptions o;
    o.nBitrate = 48000;
    o.blLoop = true;
    o.nLoopStart = 640;
    o.nLoopEnd = 12000;
    nsIs14Enc::stKlsf want;
    std::string error;
    ASSERT_TRUE(nsIs14Enc::EncodeKlsf(x, 1, o, want, error));
    EXPECT_EQ(nsTest::ReadFile(dir.file("out.klsf")), want.sFile);

    // Status 1 stands for a complete command line whose values or input file are refused, such as
    // a loop start of 100. Status 2 stands for a command line that is itself incomplete: no output
    // name, or an option without its value.
    struct stBad {
        std::vector<std::string> args;
        int status;
    } bad[] = {
        {{dir.file("in.wav"), dir.file("o.klsf"), "--rate", "44100"}, 1},
        {{dir.file("in.wav"), dir.file("o.klsf"), "--loop", "100", "12000"}, 1},
        {{dir.file("missing.wav"), dir.file("o.klsf")}, 1},
        {{dir.file("in.wav")}, 2},
        {{dir.file("in.wav"), dir.file("o.klsf"), "--rate"}, 2},
    };
    for (const stBad& b : bad) {
        std::vector<std::string> argv = {tool};
        argv.insert(argv.end(), b.args.begin(), b.args.end());
        auto res = nsTest::Run(argv);
        EXPECT_EQ(res.status, b.status) << res.err;
        EXPECT_FALSE(res.err.empty());
    }
}

TEST(Is14SampleData, LoudSourcesComeDownUntilNothingClamps) {
    struct stCase {
        const char* what;
        std::vector<int16_t> pcm;
        bool lowered;
    } cases[] = {
        {"a full-scale 200 Hz tone", nsIs14Enc::Tones(0.5, 32000.0, {200.0}), true},
        {"a quiet tone", nsIs14Enc::Tones(0.5, 2000.0, {200.0}), false},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.what);
        nsIs14Enc::stKlsfOptions o;
        nsIs14Enc::stKlsf k;
        std::string error;
        ASSERT_TRUE(nsIs14Enc::EncodeKlsf(c.pcm, 1, o, k, error));
        // The plain encode comes first to show that the case is what it claims: only the loud tone
        // clamps before any lowering.
        EXPECT_EQ(k.nClamps > 0, c.lowered);
        // The loud case needs a negative gain, so a call that left this 1.0 untouched would fail
        // there.
        double gain = 1.0;
        ASSERT_TRUE(nsIs14Enc::EncodeKlsfUnclamped(c.pcm, 1, o, k, gain, error)) << error;
        EXPECT_EQ(k.nClamps, 0u);
        EXPECT_EQ(gain < 0.0, c.lowered) << gain;
        EXPECT_GT(gain, -20.0);
    }
}
