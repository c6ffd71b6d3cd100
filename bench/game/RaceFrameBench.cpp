// One race frame through the game object (input update, engine step and the
// copies of the per-frame records and the eleven car records) against seven
// default players, beside the engine's own step in the same race. The time
// column is in microseconds; frame_share is the fraction of the 16.7 ms frame.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "common/CSVObjectManager.h"
#include "engine/ekSeq.h"
#include "game/Game.h"
#include "game/GameInput.h"
#include "game/ghost/Ghost.h"
#include "gamerun/GameRun.h"
#include "mkdata/DefaultTrail.h"
#include "mkdata/Mkdata.h"

#include "support/CountingNew.h"

namespace {

// A data tree with the default players' runs, entered as the working directory.
bool EnterDataTree() {
    static const bool s_ok = [] {
        char dir[] = "/tmp/raceframeXXXXXX";
        if (!nsTest::ScratchDtemp(dir)) return false;
        std::string error;
        if (!nsMkdata::Write(nsMkdata::kDefaultTrailWriter, dir, error)) return false;
        if (chdir(dir) != 0) return false;
        for (const char* d : {"save0", "save0/tmp", "save1", "save1/tmp"}) mkdir(d, 0755);
        return true;
    }();
    return s_ok;
}

constexpr int kCourse = 3;
constexpr int kRaceFrames = 60 * 120;  // a fresh race before the time runs out

void StartRace(clGame& game) {
    game.SetSConfigPlay(false);
    game.CSeqInit();
    game.m_raceActive = true;
    for (int f = 1; f <= 300; ++f) nsGameRun::Frame(f, 260);  // past the countdown
}

void Report(benchmark::State& state, long allocs) {
    state.counters["frame_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (1.0 / 60.0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        state.iterations() ? static_cast<double>(allocs) / static_cast<double>(state.iterations()) : 0;
}

void BM_GameRaceFrameSevenTargets(benchmark::State& state) {
    if (!EnterDataTree()) {
        state.SkipWithError("no data tree");
        return;
    }
    clGame game;
    clGhost ghost;
    game.ClearAll(GAME_MODE_SINGLE, static_cast<enGameCourseId>(kCourse));
    game.m_pcbId = 0;
    nsGameRun::FillDefaultSlots(kCourse, 3);
    StartRace(game);
    int frame = 300;
    long allocs = 0;
    for (auto _ : state) {
        const long before = g_allocs.load();
        nsGameRun::Frame(++frame, 260);
        allocs += g_allocs.load() - before;
        benchmark::DoNotOptimize(game.m_carParam.m_disp[10]);
        if (frame == kRaceFrames) {
            state.PauseTiming();
            game.m_raceActive = false;
            game.CSeqEnd();
            StartRace(game);
            frame = 300;
            state.ResumeTiming();
        }
    }
    game.m_raceActive = false;
    game.CSeqEnd();
    Report(state, allocs);
}
BENCHMARK(BM_GameRaceFrameSevenTargets)->Unit(benchmark::kMicrosecond);

// The same race set-up stepped by the engine alone, with the input the game
// would hand it.
void BM_EngineStepSevenTargets(benchmark::State& state) {
    if (!EnterDataTree()) {
        state.SkipWithError("no data tree");
        return;
    }
    clGame game;
    clGhost ghost;
    game.ClearAll(GAME_MODE_SINGLE, static_cast<enGameCourseId>(kCourse));
    game.m_pcbId = 0;
    nsGameRun::FillDefaultSlots(kCourse, 3);
    StartRace(game);
    clGameInput in;
    in.m_accel = 1;
    in.m_shiftPos = 2;
    int frame = 300;
    long allocs = 0;
    for (auto _ : state) {
        const long before = g_allocs.load();
        ek::CSeq::Exec(in);
        allocs += g_allocs.load() - before;
        if (++frame == kRaceFrames) {
            state.PauseTiming();
            game.m_raceActive = false;
            game.CSeqEnd();
            StartRace(game);
            frame = 300;
            state.ResumeTiming();
        }
    }
    game.m_raceActive = false;
    game.CSeqEnd();
    Report(state, allocs);
}
BENCHMARK(BM_EngineStepSevenTargets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
