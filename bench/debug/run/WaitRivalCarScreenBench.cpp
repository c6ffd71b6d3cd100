// The rival-car wait screen's CPU per frame as the frame loop runs it: one
// fiber step (the background, the viewer camera, the car and its shadow, the
// adjuster, the lights into the light table, the title) plus its Draw (the
// background's sprites, the car's reflection pass into its own target, the
// shadow, the car, the title), on the generated data. Goal: at most 3 % of
// the 16.7 ms frame (counter "frame_pct"). The goal is about the screen's own
// CPU, not the GL driver's, so the process runs Mesa's no-op driver
// (GALLIUM_NOOP=1, set here unless the environment sets it); GALLIUM_NOOP=0
// gives the figure with llvmpipe. Without a link the screen passes its
// gathering at once and ends after its title's opening and closing, so it is
// restarted (untimed) before it ends; the waiting frames run the same step
// and Draw.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <memory>
#include <string>

#include "../../BenchMain.h"
#include "../../graphics/BenchContext.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "common/ScreenSize.h"
#include "common/ShaderManager.h"
#include "common/SpriteManager.h"
#include "debug/run/SeqWaitRivalCar.h"
#include "draw/DrawManager.h"
#include "draw/QVTexture.h"
#include "game/Game.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/DefaultTrail.h"
#include "mkdata/Mkdata.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/ProgramEntry.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// Inside the screen's run without a link (about 100 frames).
constexpr int kFramesPerRun = 80;

bool DriverDiscarded() {
    const char* noop = getenv("GALLIUM_NOOP");
    return noop && std::string(noop) != "0" && std::string(noop) != "false";
}

class clWaitRivalCarBed {
public:
    clWaitRivalCarBed() {
        char dir[] = "/tmp/waitrivalcarbenchXXXXXX";
        if (!clBenchContext::Get().ok() || !nsTest::ScratchDtemp(dir)) return;
        m_dir = dir;
        std::string error;
        if (!nsMkdata::WriteAll(m_dir, error, {nsMkdata::kDefaultTrailWriter})) return;
        if (!getcwd(m_old, sizeof m_old) || chdir(dir) != 0) return;
        m_config.reset(new clConfig);
        m_config->USE_SYNC_CONTROL = false;
        SCREEN_REAL_W = m_config->VIDEO_XSIZE, SCREEN_REAL_H = m_config->VIDEO_YSIZE;
        SCREEN_W = m_config->MAIN_XSIZE, SCREEN_H = m_config->MAIN_YSIZE;
        SCREEN_RENDER_W = m_config->RENDER_3D_XSIZE, SCREEN_RENDER_H = m_config->RENDER_3D_YSIZE;
        ApplyFrameBufferObjectOverrides(SCREEN_W, SCREEN_H, SCREEN_RENDER_W, SCREEN_RENDER_H,
                                        m_config->USE_RENDER_STENCIL, m_config->FSAA);
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        m_dm.reset(new clDrawManager);
        m_shaders.reset(new clShaderManager);
        m_images.reset(clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT));
        m_targets.reset(new clFrameBufferObjectManager);
        m_tables.reset(new clCSVObjectManager(16u));
        clAppSystem::create();
        m_game.reset(new clGame);
        m_game->ClearAll(static_cast<enGameMode>(2), static_cast<enGameCourseId>(3));
        m_game->m_pcbId = 0;
        clGame::SetStGamePlayerCarId(&m_game->m_player[0], static_cast<enGameCarId>(2));
        m_app.reset(new clApplication);
        m_app->m_draw = false;
        clSpriteManager::setDefault(&m_sprites);
        glFinish();
        m_ok = true;
    }
    ~clWaitRivalCarBed() {
        if (m_app) {
            m_app->KillAll();
            for (int i = 0; i < 3; ++i) m_app->Run();
        }
        clSpriteManager::setDefault(nullptr);
        m_app.reset();
        m_game.reset();
        if (clAppSystem::getInstance()) clAppSystem::destroy();
        m_tables.reset();
        m_targets.reset();
        m_images.reset();
        m_shaders.reset();
        m_dm.reset();
        if (m_ok) qvDestoryTextureControler();
        m_ms.reset();
        m_rs.reset();
        m_config.reset();
        if (!m_dir.empty()) {
            if (chdir(m_old) != 0) return;
            boost::filesystem::remove_all(m_dir);
        }
    }
    bool ok() const { return m_ok; }

    void Run(benchmark::State& state) {
        clSeqWaitRivalCarThread* fiber = nullptr;
        int frames = 0;
        for (auto _ : state) {
            if (!fiber || frames >= kFramesPerRun || fiber->IsKilled()) {
                state.PauseTiming();
                m_app->KillAll();
                for (int i = 0; i < 3; ++i) m_app->Run();
                fiber = m_app->CreateFiber<clSeqWaitRivalCarThread>();
                frames = 0;
                glFinish();
                state.ResumeTiming();
                if (!fiber) {
                    state.SkipWithError("no fiber slot");
                    return;
                }
            }
            m_sprites.begin();
            m_app->Run();
            fiber->Draw();
            m_sprites.end();
            ++frames;
        }
        m_app->KillAll();
        for (int i = 0; i < 3; ++i) m_app->Run();
    }

private:
    bool m_ok = false;
    std::string m_dir;
    char m_old[4096] = {};
    clSpriteManager m_sprites{512};
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clDrawManager> m_dm;
    std::unique_ptr<clShaderManager> m_shaders;
    std::unique_ptr<clImageResourceManager> m_images;
    std::unique_ptr<clFrameBufferObjectManager> m_targets;
    std::unique_ptr<clCSVObjectManager> m_tables;
    std::unique_ptr<clGame> m_game;
    std::unique_ptr<clApplication> m_app;
};

void BM_WaitRivalCarScreenFrame(benchmark::State& state) {
    // One bed for the process, as the program has one set of these objects.
    static clWaitRivalCarBed bed;
    if (!bed.ok()) {
        state.SkipWithError("no X display or no sample data");
        return;
    }
    bed.Run(state);
    state.SetLabel(DriverDiscarded() ? "GL rendering discarded" : "GL rendering on the real driver");
    state.counters["frame_pct"] = benchmark::Counter(
        kFrameSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaitRivalCarScreenFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Before the first GL context: Mesa reads it when the driver loads.
    setenv("GALLIUM_NOOP", "1", 0);
    return nsBench::RunBenchmarks(argc, argv);
}
