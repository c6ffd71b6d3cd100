// The car display's costs: one frame's draw submission of eight race cars
// (two near, three middle, three far; all four passes), building a race and a
// menu car with warm files, the three kinds of parts change and the car data
// with a warm table cache. The frame's GL calls and draw calls are counters.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../graphics/BenchContext.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "draw/DrawManager.h"
#include "draw/QVTexture.h"
#include "draw/QVView.h"
#include "glrecorder/GLRecorder.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "race_draw/CarData.h"
#include "race_draw/CarDisp2.h"
#include "race_draw/CarFBOManager.h"
#include "system/LightControl.h"

namespace {

// The generated cars and the drawing singletons, once per program.
struct stScene {
    stScene() {
        char dir[] = "/tmp/rg_carbench_XXXXXX";
        if (!nsTest::ScratchDtemp(dir)) return;
        std::string error;
        // Written by full path while the old working directory still holds; the chdir follows once
        // both sets exist. Any failure leaves ok false, and the benchmarks skip.
        if (!nsMkdata::Write("csv/car", dir, error) || !nsMkdata::Write("model/car", dir, error)) return;
        if (chdir(dir) != 0) return;
        config.reset(new clConfig);
        config->USE_CAR_SHADER = false;  // no shader sources here: the fixed pipeline
        rs.reset(new clRenderState);
        ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        lights.reset(new clLightControl);
        dm.reset(new clDrawManager);
        csv.reset(new clCSVObjectManager(16u));
        pool.reset(new clCarFBOManager);
        view.reset(new clQVVIEW(0, 0, 256, 256, 60.0f, 1.0f, 2000.0f));
        view->setupView();
        ok = true;
    }
    bool ok = false;
    // Destroyed from the bottom up, so the view goes first and the configuration last.
    std::unique_ptr<clConfig> config;
    std::unique_ptr<clRenderState> rs;
    std::unique_ptr<clMatrixStack> ms;
    std::unique_ptr<clLightControl> lights;
    std::unique_ptr<clDrawManager> dm;
    std::unique_ptr<clCSVObjectManager> csv;
    std::unique_ptr<clCarFBOManager> pool;
    std::unique_ptr<clQVVIEW> view;
};

// The static is reached only with a working context, because its constructor creates drawing
// objects. All four benchmarks share the one scene.
stScene* Scene() {
    if (!clBenchContext::Get().ok()) return nullptr;
    static stScene s_scene;
    return s_scene.ok ? &s_scene : nullptr;
}

// The car number doubles as the body colour number, so cars 1 to 8 also differ in colour. The
// other parts are fixed, apart from the wheel.
clCarConstructParam Param(int car, int wheel) {
    return clCarConstructParam(true, enGameCarId(car), enCarPartsBodyColorId(car), enCarPartsVinylId(3),
                               enCarPartsAeroId(1), enCarPartsFinId(2), enCarPartsWingId(2),
                               enCarPartsBonnetId(1), enCarPartsWheelId(wheel), false);
}

// Goes pass by pass, not car by car: every car finishes one pass before the next begins. The alpha
// bodies follow the three other passes, and the draw manager's alpha meshes are flushed last.
// Scene is used without a null check, so callers must have tested it first.
void DrawFrame(std::vector<std::unique_ptr<clCarDisp2>>& cars) {
    for (auto& c : cars) c->Update();
    for (int pass : {0, 1, 2})
        for (auto& c : cars) c->Draw(clCarDispInterface::emDrawID(pass));
    for (auto& c : cars) c->Draw(clCarDispInterface::DRAW_BODY_ALPHA);
    Scene()->dm->drawAlphaMesh();
}

void BM_DrawEightRaceCars(benchmark::State& state) {
    stScene* s = Scene();
    if (!s) return state.SkipWithError("no X display");
    const float depth[8] = {40, 60, 260, 280, 290, 330, 360, 420};
    std::vector<std::unique_ptr<clCarDisp2>> cars;
    for (int k = 0; k < 8; ++k) {
        // Wheels alternate between 1 and 5: k = 0 is car 1 on wheel 1, k = 1 is car 2 on wheel 5.
        cars.emplace_back(new clCarDisp2(Param(k + 1, k % 2 ? 5 : 1), false, k));
        clMatrix44f m;
        // Four lanes at -37.5, -12.5, 12.5 and 37.5, so k = 5 stands at x -12.5 and z -330.
        m[12] = (k % 4 - 1.5f) * 25.0f;
        m[14] = -depth[k];
        cars.back()->SetMatrix(m);
        cars.back()->SetDrawOptimize(true);
    }
    s->ms->LoadIdentity(MATRIX_VIEW);
    for (auto _ : state) {
        DrawFrame(cars);
        // Waits for the GL to complete the frame, so the time covers its execution and no work is
        // carried into the next iteration.
        glFinish();
    }
    // One more frame is recorded after the loop, so that recording costs nothing in the timed
    // frames and the counters stand for exactly one frame.
    nsGLRecorder::Start();
    DrawFrame(cars);
    nsGLRecorder::Stop();
    state.counters["gl_calls"] = static_cast<double>(nsGLRecorder::Calls().size());
    state.counters["draw_calls"] =
        static_cast<double>(nsGLRecorder::Count("glDrawElements") + nsGLRecorder::Count("glDrawArrays"));
}
BENCHMARK(BM_DrawEightRaceCars)->Unit(benchmark::kMicrosecond);

void BM_BuildCar(benchmark::State& state) {
    stScene* s = Scene();
    if (!s) return state.SkipWithError("no X display");
    const bool menu = state.range(0) != 0;
    { clCarDisp2 warm(Param(6, 5), menu, 0); }  // files in the page cache, tables parsed
    for (auto _ : state) {
        // The car is destroyed at the end of each iteration, so the time covers building and
        // tearing down.
        clCarDisp2 car(Param(6, 5), menu, 0);
        benchmark::DoNotOptimize(car.GetLodLv());
    }
    state.SetLabel(menu ? "menu car" : "race car, three levels");
}
BENCHMARK(BM_BuildCar)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PartsChange(benchmark::State& state) {
    stScene* s = Scene();
    if (!s) return state.SkipWithError("no X display");
    const int kind = static_cast<int>(state.range(0));
    // Kind 2 changes a menu car; the other two kinds work on a race car.
    clCarDisp2 car(Param(3, 1), kind == 2, 0);
    stCarParts parts = car.GetParam().GetParts();
    int i = 0;
    for (auto _ : state) {
        ++i;
        // Each kind gives a value that differs from the one before, so no iteration repeats the
        // current parts. The colour starts at 3 and goes 2, 3 up to 8, then 1; the wheel starts at
        // 1 and goes 5, 1, 5; the aero starts at 1 and goes 2, 1, 2.
        if (kind == 0) parts.m_bodyColor = 1 + i % 8;
        if (kind == 1) parts.m_wheel = i % 2 ? 5 : 1;
        if (kind == 2) parts.m_aero = 1 + i % 2;
        car.ResetCarParts(parts);
    }
    static const char* const kLabels[3] = {"colour", "wheel", "aero on a menu car (rebuild)"};
    state.SetLabel(kLabels[kind]);
}
BENCHMARK(BM_PartsChange)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Nothing is drawn here, but the scene provides the table manager and the working directory with
// the car files, so this too is skipped without a display.
void BM_CarData(benchmark::State& state) {
    stScene* s = Scene();
    if (!s) return state.SkipWithError("no X display");
    for (auto _ : state) {
        clCarData data(Param(1 + state.iterations() % 8, 5), false);
        benchmark::DoNotOptimize(data.GetBodyModelPath(0));
    }
}
BENCHMARK(BM_CarData)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
