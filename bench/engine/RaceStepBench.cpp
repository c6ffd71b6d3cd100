// One engine step of a solo race (the player car alone on Chicago, running at
// full throttle) with the camera and display getters the game calls after it.
// The time column is in microseconds; frame_share is the step's fraction of
// the 16.7 ms frame (printed with SI prefixes: 577u is 0.000577).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "RunRecorder.h"
#include "engine/ekSeq.h"
#include "game/GameInput.h"

#include "support/CountingNew.h"

namespace {

void BM_RaceStepPlayerAlone(benchmark::State& state) {
    ek::SConfigPlay cfg;
    cfg.SetDefault();
    cfg.RaceField.eCourse = 1;
    cfg.eGameMode = 1;
    cfg.MyCar.eAtMt = 1;
    cfg.Friend.bPcbAry[0] = 1;
    ek::CSeq::Init(cfg);
    clGameInput in;
    in.m_accel = 1;
    ek::SInfoCarCamera cam;
    ek::SInfoCarDisp disp;
    ek::SInfoCarEffect eff;
    int frames = 0;
    for (auto _ : state) {
        ek::CSeq::Exec(in);
        ek::CSeq::GetInfoCarCamera(&cam);
        ek::CSeq::GetInfoMyCarDisp(&disp, &eff);
        benchmark::DoNotOptimize(cam);
        // A fresh race before the time runs out keeps the car in the Run state.
        if (++frames == 60 * 120) {
            state.PauseTiming();
            ek::CSeq::End();
            ek::CSeq::Init(cfg);
            frames = 0;
            state.ResumeTiming();
        }
    }
    ek::CSeq::End();
    state.counters["frame_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (1.0 / 60.0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RaceStepPlayerAlone)->Unit(benchmark::kMicrosecond);

// The player and seven target cars replaying one recorded run on San Francisco,
// with the player's run recorded and every car's records read.
void BM_RaceStepSevenTargets(benchmark::State& state) {
    char dir[] = "/tmp/racestepXXXXXX";
    if (!nsTest::ScratchDtemp(dir)) {
        state.SkipWithError("no temp dir");
        return;
    }
    const std::string run = std::string(dir) + "/sf.bin", own = std::string(dir) + "/own.bin";
    if (!nsBench::RecordRun(3, 60, run)) {
        state.SkipWithError("no recorded run");
        return;
    }
    ek::SConfigPlay cfg;
    cfg.SetDefault();
    cfg.RaceField.eCourse = 3;
    cfg.eGameMode = 1;
    cfg.MyCar.eAtMt = 1;
    cfg.Friend.bPcbAry[0] = 1;
    cfg.Sampling.pFile = own.c_str();
    for (int i = 0; i < 7; ++i) {
        cfg.Target.nOwnerPcbAry[i] = 0;
        cfg.Target.pTrailFileAry[i] = run.c_str();
    }
    ek::CSeq::Init(cfg);
    clGameInput in;
    in.m_accel = 1;
    ek::SInfoCarCamera cam;
    ek::SInfoCarDisp disp;
    ek::SInfoCarEffect eff;
    int frames = 0;
    long allocs = 0, steps = 0;
    for (auto _ : state) {
        const long before = g_allocs.load();
        ek::CSeq::Exec(in);
        ek::CSeq::GetInfoCarCamera(&cam);
        ek::CSeq::GetInfoMyCarDisp(&disp, &eff);
        for (int slot = 4; slot < 11; ++slot) ek::CSeq::GetInfoRivalCarDisp(slot, &disp, &eff);
        allocs += g_allocs.load() - before;
        ++steps;
        benchmark::DoNotOptimize(disp);
        if (++frames == 60 * 120) {
            state.PauseTiming();
            ek::CSeq::End();
            ek::CSeq::Init(cfg);
            frames = 0;
            state.ResumeTiming();
        }
    }
    ek::CSeq::End();
    std::remove(run.c_str());
    std::remove(own.c_str());
    rmdir(dir);
    state.counters["frame_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (1.0 / 60.0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] = steps ? static_cast<double>(allocs) / static_cast<double>(steps) : 0;
}
BENCHMARK(BM_RaceStepSevenTargets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
