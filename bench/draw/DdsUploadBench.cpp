// Texture upload time per megabyte of DDS file, compressed and uncompressed,
// with and without mip levels.
#include <benchmark/benchmark.h>

#include <string>

#include "../graphics/BenchContext.h"
#include "draw/QVTexture.h"
#include "graphics/RenderState.h"
#include "mkdata/DdsFile.h"

namespace {
using namespace nsMkdata;

// Builds one 512 x 512 DDS image in memory for the format and level count of the run, then times
// acquiring a texture from those bytes, waiting for GL and releasing the slot. The context is
// checked first because the texture calls need a current one. The release sits inside the loop, so
// its cost counts in the rate.
void BM_DdsUpload(benchmark::State& state) {
    if (!clBenchContext::Get().ok()) {
        state.SkipWithError("no X display");
        return;
    }
    static clRenderState s_rs;
    qvCreateTextureControler();
    const emDdsFormat format = static_cast<emDdsFormat>(state.range(0));
    // Ten levels are the full chain for this size, halving from 512 down to 1.
    const int mips = static_cast<int>(state.range(1));
    const std::string file = WriteDds(format, 512, 512, mips, false, [](int l, int f, int x, int y) {
        return stRGBA{static_cast<uint8_t>(x + l), static_cast<uint8_t>(y + f), 7, 255};
    });
    for (auto _ : state) {
        const int slot = clQVTEXCTRL::acquireTextureFromMemory("bench.dds", file.data(),
                                                               static_cast<unsigned>(file.size()), GL_REPEAT);
        glFinish();
        clQVTEXCTRL::releaseTexture(slot);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size()));
    state.SetLabel(DdsFormatName(format));
}
BENCHMARK(BM_DdsUpload)
    ->Args({DDS_DXT1, 1})
    ->Args({DDS_DXT5, 10})
    ->Args({DDS_ARGB8888, 1})
    ->Args({DDS_ARGB8888, 10})
    ->Args({DDS_RGB565, 10})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
