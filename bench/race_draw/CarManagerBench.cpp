// The race's car drawing through the car manager: one frame's Draw and
// DrawAlpha of eight race cars (two near, three middle, three far) under the
// per-car shadow light, with distance-based detail on and off. GL calls, draw
// calls and light-1 uploads of one frame are counters.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <memory>
#include <string>

#include "../graphics/BenchContext.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "draw/DrawManager.h"
#include "draw/QVTexture.h"
#include "draw/QVView.h"
#include "glrecorder/GLRecorder.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "race_draw/CarFBOManager.h"
#include "race_draw/CarManager.h"
#include "system/LightControl.h"

namespace {

// Times whole car frames through clCarManager, once with FLEXIBLE_LOD off and once with it on,
// over a scene that is built on first use and shared by both runs. The cars are created and placed
// once before the loop; each iteration then updates, draws the solid and the alpha parts, flushes
// the alpha meshes and waits for the GL. An extra frame after the loop is recorded to fill the
// call counters. The scene's scratch directory is removed when the program ends.
struct stScene {
    stScene() {
        // An unset or empty TMPDIR falls back to /tmp.
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/rg_carmanagerbench_XXXXXX";
        char* dir = nsTest::ScratchDtemp(&pattern[0]);
        if (!dir) return;
        // Set before the steps that can fail, so the destructor removes the directory even when
        // the scene never becomes ok.
        m_dir = dir;
        std::string error;
        if (!nsMkdata::Write("csv/car", dir, error) || !nsMkdata::Write("model/car", dir, error)) return;
        if (chdir(dir) != 0) return;
        config.reset(new clConfig);
        config->USE_CAR_SHADER = false;  // no shader sources here: the fixed pipeline
        rs.reset(new clRenderState);
        ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        lights.reset(new clLightControl);
        // Lighting and light 1 are switched on in the current set, since the benchmark counts what
        // is uploaded to that light.
        lights->getSet(lights->getCurrent()).lighting = 1;
        lights->getSet(lights->getCurrent()).enable[1] = 1;
        dm.reset(new clDrawManager);
        csv.reset(new clCSVObjectManager(16u));
        pool.reset(new clCarFBOManager);
        shadows.reset(new clShadowManager(SHADOW_TYPE_0, 512u, true));
        view.reset(new clQVVIEW(0, 0, 256, 256, 60.0f, 1.0f, 2000.0f));
        view->setupView();
        ok = true;
    }
    // The generated models are large: take them away again.
    ~stScene() {
        // An empty name means no directory was made, and then nothing is removed. This body runs
        // before the members are destroyed.
        if (!m_dir.empty()) boost::filesystem::remove_all(m_dir);
    }
    std::string m_dir;
    bool ok = false;
    std::unique_ptr<clConfig> config;
    std::unique_ptr<clRenderState> rs;
    std::unique_ptr<clMatrixStack> ms;
    std::unique_ptr<clLightControl> lights;
    std::unique_ptr<clDrawManager> dm;
    std::unique_ptr<clCSVObjectManager> csv;
    std::unique_ptr<clCarFBOManager> pool;
    std::unique_ptr<clShadowManager> shadows;
    std::unique_ptr<clQVVIEW> view;
};

// The context test stands before the static, so nothing is built without a context. A scene that
// failed stays failed for both runs.
stScene* Scene() {
    if (!clBenchContext::Get().ok()) return nullptr;
    static stScene s_scene;
    return s_scene.ok ? &s_scene : nullptr;
}

// Update comes before the draws, and the draw manager's alpha meshes are drawn after both car
// passes. It uses Scene unchecked and may be called only once that has returned a scene.
void DrawFrame(clCarManager& m) {
    m.Update();
    m.Draw();
    m.DrawAlpha();
    Scene()->dm->drawAlphaMesh();
}

void BM_CarManagerEightCars(benchmark::State& state) {
    stScene* s = Scene();
    if (!s) return state.SkipWithError("no X display");
    const bool flexible = state.range(0) != 0;
    // Written in each run because the configuration outlives it: the second run would otherwise
    // keep the first one's setting.
    s->config->FLEXIBLE_LOD = flexible;
    const float depth[8] = {40, 60, 260, 280, 290, 330, 360, 420};
    clCarManager m;
    m.m_darkenByShadow = true;
    for (int k = 0; k < 8; ++k) {
        const clCarConstructParam p(true, enGameCarId(k + 1), enCarPartsBodyColorId(k + 1), enCarPartsVinylId(3),
                                    enCarPartsAeroId(1), enCarPartsFinId(2), enCarPartsWingId(2),
                                    enCarPartsBonnetId(1), enCarPartsWheelId(k % 2 ? 5 : 1), false);
        // The slot gets its car before SetupParam places it. The loop below does not place it
        // again, so the cars stand still and each frame has the same work.
        m.ResetCarObject(k, p, false);
        ek::SInfoCarDisp d{};
        d.bVisible = 1;
        // Lanes run from -37.5 to 37.5 in steps of 25. Car 2 stands at x 12.5 and z -260.
        d.mBody[12] = (k % 4 - 1.5f) * 25.0f;
        d.mBody[14] = -depth[k];
        m.SetupParam(k, d, ek::SInfoCarEffect{}, clCarObject::stNitroInfo{});
    }
    s->ms->LoadIdentity(MATRIX_VIEW);
    for (auto _ : state) {
        DrawFrame(m);
        glFinish();
    }
    // Recording starts after the timed loop, so it adds nothing to the measured frames, and the
    // glFinish calls are not among the counted ones.
    nsGLRecorder::Start();
    DrawFrame(m);
    nsGLRecorder::Stop();
    state.counters["gl_calls"] = static_cast<double>(nsGLRecorder::Calls().size());
    state.counters["draw_calls"] =
        static_cast<double>(nsGLRecorder::Count("glDrawElements") + nsGLRecorder::Count("glDrawArrays"));
    // Counts diffuse uploads to light 1 and leaves out its other parameters. The argument count is
    // tested before the first two arguments are read.
    int uploads = 0;
    for (const auto& c : nsGLRecorder::Calls())
        if (c.name == "glLightfv" && c.args.size() > 1 && c.args[0] == GL_LIGHT1 && c.args[1] == GL_DIFFUSE)
            ++uploads;
    state.counters["light1_uploads"] = uploads;
    state.SetLabel(flexible ? "FLEXIBLE_LOD on" : "FLEXIBLE_LOD off");
}
BENCHMARK(BM_CarManagerEightCars)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
