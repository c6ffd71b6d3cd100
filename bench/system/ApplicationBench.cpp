// The frame loop's own cost per frame with 1, 4 and 16 live fibers (no
// pacing, nothing drawn), and the frame period's jitter when the loop paces
// itself at 60 frames per second. The loop runs without a stereoscopic
// display (as before one existed) and with a flat one (the cabinet's default);
// under GL, a frame with the flat display against one with a five-view
// display (each view's pass into its target and the merge).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../graphics/BenchContext.h"
#include "common/CommandRunner.h"
#include "common/Config.h"
#include "common/ScreenSize.h"
#include "common/ShaderManager.h"
#include "draw/Monitor3D.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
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

// The GL objects a stereoscopic display draws through, with the sample
// merge programs in the working directory (the context is the caller's).
struct stDisplayGL {
    explicit stDisplayGL(const std::string& dir) {
        SCREEN_W = SCREEN_RENDER_W = SCREEN_REAL_W = 1360;
        SCREEN_H = SCREEN_RENDER_H = SCREEN_REAL_H = 768;
        std::string error;
        if (!nsMkdata::Write("shader/resource", dir, error) ||
            !nsMkdata::Write("shader/resource/monitor3d", dir, error))
            std::abort();
        rs.reset(new clRenderState);
        ms.reset(new clMatrixStack);
        targets.reset(new clFrameBufferObjectManager);
        shaders.reset(new clShaderManager);
    }
    std::unique_ptr<clRenderState> rs;
    std::unique_ptr<clMatrixStack> ms;
    std::unique_ptr<clFrameBufferObjectManager> targets;
    std::unique_ptr<clShaderManager> shaders;
};

// The display a loop runs with: none, the flat default, or a monitor type in 3D under GL.
enum enLoopDisplay { DISPLAY_NONE = -2, DISPLAY_FLAT = -1 };

// An empty working directory: the configuration's missing-file defaults.
struct stLoopSetup {
    explicit stLoopSetup(bool syncControl, int display = DISPLAY_NONE, bool gl = false) {
        char tmpl[] = "/tmp/rg_bench_XXXXXX";
        dir = nsTest::ScratchDtemp(tmpl);
        if (chdir(dir.c_str()) != 0) std::abort();
        clCommandRunner::getInstance().setRecord(true);
        clAppSystem::create();
        config = new clConfig;
        config->USE_SYNC_CONTROL = syncControl;
        if (gl) displayGL.reset(new stDisplayGL(dir));
        if (display != DISPLAY_NONE) {
            monitor.reset(new clMonitor3D(""));
            if (display >= 0) {
                monitor->SetUse3D(true);
                monitor->SetMonitorType(static_cast<clMonitor3D::enMonitorType>(display));
                monitor->SetSwitch(1);
            }
            SetGraphicsMonitor3D(monitor.get());
        }
        app = new clApplication;
    }
    ~stLoopSetup() {
        delete app;
        if (monitor) SetGraphicsMonitor3D(nullptr);
        monitor.reset();
        displayGL.reset();
        delete config;
        clAppSystem::destroy();
        clCommandRunner::getInstance().takeRecords();
        std::error_code ignored;
        if (chdir("/") == 0) std::filesystem::remove_all(dir, ignored);
    }
    std::string dir;
    clConfig* config;
    clApplication* app;
    std::unique_ptr<stDisplayGL> displayGL;
    std::unique_ptr<clMonitor3D> monitor;
};

double Seconds(tdClock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_FrameLoopOverhead(benchmark::State& state) {
    // Arg 0: live fibers; arg 1: a flat stereoscopic display installed.
    stLoopSetup setup(false, state.range(1) != 0 ? DISPLAY_FLAT : DISPLAY_NONE);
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

// One live fiber under GL; arg 0: DISPLAY_FLAT, or the monitor type shown in
// 3D. Nothing else is drawn, so a 3D frame adds its views' passes (a bound
// target each, the sequence's empty sprite pass) and the merge.
void BM_FrameLoopDisplay(benchmark::State& state) {
    if (!clBenchContext::Get().ok()) {
        state.SkipWithError(clBenchContext::Get().why());
        return;
    }
    stLoopSetup setup(false, static_cast<int>(state.range(0)), true);
    constexpr int FRAMES = 300;
    // The first frames build the targets and compile the programs, once in a game.
    setup.app->RunSequence<clSeqMarkThread>(30);
    for (auto _ : state) {
        g_steps.clear();
        setup.app->RunSequence<clSeqMarkThread>(FRAMES);
        state.SetIterationTime(Seconds(g_steps.back() - g_steps.front()) / (FRAMES - 1));
    }
    setup.app->KillAll();
}
BENCHMARK(BM_FrameLoopDisplay)
    ->Arg(DISPLAY_FLAT)
    ->Arg(clMonitor3D::TYPE_VMJ_R2RMLL2)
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
