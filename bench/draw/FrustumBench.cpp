// Sphere tests per second against a race-scene view.
#include <benchmark/benchmark.h>

#include <vector>

#include "draw/QVView.h"

namespace {

// Makes a repeatable cloud of 4096 sphere centres and tests each one against a fixed view. The two
// benchmarks share the cloud and the view settings and differ in the test they call: one passes
// 20, the other 400, which is 20 squared.
std::vector<clVector3f> Spheres() {
    std::vector<clVector3f> s;
    unsigned x = 12345;
    for (int i = 0; i < 4096; ++i) {
        auto next = [&x] {
            x = x * 1103515245u + 12345u;
            // Drops the low 8 bits and scales the next 16 to the range 0 to 1, both ends included.
            return static_cast<float>((x >> 8) & 0xFFFF) / 65535.0f;
        };
        // Gives x within 1000 of zero, y within 200, and z from 500 down to -5500.
        s.emplace_back((next() - 0.5f) * 2000.0f, (next() - 0.5f) * 400.0f, -next() * 6000.0f + 500.0f);
    }
    return s;
}

void BM_ChkFrustum(benchmark::State& state) {
    const clQVVIEW view(0, 0, 1360, 768, 58.06f, 5.0f, 5000.0f);
    const std::vector<clVector3f> spheres = Spheres();
    for (auto _ : state)
        for (const clVector3f& c : spheres) benchmark::DoNotOptimize(view.chkFrustum(c, 20.0f));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(spheres.size()));
}
BENCHMARK(BM_ChkFrustum);

void BM_ChkFrustumX2(benchmark::State& state) {
    const clQVVIEW view(0, 0, 1360, 768, 58.06f, 5.0f, 5000.0f);
    const std::vector<clVector3f> spheres = Spheres();
    for (auto _ : state)
        for (const clVector3f& c : spheres) benchmark::DoNotOptimize(view.chkFrustumX2(c, 400.0f));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(spheres.size()));
}
BENCHMARK(BM_ChkFrustumX2);

}  // namespace

BENCHMARK_MAIN();
