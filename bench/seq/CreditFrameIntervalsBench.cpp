// The longest frame intervals a player sees over one whole credit, per
// screen: racegame on generated data under a private X server, with the I/O
// board and the steering drive simulated on pseudo-terminals, plays the
// cabinet-run test's credit (a service credit and a coin at the title, a
// registered player's PIN on the ten-key, car and colour chosen, the course
// choice run out, a London race with the accelerator held to the end, the
// after-race screens and the continue run out, the game over, the title
// again). The program time-stamps every buffer swap into its frame log
// (FRAME_LOG_FILE); from it each screen gets its frames, its longest interval
// and the interval into its first frame (the screen change). One run. The
// counters are milliseconds: "<screen>/longest" and "<screen>/change" (the
// worst over the screen's runs), "race/end_longest" over the race's last 40 %
// of frames, and "worst_change" and "worst_race_end". A table goes to
// standard output. Run it from the build folder after the run command's
// sound set-up, for example
//   bash -c 'source ../tools/scripts/sound.sh; rg_sound_setup /tmp/s;
//            ./bench/seq/bench_seq_CreditFrameIntervalsBench; rg_sound_teardown'
// or under ./test.sh (its PulseAudio), where it makes a device of its own.
// With RACEGAME_SHORT_RUN=1 (its run as a test) the credit leaves the race by
// the test switch a few seconds after the start, as the cabinet-run test's
// short run does, and draws its targets at the cabinet-run test's smaller
// size: the screens up to the race's start are reported, the race end and
// the after-race screens are not (the figures need the whole credit at the
// cabinet's size).
// With RACEGAME_GUEST_CREDIT=1 the credit is a guest's (no PIN typed, the
// choices run out); RACEGAME_FRAME_LOG_COPY=PATH keeps the whole frame log.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../../tests/system/PrivateXServer.h"
#include "common/Locale.h"
#include "drivesim/DriveSim.h"
#include "jvssim/JvsBoardSim.h"
#include "mkdata/Mkdata.h"
#include "mkdata/PlayerDbTree.h"
#include "support/GameSound.h"
#include "system/ProgramEntry.h"
#include "testmode/TestMode.h"

// Last: Xlib's macros clash with other names.
#include "../../tests/system/RacegameProcess.h"

namespace {

namespace fs = boost::filesystem;
using tdClock = std::chrono::steady_clock;

bool ShortRun() {
    const char* e = std::getenv("RACEGAME_SHORT_RUN");
    return e && std::string(e) == "1";
}

// RACEGAME_GUEST_CREDIT=1: no PIN is typed and the choices run out, so the
// credit is a guest's (the play start gives it a dummy ghost id).
bool GuestCredit() {
    const char* e = std::getenv("RACEGAME_GUEST_CREDIT");
    return e && std::string(e) == "1";
}

// One buffer swap of the frame log.
struct stSwap {
    double seconds = 0;
    std::string screen;
};

std::vector<stSwap> ReadFrameLog(const std::string& path) {
    std::vector<stSwap> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        stSwap s;
        long frame = 0;
        if (!(fields >> s.seconds >> frame)) continue;
        std::getline(fields >> std::ws, s.screen);
        out.push_back(s);
    }
    return out;
}

// One run of a screen: its frames, longest interval and the interval from
// the last frame of the screen before to its first.
struct stScreenRun {
    std::string screen;
    std::vector<double> intervals;  // ms; [0] is the change into it
};

std::vector<stScreenRun> ScreenRuns(const std::vector<stSwap>& swaps) {
    std::vector<stScreenRun> runs;
    for (std::size_t i = 0; i < swaps.size(); ++i) {
        if (runs.empty() || swaps[i].screen != runs.back().screen) runs.push_back({swaps[i].screen, {}});
        runs.back().intervals.push_back(i == 0 ? 0.0 : (swaps[i].seconds - swaps[i - 1].seconds) * 1000.0);
    }
    return runs;
}

