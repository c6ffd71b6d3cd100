// One race frame of the single race fiber on each city, as the frame loop
// runs it without drawing: the input, the engine step, the game's copies,
// the eleven car records handed to the scene and the scene's update, with
// seven opponents the ghost chooser takes from the built-in default players
// (their run files are not written here), as the select screens leave them.
// The countdown is run untimed first. A frame at 60 Hz has 16.7 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "../graphics/BenchContext.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/ScreenSize.h"
#include "common/ShaderManager.h"
#include "draw/DrawManager.h"
#include "draw/QVTexture.h"
#include "engine/ekSPlay.h"
#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostManager.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/DefaultTrail.h"
#include "mkdata/Mkdata.h"
#include "race_draw/EffectManager.h"
#include "seq/SeqRaceSingle.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/ProgramEntry.h"

namespace {

struct stRaceWorld {
    stRaceWorld() {
        char dir[] = "/tmp/rg_raceframebench_XXXXXX";
        if (!nsTest::ScratchDtemp(dir)) return;
        std::string error;
        if (!nsMkdata::WriteAll(dir, error, {nsMkdata::kDefaultTrailWriter}) || chdir(dir) != 0) return;
        config.reset(new clConfig);
        config->USE_SYNC_CONTROL = false;
        // The race scene takes its targets from the render-target table, sized
        // as the program's start-up sizes them.
        SCREEN_REAL_W = config->VIDEO_XSIZE, SCREEN_REAL_H = config->VIDEO_YSIZE;
        SCREEN_W = config->MAIN_XSIZE, SCREEN_H = config->MAIN_YSIZE;
        SCREEN_RENDER_W = config->RENDER_3D_XSIZE, SCREEN_RENDER_H = config->RENDER_3D_YSIZE;
        ApplyFrameBufferObjectOverrides(SCREEN_W, SCREEN_H, SCREEN_RENDER_W, SCREEN_RENDER_H,
                                        config->USE_RENDER_STENCIL, config->FSAA);
        rs.reset(new clRenderState);
        ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        // The race scene's effect hub steps its pools here: it needs what the cabinet sets up.
        dm.reset(new clDrawManager);
        targets.reset(new clFrameBufferObjectManager);
        shaders.reset(new clShaderManager);
        nsEffectHooks::Install();
        csv.reset(new clCSVObjectManager(16u));
        game.reset(new clGame);
        db.reset(new clGhostManager);
        ghost.reset(new clGhost);
        clAppSystem::create();
        app.reset(new clApplication);
        app->m_draw = false;
        ok = true;
    }
    bool ok = false;
    std::unique_ptr<clConfig> config;
    std::unique_ptr<clRenderState> rs;
    std::unique_ptr<clMatrixStack> ms;
    std::unique_ptr<clDrawManager> dm;
    std::unique_ptr<clFrameBufferObjectManager> targets;
    std::unique_ptr<clShaderManager> shaders;
    std::unique_ptr<clCSVObjectManager> csv;
    std::unique_ptr<clGame> game;
    std::unique_ptr<clGhostManager> db;
    std::unique_ptr<clGhost> ghost;
    std::unique_ptr<clApplication> app;
};

stRaceWorld* World() {
    if (!clBenchContext::Get().ok()) return nullptr;
    // Lives until the process ends: its fibers' models sit in function-static
    // pools that the exit would destroy first.
    static stRaceWorld* s_world = new stRaceWorld;
    return s_world->ok ? s_world : nullptr;
}

void BM_RaceFiberFrame(benchmark::State& state) {
    stRaceWorld* w = World();
    if (!w) {
        state.SkipWithError("no GL context or sample data");
        return;
    }
    const int course = static_cast<int>(state.range(0));
    w->game->ClearAll(static_cast<enGameMode>(1), static_cast<enGameCourseId>(course));
    w->game->m_pcbId = 0;
    w->ghost->ExtractSingle();
    w->game->SetSConfigPlay(false);
    clFiber* race = CreateSeqRaceSingle();
    if (!race) {
        state.SkipWithError("no fiber slot");
        return;
    }
    for (int f = 0; f < 60 * 20 && w->game->m_playState.eState != ek::EPlayState_Run; ++f) w->app->Update();
    if (w->game->m_playState.eState != ek::EPlayState_Run) state.SkipWithError("the race did not start");
    for (auto _ : state) {
        w->app->Update();
        if (race->IsKilled()) {
            state.SkipWithError("the race ended while timed");
            break;
        }
    }
    race->Kill();
    w->app->Update();
    w->app->Run();
    w->app->Run();
    state.SetLabel(std::to_string(course));
}
// Well inside the race time, so every timed frame is a race frame. The fiber
// runs on a thread of its own: the wall time and the whole process CPU count.
BENCHMARK(BM_RaceFiberFrame)
    ->DenseRange(1, 4)
    ->Iterations(1200)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
