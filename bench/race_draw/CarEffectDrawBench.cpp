// The car effects' two draw passes of 11 race cars through the car manager,
// as the race scene calls them: lamp models on every car at night, the
// muffler flames at every exhaust, the own car's spark flash (in-car view).
// The records are busy and move 2 units a frame; only the passes' CPU
// submission is timed (the finish that drains the queue is outside). GL
// calls and draw calls of one frame are counters.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "../graphics/BenchContext.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/FastMath.h"
#include "common/MatrixBuilder.h"
#include "common/ShaderManager.h"
#include "draw/DrawManager.h"
#include "draw/QVTexture.h"
#include "game/Game.h"
#include "glrecorder/GLRecorder.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "race_draw/CarFBOManager.h"
#include "race_draw/CarManager.h"
#include "race_draw/EffectManager.h"
#include "race_draw/NitroFireManager.h"
#include "race_draw/ShadowManager.h"
#include "race_draw/SmokeManager.h"
#include "race_draw/SparkManager.h"
#include "stage_effect/EffectMath.h"
#include "system/LightControl.h"
#include "system/ProgramEntry.h"

namespace {

struct stBed {
    stBed() {
        fastmath_init();
        if (!clBenchContext::Get().ok()) return;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/rg_carfxdrawbench_XXXXXX";
        char* dir = mkdtemp(&pattern[0]);
        if (!dir) return;
        m_dir = dir;
        std::string error;
        for (const char* w : {"shader/resource", "shader/resource/effect", "shader/resource/menu", "model/effect",
                              "csv/effect", "model/effect_pools", "csv/car", "model/car", "csv/effect/car",
                              "model/car_effects"})
            if (!nsMkdata::Write(w, dir, error)) return;
        if (getcwd(m_cwd, sizeof m_cwd) == nullptr || chdir(dir) != 0) return;
        SCREEN_W = 1360, SCREEN_H = 768, SCREEN_RENDER_W = 1120, SCREEN_RENDER_H = 630;
        ApplyFrameBufferObjectOverrides(1360, 768, 1120, 630, false, 0);
        m_config.reset(new clConfig);
        m_config->USE_CAR_SHADER = false;
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        m_lights.reset(new clLightControl);
        m_dm.reset(new clDrawManager);
        m_csv.reset(new clCSVObjectManager(64u));
        m_targets.reset(new clFrameBufferObjectManager);
        m_shaders.reset(new clShaderManager);
        m_pool.reset(new clCarFBOManager);
        m_shadows.reset(new clShadowManager(SHADOW_TYPE_0, 512u, true));
        m_game.reset(new clGame);
        m_game->m_pcbId = 0;
        m_game->m_course = GAME_COURSE_NEW_YORK;  // night: head lamps and tail glows
        m_game->m_playState.eState = 2;
        m_game->m_info2DMeter.eView = 1;  // in-car: the own car's spark flash
        nsEffectHooks::Install();
        m_hub.reset(new clEffectManager(GAME_COURSE_NEW_YORK));
        Camera();
        m_ok = true;
    }
    ~stBed() {
        m_hub.reset();
        m_game.reset();
        m_shadows.reset();
        m_pool.reset();
        m_shaders.reset();
        m_targets.reset();
        m_csv.reset();
        m_dm.reset();
        m_lights.reset();
        if (qv_control_texture) qvDestoryTextureControler();
        m_ms.reset();
        m_rs.reset();
        m_config.reset();
        if (!m_dir.empty()) {
            if (m_cwd[0] && chdir(m_cwd) != 0) m_cwd[0] = 0;
            boost::system::error_code ec;
            boost::filesystem::remove_all(m_dir, ec);
        }
    }
    static stBed& Get() {
        static stBed s_bed;
        return s_bed;
    }
    // Behind and above the cars, looking down -z, copied into the hub as its composite does.
    void Camera() {
        clMatrix44f p, v;
        CreatePerspectiveMatrix(&p, 53.0f, 1120.0f / 630.0f, 5.0f, 100000.0f);
        CreateLookAtMatrix(&v, 0, 30, 60, 0, 0, -200, 0, 1, 0);
        m_ms->LoadMatrix(MATRIX_PROJECTION, p);
        m_ms->LoadMatrix(MATRIX_VIEW, v);
        m_ms->LoadIdentity(MATRIX_MODEL);
        m_ms->SetRenderMatrix();
        m_hub->m_view_matrix = v;
        m_hub->m_camera_matrix = nsEffectMath::InverseOrZero(v);
    }

