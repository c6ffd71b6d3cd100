// CPU per frame of the heaviest test-mode screens: one fiber step, the
// screen's drawing and the status lines into the default sprite pool, and
// the pool's sort, without the GL driver.
#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

#include "common/Config.h"
#include "common/Locale.h"
#include "common/SpriteManager.h"
#include "mkdata/Mkdata.h"
#include "system/AppSystem.h"
#include "system/Application.h"
#include "system/DrawError.h"
#include "system/InputDevice.h"
#include "system/TestModeFont.h"
#include "testmode/TestMode.h"
#include "testmode_screen/SeqTestModeBookKeeping.h"
#include "testmode_screen/SeqTestModeDataClear.h"
#include "testmode_screen/SeqTestModeSwitchTest.h"
#include "common/DateTime.h"
#include "game/ghost/GhostManager.h"
#include "mkdata/PlayerDbTree.h"

namespace {

namespace fs = boost::filesystem;

// Builds the objects a test-mode screen needs, in a scratch save tree that is the working
// directory for the object's lifetime. Only one can exist at a time, since it sets process-wide
// state: the working directory, the singletons and the default sprite pool. m_locale, being a
// member, is ready before the constructor's body creates the store and outlives everything the
// destructor's body deletes.
class clBenchScreens {
public:
    clBenchScreens() : m_dir(fs::temp_directory_path() / fs::unique_path("racegame-bench-%%%%-%%%%")) {
        for (const char* save : {"save0/", "save1/"})
            for (const char* d : {"testmode", "tmp", "ghost/player/pinplayer", "ghost/player/nonpinplayer",
                                  "ghost/player/last", "ghost/trail", "ghost/camera"})
                fs::create_directories(m_dir / save / d);
        std::string error;
        nsMkdata::Write("anime/resource", m_dir.string(), error);
        m_old = fs::current_path();
        // From here relative paths resolve in the scratch tree, so this comes before the
        // configuration and the store are created.
        fs::current_path(m_dir);
        m_config.reset(new clConfig);
        // The loop must not pace itself to the display rate, or the waiting would be measured as
        // frame cost.
        m_config->USE_SYNC_CONTROL = false;
        m_config->USE_JAMMA_DEVICE = true;
        clAppSystem::create();
        m_store.reset(new clTestMode);
        m_store->m_steeringPower = 0;  // one more status line
        clInputDevice::create();
        clDrawError::create();
        m_app = new clApplication;
        m_app->m_test_mode = true;
        m_store->m_errorOverlay = 1;
        clSpriteManager::setDefault(&m_sprites);
    }
    ~clBenchScreens() {
        // The default pool is a member of this object, so the global pointer is cleared before the
        // member goes away.
        clSpriteManager::setDefault(nullptr);
        m_ghosts.reset();
        delete m_app;
        delete clDrawError::getInstance();
        delete clInputDevice::getInstance();
        m_store.reset();
        clAppSystem::destroy();
        m_config.reset();
        // Leave the directory before removing it. The error_code overload keeps a failed removal
        // from throwing out of the destructor.
        fs::current_path(m_old);
        boost::system::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // 1000 PIN players, each having driven some of the eight cars.
    void Players() {
        const clDateTime now;
        for (int i = 0; i < 1000; ++i) {
            stGhostPinPlayerData r = nsPlayerDbTree::MakePin(i + 1, 1, now, 100000000000LL + i);
            // Player i gets i % 8 + 1 cars: i = 0 marks car 0 only, i = 7 marks all eight, and i =
            // 8 starts again with one. Each car count from one to eight thus occurs for 125
            // players.
            for (int c = 0; c <= i % 8; ++c) r.m_custom[c].m_count = 1;
            nsPlayerDbTree::WritePin(r);
        }
        // Created only after all records are written, because load() reads them from disk.
        m_ghosts.reset(new clGhostManager);
        m_ghosts->load();
    }
    // Times whole frames of one screen in a fixed order: input first, then the fiber step that
    // uses it, then the drawing. Everything drawn has to fall between begin() and end() of the
    // pool.
    template <class T>
    void Run(benchmark::State& state) {
        T* screen = m_app->CreateFiber<T>();
        for (auto _ : state) {
            clInputDevice::getInstance()->update();
            m_app->Run();
            nsTestMode::BeginFrame();
            m_sprites.begin();
            screen->Draw();
            clDrawError::getInstance()->TestModeDrawError();
            m_sprites.end();
        }
        // Read after the last end() and before the fiber is killed; screen is not used beyond this
        // point.
        state.counters["sprites"] = m_sprites.getDrawCount();
        state.counters["refused"] = static_cast<double>(m_sprites.getRefusedCount());
        m_app->KillAll();
        // Teardown passes, outside the timed loop and while the singletons still exist.
        m_app->Run();
        m_app->Run();
    }

private:
    fs::path m_dir, m_old;
    clLocale m_locale;
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clTestMode> m_store;
    // Stays null unless Players() is called.
    std::unique_ptr<clGhostManager> m_ghosts;
    clApplication* m_app = nullptr;
    clSpriteManager m_sprites{2048};
};

void BM_BookKeepingPage1Frame(benchmark::State& state) {
    clBenchScreens screens;
    screens.Run<clSeqTestModeBookKeeping1Thread>(state);
}
BENCHMARK(BM_BookKeepingPage1Frame)->Unit(benchmark::kMicrosecond);

void BM_DataClearFrame(benchmark::State& state) {
    clBenchScreens screens;
    screens.Run<clSeqTestModeDataClearThread>(state);
}
BENCHMARK(BM_DataClearFrame)->Unit(benchmark::kMicrosecond);

void BM_SwitchTestFrame(benchmark::State& state) {
    clBenchScreens screens;
    screens.Run<clSeqTestModeSwitchTestThread>(state);
}
BENCHMARK(BM_SwitchTestFrame)->Unit(benchmark::kMicrosecond);

// Opening page 1 recounts the car-count group over the whole player database.
void BM_BookKeepingPage1Open1000Players(benchmark::State& state) {
    // Setup, including writing and loading the 1000 records, happens before the timed loop.
    clBenchScreens screens;
    screens.Players();
    for (auto _ : state) {
        // Built and destroyed in each iteration without being run or drawn, so the figure is the
        // cost of construction and destruction alone.
        clSeqTestModeBookKeeping1Thread page;
        benchmark::DoNotOptimize(&page);
    }
    // Shows how many records were really loaded; a value other than 1000 means the timing is for a
    // different database size.
    state.counters["players"] = static_cast<double>(clGhostManager::getInstance()->getPinPlayerSize());
}
BENCHMARK(BM_BookKeepingPage1Open1000Players)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
