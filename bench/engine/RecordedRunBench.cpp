// Recorded runs: what a target car's set-up costs (load, grid offset,
// smoothing, copy), what the recorder's save costs, and how small a city's
// run gets through the project's gzip. frames is the time in 16.7 ms frames.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "RunRecorder.h"
#include "common/Gzip.h"
#include "engine/area/ekStageData.h"
#include "engine/ekCSampler.h"

namespace {

// The directory is made on the first call and shared by all benchmarks of the process. If making
// it fails the string stays empty, and the next call tries again.
std::string TempDir() {
    static std::string s_dir;
    if (s_dir.empty()) {
        char d[] = "/tmp/runbenchXXXXXX";
        if (nsTest::ScratchDtemp(d)) s_dir = d;
    }
    return s_dir;
}

// A run of M samples along San Francisco with contact episodes to smooth.
std::string MakeRun(int M) {
    ek::Init_AllArea();
    // The name depends on M alone, so benchmarks asking for the same size write the same file,
    // with the same samples.
    const std::string path = TempDir() + "/run" + std::to_string(M) + ".bin";
    ek::CSampler s;
    s.Reset(path.c_str());
    s.SamplingConfig(M * 0.05f, 60, 1, 8.16f);
    s.SamplingStart(3, 1e9f, 1);
    // The cap keeps the run within about 8.5e6 of road whatever M is: 3344 samples take the full
    // 2500 a step, 18001 samples only about 472.
    const float step = std::fmin(2500.0f, 8.5e6f / static_cast<float>(M));
    for (int i = 0; i < M; ++i) {
        ek::SSampleInfo091028 x;
        x.Reset();
        x.fOdo = 100000 + step * static_cast<float>(i);
        x.fPX = 800 * std::sin(static_cast<float>(i) * 0.01f);
        x.fHeight = 300;
        // Twenty samples a second, in keeping with the 0.05 per sample given to SamplingConfig.
        x.fSpeed = step * 20;
        x.nAreaId = 3;
        x.Rot.a[1] = geo::CAngle(i * 7);
        x.fWall = i % 300 < 4 ? 9000.0f : 0.0f;
        // In every 200 samples a strong hit at 50 is followed by a weak one at 52, with a zero
        // between them; the wall contact above lasts four samples in every 300.
        x.fHit = i % 200 == 50 ? 30000.0f : (i % 200 == 52 ? 1200.0f : 0.0f);
        s.Sampling(x);
    }
    s.SamplingFinish();
    s.Save();
    return path;
}

// Gives the time of one iteration as a share of a 60 Hz frame: 2 ms reads 0.12. To be called after
// the timing loop, when the iteration count is complete.
void Frames(benchmark::State& state) {
    state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()) * (1.0 / 60.0),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RunLoad(benchmark::State& state) {
    const std::string path = MakeRun(static_cast<int>(state.range(0)));
    ek::CSampler s;
    for (auto _ : state) {
        // Reset is timed together with Load, since each pass reads the file anew into the same
        // sampler.
        s.Reset(path.c_str());
        benchmark::DoNotOptimize(s.Load());
    }
    Frames(state);
}

void BM_RunOffsetGrid(benchmark::State& state) {
    const std::string path = MakeRun(static_cast<int>(state.range(0)));
    ek::CSampler base, s;
    base.Reset(path.c_str());
    base.Load();
    for (auto _ : state) {
        state.PauseTiming();
        // OffsetGrid changes the run in place, so each pass starts from an untouched copy, made
        // with the clock stopped. Without it the offsets would be applied on top of each other.
        s.Copy(base);
        state.ResumeTiming();
        s.OffsetGrid(base.pSampleAry[0].fOdo - 8000, 2500);
    }
    Frames(state);
}

void BM_RunSmoothCarHit(benchmark::State& state) {
    const std::string path = MakeRun(static_cast<int>(state.range(0)));
    ek::CSampler base, s;
    base.Reset(path.c_str());
    base.Load();
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh copy for each pass, as a second pass over the same run would find its contacts
        // already smoothed.
        s.Copy(base);
        state.ResumeTiming();
        s.SmoothCarHit(true);
    }
    Frames(state);
}

