// The calendar split behind every game-clock reading walks the months from
// 1970, so its cost grows with the date: about 490 steps in 2011, over 1550 in
// 2099. Also the whole reading (a default-constructed value).
#include <benchmark/benchmark.h>

#include "common/DateTime.h"

namespace {

void SplitAt(benchmark::State& state, unsigned long long seconds) {
    int y, mo, d, h, mi, s;
    for (auto _ : state) {
        clDateTime::setDate(seconds, &y, &mo, &d, &h, &mi, &s);
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(d);
        benchmark::ClobberMemory();
    }
}

void BM_MonthWalk2011(benchmark::State& state) { SplitAt(state, 1300000000ULL); }  // 2011-03-13
void BM_MonthWalk2099(benchmark::State& state) { SplitAt(state, 4100000000ULL); }  // 2099-12-03

void BM_GameClockRead(benchmark::State& state) {
    for (auto _ : state) {
        clDateTime now;
        benchmark::DoNotOptimize(now);
    }
}

}  // namespace

BENCHMARK(BM_MonthWalk2011);
BENCHMARK(BM_MonthWalk2099);
BENCHMARK(BM_GameClockRead);
BENCHMARK_MAIN();
