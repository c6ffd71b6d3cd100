// CPU cost of model drawing: per drawn mesh of a 500-mesh model instance and
// per instance of a 1,000-copy instanced primitive, with the draw calls of
// one frame as a counter.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "../graphics/BenchContext.h"
#include "draw/DrawManager.h"
#include "draw/DrawMesh.h"
#include "draw/DrawObject.h"
#include "draw/DrawPrimitiveVBO.h"
#include "draw/QVTexture.h"
#include "draw/QVView.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"
#include "system/LightControl.h"

namespace {
using namespace nsMkdata;

// The drawing singletons once per program, in a scratch directory.
struct stScene {
    // Without a scratch directory the constructor returns early and leaves all the pointers null,
    // which Scene() detects through rs. Otherwise the objects are built in the order written, with
    // the view set up last.
    stScene() {
        char dir[] = "/tmp/rg_drawbench_XXXXXX";
        if (!nsTest::ScratchDtemp(dir)) return;
        root = dir;
        rs.reset(new clRenderState);
        ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        lights.reset(new clLightControl);
        dm.reset(new clDrawManager);  // no shader sources here: the fixed pipeline
        view.reset(new clQVVIEW(0, 0, 256, 256, 60.0f, 1.0f, 1000.0f));
        view->setupView();
    }
    // Returns the full path of the file, ready for the constructors that load a model by name.
    std::string write(const std::string& name, const std::string& bytes) {
        std::string error;
        WriteDataFile(root, name, bytes, error);
        return root + "/" + name;
    }
    std::string root;
    std::unique_ptr<clRenderState> rs;
    std::unique_ptr<clMatrixStack> ms;
    std::unique_ptr<clLightControl> lights;
    std::unique_ptr<clDrawManager> dm;
    std::unique_ptr<clQVVIEW> view;
};

stScene* Scene() {
    // The context is tested before the static is reached, so the scene is first built when GL is
    // usable. It is built once and shared by both benchmarks, and a failed construction stays
    // failed for the rest of the process.
    if (!clBenchContext::Get().ok()) return nullptr;
    static stScene s_scene;
    return s_scene.rs ? &s_scene : nullptr;
}

void BM_DrawMeshes(benchmark::State& state) {
    stScene* scene = Scene();
    if (!scene) {
        state.SkipWithError("no X display");
        return;
    }
    const int meshes = static_cast<int>(state.range(0));
    stModelDesc d;
    d.materials.resize(2);
    for (int i = 0; i < meshes; ++i) {
        stNodeDesc n;
        // Lays the boxes out 25 to a row, so 500 of them fill 20 rows. Box 260 is in column 10 of
        // row 10, which puts it at x = -2, y = 0.
        n.transform.translation[0] = static_cast<float>(i % 25) - 12.0f;
        n.transform.translation[1] = static_cast<float>(i / 25) - 10.0f;
        // Neighbouring boxes alternate between the two materials, so consecutive meshes never
        // share one.
        n.meshes.push_back(BoxMesh(0.5f, 0.5f, 0.5f, i % 2));
        n.boundRadius = n.meshes[0].boundRadius;
        d.nodes.push_back(n);
        // Each node is its own root, which keeps the model flat with no parent transforms to
        // combine.
        d.roots.push_back(i);
    }
    clDrawObject o(scene->write("meshes.bin", WriteModelContainer(d)).c_str(), false, true, false,
                   COURSE_NONE);
    (*o.getMatrix())[14] = -40.0f;
    int calls = 0;
    for (auto _ : state) {
        // The counter runs on across frames, so a frame's draw calls are the difference around its
        // draw. The value of the last frame is the one reported.
        const int before = g_draw_count;
        o.draw(true, true);
        calls = g_draw_count - before;
    }
    // Placed after the loop, so the final wait for GL stays out of the timed part.
    glFinish();
    state.SetItemsProcessed(state.iterations() * meshes);
    state.counters["draw_calls_per_frame"] = calls;
}
BENCHMARK(BM_DrawMeshes)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_DrawInstances(benchmark::State& state) {
    stScene* scene = Scene();
    if (!scene) {
        state.SkipWithError("no X display");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    stModelDesc d;
    d.materials.resize(1);
    stNodeDesc n;
    n.meshes.push_back(BoxMesh(0.2f, 0.2f, 0.2f, 0));
    d.nodes = {n};
    d.roots = {0};
    // Created for as many instances as are set and drawn below, so the indices run from 0 to count
    // - 1.
    clDrawPrimitiveVBO v(scene->write("instances.bin", WriteModelContainer(d)).c_str(), count, true, true,
                         true);
    clMatrix44f m;
    for (auto _ : state) {
        // All matrices and alphas are written again each frame, so the time per instance covers
        // the updates as well as the draw.
        for (int i = 0; i < count; ++i) {
            // Forty copies to a row give 25 rows for 1000. Copy 530 is in column 10 of row 13, at
            // x = -10, y = 1.
            m[12] = static_cast<float>(i % 40) - 20.0f;
            m[13] = static_cast<float>(i / 40) - 12.0f;
            m[14] = -40.0f;
            v.setMatrix(i, m);
            v.setModulateAlpha(i, 0.5f);
        }
        v.draw(false, count);
    }
    glFinish();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["draw_calls_per_frame"] = 1;
}
BENCHMARK(BM_DrawInstances)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
