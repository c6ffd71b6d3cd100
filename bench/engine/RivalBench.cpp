// CPU rivals: one race step with the player and seven rivals (every car's
// records read, as the game does), and the rivals' drivers alone. Time in
// microseconds; frame_share is the step's fraction of the 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/ekCRival.h"
#include "engine/ekSeq.h"
#include "game/GameInput.h"

#include "support/CountingNew.h"

namespace {

// A solo race on course 2 with seven target entries owned by cabinet 0. No recorded run is
// assigned to them here, unlike the targets in RaceStepBench.cpp. Both benchmarks start from this
// set-up, so their figures describe the same field.
ek::SConfigPlay SevenRivals() {
    ek::SConfigPlay cfg;
    cfg.SetDefault();
    cfg.RaceField.eCourse = 2;
    cfg.eGameMode = 1;
    cfg.MyCar.eAtMt = 1;
    cfg.Friend.bPcbAry[0] = 1;
    for (int i = 0; i < 7; ++i) cfg.Target.nOwnerPcbAry[i] = 0;
    return cfg;
}

void BM_RaceStepSevenRivals(benchmark::State& state) {
    const ek::SConfigPlay cfg = SevenRivals();
    ek::CSeq::Init(cfg);
    clGameInput in;
    in.m_accel = 1;
    ek::SInfoCarCamera cam;
    ek::SInfoCarDisp disp;
    ek::SInfoCarEffect eff;
    ek::SInfoCarHit hit;
    int frames = 0;
    long allocs = 0, steps = 0;
    for (auto _ : state) {
        // The difference is taken round the engine calls only, so what End and Init allocate at a
        // restart stays out of allocs_per_step.
        const long before = g_allocs.load();
        ek::CSeq::Exec(in);
        ek::CSeq::GetInfoCarCamera(&cam);
        ek::CSeq::GetInfoMyCarDisp(&disp, &eff);
        // Slots 4 to 10 are the seven rivals' display slots.
        for (int slot = 4; slot < 11; ++slot) {
            ek::CSeq::GetInfoRivalCarDisp(slot, &disp, &eff);
            ek::CSeq::GetInfoCarHit(slot, &hit);
        }
        allocs += g_allocs.load() - before;
        ++steps;
        benchmark::DoNotOptimize(disp);
        // 7200 steps are two minutes of race at 60 a second; the restart then runs with the clock
        // stopped.
        if (++frames == 60 * 120) {
            state.PauseTiming();
            ek::CSeq::End();
            ek::CSeq::Init(cfg);
            frames = 0;
            state.ResumeTiming();
        }
    }
    ek::CSeq::End();
    // Step time times 60: a step of 1000 microseconds reads 0.06.
    state.counters["frame_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * (1.0 / 60.0),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_step"] = steps ? static_cast<double>(allocs) / steps : 0;
}
BENCHMARK(BM_RaceStepSevenRivals)->Unit(benchmark::kMicrosecond);

// CRivalAI::Drive of the seven rivals of a running race, per rival.
void BM_RivalDrivePerRival(benchmark::State& state) {
    const ek::SConfigPlay cfg = SevenRivals();
    ek::CSeq::Init(cfg);
    clGameInput in;
    in.m_accel = 1;
    for (int i = 0; i < 60 * 15; ++i) ek::CSeq::Exec(in);  // racing, spread out
    // The cars are the engine's own, reached by pointer, while the drivers are copies, so the loop
    // advances the copies' state and leaves the engine's drivers alone. The const_cast is there
    // because Drive takes its cars as non-const pointers.
    ek::CRivalCar* cars[7];
    ek::CRivalAI ais[7];
    for (int i = 0; i < 7; ++i) {
        cars[i] = const_cast<ek::CRivalCar*>(ek::CSeq::GetRivalCar(i));
        ais[i] = *ek::CSeq::GetRivalAI(i);
    }
    const ek::CMachine* player = ek::CSeq::GetMachine();
    for (auto _ : state) {
        // Exec is not called in this loop, so the race itself stays at step 900 and only the
        // drivers' work is timed.
        for (int i = 0; i < 7; ++i) ais[i].Drive(cars[i], player, cars, 7);
        benchmark::DoNotOptimize(ais[6].IO);
    }
    state.SetItemsProcessed(state.iterations() * 7);
    // The 1e-6 turns seconds into microseconds: 1000 passes in 7 ms give 0.007 / 0.007, or 1
    // microsecond per rival.
    state.counters["us_per_rival"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 7 * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Ended only after the last Drive, since cars and player point to objects obtained from the
    // running race.
    ek::CSeq::End();
}
BENCHMARK(BM_RivalDrivePerRival)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
