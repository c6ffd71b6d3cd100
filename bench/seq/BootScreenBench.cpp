// The boot's cost per frame: the boot screen's fiber step and Draw (its
// fibers handed a frame each, the status texts laid out when there is a
// sprite layer), and one frame of the course preload's run in the real race
// scene with GL finished. A frame at 60 Hz has 16.7 ms.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "../graphics/BenchContext.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "draw/DrawManager.h"
#include "draw/QVTexture.h"
#include "game/Game.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/DefaultTrail.h"
#include "mkdata/Mkdata.h"
#include "race_draw/CarFBOManager.h"
#include "seq/SeqBoot.h"
#include "seq/SeqBootRun.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/CoinErrorProc.h"
#include "system/CreateHitData.h"
#include "system/DrawError.h"
#include "system/LightControl.h"
#include "testmode/TestMode.h"

namespace {

// A cabinet's working directory with its save folders.
std::string TempDir() {
    char dir[] = "/tmp/rg_bootbench_XXXXXX";
    if (!nsTest::ScratchDtemp(dir)) return "";
    for (const char* d :
         {"/save0", "/save1", "/save0/testmode", "/save1/testmode", "/save0/tmp", "/save1/tmp"})
        mkdir((std::string(dir) + d).c_str(), 0755);
    return dir;
}

// The boot held on its screen: the steering check fails without a drive.
void BM_BootScreenFrame(benchmark::State& state) {
    const std::string dir = TempDir();
    if (dir.empty() || chdir(dir.c_str()) != 0) {
        state.SkipWithError("no working directory");
        return;
    }
    clConfig config;
    config.USE_SYNC_CONTROL = false;
    config.USE_BOOT_RUN = false;
    config.USE_JAMMA_DEVICE = true;
    config.USE_CAMERA_DEVICE = false;
    clAppSystem::create();
    {
        clTestMode store;
        store.m_powerOn = 0;
        clGame game;
        clDrawError::create();
        clCoinErrorProc::create();
        clApplication app;
        app.m_draw = false;
        clSeqBootThread* boot = app.CreateFiber<clSeqBootThread>();
        for (int i = 0; i < 10; ++i) app.Run();  // through the checks into the hold
        for (auto _ : state) {
            app.Run();
            boot->Draw();
        }
        state.SetLabel(boot->m_steerState == clSeqBootThread::CHECK_ERROR ? "held on the steering error"
                                                                          : "not held");
        boot->Kill();
        app.Run();
        app.Run();
        delete clCoinErrorProc::getInstance();
        delete clDrawError::getInstance();
    }
    clAppSystem::destroy();
}
BENCHMARK(BM_BootScreenFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// One preload frame on Chicago: the run's step (the scene's update) and its
// Draw (the whole race scene, GL finished).
void BM_BootPreloadFrame(benchmark::State& state) {
    if (!clBenchContext::Get().ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::string dir = TempDir();
    std::string error;
    if (dir.empty() || !nsMkdata::WriteAll(dir, error, {nsMkdata::kDefaultTrailWriter}) ||
        chdir(dir.c_str()) != 0) {
        state.SkipWithError(("no sample data: " + error).c_str());
        return;
    }
    clConfig config;
    config.USE_SYNC_CONTROL = false;
    config.USE_CAR_SHADER = false;
    clAppSystem::create();
    {
        clRenderState rs;
        clMatrixStack ms;
        qvCreateTextureControler();
        clLightControl lights;
        clDrawManager dm;
        clCSVObjectManager csv(16u);
        clCarFBOManager pool;
        clCreateHitData hit;
        std::string failed;
        hit.load(failed);
        clGame game;
        game.m_pcbId = 0;
        clApplication app;
        clFiber* run = CreateSeqRaceRunBootThread(static_cast<enGameCourseId>(1));
        if (!run) {
            state.SkipWithError("no run");
        } else {
            long frames = 0;
            for (auto _ : state) {
                if (run->IsKilled()) {
                    state.SkipWithError("the run ended");
                    break;
                }
                app.Run();
                run->Draw();
                glFinish();
                ++frames;
            }
            state.SetLabel(std::to_string(frames) + " frames");
            run->Kill();
            app.Run();
            app.Run();
        }
        qvDestoryTextureControler();
    }
    clAppSystem::destroy();
}
BENCHMARK(BM_BootPreloadFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
