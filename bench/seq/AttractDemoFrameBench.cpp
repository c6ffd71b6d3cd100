// One frame of the attract demo's replay on the generated recording, as the
// frame loop runs it without drawing: the run-loop step (cues, slow motion,
// the car, camera and HUD records handed to the scene, the scene's update)
// and Yield. The showcase recording is taken away so that the replay starts
// at once. A frame at 60 Hz has 16.7 ms; the label gives the mean's share.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "../graphics/BenchContext.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "draw/QVTexture.h"
#include "game/Game.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "seq/attract/SeqAttractDemo.h"
#include "system/AppSystem.h"
#include "system/Application.h"

namespace {

struct stDemoWorld {
    stDemoWorld() {
        char dir[] = "/tmp/rg_demoframebench_XXXXXX";
        if (!nsTest::ScratchDtemp(dir)) return;
        std::string error;
        if (!nsMkdata::WriteAll(dir, error) || chdir(dir) != 0) return;
        std::remove("data/atract/product_player.bin");
        config.reset(new clConfig);
        config->USE_SYNC_CONTROL = false;
        rs.reset(new clRenderState);
        ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        csv.reset(new clCSVObjectManager(16u));
        game.reset(new clGame);
        clAppSystem::create();
        app.reset(new clApplication);
        app->m_draw = false;
        ok = true;
    }
    bool ok = false;
    std::unique_ptr<clConfig> config;
    std::unique_ptr<clRenderState> rs;
    std::unique_ptr<clMatrixStack> ms;
    std::unique_ptr<clCSVObjectManager> csv;
    std::unique_ptr<clGame> game;
    std::unique_ptr<clApplication> app;
};

stDemoWorld* World() {
    if (!clBenchContext::Get().ok()) return nullptr;
    static stDemoWorld s_world;
    return s_world.ok ? &s_world : nullptr;
}

void BM_AttractDemoReplayFrame(benchmark::State& state) {
    stDemoWorld* w = World();
    if (!w) {
        state.SkipWithError("no GL context or sample data");
        return;
    }
    clSeqAttractDemoThread* demo = w->app->CreateFiber<clSeqAttractDemoThread>("");
    if (!demo) {
        state.SkipWithError("no fiber slot");
        return;
    }
    const int from = demo->DemoFrame();
    for (auto _ : state) {
        w->app->Update();
        if (demo->IsKilled()) {
            state.SkipWithError("the replay ended while timed");
            break;
        }
    }
    const int to = demo->DemoFrame();
    if (to - from < 1000) state.SkipWithError("the replay did not advance");
    state.SetLabel("recorded frames " + std::to_string(from) + ".." + std::to_string(to));
    demo->Kill();
    w->app->Update();
    w->app->Run();
    w->app->Run();
}
// Inside the replay's 2000 recorded frames, so every timed frame is a replay
// frame. The fiber runs on a thread of its own: wall time and process CPU.
BENCHMARK(BM_AttractDemoReplayFrame)
    ->Iterations(1800)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
