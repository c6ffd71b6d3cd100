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
#include "EffectHubBed.h"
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

// Behind and above the cars, looking down -z.
struct stBed : stEffectHubBed {
    stBed() : stEffectHubBed({"rg_carfxdrawbench", true, clVector3f(0, 30, 60), clVector3f(0, 0, -200)}) {}
    static stBed& Get() {
        static stBed s_bed;
        return s_bed;
    }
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
