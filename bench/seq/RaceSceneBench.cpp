// The race scene's costs under Xvfb: one frame's Draw on each city with eight
// cars in view of the camera (GL finished, so the time is the whole frame's),
// with still cars and with every car effect busy, and the first-frame
// warm-up. A frame at 60 Hz has 16.7 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "../graphics/BenchContext.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/ShaderManager.h"
#include "graphics/FrameBufferObjectManager.h"
#include "system/ProgramEntry.h"
#include "draw/DrawManager.h"
#include "draw/QVTexture.h"
#include "game/Game.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "race_draw/CarFBOManager.h"
#include "seq/RaceScene.h"
#include "seq/WarmupCameras.h"
#include "system/CreateHitData.h"
#include "system/LightControl.h"

namespace {

struct stWorld {
    stWorld() {
        char dir[] = "/tmp/rg_scenebench_XXXXXX";
        if (!nsTest::ScratchDtemp(dir)) return;
        std::string error;
        for (const char* w : {"csv/car", "model/car", "hit/ground", "csv/menu_param", "shader/resource", "shader/resource/effect", "shader/resource/menu", "model/effect", "csv/effect"})
            if (!nsMkdata::Write(w, dir, error)) return;
        if (chdir(dir) != 0) return;
        config.reset(new clConfig);
        config->USE_CAR_SHADER = false;  // no shader sources here: the fixed pipeline
        // The game's render targets and programs at its render size: the
        // effect hub draws the frame through them.
        SCREEN_W = 1360, SCREEN_H = 768, SCREEN_RENDER_W = 1120, SCREEN_RENDER_H = 630;
        ApplyFrameBufferObjectOverrides(1360, 768, 1120, 630, false, 0);
        targets.reset(new clFrameBufferObjectManager);
        shaders.reset(new clShaderManager);
        rs.reset(new clRenderState);
        ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        lights.reset(new clLightControl);
        dm.reset(new clDrawManager);
        csv.reset(new clCSVObjectManager(16u));
        pool.reset(new clCarFBOManager);
        hit.reset(new clCreateHitData);
        std::string failed;
        if (!hit->load(failed)) return;
        game.reset(new clGame);
        game->m_pcbId = 0;
        ok = true;
    }
    bool ok = false;
    std::unique_ptr<clConfig> config;
    std::unique_ptr<clFrameBufferObjectManager> targets;
    std::unique_ptr<clShaderManager> shaders;
    std::unique_ptr<clRenderState> rs;
    std::unique_ptr<clMatrixStack> ms;
    std::unique_ptr<clLightControl> lights;
    std::unique_ptr<clDrawManager> dm;
    std::unique_ptr<clCSVObjectManager> csv;
    std::unique_ptr<clCarFBOManager> pool;
    std::unique_ptr<clCreateHitData> hit;
    std::unique_ptr<clGame> game;
};

stWorld* World() {
    if (!clBenchContext::Get().ok()) return nullptr;
    static stWorld s_world;
    return s_world.ok ? &s_world : nullptr;
}

clCarConstructParam Param(int car) {
    return clCarConstructParam(true, enGameCarId(car), enCarPartsBodyColorId(car), enCarPartsVinylId(3),
                               enCarPartsAeroId(1), enCarPartsFinId(2), enCarPartsWingId(2), enCarPartsBonnetId(1),
                               enCarPartsWheelId(1), false);
}

// Car e's records ahead of the course's first warm-up camera, moved `run`
// units further along its view. Busy records drive every car effect: smoke and
// marks on every wheel, a wall contact, fire marks, nitro, vapour and start smoke.
void SetCar(clRaceScene& scene, int course, int e, float run, bool busy) {
    const clMatrix44f& cam = AREA_DATA[course - 1].m_cameras[0];
    ek::SInfoCarDisp d{};
    d.bVisible = 1;
    d.bBrakeLamp = d.bHeadLamp = busy ? 1 : 0;
    d.mBody = cam;
    const float ahead = 60.0f + 25.0f * (e / 2) + run, side = e % 2 ? 15.0f : -15.0f;
    d.mBody[12] += -cam[8] * ahead + cam[0] * side;
    d.mBody[13] -= 28.0f;
    d.mBody[14] += -cam[10] * ahead + cam[2] * side;
    for (clMatrix44f& w : d.mWheel) w = d.mBody;
    ek::SInfoCarEffect fx{};
    if (busy) {
        const float wx[4] = {7, -7, 7, -7}, wz[4] = {13, 13, -13, -13};
        for (int w = 0; w < 4; ++w) {
            fx.vWheelPos[w] = clVector3f(d.mBody[12] + cam[0] * wx[w] - cam[8] * wz[w], d.mBody[13],
                                         d.mBody[14] + cam[2] * wx[w] - cam[10] * wz[w]);
            fx.fBlackMark[w] = fx.fTireSmoke[w] = 1;
        }
        fx.fFireMark[2] = fx.fFireMark[3] = 1;
        fx.vVelocity = clVector3f(-cam[8], -cam[9], -cam[10]) * 30000.0f;
        fx.fWallSpark = 1;
        fx.vWallSparkPos = fx.vWheelPos[0];
        fx.vWallSparkDir = fx.vVelocity * 0.7f;
        fx.bBackFireNitro = 1;
        fx.fNitroVapour = 1;
        fx.fStartSmoke = 1;
    }
    scene.SetCarParam(e, d, fx);
}

// A race scene of the course with eight cars ahead of the first warm-up camera.
std::unique_ptr<clRaceScene> MakeScene(int course, bool busy = false) {
    World()->game->m_course = enGameCourseId(course);
    std::unique_ptr<clRaceScene> scene(new clRaceScene({4, enGameCourseId(course), true, true, true, false, false}));
    const clMatrix44f& cam = AREA_DATA[course - 1].m_cameras[0];
    for (int e = 0; e < 8; ++e) {
        scene->CreateCar(e, Param(e + 1), e == 0);
        SetCar(*scene, course, e, 0, busy);
    }
    scene->SetCameraParam(53.08f, 1000000.0f, 1.0f);
    scene->SetViewMatrix(cam.inverse());
    return scene;
}

void BM_RaceSceneDraw(benchmark::State& state) {
    if (!World()) {
        state.SkipWithError("no GL context");
        return;
    }
    std::unique_ptr<clRaceScene> scene = MakeScene(static_cast<int>(state.range(0)));
    scene->Update();
    for (auto _ : state) {
        scene->Draw();
        glFinish();
    }
    state.SetLabel(std::to_string(state.range(0)));
}
BENCHMARK(BM_RaceSceneDraw)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// Every car effect busy, the cars 2 units further each frame over a 240-unit
// stretch; the records and the scene's Update go untimed before each Draw.
void BM_RaceSceneDrawBusy(benchmark::State& state) {
    if (!World()) {
        state.SkipWithError("no GL context");
        return;
    }
    const int course = static_cast<int>(state.range(0));
    std::unique_ptr<clRaceScene> scene = MakeScene(course, true);
    int frame = 0;
    auto step = [&] {
        const float run = 2.0f * static_cast<float>(frame++ % 120);
        for (int e = 0; e < 8; ++e) SetCar(*scene, course, e, run, true);
        scene->Update();
    };
    for (int i = 0; i < 30; ++i) step();  // the pools past their first frames
    for (auto _ : state) {
        step();
        glFinish();
        const auto t0 = std::chrono::steady_clock::now();
        scene->Draw();
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.SetLabel(std::to_string(course));
}
BENCHMARK(BM_RaceSceneDrawBusy)->DenseRange(1, 4)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RaceSceneDrawFirst(benchmark::State& state) {
    if (!World()) {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<clRaceScene> scene = MakeScene(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        scene->DrawFirst();
        glFinish();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RaceSceneDrawFirst)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
