// Table sine and square root against the maths library, over a spread of
// arguments such as the effects pass (angles within a few turns, positive
// lengths). Reported per call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "../BenchMain.h"
#include "common/FastMath.h"

namespace {

std::vector<float> Angles(float range) {
    std::vector<float> v(4096);
    for (size_t i = 0; i < v.size(); ++i) v[i] = (float(i) / v.size() * 2.0f - 1.0f) * range;
    return v;
}

std::vector<float> Lengths() {
    std::vector<float> v(4096);
    for (size_t i = 0; i < v.size(); ++i) v[i] = 0.001f + float(i) * 0.731f;
    return v;
}

template <float (*F)(float)>
void Run(benchmark::State& state, const std::vector<float>& args) {
    float sum = 0.0f;
    for (auto _ : state) {
        for (float x : args) sum += F(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(args.size()));
}

float LibSin(float x) { return std::sin(x); }
float LibSqrt(float x) { return std::sqrt(x); }

void BM_fsin(benchmark::State& s) { Run<fsin>(s, Angles(20.0f)); }
void BM_sinf(benchmark::State& s) { Run<LibSin>(s, Angles(20.0f)); }
// Angles past the direct range take the reduction first.
void BM_fsin_far(benchmark::State& s) { Run<fsin>(s, Angles(5000.0f)); }
void BM_sinf_far(benchmark::State& s) { Run<LibSin>(s, Angles(5000.0f)); }
void BM_fsqrt(benchmark::State& s) { Run<fsqrt>(s, Lengths()); }
void BM_sqrtf(benchmark::State& s) { Run<LibSqrt>(s, Lengths()); }

}  // namespace

BENCHMARK(BM_fsin);
BENCHMARK(BM_sinf);
BENCHMARK(BM_fsin_far);
BENCHMARK(BM_sinf_far);
BENCHMARK(BM_fsqrt);
BENCHMARK(BM_sqrtf);

int main(int argc, char** argv) {
    fastmath_init();
    return nsBench::RunBenchmarks(argc, argv);
}
