// Road-frame updates and area queries per second on the city courses. Every
// benchmark also counts heap allocations during its loop: the race step must
// not allocate, so the counter must read 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/area/ekStageData.h"
#include "engine/ekCSlit.h"

#include "support/CountingNew.h"

namespace {

struct stCourse {
    ek::CAreaProcessorLoop proc;
    ek::CSlit frame;
    ek::SAreaData* area;
    explicit stCourse(int id) : area(ek::pAreaAry[id]) {
        ek::Init_AllArea();
        proc.Init(ek::StageAry[id].pAreaAry);
        frame.Init(&proc);
        frame.SetFirst(area, 0, 0, 0);
    }
};

// A car at 84 m/s and 60 steps a second moves 1.4 m per step.
void BM_RoadFrameConsistOdo(benchmark::State& state) {
    stCourse c(static_cast<int>(state.range(0)));
    float odo = 0;
    long before = g_allocs;
    for (auto _ : state) {
        odo += 1400;
        if (odo > 4e7f) {  // keep the odometer's float steps fine: start again
            odo = 0;
            c.frame.SetFirst(c.area, 0, 0, 0);
        }
        c.frame.Consist(odo, 2000);
        benchmark::DoNotOptimize(c.frame.vPos);
    }
    state.counters["allocs"] = static_cast<double>(g_allocs - before);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(c.area->pName);
}
BENCHMARK(BM_RoadFrameConsistOdo)->DenseRange(1, 4);

void BM_RoadFrameConsistWorld(benchmark::State& state) {
    stCourse c(static_cast<int>(state.range(0)));
    ek::CSlit lead = c.frame;
    float odo = 0;
    long before = g_allocs;
    for (auto _ : state) {
        odo += 1400;
        if (odo > 4e7f) {
            odo = 0;
            lead.SetFirst(c.area, 0, 0, 0);
            c.frame.SetFirst(c.area, 0, 0, 0);
        }
        lead.Consist(odo, -1500);
        c.frame.Consist(lead.vPos);
        benchmark::DoNotOptimize(c.frame.fOdo);
    }
    state.counters["allocs"] = static_cast<double>(g_allocs - before);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(c.area->pName);
}
BENCHMARK(BM_RoadFrameConsistWorld)->DenseRange(1, 4);

// One car's per-step area queries: pace, lane, surface, zebra, gap, wall, bank, sign.
void BM_AreaQueries(benchmark::State& state) {
    stCourse c(static_cast<int>(state.range(0)));
    const ek::SAreaData& a = *c.area;
    float az = 0;
    long before = g_allocs;
    for (auto _ : state) {
        float prev = az;
        az += 1400;
        if (az >= a.fLength) az -= a.fLength;
        float lat = (static_cast<int>(az) % 16000) - 8000.0f;
        benchmark::DoNotOptimize(a.GetSpeedCell(az));
        benchmark::DoNotOptimize(a.GetLaneData(az));
        benchmark::DoNotOptimize(a.CheckSurface(az, lat));
        benchmark::DoNotOptimize(a.CheckZebra(az, prev, lat));
        benchmark::DoNotOptimize(a.CheckGap(az, prev));
        benchmark::DoNotOptimize(a.CheckGuardRail(az, lat));
        benchmark::DoNotOptimize(a.GetBankInfo(az, lat));
        benchmark::DoNotOptimize(a.GetSign(az, 0));
    }
    state.counters["allocs"] = static_cast<double>(g_allocs - before);
    state.SetItemsProcessed(state.iterations() * 8);
    state.SetLabel(c.area->pName);
}
BENCHMARK(BM_AreaQueries)->DenseRange(1, 4);

}  // namespace

BENCHMARK_MAIN();
