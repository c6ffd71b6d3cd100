// CPU per frame of the notice and the title as the frame loop runs them: one
// fiber step (the screen's Run up to its next Yield, with the per-frame
// service) plus its Draw into the sprite managers, without the GL driver (no
// graphics object: the title's model pass is not drawn). The counter
// "frame_pct" is the wall time as a per cent of a 16.7 ms frame (the fiber
// runs on its own thread: the frame waits for it, so wall time is the cost).
#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>
#include <memory>
#include <string>

#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/SpriteManager.h"
#include "draw/Model.h"
#include "draw/Motion.h"
#include "game/Game.h"
#include "mkdata/Mkdata.h"
#include "seq/AtractGame.h"
#include "seq/SeqNotice.h"
#include "seq/SeqTitle.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/FiberControl.h"

namespace {

namespace fs = boost::filesystem;

constexpr double kFrameSeconds = 1.0 / 60.0;

// The sample files the two screens read, in a temporary working directory,
// with the objects a screen needs around it.
class clBed {
public:
    clBed()
        : m_dir(fs::temp_directory_path() / fs::unique_path("rg-attract-bench-%%%%-%%%%")),
          m_old(fs::current_path()) {
        fs::create_directories(m_dir);
        for (const char* w :
             {"csv/config", "csv/platform", "csv/menu_param", "csv/load_csv/seq_param",
              "csv/load_csv/seq_lighting", "anime/resource", "anime/resource/attract_screens", "model/title"})
            if (!nsMkdata::Write(w, m_dir.string(), m_error)) return;
        fs::current_path(m_dir);
        m_config.reset(new clConfig);
        m_config->USE_SYNC_CONTROL = false;
        m_config->USE_CAMERA_DEVICE = false;
        clModel::initPool(16);
        clMotion::initPool(4);
        m_csv.reset(new clCSVObjectManager(16u));
        clAppSystem::create();
        m_game.reset(new clGame);
        m_game->m_pcbId = 0;
        m_attract.reset(new clAtractGame);
        m_app.reset(new clApplication);
        m_previous = clSpriteManager::getDefault();
        clSpriteManager::setDefault(&m_sprites);
    }
    ~clBed() {
        if (m_app) {
            m_app->KillAll();
            for (int i = 0; i < 3; ++i) m_app->Run();
        }
        clSpriteManager::setDefault(m_previous);
        m_app.reset();
        m_attract.reset();
        m_game.reset();
        if (clAppSystem::getInstance()) clAppSystem::destroy();
        m_csv.reset();
        m_config.reset();
        fs::current_path(m_old);
        fs::remove_all(m_dir);
    }
    const std::string& error() const { return m_error; }
    bool live() const {
        for (const stFiberControl& c : m_app->m_fiber)
            if (nsFiber::IsLive(c.state)) return true;
        return false;
    }

    template <class T>
    void Run(benchmark::State& state) {
        T* fiber = nullptr;
        for (auto _ : state) {
            if (!fiber || !live()) {
                state.PauseTiming();
                for (int i = 0; i < 3; ++i) m_app->Run();  // reap the ended one
                fiber = m_app->CreateFiber<T>();
                state.ResumeTiming();
                if (!fiber) {
                    state.SkipWithError("no fiber slot");
                    return;
                }
            }
            m_sprites.begin();
            m_app->Run();
            if (live()) fiber->Draw();
            m_sprites.end();
        }
    }

    clSpriteManager m_sprites{512};

private:
    fs::path m_dir, m_old;
    std::string m_error;
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clCSVObjectManager> m_csv;
    std::unique_ptr<clGame> m_game;
    std::unique_ptr<clAtractGame> m_attract;
    std::unique_ptr<clApplication> m_app;
    clSpriteManager* m_previous = nullptr;
};

template <class T>
void BM_ScreenFrame(benchmark::State& state) {
    clBed bed;
    if (!bed.error().empty()) {
        state.SkipWithError(bed.error().c_str());
        return;
    }
    bed.Run<T>(state);
    // Per cent of the frame: time per iteration / (frame / 100).
    state.counters["frame_pct"] = benchmark::Counter(
        kFrameSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_NoticeFrame(benchmark::State& state) { BM_ScreenFrame<clSeqNoticeThread>(state); }
void BM_TitleFrame(benchmark::State& state) { BM_ScreenFrame<clSeqTitleThread>(state); }
BENCHMARK(BM_NoticeFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
