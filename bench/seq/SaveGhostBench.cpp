// The save at the end of the continue screen for a returning PIN player: the
// record, the gzipped run (100 KiB and 1 MiB, random-looking bytes as a run's
// floats are) and the last-play record, on tmpfs and on disk. It runs in one
// frame while the screen is faded out, so the figure is read against 16.7 ms.
// Without a GL context there is no photo; a photo adds one 57,600-byte save.
#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>
#include <fstream>
#include <sstream>

#include "common/Gzip.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "mkdata/PlayerDbTree.h"
#include "seq/afterrace/SeqContinue.h"
#include "system/ProgramEntry.h"

namespace {

namespace fs = boost::filesystem;

class clSaveBed {
public:
    clSaveBed(bool tmpfs, size_t runBytes) : m_old(fs::current_path()) {
        const fs::path base = tmpfs && fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::path(m_old);
        m_dir = base / fs::unique_path("racegame-savebench-%%%%-%%%%");
        fs::create_directories(m_dir / "save0/tmp");
        fs::current_path(m_dir);
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
        m_game.m_pcbId = 0;
        m_game.m_course = enGameCourseId(1);
        m_game.m_pinPlayer = true;
        m_game.m_photoUse = true;
        m_game.m_photoTaken = false;
        m_game.m_continueOption = true;
        stGhostPinPlayerData r = nsPlayerDbTree::MakePin(1, 0, clDateTime());
        r.m_pin = nsPlayerDbTree::PinFromDigits("1234");
        m_db.addPinPlayerData(r);
        int8_t pin[12] = {1, 2, 3, 4, -1, -1, -1, -1, -1, -1, -1, -1};
        clGame::SetStGamePlayerPinCode(&m_game.m_player[0], pin);
        std::string run(runBytes, '\0');
        uint32_t x = 12345;
        for (char& c : run) c = char((x = x * 1103515245u + 12345u) >> 24);
        std::ofstream("save0/tmp/trail.bin", std::ios::binary) << run;
        snprintf(m_game.m_runPath, sizeof m_game.m_runPath, "save0/tmp/trail.bin");
    }
    ~clSaveBed() {
        fs::current_path(m_old);
        boost::system::error_code ec;
        fs::remove_all(m_dir, ec);
    }

private:
    fs::path m_old, m_dir;
    clGame m_game;
    clGhostManager m_db;
};

void SaveGhost(benchmark::State& state) {
    clSaveBed bed(state.range(0) != 0, size_t(state.range(1)) << 10);
    clSeqContinueThread screen;
    for (auto _ : state) benchmark::DoNotOptimize(screen.SaveGhostFiles());
    state.SetLabel(state.range(0) ? "tmpfs" : "disk");
}
BENCHMARK(SaveGhost)->Args({1, 100})->Args({1, 1024})->Args({0, 100})->Args({0, 1024})->Unit(benchmark::kMillisecond);

// The gzip of the run alone, for where the time goes.
void GzipRun(benchmark::State& state) {
    std::string run(size_t(state.range(0)) << 10, '\0');
    uint32_t x = 12345;
    for (char& c : run) c = char((x = x * 1103515245u + 12345u) >> 24);
    for (auto _ : state) {
        std::istringstream in(run);
        std::ostringstream out;
        benchmark::DoNotOptimize(Gzip(in, out));
    }
}
BENCHMARK(GzipRun)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
