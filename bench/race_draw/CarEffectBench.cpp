// One frame of the car effects for 8 and 11 cars with every effect busy
// (smoke and marks on every wheel, contacts, fire marks, muffler fire,
// vapour, start smoke), each car 2 units further a frame, against a real
// hub whose pools fill and refuse: SetupParam and Update, per frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cstdlib>
#include <memory>
#include <string>

#include "../graphics/BenchContext.h"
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
#include "race_draw/BlackMarkManager.h"
#include "common/CSVObject.h"
#include "race_draw/CarEffectData.h"
#include "race_draw/CarLightDrawManager.h"
#include "race_draw/DestroyEffectManager.h"
#include "race_draw/EffectManager.h"
#include "race_draw/NitroFireManager.h"
#include "race_draw/ParticleManager.h"
#include "race_draw/SmokeManager.h"
#include "race_draw/SparkManager.h"
#include "stage_effect/EffectMath.h"
#include "stage_effect/LeavesManager.h"
#include "stage_effect/SnowEffect3D.h"
#include "stage_effect/StageSteamer.h"
#include "stage_effect/VaporManager.h"
#include "system/ProgramEntry.h"

#include "race_draw/CarEffect.h"
#include "support/CountingNew.h"
#include "race_draw/CarObject.h"

namespace {

struct stBed {
    stBed() {
        fastmath_init();
        if (!clBenchContext::Get().ok()) return;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/rg_carfxbench_XXXXXX";
        char* dir = nsTest::ScratchDtemp(&pattern[0]);
        if (!dir) return;
        m_dir = dir;
        std::string error;
        for (const char* w : {"shader/resource", "shader/resource/effect", "shader/resource/menu", "model/effect",
                              "csv/effect", "model/effect_pools"})
            if (!nsMkdata::Write(w, dir, error)) return;
        if (getcwd(m_cwd, sizeof m_cwd) == nullptr || chdir(dir) != 0) return;
        SCREEN_W = 1360, SCREEN_H = 768, SCREEN_RENDER_W = 1120, SCREEN_RENDER_H = 630;
        ApplyFrameBufferObjectOverrides(1360, 768, 1120, 630, false, 0);
        m_config.reset(new clConfig);
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        m_dm.reset(new clDrawManager);
        m_targets.reset(new clFrameBufferObjectManager);
        m_shaders.reset(new clShaderManager);
        m_game.reset(new clGame);
        m_game->m_pcbId = 0;
        m_game->m_course = GAME_COURSE_NEW_YORK;
        m_game->m_playState.eState = 2;
        nsEffectHooks::Install();
        m_hub.reset(new clEffectManager(GAME_COURSE_NEW_YORK));
        Camera();
        m_ok = true;
    }
    ~stBed() {
        m_hub.reset();
        m_game.reset();
        m_shaders.reset();
        m_targets.reset();
        m_dm.reset();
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
    // The camera at the origin looking down -z, copied into the hub as its composite does.
    void Camera() {
        clMatrix44f p, v;
        CreatePerspectiveMatrix(&p, 53.0f, 1120.0f / 630.0f, 5.0f, 100000.0f);
        CreateLookAtMatrix(&v, 0, 10, 0, 0, 10, -1, 0, 1, 0);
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
    std::unique_ptr<clDrawManager> m_dm;
    std::unique_ptr<clFrameBufferObjectManager> m_targets;
    std::unique_ptr<clShaderManager> m_shaders;
    std::unique_ptr<clGame> m_game;
    std::unique_ptr<clEffectManager> m_hub;
};

ek::SInfoCarEffect Busy(float z, int car) {
    ek::SInfoCarEffect e{};
    const float x = 30.0f * static_cast<float>(car % 4);
    const float wx[4] = {7, -7, 7, -7}, wz[4] = {13, 13, -13, -13};
    for (int w = 0; w < 4; ++w) {
        e.vWheelPos[w] = clVector3f(x + wx[w], 0, z - 200.0f + wz[w]);
        e.fBlackMark[w] = e.fTireSmoke[w] = 1;
        e.fFireMark[w] = w >= 2 ? 1.0f : 0.0f;
    }
    e.vVelocity = clVector3f(0, 0, -30000);
    e.fWallSpark = e.fCarSpark = 1;
    e.vWallSparkPos = e.vWheelPos[0];
    e.vWallSparkDir = clVector3f(2000, 0, -20000);
    e.vCarSparkPos = e.vWheelPos[1];
    e.vCarSparkDir = clVector3f(0, 0, -30000);
    e.bBackFireNitro = 1;
    e.fNitroVapour = 1;
    e.fStartSmoke = 1;
    return e;
}

void BM_CarEffectsFrame(benchmark::State& state) {
    stBed& b = stBed::Get();
    if (!b.m_ok) {
        state.SkipWithError("no GL");
        return;
    }
    const int cars = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<clCarEffect>> fx;
    for (int i = 0; i < cars; ++i) {
        clCarConstructParam p;
        p.SetCarId(enGameCarId(1 + i % 8));
        fx.emplace_back(new clCarEffect(p, nullptr, i == 0, i));
    }
    float z = 0;
    long allocs = 0, frames = 0;
    for (auto _ : state) {
        const long before = g_allocs.load();
        z -= 2;
        for (int i = 0; i < cars; ++i) {
            clCarEffect::stUpdateParam p{};
            p.m_matrix[12] = 30.0f * static_cast<float>(i % 4);
            p.m_matrix[14] = z - 200.0f;
            p.m_effect = Busy(z, i);
            p.m_flags = clCarObject::EFFECT_BRAKE_LAMP | clCarObject::EFFECT_HEAD_LAMP | clCarObject::EFFECT_TAIL_LAMP;
            fx[static_cast<size_t>(i)]->SetupParam(p);
            fx[static_cast<size_t>(i)]->Update();
        }
        // The pools age their particles once a frame, as the hub's update does.
        b.m_hub->GetSmokeManager()->Update();
        b.m_hub->GetSparkManager()->Update();
        b.m_hub->GetNitroFireManager()->Update();
        if (frames++ > 0) allocs += g_allocs.load() - before;  // the first frame may size its caches
    }
    state.counters["allocs_after_first"] = static_cast<double>(allocs);
    state.counters["us_per_car"] =
        benchmark::Counter(static_cast<double>(cars), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CarEffectsFrame)->Arg(8)->Arg(11)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
