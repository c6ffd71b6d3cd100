// The frame thread's longest wait for the cache mutex while 50 MB preload in
// each piece size: the loader holds the mutex for one piece, so this is the
// frame hitch a scene pays for loading in the background.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/FileCacheManager.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kFiles = 50;
constexpr std::size_t kFileSize = 1 << 20;

void BM_CacheMutexWaitDuringPreload(benchmark::State& state) {
    char tmpl[] = "/tmp/racegame-bench-cache-XXXXXX";
    if (!nsTest::ScratchDtemp(tmpl)) {
        state.SkipWithError("no temp dir");
        return;
    }
    const std::string dir = tmpl;
    std::vector<std::string> paths;
    const std::string block(kFileSize, 'x');
    for (int i = 0; i < kFiles; ++i) {
        paths.push_back(dir + "/data/model/f" + std::to_string(i) + ".bin");
        boost::filesystem::create_directories(dir + "/data/model");
        std::ofstream(paths.back(), std::ios::binary) << block;
    }

    double maxUs = 0, loadSec = 0;
    std::vector<double> waits;
    for (auto _ : state) {
        clFileCacheManager cache;
        for (const std::string& p : paths) cache.entry(p.c_str(), 1);
        cache.loadWait(1);
        const auto start = Clock::now();
        cache.startLoad(static_cast<clFileCacheManager::emSplitType>(state.range(0)));
        int left = kFiles;
        while (left > 0) {
            // One frame's worth of cache queries.
            const auto t = Clock::now();
            left = cache.getLoadWaitCount();
            cache.isLoad(paths[kFiles - 1].c_str());
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t).count();
            waits.push_back(us);
            maxUs = std::max(maxUs, us);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        loadSec += std::chrono::duration<double>(Clock::now() - start).count();
    }
    boost::filesystem::remove_all(dir);
    std::sort(waits.begin(), waits.end());
    state.counters["max_wait_us"] = maxUs;
    state.counters["p99_wait_us"] = waits.empty() ? 0 : waits[waits.size() * 99 / 100];
    state.counters["preload_MB/s"] =
        static_cast<double>(kFiles) * kFileSize / 1e6 * static_cast<double>(state.iterations()) / loadSec;
}
}  // namespace

// Piece size index: whole files, 128 KiB, 256 KiB.
BENCHMARK(BM_CacheMutexWaitDuringPreload)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
