// The store's saves on the play path: the coin file, written on every counted
// coin, and the end-of-play set of bookkeeping files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include "common/Locale.h"
#include "testmode/TestMode.h"

namespace {

namespace fs = boost::filesystem;

// A cabinet directory that is the working directory while a benchmark runs.
class clBenchCabinet {
public:
    clBenchCabinet() : m_dir(fs::temp_directory_path() / fs::unique_path("racegame-bench-%%%%-%%%%")) {
        for (const char* d : {"save0/testmode", "save1/testmode"}) fs::create_directories(m_dir / d);
        m_old = fs::current_path();
        fs::current_path(m_dir);
    }
    ~clBenchCabinet() {
        fs::current_path(m_old);
        boost::system::error_code ec;
        fs::remove_all(m_dir, ec);
    }

private:
    fs::path m_dir, m_old;
};

void BM_SaveCoin(benchmark::State& state) {
    clBenchCabinet cabinet;
    clLocale locale;
    clTestMode store;
    for (auto _ : state) {
        ++store.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN];
        benchmark::DoNotOptimize(store.SaveCoin());
    }
}
BENCHMARK(BM_SaveCoin)->Unit(benchmark::kMillisecond);

void BM_EndOfPlaySaves(benchmark::State& state) {
    clBenchCabinet cabinet;
    clLocale locale;
    clTestMode store;
    for (auto _ : state) {
        store.SaveParamBK1();
        store.SaveParamBK2();
        store.SaveParamBK3();
        store.SaveParamBK4();
        store.SaveParamBK5();
        store.SaveParamBK6();
        store.SavePowerTime();
        benchmark::DoNotOptimize(store.SaveCoin());
    }
}
BENCHMARK(BM_EndOfPlaySaves)->Unit(benchmark::kMillisecond);

// Every reading of the game clock goes through the store's offsets.
void BM_GameClockReading(benchmark::State& state) {
    clBenchCabinet cabinet;
    clLocale locale;
    clTestMode store;
    store.m_clockDifference[2] = 3;
    for (auto _ : state) benchmark::DoNotOptimize(clDateTime().getTimeCount());
}
BENCHMARK(BM_GameClockReading);

// A held SELECT in the sound test saves the volumes every 21 frames.
void BM_SaveSoundParam(benchmark::State& state) {
    clBenchCabinet cabinet;
    clLocale locale;
    clTestMode store;
    for (auto _ : state) {
        store.m_volume[clTestMode::VOLUME_GAME] ^= 1;
        benchmark::DoNotOptimize(store.SaveSoundParam());
    }
}
BENCHMARK(BM_SaveSoundParam)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