class clCredit {
public:
    explicit clCredit(const std::string& err) : m_err(err) {}

    std::vector<std::string> screens() const {
        std::vector<std::string> out;
        for (const nsTest::stScreenStart& s : nsTest::ScreenStarts(nsTest::ReadFile(m_err)))
            out.push_back(s.name);
        return out;
    }
    // Waits until `name` has started `occurrence` times, while the program runs.
    bool waitScreen(nsTest::stGameChild& child, const std::string& name, int seconds,
                    std::size_t occurrence = 1) {
        const auto until = tdClock::now() + std::chrono::seconds(seconds);
        while (tdClock::now() < until && child.alive()) {
            const std::vector<std::string> s = screens();
            if (static_cast<std::size_t>(std::count(s.begin(), s.end(), name)) >= occurrence) return true;
            usleep(50000);
        }
        return false;
    }

private:
    std::string m_err;
};

void BM_CreditFrameIntervals(benchmark::State& state) {
    // The program is started from its work folder: its path must not be relative.
    if (!std::getenv("RACEGAME_BIN_DIR")) setenv("RACEGAME_BIN_DIR", fs::current_path().c_str(), 1);
    if (!fs::exists(nsTest::BinDir() + "/src/system/racegame")) {
        state.SkipWithError("racegame not found (run from the build folder)");
        return;
    }
    nsTest::clTempDir dir;
    std::string error;
    if (!nsMkdata::WriteAll(dir.path(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    nsTest::WriteFile(dir.file("pcmdrv.dll"),
                      nsTest::ReadFile(nsTest::BinDir() + "/src/pcmdrv/libpcmdrv.so"));
    {
        // As the cabinet-run test: the attract demo replays 300 of its frames
        // and its showcase holds on its first record.
        const int32_t window[2] = {2400, 2700};
        std::ofstream(dir.file("data/atract/slow_run/london/frame_param.bin"), std::ios::binary)
            .write(reinterpret_cast<const char*>(window), sizeof window);
        const std::string path = dir.file("data/atract/product_param.csv");
        std::string param = nsTest::ReadFile(path);
        const std::size_t records = param.find(",0,332,320,");
        if (records != std::string::npos) param.replace(records, 11, ",0,2,320,");
        std::ofstream(path, std::ios::binary) << param;
    }
    const std::string frameLog = dir.file("frames.txt");
    nsTest::SetConfigValue(dir.file("data/csv/platform.csv"), "FRAME_LOG_FILE", frameLog);
    {
        // A registered player, PIN 1234, and the wheel calibrated.
        nsTest::clScopedCwd cwd(dir.path());
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
        stGhostPinPlayerData r = nsPlayerDbTree::MakePin(1, 0, clDateTime());
        r.m_pin = nsPlayerDbTree::PinFromDigits("1234");
        nsPlayerDbTree::WritePin(r);
        nsPlayerDbTree::WritePhoto(r.GetId(), 0);
        clLocale locale;
        clTestMode store;
        store.m_calibration[0] = 0x8000;
        store.m_calibration[5] = 0x1000;
        store.m_calibration[6] = 0xF000;
        store.saveIFInitParam(true);
    }
    // Without a device set up, a capture sink of the test sound server.
    nsTest::clGameSound sound;
    if (!std::getenv("ALSA_CONFIG_PATH")) {
        const std::string why = sound.setUp(dir.path());
        if (!why.empty()) {
            state.SkipWithError(("no sound device: " + why).c_str());
            return;
        }
    }
    nsTest::clPrivateXServer server("1360x768x24");
    if (!server.ok()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    clJvsBoardSim board;
    clDriveSim drive;
    board.start();
    board.setAnalog(0, 0x8000);
    drive.start();
    drive.setPowerSource([&board] {
        const std::vector<uint8_t> g = board.generalOutputs();
        return !g.empty() && (g[0] & 0x80) != 0;
    });
    const std::string config = dir.file("data/csv/config.csv");
    nsTest::SetConfigValue(config, "JVS_DEVICE_PATH", board.devicePath());
    nsTest::SetConfigValue(config, "KICKBACK_DEVICE_PATH", drive.devicePath());
    // The run command's camera: the photo screen is part of the credit.
    nsTest::SetConfigValue(config, "CAMERA_SOURCE", "generated");
    // Its run as a test checks that the credit runs through, not its figures:
    // the targets at half the size each way, as the cabinet-run test draws
    // them (half the processor time).
    if (ShortRun() && !nsTest::SetPixelDivisor(config, 2)) {
        state.SkipWithError("cannot set the targets' size in config.csv");
        return;
    }

    for (auto _ : state) {
        nsTest::stGameChild child;
        const std::string err = dir.file("err.txt");
        if (!nsTest::StartRacegame(child, dir.path(), {}, dir.file("out.txt"), err)) {
            state.SkipWithError("cannot start racegame");
            break;
        }
        clCredit credit(err);
        Display* dpy = XOpenDisplay(nullptr);
        XSetErrorHandler(nsTest::IgnoreXError);
        const Window w = dpy ? nsTest::WaitGameWindow(dpy, child) : 0;
        const auto press = [&](const char* button) {
            usleep(300000);
            board.setButton(button, true);
            usleep(300000);
            board.setButton(button, false);
        };
        const auto typeKey = [&](char k) {
            board.setTenKey(k, true);
            usleep(400000);
            board.setTenKey(k, false);
            usleep(300000);
        };
        const auto accel = [&] {
            board.setAnalog(1, 0xFFFF);
            usleep(600000);
            board.setAnalog(1, 0x0000);
        };
        const auto text = [](int r, int g, int b) { return std::max(r, std::max(g, b)) >= 60; };
        const auto carRow = [&] {
            const nsTest::stWindowPicture p = nsTest::GrabWindow(dpy, w, "");
            return nsTest::CountWide(p, 90, 280, 1240, 410, 2, text) > 1000;
        };
        const auto waitFor = [&](auto ok, int seconds) {
            const auto until = tdClock::now() + std::chrono::seconds(seconds);
            while (!ok() && tdClock::now() < until && child.alive()) usleep(250000);
        };
        const std::string why = [&]() -> std::string {
            if (!w) return "no game window";
            if (!credit.waitScreen(child, "clSeqTitleThread", 600)) return "no title";
            sleep(2);
            const auto started = tdClock::now();
            press("service");
            board.insertCoins(0, 1);
            if (!credit.waitScreen(child, "SELECT MENU", 240)) return "no select menu";
            waitFor(carRow, 240);
            if (!GuestCredit()) {
                typeKey('1');
                sleep(2);
                for (char k : {'2', '3', '4', '#'}) typeKey(k);
                sleep(6);  // the profile card, then the car choice again
                accel();   // the car
                sleep(3);
                accel();  // the colour; the course choice runs out
            }
            if (!credit.waitScreen(child, "clSeqRaceSingleThread", 480)) return "no race";
            board.setAnalog(1, 0xFFFF);
            if (ShortRun()) {
                sleep(5);
                board.setAnalog(1, 0x0000);
                board.setTestSwitch(true);
                if (!credit.waitScreen(child, "clSeqTestModeThread", 120)) return "no test mode";
                state.SetIterationTime(std::chrono::duration<double>(tdClock::now() - started).count());
                return "";
            }
            if (!credit.waitScreen(child, "clSeqContinueThread", 900)) return "no continue screen";
            board.setAnalog(1, 0x0000);
            if (!credit.waitScreen(child, "clSeqGameOverThead", 300)) return "no game over";
            if (!credit.waitScreen(child, "clSeqTitleThread", 300, 2)) return "no title after the credit";
            state.SetIterationTime(std::chrono::duration<double>(tdClock::now() - started).count());
            return "";
        }();
        if (dpy) XCloseDisplay(dpy);
        // The frame log of each screen is written after it: the game over's
        // lines follow the title's start; the title's own end with the program.
        sleep(2);
        kill(child.pid, SIGTERM);
        for (int i = 0; i < 100 && child.alive(); ++i) usleep(100000);
        if (!why.empty()) std::fprintf(stderr, "%s", nsTest::ReadFile(err).c_str());

        // RACEGAME_FRAME_LOG_COPY: the whole frame log (the boot's frames too) kept there.
        if (const char* copy = std::getenv("RACEGAME_FRAME_LOG_COPY")) {
            boost::system::error_code ignored;
            fs::copy_file(frameLog, copy, fs::copy_options::overwrite_existing, ignored);
        }
        // From the credit's select menu to the first frame after its game over.
        const std::vector<stSwap> swaps = ReadFrameLog(frameLog);
        std::size_t from = 0, to = swaps.size();
        for (std::size_t i = swaps.size(); i-- > 0;)
            if (swaps[i].screen == "SELECT MENU" && (i == 0 || swaps[i - 1].screen != "SELECT MENU"))
                from = i;
        for (std::size_t i = from + 1; i < swaps.size() && to == swaps.size(); ++i)
            if (swaps[i - 1].screen == "clSeqGameOverThead" && swaps[i].screen != "clSeqGameOverThead")
                to = i + 1;
        const std::vector<stSwap> play(swaps.begin() + static_cast<long>(from ? from - 1 : 0),
                                       swaps.begin() + static_cast<long>(to));
        double worstChange = 0, worstEnd = 0;
        std::printf("%-36s %7s %12s  %s\n", "screen", "frames", "change ms", "longest ms (at frame)");
        const std::vector<stScreenRun> runs = ScreenRuns(play);
        for (std::size_t r = from ? 1 : 0; r < runs.size(); ++r) {
            const stScreenRun& run = runs[r];
            const double change = run.intervals[0];
            const double longest = run.intervals.size() < 2
                                       ? 0.0
                                       : *std::max_element(run.intervals.begin() + 1, run.intervals.end());
            // The three longest inside the screen, with the frame each ended.
            std::vector<std::pair<double, std::size_t>> inside;
            for (std::size_t k = 1; k < run.intervals.size(); ++k) inside.push_back({run.intervals[k], k});
            std::sort(inside.rbegin(), inside.rend());
            std::string top;
            for (std::size_t k = 0; k < inside.size() && k < 3; ++k) {
                char one[48];
                std::snprintf(one, sizeof one, " %7.1f (%zu)", inside[k].first, inside[k].second);
                top += one;
            }
            std::printf("%-36s %7zu %12.1f %s\n", run.screen.c_str(), run.intervals.size(), change,
                        top.c_str());
            double& c = state.counters[run.screen + "/change"];
            double& l = state.counters[run.screen + "/longest"];
            c = std::max(c, change);
            l = std::max(l, longest);
            worstChange = std::max(worstChange, change);
            if (run.screen == "clSeqRaceSingleThread") {
                const std::size_t tail = run.intervals.size() * 6 / 10;
                const double end =
                    *std::max_element(run.intervals.begin() + static_cast<long>(tail), run.intervals.end());
                worstEnd = std::max(worstEnd, end);
            }
        }
        state.counters["race/end_longest"] = worstEnd;
        state.counters["worst_change"] = worstChange;
        state.counters["worst_race_end"] = worstEnd;
        // A credit that stopped short still shows the screens it reached.
        if (!why.empty()) {
            state.SkipWithError(
                (why + " (the program's log is above; the table holds the screens reached)").c_str());
            break;
        }
    }
}
BENCHMARK(BM_CreditFrameIntervals)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
