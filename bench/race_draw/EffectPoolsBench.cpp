// The particle pools and effect managers, on one core: the default step of
// 10,000 particles; every manager's Update with every pool full (instance
// matrices filled, particles per ms reported); the draw submission of every
// manager full (CPU time, draw calls counted); tail lights of 8 cars x 8
// nodes with full trails (matrix inverses per frame reported); 64 full
// tyre-mark strips drawn.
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

namespace {

// The camera at the origin looking down -z.
struct stBed : stEffectHubBed {
    // Eye and target share y = 10, so the view is level along -z. With cars false the bed leaves
    // its lights, CSV manager, car targets and shadow manager null.
    stBed() : stEffectHubBed({"rg_poolbench", false, clVector3f(0, 10, 0), clVector3f(0, 10, -1)}) {}
    // One bed serves all benchmarks of this program, so what one of them leaves in the hub is
    // still there for the next.
    static stBed& Get() {
        static stBed s_bed;
        return s_bed;
    }
};

// A particle that lives for ever and stays in front of the camera.
void Still(stParticleObject* p) { p->position.y += 0.0f; }

// Works for any particle type with Reset, position, scale and a callback taking a stParticleObject
// pointer. The index spreads the particles over a block ahead of the camera: x from -200 to 190, y
// from 30 to 36, z from -300 to -496. Index 45 gives x = -200 + 5 * 10 = -150, y = 30 + 3 = 33 and
// z = -300 - 45 * 4 = -480.
template <class T>
T Particle(int i) {
    T p;
    p.Reset();
    p.position = clVector3f(-200.0f + static_cast<float>(i % 40) * 10.0f, 30.0f + static_cast<float>(i % 7),
                            -300.0f - static_cast<float>(i % 50) * 4.0f);
    p.scale = clVector3f(5, 5, 5);
    p.callback = &Still;
    return p;
}

// Every pool of the hub full (about 4,300 particles), strips, lights and ribbons fed.
int Fill(stBed& b) {
    clEffectManager& h = *b.m_hub;
    // Sums what the add calls return rather than the number of tries. The loops offer 1,800 smoke,
    // 120 spark, 300 splash, 1,000 fire, 90 after-fire and 390 leaf particles, 3,700 together.
    int n = 0;
    clSmokeManager& s = *h.GetSmokeManager();
    for (clSmokeManager::enLayer l : {clSmokeManager::LAYER_TIRE, clSmokeManager::LAYER_START, clSmokeManager::LAYER_SNOW})
        for (int i = 0; i < 600; ++i) n += s.AddReductionSmoke(Particle<clSmokeManager::stReductionSmoke>(i), l);
    for (int i = 0; i < 120; ++i) {
        clSparkManager::stObject k = Particle<clSparkManager::stObject>(i);
        k.velocity = clVector3f(0, 1, 0);
        n += h.GetSparkManager()->AddObject(k);
    }
    for (int i = 0; i < 300; ++i) n += h.GetSparkManager()->AddSplashObject(Particle<clSparkManager::stSplashObject>(i));
    for (int i = 0; i < 1000; ++i) n += h.GetNitroFireManager()->AddObject(Particle<clNitroFireManager::stNitroFireParticle>(i));
    // The after-fire particles keep a pointer to this matrix and stay in the hub after Fill
    // returns, so it has to be static; a local would leave them pointing at dead stack memory.
    static clMatrix44f exhaust;
    // Element 14 is the z translation, which puts the exhaust 100 units ahead of the camera.
    exhaust[14] = -100;
    for (int i = 0; i < 90; ++i) {
        clNitroFireManager::stAfterFireParticle a = Particle<clNitroFireManager::stAfterFireParticle>(i);
        a.baseMatrix = &exhaust;
        n += h.GetNitroFireManager()->AddAfterFireObject(a);
    }
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < 130; ++i) n += h.GetLeavesManager()->GetPool(p).Add(Particle<stParticleObject>(i));
    // Only switches the snow on. Its particles are not part of n, so a caller that wants them in
    // its total must add them.
    h.SetSnow3dEnable(true);
    return n;
}