    bool m_ok = false;
    std::string m_dir;
    char m_cwd[4096] = {};
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clLightControl> m_lights;
    std::unique_ptr<clDrawManager> m_dm;
    std::unique_ptr<clCSVObjectManager> m_csv;
    std::unique_ptr<clFrameBufferObjectManager> m_targets;
    std::unique_ptr<clShaderManager> m_shaders;
    std::unique_ptr<clCarFBOManager> m_pool;
    std::unique_ptr<clShadowManager> m_shadows;
    std::unique_ptr<clGame> m_game;
    std::unique_ptr<clEffectManager> m_hub;
};

// Car k of a grid of three abreast, 40 units apart, z further each frame.
void Feed(clCarManager& m, int k, float z) {
    ek::SInfoCarDisp d{};
    d.bVisible = 1;
    d.bBrakeLamp = d.bHeadLamp = 1;
    d.mBody[12] = 25.0f * static_cast<float>(k % 3 - 1);
    d.mBody[14] = z - 40.0f * static_cast<float>(k / 3);
    ek::SInfoCarEffect e{};
    const float wx[4] = {7, -7, 7, -7}, wz[4] = {13, 13, -13, -13};
    for (int w = 0; w < 4; ++w) {
        e.vWheelPos[w] = clVector3f(d.mBody[12] + wx[w], 0, d.mBody[14] + wz[w]);
        e.fBlackMark[w] = e.fTireSmoke[w] = 1;
    }
    e.vVelocity = clVector3f(0, 0, -30000);
    e.fWallSpark = 1;
    e.vWallSparkPos = e.vWheelPos[0];
    e.vWallSparkDir = clVector3f(2000, 0, -20000);
    e.bBackFireNitro = 1;
    e.fNitroVapour = 1;
    m.SetupParam(k, d, e, clCarObject::stNitroInfo{});
}

void Frame(clCarManager& m, stBed& b, float z) {
    for (int k = 0; k < clCarManager::SLOT_COUNT; ++k) Feed(m, k, z);
    m.Update();
    b.m_hub->GetSmokeManager()->Update();
    b.m_hub->GetSparkManager()->Update();
    b.m_hub->GetNitroFireManager()->Update();
}

void BM_CarEffectsDrawPasses(benchmark::State& state) {
    stBed& b = stBed::Get();
    if (!b.m_ok) {
        state.SkipWithError("no GL");
        return;
    }
    clCarManager m;
    for (int k = 0; k < clCarManager::SLOT_COUNT; ++k) {
        const clCarConstructParam p(true, enGameCarId(1 + k % 8), enCarPartsBodyColorId(1), enCarPartsVinylId(3),
                                    enCarPartsAeroId(1), enCarPartsFinId(2), enCarPartsWingId(1),
                                    enCarPartsBonnetId(1), enCarPartsWheelId(1), false);
        m.ResetCarObject(k, p, false);
    }
    float z = 0;
    for (int i = 0; i < 10; ++i) Frame(m, b, z -= 2);  // flames past their first frames
    double first = 0, second = 0;
    for (auto _ : state) {
        Frame(m, b, z -= 2);
        glFinish();
        const auto t0 = std::chrono::steady_clock::now();
        m.DrawEffectFirst();
        const auto t1 = std::chrono::steady_clock::now();
        m.DrawEffectSecond();
        const auto t2 = std::chrono::steady_clock::now();
        glFinish();
        first += std::chrono::duration<double, std::micro>(t1 - t0).count();
        second += std::chrono::duration<double, std::micro>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_us"] = n > 0 ? first / n : 0;
    state.counters["second_us"] = n > 0 ? second / n : 0;
    Frame(m, b, z -= 2);
    auto draws = [] {
        return static_cast<double>(nsGLRecorder::Count("glDrawElements") + nsGLRecorder::Count("glDrawArrays"));
    };
    nsGLRecorder::Start();
    m.DrawEffectFirst();
    nsGLRecorder::Stop();
    double calls = static_cast<double>(nsGLRecorder::Calls().size());
    state.counters["first_draws"] = draws();
    nsGLRecorder::Start();
    m.DrawEffectSecond();
    nsGLRecorder::Stop();
    state.counters["gl_calls"] = calls + static_cast<double>(nsGLRecorder::Calls().size());
    state.counters["second_draws"] = draws();
}
BENCHMARK(BM_CarEffectsDrawPasses)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
