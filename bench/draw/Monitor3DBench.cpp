// The stereoscopic display's per-frame cost: Apply (blend, settings and
// projections) on the CPU, the merge's submission per monitor type and the
// depth pass of a full queue of translucent meshes, each with a glFinish
// round it for the software GPU's time beside it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../graphics/BenchContext.h"
#include "common/Config.h"
#include "common/ScreenSize.h"
#include "common/ShaderManager.h"
#include "draw/DrawManager.h"
#include "draw/DrawMesh.h"
#include "draw/Monitor3D.h"
#include "draw/Monitor3DMeshManager.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"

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

// The GL bed: a working directory with the sample programs (the merges of
// the interleaved and lens types run through them), the render state, matrix
// stacks, render targets, shader table and draw manager.
struct stGL {
    stGL() {
        SCREEN_W = SCREEN_RENDER_W = SCREEN_REAL_W = 1360;
        SCREEN_H = SCREEN_RENDER_H = SCREEN_REAL_H = 768;
        char tmpl[] = "/tmp/rg_bench_XXXXXX";
        if (!nsTest::ScratchDtemp(tmpl)) std::abort();
        dir = tmpl;
        std::string error;
        if (!nsMkdata::Write("shader/resource", dir, error) ||
            !nsMkdata::Write("shader/resource/monitor3d", dir, error) || chdir(dir.c_str()) != 0)
            std::abort();
        config.reset(new clConfig);
        config->USE_DRAW_SHADER = false;
        rs.reset(new clRenderState);
        ms.reset(new clMatrixStack);
        targets.reset(new clFrameBufferObjectManager);
        shaders.reset(new clShaderManager);
        dm.reset(new clDrawManager);
        meshes.reset(new clMonitor3DMeshManager);
    }
    ~stGL() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string dir;
    std::unique_ptr<clConfig> config;
    std::unique_ptr<clRenderState> rs;
    std::unique_ptr<clMatrixStack> ms;
    std::unique_ptr<clFrameBufferObjectManager> targets;
    std::unique_ptr<clShaderManager> shaders;
    std::unique_ptr<clDrawManager> dm;
    std::unique_ptr<clMonitor3DMeshManager> meshes;
};

stGL* GL() {
    if (!clBenchContext::Get().ok()) return nullptr;
    static stGL s_gl;
    return &s_gl;
}

// Arg 0: the monitor type, or -1 flat (a plain copy); arg 1: glFinish round
// the call; arg 2: view 0 drawn into (a clear, untimed) before each call, as
// every frame does. A few untimed merges first: each run builds new programs,
// and the software GPU compiles them at their first draw, once in a game.
// Under llvmpipe the first draw into the window after a render target was
// bound costs the driver CPU time of its own (the window buffer taken again,
// the target's pending drawing flushed): arg 2 shows it for every type; the
// lens type pays it inside its own call, after its first pass.
void BM_Monitor3DDrawMerge(benchmark::State& state) {
    if (!GL()) {
        state.SkipWithError("no X display");
        return;
    }
    clMonitor3D m("");
    m.SetUse3D(true);
    if (state.range(0) >= 0) m.SetMonitorType(static_cast<clMonitor3D::enMonitorType>(state.range(0)));
    m.SetSwitch(state.range(0) >= 0 ? 1 : 0);
    for (int i = 0; i < 80; ++i) m.Apply();
    const bool finish = state.range(1) != 0, viewPass = state.range(2) != 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (int i = 0; i < 3; ++i) m.DrawMerge();
    glFinish();
    for (auto _ : state) {
        if (viewPass) {
            state.PauseTiming();
            m.BindFBO(0);
            glClear(GL_COLOR_BUFFER_BIT);
            m.UnbindFBO(0);
            state.ResumeTiming();
        }
        m.DrawMerge();
        if (finish) glFinish();
    }
    glFinish();
}
// Wall time: with glFinish the thread mostly sleeps while the GPU threads draw,
// and iterations sized on CPU time ran for minutes; a short minimum, as the
// untimed view pass and queue fill run with every iteration.
BENCHMARK(BM_Monitor3DDrawMerge)
    ->ArgsProduct({{-1, 0, 1, 2, 5, 6}, {0, 1}, {0, 1}})
    ->UseRealTime()
    ->MinTime(nsBench::MinTime(0.2));

// A translucent mesh of one small quad, as the depth pass draws it.
class clQuadMesh : public clDrawMesh {
public:
    explicit clQuadMesh(float x) : clDrawMesh(nullptr, nullptr, false), m_x(x) {}
    void draw(bool, float, const clVector3f&) override {}
    void drawShadow() override {}
    void drawAlpha(const clVector3f&) override {}
    void drawMeshOnly() override {
        glBegin(GL_QUADS);
        glVertex3f(m_x, -0.1f, -1.0f), glVertex3f(m_x + 0.05f, -0.1f, -1.0f);
        glVertex3f(m_x + 0.05f, 0.1f, -1.0f), glVertex3f(m_x, 0.1f, -1.0f);
        glEnd();
    }

private:
    float m_x;
};

// A full queue of 1024 meshes into depth; arg 0: glFinish round the call.
void BM_Monitor3DDrawDepth(benchmark::State& state) {
    stGL* gl = GL();
    if (!gl) {
        state.SkipWithError("no X display");
        return;
    }
    std::vector<std::unique_ptr<clQuadMesh>> quads;
    for (int i = 0; i < clMonitor3DMeshManager::QUEUE_MAX; ++i)
        quads.emplace_back(new clQuadMesh(-1.0f + 2.0f * static_cast<float>(i % 40) / 40.0f));
    const bool finish = state.range(0) != 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFinish();
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& q : quads) gl->meshes->AddAlphaMesh(q.get(), 0.5f, 0);
        state.ResumeTiming();
        gl->meshes->DrawDepth();
        if (finish) glFinish();
    }
    glFinish();
}
BENCHMARK(BM_Monitor3DDrawDepth)->Arg(0)->Arg(1)->UseRealTime()->MinTime(nsBench::MinTime(0.2));

}  // namespace
BENCHMARK_MAIN();
