// racerun --sound: the race engine's own calls drive the engine model and the
// car loops through the sound layer on the real device; the capture holds
// sound while the race runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "mkdata/DefaultTrail.h"
#include "mkdata/Mkdata.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"

namespace {

TEST(RaceRunSound, TheRaceEngineIsHeard) {
    nsTest::clTempDir dir;
    std::string error;
    ASSERT_TRUE(nsMkdata::WriteAll(dir.path(), error, {nsMkdata::kDefaultTrailWriter})) << error;
    nsTest::clGameSound sound;
    const std::string why = sound.setUp(dir.path());
    if (!why.empty()) GTEST_SKIP() << why;
    const nsTest::stRunResult r = nsTest::Run({nsTest::BinDir() + "/tools/racerun/racerun", "--sound",
                                               dir.path(), "--seconds", "3", "--input", "full"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("[clAudio]"), std::string::npos) << r.out;  // every bank loaded
    const std::string raw = sound.capture();
    const size_t frames = raw.size() / 24;
    ASSERT_GT(frames, 48000u) << "the device ran for the race";
    // The engine idles through the count-down: its layers are in the capture.
    double sum = 0;
    for (size_t i = frames / 2; i < frames; ++i) {
        int32_t l;
        std::memcpy(&l, raw.data() + i * 24, 4);
        sum += (double(l) / 2147483648.0) * (double(l) / 2147483648.0);
    }
    const double rms = std::sqrt(sum / double(frames - frames / 2));
    EXPECT_GT(rms, 1e-4) << rms;
}

}  // namespace
