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

namespace {

namespace fs = boost::filesystem;

class clBenchScreens {
public:
    clBenchScreens() : m_dir(fs::temp_directory_path() / fs::unique_path("racegame-bench-%%%%-%%%%")) {
        for (const char* d : {"save0/testmode", "save1/testmode"}) fs::create_directories(m_dir / d);
        std::string error;
        nsMkdata::Write("anime/resource", m_dir.string(), error);
        m_old = fs::current_path();
        fs::current_path(m_dir);
        m_config.reset(new clConfig);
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
        clSpriteManager::setDefault(nullptr);
        delete m_app;
        delete clDrawError::getInstance();
        delete clInputDevice::getInstance();
        m_store.reset();
        clAppSystem::destroy();
        m_config.reset();
        fs::current_path(m_old);
        boost::system::error_code ec;
        fs::remove_all(m_dir, ec);
    }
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
        state.counters["sprites"] = m_sprites.getDrawCount();
        state.counters["refused"] = static_cast<double>(m_sprites.getRefusedCount());
        m_app->KillAll();
        m_app->Run();
        m_app->Run();
    }

private:
    fs::path m_dir, m_old;
    clLocale m_locale;
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clTestMode> m_store;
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

}  // namespace

BENCHMARK_MAIN();
