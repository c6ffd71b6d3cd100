// Course-line tracking: one frame's Update for eleven windowed entries (goal:
// 1 % of the 16.7 ms frame) and ResearchAll on a 5000-point line.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "game/LineManager.h"
#include "mkdata/CourseLine.h"
#include "mkdata/Mkdata.h"

namespace {

// A scratch tree with London's line of n points on a 3 km circle.
void WriteLine(int n) {
    // The directory is made on the first call only; later calls write their line over the same
    // file.
    static std::string s_dir;
    if (s_dir.empty()) {
        char templ[] = "/tmp/linebenchXXXXXX";
        s_dir = nsTest::ScratchDtemp(templ);
    }
    std::vector<stVector3> p;
    for (int i = 0; i < n; ++i) {
        // Point n would coincide with point 0, so the loop stops before it: with n = 200 the step
        // is 1.8 degrees and the last point lies at 358.2.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        p.push_back({15000.0f * std::cos(a), 0.0f, 15000.0f * std::sin(a)});
    }
    std::string error;
    nsMkdata::WriteDataFile(s_dir, "data/line/line_london.bin", nsMkdata::CourseLineFile(p, false), error);
    // Initialize runs after the file is written and the tree entered, and both benchmarks call
    // WriteLine before they construct their clLineManager.
    if (chdir(s_dir.c_str()) != 0) std::abort();
    clLineManager::Initialize();
}

void BM_UpdateEleven(benchmark::State& state) {
    WriteLine(200);
    clLineManager line(GAME_COURSE_LONDON);
    for (int e = 0; e < 11; ++e) line.EntryPoint(e, false);
    int frame = 0;
    for (auto _ : state) {
        // Integer division moves each entry one point every four frames, with neighbours three
        // points apart. At frame 796 entry 0 is at point 199, and at frame 800 it wraps to 0.
        for (int e = 0; e < 11; ++e) line.SetPos(e, line.GetPos((frame / 4 + e * 3) % 200));
        line.Update();
        ++frame;
        benchmark::DoNotOptimize(line.m_topEntry);
    }
}

void BM_ResearchAll5000(benchmark::State& state) {
    WriteLine(5000);
    clLineManager line(GAME_COURSE_LONDON);
    for (int e = 0; e < 11; ++e) {
        line.EntryPoint(e, false);
        // Spreads the entries along the line; the last one lands on point 4500, inside the 5000.
        line.SetPos(e, line.GetPos(e * 450));
    }
    for (auto _ : state) {
        line.ResearchAll();
        benchmark::DoNotOptimize(line.GetPointData(10)->pointIndex);
    }
}

BENCHMARK(BM_UpdateEleven)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResearchAll5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
