// The player database on the full sample tree (1000 PIN players, 4 x 200
// guest runs, their runs and photos): the boot load with its clean-up, the
// pruning of a 1001-record table, one step of the resumable search, the
// sorted list and the dump. The tree lives on /dev/shm when there is one, so
// the figures are the store's and not the disk's.
#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>
#include <sstream>

#include "game/ghost/GhostManager.h"
#include "mkdata/PlayerDbTree.h"
#include "system/ProgramEntry.h"

namespace {

namespace fs = boost::filesystem;

class clBenchTree {
public:
    clBenchTree() : m_old(fs::current_path()) {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        m_dir = base / fs::unique_path("racegame-playerdb-%%%%-%%%%");
        fs::create_directories(m_dir);
        fs::current_path(m_dir);
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
        // Two guest runs per course beyond the age limit: the first load prunes them.
        nsPlayerDbTree::WriteFullTree(clDateTime(), true, 1000, 202, 202);
    }
    ~clBenchTree() {
        fs::current_path(m_old);
        boost::system::error_code ec;
        fs::remove_all(m_dir, ec);
    }

private:
    fs::path m_old, m_dir;
};

clBenchTree& Tree() {
    static clBenchTree tree;
    return tree;
}

void BM_BootLoadAndCleanUp(benchmark::State& state) {
    Tree();
    for (auto _ : state) {
        clGhostManager db;
        db.load();
        db.removeUnuseData();
        benchmark::DoNotOptimize(db.getPinPlayerSize());
    }
}
BENCHMARK(BM_BootLoadAndCleanUp)->Unit(benchmark::kMillisecond)->Iterations(5);

void FillPins(clGhostManager& db, int n) {
    for (int i = 0; i < n; ++i) {
        clDateTime t;
        t.addSecond(-60 * (n - i), 1);
        db.Save(nsPlayerDbTree::MakePin(i, 9, t));  // cabinet 9: no file of the tree
    }
}

void BM_PrunePinTable1001(benchmark::State& state) {
    Tree();
    clGhostManager db;
    FillPins(db, 1000);
    int next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clDateTime old;
        old.addDay(-30, false, 1);
        db.Save(nsPlayerDbTree::MakePin(1000 + next++, 9, old));
        state.ResumeTiming();
        db.removeOldPinPlayerData();
    }
}
BENCHMARK(BM_PrunePinTable1001)->Unit(benchmark::kMicrosecond);

void BM_SplitSearchStep100Of1000(benchmark::State& state) {
    clGhostManager db;
    FillPins(db, 1000);
    stGhostSplitSearchTmp tmp;
    stGhostPinPlayerData out;
    const clGhostId absent(clGhostId::PPL, 999999, 7);
    for (auto _ : state) {
        if (tmp.m_end) tmp = stGhostSplitSearchTmp();
        db.splitSearchById(tmp, absent, out, 100);
    }
}
BENCHMARK(BM_SplitSearchStep100Of1000)->Unit(benchmark::kMicrosecond);

void BM_SortedList1000(benchmark::State& state) {
    clGhostManager db;
    FillPins(db, 1000);
    for (auto _ : state) benchmark::DoNotOptimize(db.getPinPlayerDataList());
}
BENCHMARK(BM_SortedList1000)->Unit(benchmark::kMicrosecond);

void BM_DumpFullTree(benchmark::State& state) {
    Tree();
    clGhostManager db;
    db.load();
    const std::string path = "save0/tmp/ghost_bench.xml";
    for (auto _ : state) db.dump(path.c_str());
    state.counters["bytes"] = double(fs::file_size(path));
}
BENCHMARK(BM_DumpFullTree)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
