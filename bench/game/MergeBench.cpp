// The merge intake: one frame of the queue feed into the player database (25
// records on an idle screen, 160 on the select menu), and the link thread's
// hand-over of a 2 MiB bundle, whose copy runs under the merge lock (the
// checks run before the lock: their own figure is beside it).
#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>
#include <cstring>
#include <sstream>

#include "common/FileSaveSystemThread.h"
#include "game/Game.h"
#include "game/MergeBundle.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"
#include "mkdata/MergeBundleWriter.h"
#include "mkdata/PlayerDbTree.h"
#include "system/ProgramEntry.h"

namespace {

namespace fs = boost::filesystem;

// 160 PIN records on /dev/shm when there is one, so the figures are the
// store's and not the disk's.
class clBenchTree {
public:
    clBenchTree() : m_old(fs::current_path()) {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        m_dir = base / fs::unique_path("racegame-merge-%%%%-%%%%");
        fs::create_directories(m_dir);
        fs::current_path(m_dir);
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
        for (int i = 0; i < 160; ++i) {
            const stGhostPinPlayerData r =
                nsPlayerDbTree::MakePin(1000 + i, 1, clDateTime(), 100000000000LL + i);
            nsPlayerDbTree::WritePin(r);
            files.push_back(nsGhostData::GetGhostFileName(r.GetId(), 0));
        }
    }
    ~clBenchTree() {
        fs::current_path(m_old);
        boost::system::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    std::vector<std::string> files;

private:
    fs::path m_old, m_dir;
};

clBenchTree& Tree() {
    static clBenchTree tree;
    return tree;
}

void BM_MergeFeedFrame(benchmark::State& state) {
    const int records = int(state.range(0));
    clBenchTree& tree = Tree();
    clGhostManager db;
    clGame game;
    game.m_mergeIdleScreen = true;
    game.m_mergeSelectMenu = records > 25;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < records; ++i) {
            stMergeQueueEntry& e = game.m_mergeQueue[i];
            e.m_used = true;
            e.m_pin = true;
            std::strcpy(e.m_file, tree.files[i].c_str());
        }
        state.ResumeTiming();
        game.Update();
    }
    if (game.m_mergeQueued != 0 || db.getPinPlayerSize() != size_t(records)) state.SkipWithError("not fed");
}
BENCHMARK(BM_MergeFeedFrame)->Arg(25)->Arg(160)->Unit(benchmark::kMicrosecond);

std::vector<char> BigBundle() {
    // The record and four runs that bring the bundle just under 2 MiB.
    const stGhostPinPlayerData r = nsPlayerDbTree::MakePin(7, 1, clDateTime(), 123412341234LL);
    const unsigned run = (0x200000 - 1 - nsMergeBundle::HEADER_SIZE - sizeof r - 57600) / 4;
    return nsMergeBundleWriter::Pin(r, true, 0xF, run);
}

void BM_SetMerge2MiB(benchmark::State& state) {
    std::vector<char> bundle = BigBundle();
    clGame game;
    for (auto _ : state) {
        if (!game.SetMerge(true, bundle.data(), int(bundle.size()))) state.SkipWithError("refused");
        state.PauseTiming();
        game.m_mergeSlot[0].m_data.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bundle.size());
}
BENCHMARK(BM_SetMerge2MiB)->Unit(benchmark::kMicrosecond);

void BM_MergeBundleCheck2MiB(benchmark::State& state) {
    std::vector<char> bundle = BigBundle();
    for (auto _ : state)
        benchmark::DoNotOptimize(nsMergeBundle::Check(true, bundle.data(), int(bundle.size())));
}
BENCHMARK(BM_MergeBundleCheck2MiB)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
