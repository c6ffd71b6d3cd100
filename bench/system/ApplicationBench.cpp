// The frame loop's own cost per frame with 1, 4 and 16 live fibers (no
// pacing, nothing drawn), and the frame period's jitter when the loop paces
// itself at 60 frames per second. The loop runs without a stereoscopic
// display (as before one existed) and with a flat one (the cabinet's default).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/CommandRunner.h"
#include "common/Config.h"
#include "draw/Monitor3D.h"
#include "system/AppSystem.h"
#include "system/Application.h"

namespace {

using tdClock = std::chrono::steady_clock;

std::vector<tdClock::time_point> g_steps;

// Marks the time of each of its steps and ends after `frames` of them.
class clSeqMarkThread : public clFiber {
public:
    explicit clSeqMarkThread(int frames) : m_frames(frames) {}
    void Run(void*) {
        for (int i = 0; i < m_frames; ++i) {
            g_steps.push_back(tdClock::now());
            Yield();
        }
    }

private:
    int m_frames;
};

class clSeqIdleThread : public clFiber {
public:
    void Run(void*) {
        for (;;) Yield();
    }
};

// An empty working directory: the configuration's missing-file defaults.
struct stLoopSetup {
    explicit stLoopSetup(bool syncControl, bool display = false) {
        char tmpl[] = "/tmp/rg_bench_XXXXXX";
        dir = nsTest::ScratchDtemp(tmpl);
        if (chdir(dir.c_str()) != 0) std::abort();
        clCommandRunner::getInstance().setRecord(true);
        clAppSystem::create();
        config = new clConfig;
        config->USE_SYNC_CONTROL = syncControl;
        if (display) {
            monitor.reset(new clMonitor3D(""));
            SetGraphicsMonitor3D(monitor.get());
        }
        app = new clApplication;
    }
    ~stLoopSetup() {
        delete app;
        if (monitor) SetGraphicsMonitor3D(nullptr);
        delete config;
        clAppSystem::destroy();
        clCommandRunner::getInstance().takeRecords();
        if (chdir("/") == 0) rmdir(dir.c_str());
    }
    std::string dir;
    clConfig* config;
    clApplication* app;
    std::unique_ptr<clMonitor3D> monitor;
};

double Seconds(tdClock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_FrameLoopOverhead(benchmark::State& state) {
    // Arg 0: live fibers; arg 1: a flat stereoscopic display installed.
    stLoopSetup setup(false, state.range(1) != 0);
    const int fibers = static_cast<int>(state.range(0));
    for (int i = 1; i < fibers; ++i) setup.app->CreateFiber<clSeqIdleThread>();
    constexpr int FRAMES = 300;
    for (auto _ : state) {
        g_steps.clear();
        setup.app->RunSequence<clSeqMarkThread>(FRAMES);
        // Only the frames themselves: the per-sequence syncs are left out.
        state.SetIterationTime(Seconds(g_steps.back() - g_steps.front()) / (FRAMES - 1));
    }
    setup.app->KillAll();
}
BENCHMARK(BM_FrameLoopOverhead)
    ->Args({1, 0})
    ->Args({4, 0})
    ->Args({16, 0})
    ->Args({1, 1})
    ->Args({4, 1})
    ->Args({16, 1})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMicrosecond);

void BM_FramePeriodJitter(benchmark::State& state) {
    stLoopSetup setup(true);
    constexpr int FRAMES = 600;
    for (auto _ : state) {
        g_steps.clear();
        setup.app->RunSequence<clSeqMarkThread>(FRAMES + 1);
        std::vector<double> periods;
        for (size_t i = 1; i < g_steps.size(); ++i)
            periods.push_back(Seconds(g_steps[i] - g_steps[i - 1]) * 1e3);
        std::sort(periods.begin(), periods.end());
        state.counters["p50_ms"] = periods[periods.size() / 2];
        state.counters["p99_ms"] = periods[periods.size() * 99 / 100];
        state.SetIterationTime(Seconds(g_steps.back() - g_steps.front()) / FRAMES);
    }
}
BENCHMARK(BM_FramePeriodJitter)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
