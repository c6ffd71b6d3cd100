// From program start to the first frame of the first attract screen (the
// notice), on generated data under a private X server with the I/O board and
// the steering drive simulated on pseudo-terminals. One run; the counters
// say where the time goes, read from the program's own log stamps (seconds
// since its start): start-up to the first frame, the clock check, the boot
// (steering self check, the link start-up's fixed 299 frames and the course
// preload, which overlap). From the set-up's timed step lines: the sound
// layer's start (the library, its mixing thread and the output device, then
// the environment sounds) and the time from the window to the first frame.
// The program needs a sound device: run it from the build folder after the
// run command's sound set-up, for example
//   bash -c 'source ../tools/scripts/sound.sh; rg_sound_setup /tmp/s;
//            ./bench/seq/bench_seq_StartToAttractBench; rg_sound_teardown'
// or under ./test.sh (its PulseAudio), where it makes a device of its own.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "../../tests/system/PrivateXServer.h"
#include "drivesim/DriveSim.h"
#include "jvssim/JvsBoardSim.h"
#include "mkdata/Mkdata.h"
#include "support/GameSound.h"

#include <boost/filesystem.hpp>

namespace {

namespace fs = boost::filesystem;

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void SetConfigValue(const std::string& file, const std::string& key, const std::string& value) {
    std::stringstream out;
    std::istringstream in(Read(file));
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + ",", 0) == 0) {
            const size_t cell = line.find(',', key.size() + 1);
            line = key + "," + value + (cell == std::string::npos ? "" : line.substr(cell));
        }
        out << line << "\n";
    }
    std::ofstream(file) << out.str();
}

// The stamp of the first log line holding `text`; negative when none yet.
double Stamp(const std::string& log, const std::string& text) {
    const size_t at = log.find(text);
    if (at == std::string::npos) return -1.0;
    const size_t open = log.rfind('[', at);
    if (open == std::string::npos) return -1.0;
    std::istringstream in(log.substr(open + 1, at - open));
    std::string area;
    double s = -1.0;
    in >> area >> s;
    return s;
}

// From a set-up step's line "[setup T s] NAME: D ms": T (when it ended) or D;
// negative when the step is not logged.
double SetupStep(const std::string& log, const std::string& name, bool duration) {
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("[setup ", 0) != 0) continue;
        const size_t close = line.find("] ");
        if (close == std::string::npos || line.compare(close + 2, name.size() + 2, name + ": ") != 0) continue;
        std::istringstream field(duration ? line.substr(close + 4 + name.size()) : line.substr(7, close - 7));
        double v = -1.0;
        field >> v;
        return v;
    }
    return -1.0;
}

void BM_StartToFirstAttractScreen(benchmark::State& state) {
    const char* bin = std::getenv("RACEGAME_BIN");
    const std::string program = bin ? bin : "src/system/racegame";
    if (!fs::exists(program)) {
        state.SkipWithError("racegame not found (run from the build folder or set RACEGAME_BIN)");
        return;
    }
    const fs::path dir = fs::temp_directory_path() / fs::unique_path("rg-start-bench-%%%%-%%%%");
    fs::create_directories(dir);
    std::string error;
    if (!nsMkdata::WriteAll(dir.string(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const fs::path plugin = fs::path(program).parent_path().parent_path() / "pcmdrv/libpcmdrv.so";
    boost::system::error_code copyError;
    fs::copy_file(plugin, dir / "pcmdrv.dll", fs::copy_option::overwrite_if_exists, copyError);
    // Without a device set up, a capture sink of the test sound server.
    nsTest::clGameSound sound;
    if (!std::getenv("ALSA_CONFIG_PATH")) {
        const std::string why = sound.setUp(dir.string());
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
    const std::string config = (dir / "data/csv/config.csv").string();
    SetConfigValue(config, "JVS_DEVICE_PATH", board.devicePath());
    SetConfigValue(config, "KICKBACK_DEVICE_PATH", drive.devicePath());
    const std::string err = (dir / "err.txt").string();
    const std::string absolute = fs::absolute(program).string();

    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(126);
            if (!freopen("/dev/null", "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(126);
            execl(absolute.c_str(), absolute.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        std::string log;
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(4);
        while (std::chrono::steady_clock::now() < until && waitpid(pid, nullptr, WNOHANG) == 0) {
            log = Read(err);
            if (log.find("start clSeqNoticeThread") != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        const double frame = Stamp(log, "first frame presented");
        const double clock = Stamp(log, "start clSeqClockCheckThread");
        const double boot = Stamp(log, "start clSeqBootThread");
        const double notice = Stamp(log, "start clSeqNoticeThread");
        if (notice < 0) {
            std::string last = log.substr(0, log.size() - (!log.empty() && log.back() == '\n'));
            last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
            state.SkipWithError(("the notice never started; the program's last line: " + last).c_str());
            break;
        }
        state.SetIterationTime(notice);
        state.counters["startup_s"] = clock;
        state.counters["first_frame_s"] = frame;
        state.counters["clock_check_s"] = boot - clock;
        state.counters["boot_s"] = notice - boot;
        state.counters["total_s"] = notice;
        const double audio = SetupStep(log, "nsAudio::clAudio", true);
        const double envSound = SetupStep(log, "nsAudio::clAudioEnvSound", true);
        state.counters["sound_start_ms"] = audio;
        state.counters["env_sound_start_ms"] = envSound;
        state.counters["sound_layer_ms"] = audio + envSound;
        const double window = SetupStep(log, "window", false);
        state.counters["window_to_first_frame_s"] = window < 0 || frame < 0 ? -1.0 : frame - window;
        // The link start-up's fixed wait inside the boot, at 60 frames a second.
        state.counters["fixed_link_s"] = 299.0 / 60.0;
    }
    boost::system::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_StartToFirstAttractScreen)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
