// GL calls and time per Setup for the state sequences drawing code runs most:
// an unchanged state, one object's blend push/pop, a texture change per
// object, and a light-state change with an enabled light.
#include <benchmark/benchmark.h>

#include <functional>

#include "BenchContext.h"
#include "glrecorder/GLRecorder.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"

namespace {

void Run(benchmark::State& state, const std::function<void(clRenderState&, int)>& step) {
    if (!clBenchContext::Get().ok()) {
        state.SkipWithError("no X display");
        return;
    }
    clMatrixStack ms;
    clRenderState rs;
    rs.Setup();
    GLuint tex[2];
    glGenTextures(2, tex);
    // One recorded pass gives the GL calls per step.
    nsGLRecorder::Start();
    for (int i = 0; i < 100; ++i) step(rs, tex[i & 1]);
    const double calls = nsGLRecorder::Calls().size() / 100.0;
    nsGLRecorder::Stop();
    nsGLRecorder::Clear();
    int i = 0;
    for (auto _ : state) step(rs, tex[++i & 1]);
    state.counters["gl_calls_per_step"] = calls;
    glDeleteTextures(2, tex);
}

void BM_SetupUnchanged(benchmark::State& state) {
    Run(state, [](clRenderState& rs, int) { rs.Setup(); });
}

void BM_BlendPushPop(benchmark::State& state) {
    Run(state, [](clRenderState& rs, int) {
        stColorState c = rs.GetColorState();
        rs.Push();
        c.b.is_color_blend = 1;
        c.blend_func_src = GL_SRC_ALPHA;
        c.blend_func_dst = GL_ONE_MINUS_SRC_ALPHA;
        rs.SetColorState(c);
        rs.Setup();
        rs.Pop();
        rs.Setup();
    });
}

void BM_TexturePerObject(benchmark::State& state) {
    Run(state, [](clRenderState& rs, int tex) {
        stTextureState t = rs.GetTextureState();
        t[0].enable = true;
        t[0].bind_id = tex;
        rs.SetTextureState(t);
        rs.Setup();
    });
}

void BM_LightStateWithLight(benchmark::State& state) {
    Run(state, [](clRenderState& rs, int) {
        stLightState l = rs.GetLightState();
        l.b.is_lighting = 1;
        l.light[0].enable = true;
        rs.SetLightState(l);
        rs.Setup();
    });
}

}  // namespace

BENCHMARK(BM_SetupUnchanged);
BENCHMARK(BM_BlendPushPop);
BENCHMARK(BM_TexturePerObject);
BENCHMARK(BM_LightStateWithLight);
BENCHMARK_MAIN();
