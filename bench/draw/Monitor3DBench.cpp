// The stereoscopic display's per-frame cost: Apply (blend, settings and
// projections) on the CPU, and the merge's submission, with a glFinish round
// it for the software GPU's time beside it.
#include <benchmark/benchmark.h>

#include <memory>

#include "../graphics/BenchContext.h"
#include "common/ScreenSize.h"
#include "draw/Monitor3D.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"

namespace {

void BM_Monitor3DApply(benchmark::State& state) {
    clMonitor3D m("");
    m.SetUse3D(true);
    m.SetMonitorType(static_cast<clMonitor3D::enMonitorType>(state.range(0)));
    m.SetSwitch(1);
    for (auto _ : state) {
        m.Apply();
        benchmark::DoNotOptimize(m.GetFovy(4));
    }
}
BENCHMARK(BM_Monitor3DApply)->Arg(clMonitor3D::TYPE_SIDE_BY_SIDE)->Arg(clMonitor3D::TYPE_VMJ_R2RMLL2);

struct stGL {
    stGL() {
        SCREEN_W = SCREEN_RENDER_W = SCREEN_REAL_W = 1360;
        SCREEN_H = SCREEN_RENDER_H = SCREEN_REAL_H = 768;
        rs.reset(new clRenderState);
        ms.reset(new clMatrixStack);
        targets.reset(new clFrameBufferObjectManager);
    }
    std::unique_ptr<clRenderState> rs;
    std::unique_ptr<clMatrixStack> ms;
    std::unique_ptr<clFrameBufferObjectManager> targets;
};

stGL* GL() {
    if (!clBenchContext::Get().ok()) return nullptr;
    static stGL s_gl;
    return &s_gl;
}

// Arg 0: flat (a plain copy); 1: side by side. Arg 1: glFinish round the call.
void BM_Monitor3DDrawMerge(benchmark::State& state) {
    if (!GL()) {
        state.SkipWithError("no X display");
        return;
    }
    clMonitor3D m("");
    m.SetUse3D(true);
    m.SetSwitch(state.range(0) ? 1 : 0);
    for (int i = 0; i < 80; ++i) m.Apply();
    const bool finish = state.range(1) != 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFinish();
    for (auto _ : state) {
        m.DrawMerge();
        if (finish) glFinish();
    }
    glFinish();
}
BENCHMARK(BM_Monitor3DDrawMerge)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1});

}  // namespace
BENCHMARK_MAIN();
