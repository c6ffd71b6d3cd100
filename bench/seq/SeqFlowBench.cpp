// The credit flow's dummy-id search against a player database of 1000 PIN
// players: when the next number is free (every play without PIN), and when
// the first thousand numbers are all held (the worst the database allows).
#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>
#include <sstream>

#include "game/ghost/GhostManager.h"
#include "mkdata/PlayerDbTree.h"
#include "seq/SeqFlowShared.h"
#include "system/ProgramEntry.h"

namespace {

namespace fs = boost::filesystem;

constexpr uint32_t kBase = 430000;
constexpr int kCabinet = 7;

class clBenchDb {
public:
    clBenchDb() : m_old(fs::current_path()) {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        m_dir = base / fs::unique_path("racegame-dummyid-%%%%-%%%%");
        fs::create_directories(m_dir);
        fs::current_path(m_dir);
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
        m_db = std::make_unique<clGhostManager>();
        // PIN players holding dummy numbers base .. base + 999 of this cabinet.
        for (int i = 0; i < 1000; ++i) {
            clDateTime t;
            t.addSecond(-60 * (1000 - i), 1);
            m_db->Save(nsPlayerDbTree::MakePin(static_cast<int>(kBase) + i, kCabinet, t, 200000000000LL + i));
        }
    }
    ~clBenchDb() {
        m_db.reset();
        fs::current_path(m_old);
        boost::system::error_code ec;
        fs::remove_all(m_dir, ec);
    }

private:
    fs::path m_old, m_dir;
    std::unique_ptr<clGhostManager> m_db;
};

clBenchDb& Db() {
    static clBenchDb db;
    return db;
}

bool Used(const clGhostId& candidate, void*) {
    clGhostId found;
    return clGhostManager::getInstance()->searchByDummyId(candidate, found);
}

void Search(benchmark::State& state, uint32_t stored) {
    Db();
    uint32_t next = 0;
    for (auto _ : state) {
        const clGhostId id = nsSeqFlow::NextDummyGhostId(stored, kBase, kCabinet, &Used, nullptr, &next);
        benchmark::DoNotOptimize(id);
    }
    state.counters["number"] = static_cast<double>(next - 1);
}

void BM_DummyIdNextFree(benchmark::State& state) { Search(state, kBase + 1000); }
BENCHMARK(BM_DummyIdNextFree)->Unit(benchmark::kMicrosecond);

void BM_DummyIdPastThousandHeld(benchmark::State& state) { Search(state, kBase); }
BENCHMARK(BM_DummyIdPastThousandHeld)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
