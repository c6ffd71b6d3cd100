// The run command's choice of sound output (tools/scripts/sound.sh): with a
// sound server it adds a 5.1 sink of the game's own and removes it again;
// without server or card it starts a private null sink and stops it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/TestSupport.h"

namespace {

// Runs the set-up, shows what it made, and tears it down, in one shell.
nsTest::stRunResult RunChoice(const std::string& work, const std::vector<std::string>& env) {
    const std::string script = "source '" + nsTest::SourceDir() +
                               "/tools/scripts/sound.sh'; rg_sound_setup \"$1\" || exit 3; "
                               "echo \"config=$ALSA_CONFIG_PATH\"; cat \"$ALSA_CONFIG_PATH\"; "
                               "pactl list short modules | grep -c 'sink_name=racegame'; "
                               "rg_sound_teardown; pactl list short modules 2>/dev/null | grep -c 'sink_name=racegame'; true";
    std::vector<std::string> argv = {"/usr/bin/env", "-i"};
    argv.insert(argv.end(), env.begin(), env.end());
    argv.insert(argv.end(), {"/bin/bash", "-c", script, "sound", work});
    return nsTest::Run(argv);
}

TEST(SoundScript, AServerGetsASinkOfTheGameOwnThatGoesAtTheEnd) {
    const char* server = std::getenv("RG_PULSE_SERVER");
    if (!server) GTEST_SKIP() << "PulseAudio is not running (tests/env/20-pulse.sh)";
    nsTest::clTempDir dir;
    const nsTest::stRunResult r = RunChoice(dir.path(), {"PATH=/usr/bin:/bin", std::string("PULSE_SERVER=") + server});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("sound: the sound server's default output", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("config=" + dir.path() + "/asound-racegame.conf"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("pcm.surround51 { type pulse device \"racegame\" }"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ctl.default { type pulse sink \"racegame\" source \"racegame.monitor\" }"),
              std::string::npos);
    // The module was there while the game would run, and is gone after.
    EXPECT_NE(r.out.find("}\n1\n0\n"), std::string::npos) << r.out;
}

TEST(SoundScript, TheUserConfigurationIsUsedAsItIs) {
    nsTest::clTempDir dir;
    const nsTest::stRunResult r =
        RunChoice(dir.path(), {"PATH=/usr/bin:/bin", "ALSA_CONFIG_PATH=" + dir.file("mine.conf")});
    EXPECT_EQ(r.out.rfind("sound: the ALSA configuration " + dir.file("mine.conf"), 0), 0u) << r.out << r.err;
}

TEST(SoundScript, NeitherServerNorCardGivesAPrivateNullSink) {
    nsTest::clTempDir dir;
    // A cleared environment: no server reachable, and this machine has no card.
    const nsTest::stRunResult r = RunChoice(dir.path(), {"PATH=/usr/bin:/bin", "HOME=" + dir.path()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("sound: no sound server or card here: a private null sink (the game is silent", 0), 0u)
        << r.out << r.err;
    EXPECT_NE(r.out.find("}\n1\n0\n"), std::string::npos) << r.out;
}

}  // namespace
