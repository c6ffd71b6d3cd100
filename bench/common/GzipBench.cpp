// Gzip of a 300 KB recorded run, both ways.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "common/Gzip.h"

namespace {

// Shaped like a recorded run: per-frame position, speed and input samples.
std::string Run300K() {
    std::string s;
    float x = 0.0f, z = 0.0f, speed = 0.0f;
    // Each pass appends 16 bytes (three floats and two shorts), so 300 * 1024 bytes are reached
    // after exactly 19,200 samples.
    for (unsigned i = 0; s.size() < 300 * 1024; ++i) {
        // 400 samples gain 20 and the next 200 lose 6, so speed ends each 600-sample cycle about
        // 14 higher and the floats do not simply repeat.
        speed += (i % 600 < 400) ? 0.05f : -0.03f;
        x += speed * 0.016f;
        z += speed * 0.004f * static_cast<float>(i % 7);
        const float f[3] = {x, z, speed};
        // Unlike the floats, the inputs hold their value over long runs: the first switches every
        // 150 samples, the second is 1 for 20 samples in 900.
        const unsigned short input[2] = {static_cast<unsigned short>(i % 300 < 150 ? 0x8000 : 0x7f00),
                                         static_cast<unsigned short>(i % 900 < 20 ? 1 : 0)};
        s.append(reinterpret_cast<const char*>(f), sizeof f);
        s.append(reinterpret_cast<const char*>(input), sizeof input);
    }
    return s;
}

void BM_Gzip300K(benchmark::State& state) {
    const std::string run = Run300K();
    for (auto _ : state) {
        // Reading uses up the stream, so each pass needs a fresh one; copying the run into it is
        // part of the measured time.
        std::istringstream in(run);
        std::ostringstream out;
        Gzip(in, out);
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * run.size()));
}
BENCHMARK(BM_Gzip300K)->Unit(benchmark::kMillisecond);

void BM_Ungzip300K(benchmark::State& state) {
    const std::string run = Run300K();
    std::istringstream in(run);
    std::ostringstream packed;
    // Packed once before the loop, so that only decompression and the stream copies are timed.
    Gzip(in, packed);
    const std::string gz = packed.str();
    for (auto _ : state) {
        std::istringstream zin(gz);
        std::ostringstream out;
        Ungzip(zin, out);
        benchmark::DoNotOptimize(out.str().size());
    }
    // Counted in uncompressed bytes, like the compression side.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * run.size()));
}
BENCHMARK(BM_Ungzip300K)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
