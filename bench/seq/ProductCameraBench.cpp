// Loading one 600-record finish camera path (the race fiber's constructor
// does it once per race, before the entry list), at 30 and at 120 fps.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "mkdata/FinishCamera.h"
#include "seq/ProductCamera.h"
#include "system/AppSystem.h"

namespace {

// Writes a generated camera path to a scratch file, sets the frame rate from the benchmark
// argument, then times a new camera object loading that file on every pass. The application
// singleton has to exist before its rate is set, and is destroyed after the loop.
void BM_ProductCameraInit(benchmark::State& state) {
    char dir[] = "/tmp/rg_camXXXXXX";
    if (!nsTest::ScratchDtemp(dir)) {
        state.SkipWithError("no temp dir");
        return;
    }
    const std::string path = std::string(dir) + "/finish_cam1.bin";
    {
        const auto rec = nsMkdata::FinishCamPath(0);
        // The stream is a temporary, so the file is flushed and closed before the first Init opens
        // it.
        std::ofstream(path, std::ios::binary) << nsMkdata::FinishCamBytes(static_cast<int32_t>(rec.size()), rec);
    }
    clAppSystem::create();
    clAppSystem::getInstance()->setFrameRate(static_cast<int>(state.range(0)));
    size_t played = 0;
    for (auto _ : state) {
        clProductCamera cam;
        cam.Init(path.c_str());
        played = cam.GetCamData().size();
        benchmark::DoNotOptimize(played);
    }
    state.counters["records"] = static_cast<double>(played);
    clAppSystem::destroy();
    // The file goes first, because rmdir removes only an empty directory.
    unlink(path.c_str());
    rmdir(dir);
}
BENCHMARK(BM_ProductCameraInit)->Arg(30)->Arg(120)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
