// The run command's choice of sound output (tools/scripts/sound.sh): with a
// sound server it adds a 5.1 sink of the game's own and removes it again;
// without server or card it starts a private null sink and stops it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mkdata/Mkdata.h"
#include "support/TestSupport.h"

namespace {

// Runs the set-up, shows what it made, and tears it down, in one shell.
nsTest::stRunResult RunChoice(const std::string& work, const std::vector<std::string>& env) {
    const std::string script =
        "source '" + nsTest::SourceDir() +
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
    const nsTest::stRunResult r =
        RunChoice(dir.path(), {"PATH=/usr/bin:/bin", std::string("PULSE_SERVER=") + server});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.rfind("sound: the sound server's default output", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("config=" + dir.path() + "/asound-racegame.conf"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("pcm.surround51 { type pulse device \"racegame\" handle_underrun false }"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ctl.default { type pulse sink \"racegame\" source \"racegame_input\" }"),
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
    EXPECT_EQ(r.out.rfind("sound: no sound server or card here: a private null sink (the game is silent", 0),
              0u)
        << r.out << r.err;
    EXPECT_NE(r.out.find("}\n1\n0\n"), std::string::npos) << r.out;
}

// One second of 6-channel 16-bit 48 kHz sound, a tone of its own on each
// channel in ALSA's 5.1 order (FL FR RL RR C LFE).
const double kChannelTone[6] = {500, 700, 900, 1100, 1300, 1500};
std::string SixChannelWav() {
    const uint32_t frames = 48000, data = frames * 12;
    std::string w = "RIFF";
    auto u32 = [&w](uint32_t v) { w.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&w](uint16_t v) { w.append(reinterpret_cast<const char*>(&v), 2); };
    u32(36 + data);
    w += "WAVEfmt ";
    u32(16), u16(1), u16(6), u32(48000), u32(48000 * 12), u16(12), u16(16);
    w += "data";
    u32(data);
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < 6; ++c)
            u16(uint16_t(int16_t(6000 * std::sin(2 * M_PI * kChannelTone[c] * i / 48000.0))));
    return w;
}

// Energy of one frequency in one channel of 2-channel 16-bit 48 kHz sound.
double Tone(const std::string& raw, int channel, double freq) {
    const size_t frames = raw.size() / 4;
    double re = 0, im = 0;
    for (size_t i = 0; i < frames; ++i) {
        int16_t v;
        std::memcpy(&v, raw.data() + i * 4 + channel * 2, 2);
        const double a = 2 * M_PI * freq * double(i) / 48000.0;
        re += v / 32768.0 * std::cos(a);
        im += v / 32768.0 * std::sin(a);
    }
    return frames ? (re * re + im * im) / double(frames) : 0;
}

// The private server's stereo null sink stands for a desktop's card: the
// game's 5.1 reaches its monitor folded, and the game's sound start (the
// sound demo's, which sets the Master of "default" to full and turns its
// capture down) leaves that sink's volume and its monitor's mute alone.
TEST(SoundScript, TheGameSinkFoldsOntoTheStereoOutputAndLeavesItsLevelsAlone) {
    nsTest::clTempDir dir;
    std::string error;
    // The sound layer's start needs its configuration and effect banks only.
    std::vector<std::string> skip;
    for (const std::string& w : nsMkdata::WriterNames())
        if ((w.rfind("sound/", 0) != 0 && w.rfind("csv/", 0) != 0) || w == "sound/bgm" ||
            w == "sound/test_is14" || w == "sound/engine_banks")
            skip.push_back(w);
    ASSERT_TRUE(nsMkdata::WriteAll(dir.path(), error, skip)) << error;
    nsTest::WriteFile(dir.file("pcmdrv.dll"),
                      nsTest::ReadFile(nsTest::BinDir() + "/src/pcmdrv/libpcmdrv.so"));
    nsTest::WriteFile(dir.file("six.wav"), SixChannelWav());
    nsTest::WriteFile(dir.file("scene.txt"), "wait 500\n");
    const std::string script =
        "source '" + nsTest::SourceDir() +
        "/tools/scripts/sound.sh'; rg_sound_setup \"$1\" || exit 3; "
        "sink=$(pactl get-default-sink); "
        "levels() { pactl get-sink-volume \"$sink\" | head -1; pactl get-source-mute \"$sink.monitor\"; }; "
        "levels > \"$1/before.txt\"; "
        "parec --latency-msec=20 -d \"$sink.monitor\" --raw --format=s16le --channels=2 --rate=48000 > "
        "\"$1/monitor.raw\" & rec=$!; "
        "sleep 0.5; aplay -q -D surround51 \"$1/six.wav\" || echo aplay failed; sleep 0.5; kill $rec; wait "
        "$rec; "
        "demo=$(realpath \"$2\"); (cd \"$1\" && \"$demo\" . scene.txt > demo.txt 2>&1) || echo sounddemo "
        "failed; "
        "levels > \"$1/after.txt\"; rg_sound_teardown; true";
    // The sound demo is built like this test: a sanitizer build's demo keeps
    // the run's sanitizer options (their suppressions name the sound server's
    // client libraries).
    std::vector<std::string> argv = {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin", "HOME=" + dir.path()};
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) argv.push_back(std::string(name) + "=" + value);
    argv.insert(argv.end(), {"/bin/bash", "-c", script, "sound", dir.path(),
                             nsTest::BinDir() + "/tools/sounddemo/sounddemo"});
    const nsTest::stRunResult r = nsTest::Run(argv);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    ASSERT_EQ(r.out.find("failed"), std::string::npos) << r.out << nsTest::ReadFile(dir.file("demo.txt"));
    EXPECT_NE(nsTest::ReadFile(dir.file("demo.txt")).find("t="), std::string::npos)
        << nsTest::ReadFile(dir.file("demo.txt"));
    const std::string before = nsTest::ReadFile(dir.file("before.txt"));
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(nsTest::ReadFile(dir.file("after.txt")), before);

    const std::string mon = nsTest::ReadFile(dir.file("monitor.raw"));
    ASSERT_GT(mon.size(), size_t(4 * 48000)) << r.out;
    double e[6][2];
    for (int c = 0; c < 6; ++c)
        for (int side = 0; side < 2; ++side) e[c][side] = Tone(mon, side, kChannelTone[c]);
    const double full = e[0][0];
    ASSERT_GT(full, 1e-3);
    // Front to its own side only.
    EXPECT_GT(e[0][0], 100 * e[0][1]);
    EXPECT_GT(e[1][1], 100 * e[1][0]);
    EXPECT_NEAR(e[1][1] / full, 1, 0.3);
    // Rear into its own side, lower than the front.
    EXPECT_GT(e[2][0], 100 * e[2][1]);
    EXPECT_GT(e[3][1], 100 * e[3][0]);
    EXPECT_LT(e[2][0], 0.9 * full);
    EXPECT_GT(e[2][0], 0.002 * full);
    // Centre to both sides alike.
    EXPECT_GT(e[4][0], 0.05 * full);
    EXPECT_NEAR(e[4][0] / e[4][1], 1, 0.2);
    // The LFE not at all.
    EXPECT_LT(e[5][0] + e[5][1], 0.001 * full);
}

}  // namespace
