// One engine step of a solo race (the player car alone on Chicago, running at
// full throttle) with the camera and display getters the game calls after it.
// The time column is in microseconds; frame_share is the step's fraction of
// the 16.7 ms frame (printed with SI prefixes: 577u is 0.000577).
#include <benchmark/benchmark.h>

#include "engine/ekSeq.h"
#include "game/GameInput.h"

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

}  // namespace

BENCHMARK_MAIN();