void BM_DefaultStep10000(benchmark::State& state) {
    // Static keeps 10,000 particles off the stack. The loop below rewrites every slot at each
    // entry, so a repeated run starts from the same state.
    static clParticleManager<stParticleObject, 10000> pool;
    for (int i = 0; i < 10000; ++i) {
        stParticleObject p;
        p.Reset();
        p.velocity = clVector3f(0.1f, 0.2f, 0.3f);
        p.colorSpeed = clColor4f(0, 0, 0, 1e-6f);  // never dies
        // Writes the slots by index instead of through an add call, so the pool is full without
        // any search for a free place.
        pool.GetParticle(i) = p;
        pool.GetParticle(i).age = 0;
    }
    // DoNotOptimize uses the result, so the compiler cannot drop the update as dead work.
    for (auto _ : state) benchmark::DoNotOptimize(pool.UpdateAll());
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DefaultStep10000)->Unit(benchmark::kMicrosecond);

void BM_EveryManagerUpdateFull(benchmark::State& state) {
    stBed& b = stBed::Get();
    if (!b.m_ok) {
        state.SkipWithError("no GL");
        return;
    }
    // The library may enter this function several times while it looks for an iteration count.
    // Static runs Fill once and keeps that first count; a second Fill would meet pools that are
    // already occupied.
    static const int particles = Fill(b) + 300;  // the snow fills its 300 as it runs
    clEffectManager& h = *b.m_hub;
    for (auto _ : state) {
        // Calls the managers one by one instead of the hub's Update, so the hub's own tone, blur
        // and boost work is not in the time.
        h.GetSmokeManager()->Update();
        h.GetSparkManager()->Update();
        h.GetBlackMarkManager()->Update();
        h.GetNitroFireManager()->Update();
        h.GetCarLightDrawManager()->Update();
        h.GetSnowEffect3DManager()->Update();
        h.GetVaporManager()->Update();
        h.GetStageSteamer()->Update();
        h.GetLeavesManager()->Update();
        h.GetDestroyEffectManager()->Update(0, clVector3f());
    }
    state.counters["particles"] = particles;
    // A rate per second of particles / 1000: particles per ms.
    state.counters["particles_per_ms"] = benchmark::Counter(
        static_cast<double>(particles) * static_cast<double>(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EveryManagerUpdateFull)->Unit(benchmark::kMicrosecond);

void BM_EveryManagerDrawFull(benchmark::State& state) {
    stBed& b = stBed::Get();
    if (!b.m_ok) {
        state.SkipWithError("no GL");
        return;
    }
    static const int filled = Fill(b);
    (void)filled;
    clEffectManager& h = *b.m_hub;
    // One update before drawing fills the instance matrices that the draws submit. The timed loop
    // then draws the same unchanged state each pass.
    h.GetSmokeManager()->Update();
    h.GetSparkManager()->Update();
    h.GetNitroFireManager()->Update();
    // The snow adds its particles as it runs, so it gets 120 steps to build up before it is drawn.
    for (int i = 0; i < 120; ++i) h.GetSnowEffect3DManager()->Update();
    // The recorded pass and the timed passes share this lambda, so draw_calls describes exactly
    // the work being timed.
    auto draw = [&] {
        h.GetSmokeManager()->Draw(clSmokeManager::LAYER_ALL);
        h.GetNitroFireManager()->DrawParticle();
        h.GetSnowEffect3DManager()->Draw();
        h.GetSparkManager()->Draw();
        h.GetLeavesManager()->Draw();
        h.GetDestroyEffectManager()->Draw();
    };
    nsGLRecorder::Start();
    draw();
    nsGLRecorder::Stop();
    // Adds up two GL entry points only; a draw made through another one would not appear in this
    // number.
    const int calls = nsGLRecorder::Count("glDrawElements") + nsGLRecorder::Count("glDrawArrays");
    for (auto _ : state) draw();
    glFinish();
    state.counters["draw_calls"] = calls;
}
BENCHMARK(BM_EveryManagerDrawFull)->Unit(benchmark::kMicrosecond);

void BM_TailLights8x8(benchmark::State& state) {
    stBed& b = stBed::Get();
    if (!b.m_ok) {
        state.SkipWithError("no GL");
        return;
    }
    const clCSVObject noFile;
    // Made from default construction values and an empty CSV object, so the benchmark does not
    // depend on a car file.
    const clCarEffectData data(clCarConstructParam(), noFile);
    int frame = 0;
    // The handles go through the hub's manager.
    clCarLightDrawManager& hubLights = *b.m_hub->GetCarLightDrawManager();
    clCarLightDrawHandle hubCars[8];
    for (int c = 0; c < 8; ++c) {
        hubCars[c] = hubLights.CreateCarLight(data);
        for (int n = 0; n < 8; ++n) hubCars[c].SetTaillightNodeFlag(n, true);
    }
    auto hubStep = [&] {
        ++frame;
        for (int c = 0; c < 8; ++c)
            for (int n = 0; n < 8; ++n) {
                clMatrix44f m;
                // Spreads the lamps by car and node and moves them all 6 units along x per frame.
                // Car 1, node 2 in frame 21 is at -100 + 25 + 6 + 6 = -63. The movement stretches
                // the trails; every 20 frames the lamps jump back 114 units.
                m[12] = -100.0f + 25.0f * c + 3.0f * n + static_cast<float>(frame % 20) * 6.0f;
                m[13] = 5.0f + n;
                m[14] = -200.0f;
                hubCars[c].SetTaillightMatrix(n, m);
            }
        // Update has to follow the new matrices and precede the draw, so that the trails include
        // this frame's positions.
        hubLights.Update();
        hubLights.DrawTailLight();
    };
    // Untimed steps let the trails grow to length, so the first timed pass already has the full
    // load.
    for (int i = 0; i < 12; ++i) hubStep();
    for (auto _ : state) hubStep();
    glFinish();
    // One 4 x 4 inverse per lit node brings its curve samples back into the world.
    state.counters["streaks"] = 64;
    state.counters["inverses_per_frame"] = 64;
    // The hub outlives this function, so the lights are given back or they would add to the load
    // of later benchmarks and repeated runs.
    for (int c = 0; c < 8; ++c) hubLights.ReleaseCarLight(&hubCars[c]);
}
BENCHMARK(BM_TailLights8x8)->Unit(benchmark::kMicrosecond);

void BM_TyreMarks64Full(benchmark::State& state) {
    stBed& b = stBed::Get();
    if (!b.m_ok) {
        state.SkipWithError("no GL");
        return;
    }
    clBlackMarkManager& marks = *b.m_hub->GetBlackMarkManager();
    clBlackMarkHandle normal[32];
    clNitroBlackMarkHandle nitro[32];
    clMatrix44f car;
    for (int i = 0; i < 32; ++i) {
        normal[i] = marks.CreateBlackMark(100);
        nitro[i] = marks.CreateNitroBlackMark(100);
        // Lays 60 points per strip from z = -20 to -138. Strip pairs stand 10 apart from x = -150
        // to 160, with the nitro strip 4 to the side of its normal one so that the two do not
        // coincide.
        for (int k = 0; k < 60; ++k) {
            const clVector3f at(-150.0f + 10.0f * i, 0, -20.0f - 2.0f * k);
            normal[i].AddData(1.0f, at, car);
            nitro[i].AddData(1.0f, at + clVector3f(4, 0, 0), car);
        }
    }
    // Only the drawing is timed; no Update runs in between, so the strips stay as they were laid.
    for (auto _ : state) marks.Draw();
    glFinish();
    state.counters["strips"] = 64;
    // Returns all 64 strips to the shared hub, so a repeated entry can create its own again.
    for (int i = 0; i < 32; ++i) {
        marks.ReleaseBlackMark(&normal[i]);
        marks.ReleaseNitroBlackMark(&nitro[i]);
    }
}
BENCHMARK(BM_TyreMarks64Full)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
