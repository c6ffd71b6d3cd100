// The test race's measuring costs: a timer's start/stop pair and a race
// frame's ten pairs (goals 50 ns and 2 us), one log record made and appended
// within the reserve (goal 50 ns, counter "allocs" 0), the checker's and the
// bar's update together (goal 2 us, no allocation), the bar's draw (goal
// 20 us), the graph screen's frame over 3,600, 24,000 and 60,000 records
// (goal: at most 25 % of the 16.7 ms frame at 24,000, counter "frame_pct")
// and its capture frame of seven 1360 x 768 pictures (goal 2 s). GL runs on
// Mesa's no-op driver (GALLIUM_NOOP=1, set here unless the environment sets
// it), which takes every call and discards the rendering; GALLIUM_NOOP=0
// gives the figures with llvmpipe.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "../BenchMain.h"
#include "../graphics/BenchContext.h"
#include "common/ScreenSize.h"
#include "debug/PerformanceGraph.h"
#include "debug/PerformanceLogger.h"
#include "debug/RacePerformanceChecker.h"
#include "draw/QVTexture.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "support/CountingNew.h"
#include "system/Graphics.h"
#include "system/PerformanceMonitor.h"
#include "system/ProgramEntry.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

void BM_TimerPair(benchmark::State& state) {
    clPerformanceMonitor pm;
    for (auto _ : state) {
        pm.start(PERF_MAP_DRAW_ALL);
        pm.stop(PERF_MAP_DRAW_ALL);
    }
    benchmark::DoNotOptimize(pm.m_timer[PERF_MAP_DRAW_ALL].current);
}
BENCHMARK(BM_TimerPair);

void BM_RaceFrameTimers(benchmark::State& state) {
    clPerformanceMonitor pm;
    static const int kTimers[] = {PERF_TOTAL,        PERF_JOB,          PERF_DRAW,         PERF_SWAP,
                                  PERF_SHADOW,       PERF_MAP_DRAW_ALL, PERF_MAP_DRAW_ALP, PERF_OTHER_CAR,
                                  PERF_CAR_DRAW_OPA, PERF_CAR_DRAW_ALP};
    for (auto _ : state) {
        for (int t : kTimers) {
            clPerformanceScope scope(t);
        }
    }
    benchmark::DoNotOptimize(pm.m_timer[0].current);
}
BENCHMARK(BM_RaceFrameTimers);

void BM_LogAppend(benchmark::State& state) {
    clPerformanceMonitor pm;
    l_perf_logger.Clear();
    long allocs = 0;
    for (auto _ : state) {
        if (l_perf_logger.GetLog().size() == clPerformanceLogger::RESERVE) {
            state.PauseTiming();
            l_perf_logger.Clear();
            state.ResumeTiming();
        }
        const long before = g_allocs;
        l_perf_logger.Append(clPerformanceLogger::MakeRecord(nullptr));
        allocs += g_allocs - before;
    }
    state.counters["allocs"] = double(allocs);
    l_perf_logger.Clear();
}
BENCHMARK(BM_LogAppend);

void BM_CheckerAndBarUpdate(benchmark::State& state) {
    clPerformanceMonitor pm;
    pm.m_timer[PERF_TOTAL].last = 0.012;
    clRacePerformanceChecker checker;
    clRacePerformanceBar bar;
    bar.SetDrawFlag(true, true);
    const long before = g_allocs;
    for (auto _ : state) {
        checker.Update();
        bar.Update();
    }
    state.counters["allocs"] = double(g_allocs - before);
    benchmark::DoNotOptimize(checker.Stats().frames);
}
BENCHMARK(BM_CheckerAndBarUpdate);

// The GL objects the graph and bar draw with, on the bench context.
class clGraphBed {
public:
    clGraphBed() {
        if (!clBenchContext::Get().ok()) return;
        SCREEN_W = SCREEN_REAL_W = 1360;
        SCREEN_H = SCREEN_REAL_H = 768;
        ApplyFrameBufferObjectOverrides(1360, 768, 1360, 768, false, 0);
        m_fbo.reset(new clFrameBufferObjectManager);
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        m_graphics.reset(new clGraphics);
        glViewport(0, 0, 1360, 768);
        m_ok = true;
    }
    ~clGraphBed() {
        m_graphics.reset();
        if (m_ok) qvDestoryTextureControler();
    }
    bool ok() const { return m_ok; }
    clGraphics* graphics() const { return m_graphics.get(); }

private:
    bool m_ok = false;
    std::unique_ptr<clFrameBufferObjectManager> m_fbo;
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clGraphics> m_graphics;
};

clGraphBed& Bed() {
    static clGraphBed s_bed;
    return s_bed;
}

void BM_BarDraw(benchmark::State& state) {
    if (!Bed().ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    clPerformanceMonitor pm;
    pm.m_timer[PERF_TOTAL].last = 0.017;
    pm.m_timer[PERF_MAP_DRAW_ALL].last = 0.003;
    clRacePerformanceBar bar;
    bar.SetDrawFlag(true, true);
    bar.Update();
    for (auto _ : state) bar.Draw();
    glFinish();
}
BENCHMARK(BM_BarDraw)->Unit(benchmark::kMicrosecond);

clPerformanceGraph::tdLog Log(int n) {
    clPerformanceGraph::tdLog log(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        clPerformanceLogger::stLog& r = log[static_cast<size_t>(i)];
        r.total = 12.0f + i % 9, r.job = 4.0f + i % 3, r.draw = 6.0f + i % 5, r.swap = 1.0f, r.map = 2.5f;
        r.area = i / 600;
        std::snprintf(r.area_name, sizeof r.area_name, "AREA_Blk%d", r.area % 1000);
    }
    return log;
}

// One frame of the graph screen without capture: the frame and five curves.
void BM_GraphFrame(benchmark::State& state) {
    if (!Bed().ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    const clPerformanceGraph::tdLog log = Log(int(state.range(0)));
    clPerformanceGraph graph;
    graph.fps = 60;
    for (auto _ : state) {
        graph.Begin();
        graph.DrawFrame(log);
        graph.DrawTotal(log, clVector4f(1, 0, 0, 1));
        graph.DrawJob(log, clVector4f(0, 1, 0, 1));
        graph.DrawDraw(log, clVector4f(1, 0, 1, 1));
        graph.DrawSwap(log, clVector4f(1, 1, 0, 1));
        graph.DrawMap(log, clVector4f(0.3f, 0, 1, 1));
        graph.End();
        glFinish();
    }
    state.counters["frame_pct"] = benchmark::Counter(
        kFrameSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GraphFrame)->Arg(3600)->Arg(24000)->Arg(60000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The capture's seven pictures of 1360 x 768 (the graph drawing itself is the frame bench's).
void BM_CaptureSevenPictures(benchmark::State& state) {
    if (!Bed().ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    char dir[] = "/tmp/perfcaptureXXXXXX";
    if (!nsTest::ScratchDtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string stem = std::string(dir) + "/graph";
    for (auto _ : state)
        for (const char* s : {"_total", "_average", "_job", "_draw", "_swap", "_map", "_all"})
            Bed().graphics()->saveBufferBMP((stem + s + ".bmp").c_str(), nullptr, 0, 0, 1360, 768);
    for (const char* s : {"_total", "_average", "_job", "_draw", "_swap", "_map", "_all"})
        unlink((stem + s + ".bmp").c_str());
    rmdir(dir);
}
BENCHMARK(BM_CaptureSevenPictures)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Before the first GL context: Mesa reads it when the driver loads.
    setenv("GALLIUM_NOOP", "1", 0);
    return nsBench::RunBenchmarks(argc, argv);
}
