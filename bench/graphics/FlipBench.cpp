// The cost of presenting one frame: flipSequence draws the main buffer over a
// 1920x1080 window, from main sizes 1360x768 up to 1920x1080. Relative
// figures: the software rasteriser is not the cabinet's GPU.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchContext.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "system/Graphics.h"
#include "system/ProgramEntry.h"

namespace {

void BM_Flip(benchmark::State& state) {
    const int mainW = static_cast<int>(state.range(0)), mainH = static_cast<int>(state.range(1));
    if (!clBenchContext::Get().ok()) {
        state.SkipWithError("no X display");
        return;
    }
    SCREEN_W = mainW, SCREEN_H = mainH;
    SCREEN_REAL_W = 1920, SCREEN_REAL_H = 1080;
    ApplyFrameBufferObjectOverrides(mainW, mainH, mainW, mainH, false, 0);
    {
        clFrameBufferObjectManager fbo;
        clRenderState rs;
        clMatrixStack ms;
        clGraphics graphics;
        for (auto _ : state) {
            graphics.bindSequence();
            graphics.unbindSequence();
            graphics.flipSequence();
            glFinish();
        }
    }
    state.SetLabel(std::to_string(mainW) + "x" + std::to_string(mainH) + " to 1920x1080");
}

}  // namespace

BENCHMARK(BM_Flip)->Args({1360, 768})->Args({1600, 900})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
