// Interval between service ticks over 10 s, as a histogram in counters:
// the 60 Hz poll of the cabinet I/O should hold 16.67 ms with little jitter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "system/SignalService.h"

namespace {
using Clock = std::chrono::steady_clock;

// Filled by Tick through its void* argument and read by the benchmark. busyUs is set before the
// callback is registered and not changed afterwards. The mutex guards ticks while callbacks run;
// the statistics read it without the lock, after the service is deleted.
struct stLog {
    std::mutex mutex;
    std::vector<Clock::time_point> ticks;
    int busyUs = 0;
};

void Tick(void* arg) {
    auto* log = static_cast<stLog*>(arg);
    // Taken before the lock, so waiting for the mutex or growing the vector does not shift the
    // recorded time.
    const auto now = Clock::now();
    {
        std::lock_guard<std::mutex> g(log->mutex);
        log->ticks.push_back(now);
    }
    // The busy time counts from the tick's start, so the locked append is part of it. With busyUs
    // at 0 the loop ends at its first test.
    const auto end = now + std::chrono::microseconds(log->busyUs);
    while (Clock::now() < end) {
    }
}

void BM_ServiceTickInterval(benchmark::State& state) {
    clSignalService::create();
    clSignalService* service = clSignalService::getInstance();
    stLog log;
    log.busyUs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        int key = -1;
        service->add(&Tick, &log, &key);
        std::this_thread::sleep_for(std::chrono::seconds(10));
        service->del(key);
    }
    delete service;

    std::vector<double> ms;
    // Starting at 2 drops the interval between the first two ticks; 600 ticks give 598 intervals,
    // and fewer than three ticks give none.
    for (size_t i = 2; i < log.ticks.size(); ++i)
        ms.push_back(std::chrono::duration<double, std::milli>(log.ticks[i] - log.ticks[i - 1]).count());
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    state.counters["ticks"] = static_cast<double>(ms.size());
    state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    // The integer index stays below the size: 598 intervals give 598 * 99 / 100 = 592.
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["min_ms"] = ms.front();
    state.counters["max_ms"] = ms.back();
    // Half-millisecond buckets around the period.
    const double edges[] = {15.5, 16.0, 16.5, 17.0, 17.5, 18.0, 19.0, 21.0};
    // Buckets are half open, from the previous edge up to but not including their own: 16.67
    // counts under h<17.0. After the loop lo holds 21.0, the lower bound of the last counter.
    double lo = 0;
    for (double hi : edges) {
        char name[32];
        std::snprintf(name, sizeof name, "h<%.1f", hi);
        state.counters[name] = static_cast<double>(
            std::count_if(ms.begin(), ms.end(), [&](double v) { return v >= lo && v < hi; }));
        lo = hi;
    }
    state.counters["h>=21.0"] =
        static_cast<double>(std::count_if(ms.begin(), ms.end(), [&](double v) { return v >= lo; }));
}
}  // namespace

// Callback cost in microseconds: idle, a typical serial exchange, the 4 ms edge.
BENCHMARK(BM_ServiceTickInterval)->Arg(0)->Arg(1000)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
