// The developer tools' costs: the two ghost deletions on a full player
// database (1000 PIN players, 4 x 200 guests, their runs and photos, in both
// save folders), which run inside one frame, so their time is the frame
// loop's stall; and one frame of the Merow menu (its input reads and its 15
// texts into the sprite manager), goal under 1 % of the 16.7 ms frame.
// The tree lives on /dev/shm when there is one.
#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <sstream>

#include "common/SpriteManager.h"
#include "debug/DebugScreen.h"
#include "debug/SeqDebugMerow.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"
#include "mkdata/PlayerDbTree.h"
#include "system/ProgramEntry.h"

namespace {

namespace fs = boost::filesystem;
constexpr double kFrameMs = 1000.0 / 60.0;

class clBenchDir {
public:
    clBenchDir() : m_old(fs::current_path()) {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        m_dir = base / fs::unique_path("racegame-devtools-%%%%-%%%%");
        fs::create_directories(m_dir);
        fs::current_path(m_dir);
    }
    ~clBenchDir() {
        fs::current_path(m_old);
        boost::system::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // A fresh full tree with 200 orphan runs and photos.
    void Fill() {
        boost::system::error_code ec;
        fs::remove_all(m_dir / "save0", ec);
        fs::remove_all(m_dir / "save1", ec);
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
        nsPlayerDbTree::WriteFullTree(clDateTime(), true, 1000, 200, 200);
        for (int i = 0; i < 100; ++i) {
            const clGhostId orphan(clGhostId::NPL, 500000 + i, 3);
            nsPlayerDbTree::WriteTrail(orphan, 1 + i % 4);
            nsPlayerDbTree::WritePhoto(orphan, 1 + i % 4);
        }
    }

private:
    fs::path m_old, m_dir;
};

template <class tAction>
void DeletionBench(benchmark::State& state, tAction action) {
    clBenchDir dir;
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dir.Fill();
        clGhostManager db;
        db.load();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        action(db);
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(db.getPinPlayerSize());
    }
    state.counters["frames_stalled"] = ms / kFrameMs;
}

void BM_DeleteUnuseFullTree(benchmark::State& state) {
    DeletionBench(state, [](clGhostManager& db) { db.removeUnuseData(); });
}
BENCHMARK(BM_DeleteUnuseFullTree)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeleteFullTree(benchmark::State& state) {
    DeletionBench(state, [](clGhostManager& db) { db.clear(); });
}
BENCHMARK(BM_DeleteFullTree)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MerowMenuFrame(benchmark::State& state) {
    clSpriteManager sprites(512);
    clSpriteManager::setDefault(&sprites);
    {
        clSeqDebugFMerowThread menu;
        int entries = 0;
        for (auto _ : state) {
            // What Run reads each frame, then the sprite pass.
            benchmark::DoNotOptimize(nsDebugScreen::Trigger(nsDebugScreen::BUTTON_DECIDE) ||
                                     nsDebugScreen::Trigger(nsDebugScreen::BUTTON_UP) ||
                                     nsDebugScreen::Trigger(nsDebugScreen::BUTTON_DOWN));
            sprites.begin();
            menu.Draw();
            sprites.end();
            entries = sprites.getDrawCount();
        }
        state.counters["sprite_entries"] = entries;
    }
    clSpriteManager::setDefault(nullptr);
}
BENCHMARK(BM_MerowMenuFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
