// Cost of one manager pass over 16 fibers that only yield: the hand-over
// overhead every frame pays before any sequence does real work.
#include <benchmark/benchmark.h>

#include <memory>

#include "system/FiberManager.h"

namespace {
class clSeqIdle : public clFiber {
public:
    void Run(void*) {
        for (;;) Yield();
    }
};

void BM_FiberPass(benchmark::State& state) {
    clAppSystem::create();
    const int fibers = static_cast<int>(state.range(0));
    std::unique_ptr<clFiberManager> manager(new clFiberManager);
    for (int i = 0; i < fibers; ++i) manager->CreateFiber<clSeqIdle>();
    manager->Run();
    for (auto _ : state) manager->Run();
    state.counters["per_fiber"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * fibers,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    manager.reset();
    clAppSystem::destroy();
}
}  // namespace

BENCHMARK(BM_FiberPass)->Arg(1)->Arg(16)->UseRealTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
