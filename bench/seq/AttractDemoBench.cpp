// The attract demo's data: loading the generated recording (the demo's
// constructor does it once per demo run), and one slow-motion frame of twelve
// cars (display, effect and hit records), which must not allocate.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <boost/filesystem.hpp>

#include "mkdata/Mkdata.h"
#include "seq/attract/AttractDemoData.h"

namespace {
// Times two parts of the demo data and counts heap use through a replaced global operator new.
// Both benchmarks take their recording from one generated tree and skip with an error when it
// can't be written. The first builds and loads a fresh object in each iteration; the second loads
// once, then times only the slow-motion calls and reports the allocations made meanwhile.
std::atomic<long> s_allocations{0};
}  // namespace

// Counting replacements of the global allocation functions.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
    ++s_allocations;
    // malloc(0) may return null, which would look like exhaustion here, so at least one byte is
    // asked for.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

std::string GeneratedTree() {
    static std::string root;
    // After a success both benchmarks share the tree; after a failure root stays empty and the
    // next call tries again.
    if (!root.empty()) return root;
    char dir[] = "/tmp/rg_demoXXXXXX";
    if (!nsTest::ScratchDtemp(dir)) return root;
    std::string error;
    if (nsMkdata::Write("atract/demo", dir, error)) root = std::string(dir) + "/";
    return root;
}

void BM_AttractDemoLoad(benchmark::State& state) {
    const std::string root = GeneratedTree();
    if (root.empty()) {
        state.SkipWithError("no generated recording");
        return;
    }
    std::size_t frames = 0;
    for (auto _ : state) {
        clAttractDemoData d(root);
        d.LoadAll("london");
        frames = d.playerRun.disp.size();
        benchmark::DoNotOptimize(frames);
    }
    state.counters["frames"] = static_cast<double>(frames);
    // Memory held by one loaded demo: eight cars, HUD, two cameras, showcase.
    state.counters["MB"] = static_cast<double>(frames * (8 * 924 + 200 + 2 * 93) + 400 * (924 + 13 * 64)) / 1e6;
}
BENCHMARK(BM_AttractDemoLoad)->Unit(benchmark::kMillisecond);

void BM_AttractSlowTwelveCars(benchmark::State& state) {
    const std::string root = GeneratedTree();
    if (root.empty()) {
        state.SkipWithError("no generated recording");
        return;
    }
    clAttractDemoData d(root);
    d.LoadAll("london");
    const stRunData& run = d.playerRun;
    const int last = static_cast<int>(run.disp.size()) - 1;
    ek::SInfoCarDisp disp = DefaultCarDisp();
    ek::SInfoCarEffect effect{};
    ek::SInfoCarHit hit{};
    float p = 0;
    // Read after the load, so the load's own allocations don't count.
    const long before = s_allocations.load();
    for (auto _ : state) {
        const int i = static_cast<int>(p);
        for (int car = 0; car < 12; ++car) {
            nsAttractSlow::SlowMoitonBody(disp, run.disp, i, p);
            nsAttractSlow::SlowEffect(effect, run.effect, i, p);
            nsAttractSlow::SlowHit(hit, run.hit, i, p);
        }
        benchmark::DoNotOptimize(disp);
        p += 0.3f;
        // Wrapping here keeps i at most last - 1, so i + 1 is still a valid index.
        if (p >= static_cast<float>(last)) p = 0;
    }
    // A total over the whole run, not per iteration.
    state.counters["allocations"] = static_cast<double>(s_allocations.load() - before);
}
BENCHMARK(BM_AttractSlowTwelveCars)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
