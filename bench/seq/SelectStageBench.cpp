// The select stage with its eight generated cars, as the select menu runs it
// at 1360 x 768 with the render-target table (FSAA 0): one Update (fiber
// thread), one Draw with the reflection buffer, the mirror pass and the
// model scene's composite (main thread, glFinish included), one part load
// (the select menu rebuilds at most one car a frame) and the select menu's
// SetupFileCache. Each reports its share of the 16.7 ms frame. GL figures
// are relative: the software rasteriser is not the cabinet's GPU.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <memory>
#include <string>

#include "../graphics/BenchContext.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/FileCacheManager.h"
#include "common/ScreenSize.h"
#include "common/ShaderManager.h"
#include "draw/DrawManager.h"
#include "draw/Model.h"
#include "draw/Motion.h"
#include "draw/QVTexture.h"
#include "draw/QVView.h"
#include "game/Game.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "race_draw/CarFBOManager.h"
#include "seq/select/SelectStage.h"
#include "seq/select/SeqSelectMenu.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The drawing singletons, the car pool and the game on a tree of the
// writers the stage reads, once per program.
struct stBed {
    stBed() {
        char dir[] = "/tmp/rg_selectstage_XXXXXX";
        if (!clBenchContext::Get().ok() || !nsTest::ScratchDtemp(dir)) return;
        m_dir = dir;
        std::string error;
        for (const char* w : {"shader/resource", "sprite/shader", "shader/resource/menu", "csv/car", "model/car",
                              "model/menu/car_select", "csv/load_csv/seq_param", "csv/load_csv/seq_lighting"})
            if (!nsMkdata::Write(w, m_dir, error)) return;
        if (chdir(dir) != 0) return;
        SCREEN_W = 1360;
        SCREEN_H = 768;
        config.reset(new clConfig);
        config->USE_CAR_SHADER = false;
        config->FSAA = 0;
        ApplyFrameBufferObjectOverrides(1360, 768, 1120, 630, false, 0);
        rs.reset(new clRenderState);
        ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        clModel::initPool(64);
        clMotion::initPool(16);
        shaders.reset(new clShaderManager);
        targets.reset(new clFrameBufferObjectManager);
        csv.reset(new clCSVObjectManager(16u));
        dm.reset(new clDrawManager);
        pool.reset(new clCarFBOManager);
        cache.reset(new clFileCacheManager);
        game.reset(new clGame);
        game->m_pcbId = 0;
        game->m_noPinMode = true;  // no blur, no PIN banner: the stage alone
        ok = true;
    }
    ~stBed() {
        game.reset();
        cache.reset();
        pool.reset();
        dm.reset();
        csv.reset();
        targets.reset();
        shaders.reset();
        if (ok) qvDestoryTextureControler();
        ms.reset();
        rs.reset();
        config.reset();
        if (!m_dir.empty()) boost::filesystem::remove_all(m_dir);
    }
    bool ok = false;
    std::string m_dir;
    std::unique_ptr<clConfig> config;
    std::unique_ptr<clRenderState> rs;
    std::unique_ptr<clMatrixStack> ms;
    std::unique_ptr<clShaderManager> shaders;
    std::unique_ptr<clFrameBufferObjectManager> targets;
    std::unique_ptr<clCSVObjectManager> csv;
    std::unique_ptr<clDrawManager> dm;
    std::unique_ptr<clCarFBOManager> pool;
    std::unique_ptr<clFileCacheManager> cache;
    std::unique_ptr<clGame> game;
};

stBed* Bed() {
    static stBed s_bed;
    return s_bed.ok ? &s_bed : nullptr;
}

// A stage in the car-select view, turned to place 0, as the select menu starts it.
std::unique_ptr<clSeqSelectMenuThread::clBackGround> Stage() {
    auto stage = std::make_unique<clSeqSelectMenuThread::clBackGround>();
    stage->SetCarSelect();
    stage->SkipChange();
    for (int f = 0; f < 25; ++f) stage->Update();
    return stage;
}

// Times the body per iteration and reports its mean as a share of a frame.
template <class tBody>
void Timed(benchmark::State& state, tBody body) {
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (state.iterations() > 0) state.counters["share_of_frame"] = total / double(state.iterations()) / kFrame;
}

void BM_SelectStageUpdate(benchmark::State& state) {
    if (!Bed()) {
        state.SkipWithError("no X display or no working directory");
        return;
    }
    auto stage = Stage();
    Timed(state, [&] { stage->Update(); });
    state.SetLabel("eight cars, turn and tyres");
}
BENCHMARK(BM_SelectStageUpdate)->Unit(benchmark::kMicrosecond);

void BM_SelectStageDraw(benchmark::State& state) {
    if (!Bed()) {
        state.SkipWithError("no X display or no working directory");
        return;
    }
    auto stage = Stage();
    if (state.range(0) == 2) {  // the drive-off: one car drawn
        stage->SetStageSelect();
        stage->SkipChange();
        stage->Update();
    }
    Timed(state, [&] {
        stage->Draw(true);
        glFinish();
    });
    state.SetLabel(state.range(0) == 2 ? "drive-off, 1360x768" : "eight cars, 1360x768");
}
BENCHMARK(BM_SelectStageDraw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SelectStagePartLoad(benchmark::State& state) {
    if (!Bed()) {
        state.SkipWithError("no X display or no working directory");
        return;
    }
    auto stage = Stage();
    int car = 0;
    Timed(state, [&] {
        stage->partLoadCar = car % 8 + 1;
        stage->SetPartLoad();
        glFinish();
        ++car;
    });
    state.SetLabel("one car rebuilt, warm files");
}
BENCHMARK(BM_SelectStagePartLoad)->Unit(benchmark::kMillisecond);

void BM_SetupFileCache(benchmark::State& state) {
    if (!Bed()) {
        state.SkipWithError("no X display or no working directory");
        return;
    }
    nsSeqSelectMenu::stSubScreens& s = nsSeqSelectMenu::SubScreens();
    s.carSelect = [](bool) { return static_cast<clFiber*>(nullptr); };
    s.stageSelect = s.pinInput = s.profile = [] { return static_cast<clFiber*>(nullptr); };
    {
        clSeqSelectMenuThread menu;
        Timed(state, [&] { menu.SetupFileCache(); });
    }
    nsSeqSelectMenu::ResetSubScreens();
    state.SetLabel("eight cars' colour, vinyl and shadow names under key 10");
}
BENCHMARK(BM_SetupFileCache)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
