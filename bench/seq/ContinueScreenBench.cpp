// The continue screen's CPU per frame as the frame loop runs it: one fiber
// step (countdown, credit rules, widgets, the car display's update) plus its
// Draw (the widgets' sprite entries, the car display's matrices and draw
// calls), on the generated widgets. The goal is about the screen's own CPU,
// not the GL driver's: on this machine's software rasteriser the car alone
// costs a whole frame. So the process runs Mesa's no-op driver
// (GALLIUM_NOOP=1, set here unless the environment sets it), which takes
// every GL call and discards the rendering; GALLIUM_NOOP=0 gives the figure
// with llvmpipe. The screen is restarted (untimed) before its countdown runs
// out, so the save at its end is not in the figure (that is SaveGhost's
// bench). The counter "frame_pct" is the wall time as a per cent of a
// 16.7 ms frame.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <memory>
#include <sstream>
#include <string>

#include "../BenchMain.h"
#include "../graphics/BenchContext.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "common/ScreenSize.h"
#include "common/ShaderManager.h"
#include "common/SpriteManager.h"
#include "draw/QVTexture.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "seq/afterrace/SeqContinue.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/Coin.h"
#include "system/FiberControl.h"
#include "system/InputDevice.h"
#include "system/LightControl.h"
#include "system/ProgramEntry.h"
#include "testmode/TestMode.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// Well inside the countdown of the idle screen.
constexpr int kFramesPerRun = 280;

bool DriverDiscarded() {
    const char* noop = getenv("GALLIUM_NOOP");
    return noop && std::string(noop) != "0" && std::string(noop) != "false";
}

class clContinueBed {
public:
    clContinueBed() {
        char dir[] = "/tmp/continuebenchXXXXXX";
        if (!clBenchContext::Get().ok() || !nsTest::ScratchDtemp(dir)) return;
        m_dir = dir;
        std::string error;
        for (const char* w :
             {"shader/resource", "sprite/shader", "anime/resource", "anime/resource/menu_widgets"})
            if (!nsMkdata::Write(w, m_dir, error)) return;
        if (!getcwd(m_old, sizeof m_old) || chdir(dir) != 0) return;
        SCREEN_W = 1360;
        SCREEN_H = 768;
        std::ostringstream quiet;
        nsProgramEntry::CreateSaveDirectories(quiet);
        m_config.reset(new clConfig);
        m_config->USE_SYNC_CONTROL = false;
        ApplyFrameBufferObjectOverrides(1360, 768, 1120, 630, false, 0);
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        m_shaders.reset(new clShaderManager);
        m_images.reset(clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT));
        m_targets.reset(new clFrameBufferObjectManager);
        m_tables.reset(new clCSVObjectManager(16u));
        clAppSystem::create();
        m_store.reset(new clTestMode);
        m_game.reset(new clGame);
        m_game->m_pcbId = 0;
        m_game->m_course = enGameCourseId(2);
        m_game->m_pinChoice = 1;
        m_db.reset(new clGhostManager);
        m_lights.reset(new clLightControl);
        m_app.reset(new clApplication);
        m_app->m_draw = false;
        clInputDevice::create();
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_KEY);
        clCoin* coin = clCoin::getInstance();
        coin->clear();
        coin->setFreePlay(false);
        coin->setCost(COIN_COST_CONTINUE, 2);
        clSpriteManager::setDefault(&m_sprites);
        // The set-up's clears and uploads must not run on in the driver's
        // threads while frames are timed.
        glFinish();
        m_ok = true;
    }
    ~clContinueBed() {
        if (m_app) {
            m_app->KillAll();
            for (int i = 0; i < 3; ++i) m_app->Run();
        }
        clSpriteManager::setDefault(nullptr);
        m_app.reset();
        delete clInputDevice::getInstance();
        m_lights.reset();
        m_db.reset();
        m_game.reset();
        m_store.reset();
        if (clAppSystem::getInstance()) clAppSystem::destroy();
        m_tables.reset();
        m_targets.reset();
        m_images.reset();
        m_shaders.reset();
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
        clSeqContinueThread* fiber = nullptr;
        int frames = 0;
        for (auto _ : state) {
            if (!fiber || frames >= kFramesPerRun) {
                state.PauseTiming();
                m_app->KillAll();
                for (int i = 0; i < 3; ++i) m_app->Run();
                fiber = m_app->CreateFiber<clSeqContinueThread>();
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
    }

private:
    bool m_ok = false;
    std::string m_dir;
    char m_old[4096] = {};
    clSpriteManager m_sprites{512};
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clShaderManager> m_shaders;
    std::unique_ptr<clImageResourceManager> m_images;
    std::unique_ptr<clFrameBufferObjectManager> m_targets;
    std::unique_ptr<clCSVObjectManager> m_tables;
    std::unique_ptr<clTestMode> m_store;
    std::unique_ptr<clGame> m_game;
    std::unique_ptr<clGhostManager> m_db;
    std::unique_ptr<clLightControl> m_lights;
    std::unique_ptr<clApplication> m_app;
};

void BM_ContinueScreenFrame(benchmark::State& state) {
    // One bed for the process: a second set of these objects is not a state
    // the game ever runs in.
    static clContinueBed bed;
    if (!bed.ok()) {
        state.SkipWithError("no X display or no working directory");
        return;
    }
    bed.Run(state);
    state.SetLabel(DriverDiscarded() ? "GL rendering discarded" : "GL rendering on the real driver");
    state.counters["frame_pct"] = benchmark::Counter(
        kFrameSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ContinueScreenFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Before the first GL context: Mesa reads it when the driver loads.
    setenv("GALLIUM_NOOP", "1", 0);
    return nsBench::RunBenchmarks(argc, argv);
}
