// The merge judgement over 40,000 target-list entries of two cabinets: with
// the time slices never given back (a frozen clock), entries per
// millisecond; inside a fiber on the real clock, at the attract and the boot
// slice, the frames it takes and the largest slice overrun.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <map>

#include "mkdata/PlayerDbTree.h"
#include "seq/SeqGhostMergeThread.h"
#include "system/AppSystem.h"
#include "system/FiberManager.h"

namespace {

using tdList = std::map<int, stNetTargetEntry>;

double Frozen() { return 1.0; }

// Entries go alternately into lists[0] and lists[1], 20,000 in each, while lists[2] and lists[3]
// stay empty. The first MakeNonPin argument wraps at 20,000, so each number occurs twice in the
// same list: n = 0 and n = 20000 both give number 1 and course 0 in lists[0], but on day 1 and day
// 9.
void Fill(tdList lists[4]) {
    for (int n = 0; n < 40000; ++n) {
        stGhostNonPinPlayerData r =
            nsPlayerDbTree::MakeNonPin(n % 20000 + 1, n % 2, clDateTime(2026, 5, 1 + n % 28, 12, 0, 0, 0, 0));
        stMergeJudgeData j;
        r.GetMergeJudgeData(j);
        j.m_kind = 1;
        j.m_course = n % 4;
        stNetTargetEntry e;
        // Copies sizeof e bytes out of j, so stMergeJudgeData must be at least as large as
        // stNetTargetEntry and begin with the same layout.
        std::memcpy(static_cast<void*>(&e), &j, sizeof e);
        // The key is the list's size before the insertion, which numbers the entries 0, 1, 2 and
        // so on without gaps.
        lists[n % 2][static_cast<int>(lists[n % 2].size())] = e;
    }
}

void BM_JudgeFortyThousandEntries(benchmark::State& state) {
    tdList lists[4];
    Fill(lists);
    const tdList* l[4] = {lists, lists + 1, lists + 2, lists + 3};
    bool party[4] = {true, true, false, false};
    clSeqGhostMergeThread::setClock(&Frozen);
    clSeqGhostMergeThread merge;
    for (auto _ : state) merge.Judge(l, 0, party);
    // The clock belongs to the class, not to merge, so it is reset here or the fiber benchmark
    // would run on the frozen one.
    clSeqGhostMergeThread::setClock(nullptr);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 40000);
    // kIsRate divides by elapsed seconds and the 1000 turns that into milliseconds: 10 iterations
    // in 0.5 s give 400 / 0.5 = 800 entries per ms.
    state.counters["entries_per_ms"] = benchmark::Counter(
        40000.0 * static_cast<double>(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_JudgeFortyThousandEntries)->Unit(benchmark::kMillisecond);

// The judgement as a pass runs it: inside the merge fiber, one slice a frame.
class clJudgeFiber : public clSeqGhostMergeThread {
public:
    void Run(void*) {
        const tdList* l[4] = {lists, lists + 1, lists + 2, lists + 3};
        bool p[4] = {true, true, false, false};
        Judge(l, 0, p);
        finished = true;
        // Keeps the fiber yielding after the judgement, so the driver can read finished and then
        // end it with Kill.
        for (;;) clFiber::Yield();
    }
    tdList* lists = nullptr;
    bool finished = false;
};

void BM_JudgeInSlices(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const double budgetMs = mode == clSeqGhostMergeThread::MODE_ATTRACT ? 1000.0 / 120.0 : 15.0;
    tdList lists[4];
    Fill(lists);
    clAppSystem::create();
    double frames = 0, overrun = 0;
    for (auto _ : state) {
        clFiberManager manager;
        clJudgeFiber* f = manager.CreateFiber<clJudgeFiber>();
        f->m_mode = mode;
        f->lists = lists;
        int n = 0;
        // The cap ends the loop if the judgement does not finish; frames then reads 100000.
        while (!f->finished && n < 100000) {
            const auto t0 = std::chrono::steady_clock::now();
            manager.Run();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            // Starting from 0, frames within budget add nothing: 8.9 ms against the attract slice
            // of 8.33 ms counts as 0.57 ms. The maximum spans the iterations, while frames keeps
            // the last one's count.
            overrun = std::max(overrun, ms - budgetMs);
            ++n;
        }
        frames = n;
        f->Kill();
        manager.Run();
        manager.Run();
    }
    clAppSystem::destroy();
    state.counters["frames"] = frames;
    state.counters["slice_ms"] = budgetMs;
    state.counters["largest_overrun_ms"] = overrun;
}
BENCHMARK(BM_JudgeInSlices)
    ->ArgName("mode")
    ->Arg(clSeqGhostMergeThread::MODE_ATTRACT)
    ->Arg(clSeqGhostMergeThread::MODE_BOOT)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
