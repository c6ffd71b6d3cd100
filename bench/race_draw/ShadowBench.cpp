// The car shadows of one race frame: clShadowManager::DrawPolygonShadow with
// eight shadows (16 ground queries each) on flat ground, half of each grid
// off it, and with no ground at all. CPU submission without glFinish, with
// the heap allocations per frame and the GL state calls as counters; the same with
// glFinish beside it (llvmpipe is not the cabinet's card).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../graphics/BenchContext.h"
#include "common/GroundColl.h"
#include "common/MatrixBuilder.h"
#include "draw/QVTexture.h"
#include "draw/QVView.h"
#include "glrecorder/GLRecorder.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/DdsFile.h"
#include "mkdata/GroundHit.h"
#include "mkdata/Mkdata.h"
#include "race_draw/ShadowManager.h"
#include "support/CountingNew.h"

namespace {

// Flat ground over x >= 0 of a 2000 x 2000 square round the origin, cells of 50.
std::string HalfGround() {
    nsMkdata::stGroundGrid g;
    g.columns = g.rows = 40;
    g.cellWidth = g.cellDepth = 50;
    g.xOffset = g.zOffset = 1000;
    std::vector<nsMkdata::stGroundTri> t;
    for (int r = 0; r < 40; ++r)
        for (int c = 20; c < 40; ++c) {
            const float x0 = -1000.0f + c * 50, z0 = -1000.0f + r * 50, x1 = x0 + 50, z1 = z0 + 50;
            nsMkdata::stGroundTri a, b;
            a.p[0] = {x0, 0, z0}, a.p[1] = {x0, 0, z1}, a.p[2] = {x1, 0, z1};
            b.p[0] = {x0, 0, z0}, b.p[1] = {x1, 0, z1}, b.p[2] = {x1, 0, z0};
            nsMkdata::OrientGroundTri(a);
            nsMkdata::OrientGroundTri(b);
            t.push_back(a);
            t.push_back(b);
        }
    return nsMkdata::BuildGroundFile(g, t, {});
}

struct stScene {
    stScene() {
        char dir[] = "/tmp/rg_shadowbench_XXXXXX";
        if (!nsTest::ScratchDtemp(dir)) return;
        std::string error;
        if (!nsMkdata::Write("model/car", dir, error) || chdir(dir) != 0) return;
        rs.reset(new clRenderState);
        ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        view.reset(new clQVVIEW(0, 0, 1120, 630, 53.08f, 1.0f, 100000.0f));
        view->setupView();
        clMatrix44f look;
        CreateLookAtMatrix(&look, 0, 120, 400, 0, 0, 0, 0, 1, 0);
        ms->LoadMatrix(MATRIX_VIEW, look);
        const std::string bytes = HalfGround();
        ground.resize(bytes.size() / 4 + 1);
        std::memcpy(ground.data(), bytes.data(), bytes.size());
        header = clGroundColl::mapping(ground.data(), bytes.size());
        shadows.reset(new clShadowManager(SHADOW_TYPE_0, 512, true));
        shadows->SetLightVector(0, clVector3f(80, 200, 120));
        // Two rows of four cars astride x = 0: each grid half on the ground.
        for (int i = 0; i < 8; ++i) {
            clMatrix44f m;
            m[12] = (i % 2) ? 10.0f : -10.0f;
            m[13] = 1.0f;
            m[14] = -300.0f + 80.0f * (i / 2);
            clShadowHandle h = shadows->CreateShadow(nullptr);
            h.SetMatrix(m);
            h.SetPolyScale(1.05f, 1.15f);
        }
        ok = clQVTEXCTRL::isLoaded(shadows->GetTextureSlot()) != 0;
    }
    bool ok = false;
    std::unique_ptr<clRenderState> rs;
    std::unique_ptr<clMatrixStack> ms;
    std::unique_ptr<clQVVIEW> view;
    std::vector<uint32_t> ground;
    stGroundCollHeader* header = nullptr;
    std::unique_ptr<clShadowManager> shadows;
};

stScene* Scene() {
    if (!clBenchContext::Get().ok()) return nullptr;
    static stScene s_scene;
    return s_scene.ok ? &s_scene : nullptr;
}

// Arguments: ground (1 half-covered flat ground, 0 none), glFinish after each frame.
void BM_DrawPolygonShadow(benchmark::State& state) {
    stScene* s = Scene();
    if (!s) return state.SkipWithError("no X display or no shadow texture");
    clGroundColl::setGround(state.range(0) ? s->header : nullptr, nullptr);
    const bool finish = state.range(1) != 0;
    // The driver builds its programs for the new state in the first frames.
    for (int i = 0; i < 3; ++i) s->shadows->DrawPolygonShadow(), glFinish();
    nsGLRecorder::Start();
    s->shadows->DrawPolygonShadow();
    nsGLRecorder::Stop();
    const double calls = static_cast<double>(nsGLRecorder::Calls().size());
    const long before = g_allocs.load();
    for (auto _ : state) {
        s->shadows->DrawPolygonShadow();
        if (finish) glFinish();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocs.load() - before) / static_cast<double>(state.iterations());
    state.counters["gl_state_calls"] = calls;  // the recorder does not list glBegin and the vertices
    glFinish();
    clGroundColl::setGround(nullptr, nullptr);
}
BENCHMARK(BM_DrawPolygonShadow)
    ->ArgNames({"ground", "finish"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