void BM_RunCopy(benchmark::State& state) {
    const std::string path = MakeRun(static_cast<int>(state.range(0)));
    ek::CSampler base, s;
    base.Reset(path.c_str());
    base.Load();
    // The same target is used throughout, so from the second pass on the copy goes into a sampler
    // that already holds a run.
    for (auto _ : state) s.Copy(base);
    Frames(state);
}

// The whole preparation of seven target cars' runs.
void BM_SevenTargetsSetUp(benchmark::State& state) {
    const std::string path = MakeRun(static_cast<int>(state.range(0)));
    ek::CSampler a[7], b[7];
    for (auto _ : state) {
        for (int i = 0; i < 7; ++i) {
            a[i].Reset(path.c_str());
            a[i].Load();
            // Each car starts 1000 further back than the one before, on alternating sides: car 3
            // gets -3000 and +2500, car 4 gets -4000 and -2500.
            a[i].OffsetGrid(a[i].pSampleAry[0].fOdo - 1000.0f * static_cast<float>(i),
                            i % 2 ? 2500.0f : -2500.0f);
            a[i].SmoothCarHit(true);
            // Copied last, so that b receives the run already offset and smoothed.
            b[i].Copy(a[i]);
        }
    }
    Frames(state);
}

void BM_RunSave(benchmark::State& state) {
    const std::string path = MakeRun(static_cast<int>(state.range(0)));
    ek::CSampler s;
    s.Reset(path.c_str());
    s.Load();
    const std::string out = TempDir() + "/save.bin";
    // The name is changed after loading, so the saves go to a file of their own and leave the
    // source run as it was.
    s.SetFileName(out.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(s.Save());
    Frames(state);
}

// A city's Time Attack run recorded at the frame rate and compressed; the
// counters give the compressed size and its bytes per race second.
void BM_RunGzipSize(benchmark::State& state) {
    const int city = static_cast<int>(state.range(0));
    const float fps = static_cast<float>(state.range(1));
    const std::string path =
        TempDir() + "/city" + std::to_string(city) + "_" + std::to_string(state.range(1));
    // Recording happens once before the loop and is not part of the measured time.
    if (!nsBench::RecordRun(city, fps, path)) {
        state.SkipWithError("no run");
        return;
    }
    std::ifstream f(path, std::ios::binary);
    std::stringstream raw;
    raw << f.rdbuf();
    // The whole file is held in memory so that the loop times compression without disk reads.
    const std::string bytes = raw.str();
    // The sampler is loaded only to learn the run's length in seconds, needed for the counters
    // below.
    ek::CSampler s;
    s.Reset(path.c_str());
    s.Load();
    std::string gz;
    for (auto _ : state) {
        // New streams each pass: an input stream already read to its end would give Gzip nothing
        // the second time.
        std::istringstream in(bytes);
        std::ostringstream out;
        Gzip(in, out);
        gz = out.str();
    }
    const double seconds = s.nSampleNum * static_cast<double>(s.fSampleSec);
    state.counters["raw_bytes"] = static_cast<double>(bytes.size());
    state.counters["gz_bytes"] = static_cast<double>(gz.size());
    state.counters["race_s"] = seconds;
    // 200000 compressed bytes over a 100 s run read 2000; a run of no length reads 0 instead of
    // dividing by zero.
    state.counters["gz_per_s"] = seconds > 0 ? static_cast<double>(gz.size()) / seconds : 0;
}

BENCHMARK(BM_RunLoad)->Arg(3344)->Arg(18001)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunOffsetGrid)->Arg(3344)->Arg(18001)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunSmoothCarHit)->Arg(3344)->Arg(18001)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunCopy)->Arg(3344)->Arg(18001)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SevenTargetsSetUp)->Arg(3344)->Arg(18001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunSave)->Arg(18001)->Unit(benchmark::kMicrosecond);
// Four cities at two rates make eight runs. The fixed three iterations spare the library's search
// for a count, which would call the function, and so record the run, several times.
BENCHMARK(BM_RunGzipSize)
    ->ArgsProduct({{1, 2, 3, 4}, {60, 200}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
