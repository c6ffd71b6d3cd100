// The merge judgement over 40,000 target-list entries of two cabinets, with
// the time slices never given back (a frozen clock): entries per millisecond,
// and the frames that many entries take at the attract and boot slices.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>

#include "mkdata/PlayerDbTree.h"
#include "seq/SeqGhostMergeThread.h"

namespace {

double Frozen() { return 1.0; }

void BM_JudgeFortyThousandEntries(benchmark::State& state) {
    std::map<int, stNetTargetEntry> lists[4];
    for (int n = 0; n < 40000; ++n) {
        stGhostNonPinPlayerData r =
            nsPlayerDbTree::MakeNonPin(n % 20000 + 1, n % 2, clDateTime(2026, 5, 1 + n % 28, 12, 0, 0, 0, 0));
        stMergeJudgeData j;
        r.GetMergeJudgeData(j);
        j.m_kind = 1;
        j.m_course = n % 4;
        stNetTargetEntry e;
        std::memcpy(static_cast<void*>(&e), &j, sizeof e);
        lists[n % 2][static_cast<int>(lists[n % 2].size())] = e;
    }
    const std::map<int, stNetTargetEntry>* l[4] = {lists, lists + 1, lists + 2, lists + 3};
    bool party[4] = {true, true, false, false};
    clSeqGhostMergeThread::setClock(&Frozen);
    clSeqGhostMergeThread merge;
    for (auto _ : state) merge.Judge(l, 0, party);
    clSeqGhostMergeThread::setClock(nullptr);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 40000);
    state.counters["entries_per_ms"] =
        benchmark::Counter(40000.0 * static_cast<double>(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_JudgeFortyThousandEntries)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
