// The game's sound layer where no sound starts: before the layer exists and
// after its start-up fails, every call does nothing and answers neutrally.
// Needs the test sound server's device but not its timing: nothing is mixed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "audio/SNDApi.h"
#include "audio/clAudio.h"
#include "audio/clAudioControl.h"
#include "mkdata/Mkdata.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"

namespace {

using namespace nsAudio;

TEST(AudioPitch, RatesToCents) {
    const struct {
        int base, offset, cents;
    } cases[] = {
        {22050, 0, 0}, {22050, 22050, 1200}, {22050, 200000, 3634}, {22050, -22050, -9600}, {0, 100, -9600}};
    for (const auto& c : cases) EXPECT_EQ(clAudioControl::PitchCents(c.base, c.offset), c.cents) << c.offset;
}

TEST(AudioNoLayer, EveryCallIsHarmlessBeforeAndAfterAFailedStart) {
    // No layer at all.
    EXPECT_EQ(SNDOneshotPlay(ONESHOT_CREDIT), 0);
    EXPECT_FALSE(SNDIsPlayCoinZeroVolume());
    SNDSetMasterVolume(3, true);
    SNDPlayAir();
    SNDEngineSetRpm(0, 5000);
    EXPECT_FALSE(SNDLoopIsPlaying(CAR_SOUND_AIR));
    // A folder without config.bin, one without config_3d.bin, and one whose
    // config_3d.bin is refused (shorter than its header).
    const struct {
        const char* remove;
        const char* replace;  // null: the file is removed
        const char* message;
    } cases[] = {{"data/sound/jp/sample/config.bin", nullptr, "[clAudio] failed to init voSount2\n"},
                 {"data/sound/jp/sample/config_3d.bin", nullptr, "[clAudio] failed to init voSount2_3D\n"},
                 {"data/sound/jp/sample/config_3d.bin", "\x01\x02\x03 short",
                  "[clAudio] failed to init voSount2_3D\n"}};
    for (const auto& c : cases) {
        nsTest::clTempDir dir;
        std::string error;
        // The start reads nothing but the two configurations before it fails.
        for (const char* w : {"sound/config", "sound/config_3d"})
            ASSERT_TRUE(nsMkdata::Write(w, dir.path(), error)) << w << ": " << error;
        ASSERT_EQ(std::remove(dir.file(c.remove).c_str()), 0);
        if (c.replace) nsTest::WriteFile(dir.file(c.remove), c.replace);
        // The library opens the device before the 3D step fails (and a
        // missing device ends the process): the test sound server's sink.
        nsTest::clGameSound sound;
        ASSERT_EQ(sound.setUp(dir.path()), "");
        nsTest::clScopedCwd cwd(dir.path());
        testing::internal::CaptureStdout();
        {
            clAudio audio;
            EXPECT_FALSE(clAudio::IsReady());
            audio.update();
            EXPECT_EQ(SNDOneshotPlay(ONESHOT_CREDIT), 0);
            SNDSetSeVolume(0);
            EXPECT_FALSE(SNDIsPlayCoinZeroVolume());
            SNDLoopInitialize(0, 0, 0);
            SNDStopAll();
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, std::string(c.message) + "[clAudio] quit voSound2\n") << c.remove;
    }
}

}  // namespace
