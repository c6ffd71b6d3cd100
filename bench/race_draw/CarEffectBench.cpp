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
#include "EffectHubBed.h"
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

// The camera at the origin looking down -z.
struct stBed : stEffectHubBed {
    stBed() : stEffectHubBed({"rg_carfxbench", false, clVector3f(0, 10, 0), clVector3f(0, 10, -1)}) {}
    static stBed& Get() {
        // Built at the first call and kept to the end of the program, so the pools still hold what
        // the 8-car run left when the 11-car run begins.
        static stBed s_bed;
        return s_bed;
    }
};

// Fills one car's record for a frame. The car number picks one of four lanes at x 0, 30, 60 and
// 90, so cars 1 and 5 share a place, and z is the distance travelled so far.
ek::SInfoCarEffect Busy(float z, int car) {
    // The empty braces zero the record, so whatever is not set below stays off.
    ek::SInfoCarEffect e{};
    const float x = 30.0f * static_cast<float>(car % 4);
    const float wx[4] = {7, -7, 7, -7}, wz[4] = {13, 13, -13, -13};
    for (int w = 0; w < 4; ++w) {
        // For car 1 at z = -2, wheel 0 lies at x 30 + 7 = 37 and z -2 - 200 + 13 = -189.
        e.vWheelPos[w] = clVector3f(x + wx[w], 0, z - 200.0f + wz[w]);
        e.fBlackMark[w] = e.fTireSmoke[w] = 1;
        e.fFireMark[w] = w >= 2 ? 1.0f : 0.0f;
    }
    e.vVelocity = clVector3f(0, 0, -30000);
    e.fWallSpark = e.fCarSpark = 1;
    // The two contacts sit on wheels 0 and 1, so these lines must come after the loop that places
    // the wheels.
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
        // Car ids wrap after 8: with eleven cars, entries 8 to 10 use ids 1 to 3 again.
        p.SetCarId(enGameCarId(1 + i % 8));
        fx.emplace_back(new clCarEffect(p, nullptr, i == 0, i));
    }
    float z = 0;
    long allocs = 0, frames = 0;
    for (auto _ : state) {
        const long before = g_allocs.load();
        // The cars move before each frame, in the direction of the velocity that Busy reports, so
        // new positions keep arriving at the effects.
        z -= 2;
        for (int i = 0; i < cars; ++i) {
            clCarEffect::stUpdateParam p{};
            // Must give the same centre as Busy, x 30 * (i % 4) and z - 200; otherwise the wheels
            // and contacts would lie away from the body.
            p.m_matrix[12] = 30.0f * static_cast<float>(i % 4);
            p.m_matrix[14] = z - 200.0f;
            p.m_effect = Busy(z, i);
            p.m_flags = clCarObject::EFFECT_BRAKE_LAMP | clCarObject::EFFECT_HEAD_LAMP | clCarObject::EFFECT_TAIL_LAMP;
            // The new record goes in first, so that Update works on this frame's positions.
            fx[static_cast<size_t>(i)]->SetupParam(p);
            fx[static_cast<size_t>(i)]->Update();
        }
        // The pools age their particles once a frame, as the hub's update does.
        b.m_hub->GetSmokeManager()->Update();
        b.m_hub->GetSparkManager()->Update();
        b.m_hub->GetNitroFireManager()->Update();
        if (frames++ > 0) allocs += g_allocs.load() - before;  // the first frame may size its caches
    }
    // A sum over all frames but the first, not an average, so any steady allocation grows it with
    // the number of iterations.
    state.counters["allocs_after_first"] = static_cast<double>(allocs);
    // The flags multiply the cars by the iterations, divide by the time and invert the result: 8
    // cars in a frame of 16 microseconds give 2 microseconds a car. The value itself is held in
    // seconds.
    state.counters["us_per_car"] =
        benchmark::Counter(static_cast<double>(cars), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CarEffectsFrame)->Arg(8)->Arg(11)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
