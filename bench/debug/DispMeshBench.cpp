// CPU cost of one frame of the road mesh display: the 44 sections around the
// car on San Francisco entered as road and wall quads and refined into the
// primitive list (without GL the list's draw does nothing). Goal: at most
// 1 % of the 16.7 ms frame.
#include <benchmark/benchmark.h>

#include "debug/ekCDispMesh.h"
#include "draw/DrawPrimitiveList.h"
#include "engine/area/ekStageData.h"

namespace {

void BM_DispMeshFrame(benchmark::State& state) {
    ek::Init_AllArea();
    clDrawPrimitiveList list(4096);
    const ek::SAreaData* area = ek::Loop_SanFrancisco[0];
    int n = 0;
    for (auto _ : state) {
        ek::CDispMesh::pAreaData = area;
        ek::CDispMesh::nSectionCur = n;
        ek::CDispMesh::bRequested = 1;
        ek::CDispMesh::Disp();
        benchmark::DoNotOptimize(list.road.data());
        n = (n + 7) % area->nSection;  // walk round the course, through both ends
    }
    state.counters["vertices"] = double(list.road.size());
}
BENCHMARK(BM_DispMeshFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
