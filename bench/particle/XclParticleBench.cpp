// 10,000 live particles (40 emitters of 250) stepped with their matrices,
// then turned into quads in the real vertex buffer (seven flushes of 6,000
// vertices at most); and the check and fix-up of a 1 MiB effect file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <vector>

#include "XclBenchScene.h"
#include "file/FileManager.h"
#include "glrecorder/GLRecorder.h"
#include "mkdata/XclbFile.h"
#include "particle/Effect.h"
#include "particle/XclRender.h"

namespace {
using namespace nsMkdata;

// Measures particle stepping, quad building and effect file checking on data generated in memory.
// The first two share one crowd, written to a file, loaded as an effect and stepped until its
// particles are live; Crowd() makes it on first use. Stepping changes that crowd for whichever
// benchmark runs next, while drawing leaves out the step. The file check builds its own larger
// image and needs no scene.
constexpr int kEmitters = 40, kShots = 250;

// One effect whose 40 emitters each start 250 particles at once that live long.
struct stCrowd {
    stCrowd() {
        stXclbDesc d;
        for (int i = 0; i < kEmitters; ++i) {
            stXclbEmitter e;
            // Equal limits leave no random spread, so particles started together have the same
            // lifetime.
            e.lifeMin = e.lifeMax = 1000;
            e.shotCount = kShots;
            e.particleList = {0};
            e.translation.valueBase = {static_cast<float>(i) * 10.0f, 0, -500};
            e.scale.valueBase = {1, 1, 1};
            d.emitters.push_back(e);
        }
        stXclbParticle p;
        p.drawKind = 2;
        p.lifeMin = p.lifeMax = 1000;
        // Ranges scatter the particles, and the velocities here and below keep position, rotation
        // and scale changing, so a step has all three to work out.
        p.translation.valueRange = {50, 50, 50};
        p.translation.velocityRange = {10, 10, 10};
        p.rotation.velocityBase = {0, 0, 90};
        p.scale.valueBase = {1, 1, 1};
        p.scale.velocityBase = {0.01f, 0.01f, 0.01f};
        p.colorKeys.resize(2);
        p.colorKeys[1].time = 100;
        p.colorKeys[1].base[0] = 0;
        d.particles.push_back(p);
        std::ofstream("crowd.xclb", std::ios::binary) << WriteXclb(d);
        effect.reset(new clEffect("crowd.xclb"));
        effect->requestPlaying();
        // These steps start the emitters before anything is timed. The benchmarks then compare
        // live() with 40 × 250 = 10,000 and skip if the crowd is not complete.
        effect->Exec(1.0f / 60);
        effect->Exec(1.0f / 60);
    }
    size_t live() const {
        size_t n = 0;
        for (const auto& o : effect->m_EmitterList) n += o->m_ActiveList.size();
        return n;
    }
    // Members are made before the constructor body runs, so the file manager exists by the time
    // clEffect is given crowd.xclb.
    clFileManager files;
    std::unique_ptr<clEffect> effect;
};

// The result of the first call is kept, null included. The crowd is never deleted, so its effect
// is not torn down at exit after the drawing objects it may depend on.
stCrowd* Crowd() {
    static stCrowd* s_crowd = [] {
        if (!nsXclBench::Scene()) return static_cast<stCrowd*>(nullptr);
        return new stCrowd;
    }();
    return s_crowd;
}

void BM_XclStepParticles(benchmark::State& state) {
    // The crowd ages across runs, so its count is checked again at the start of each one.
    stCrowd* c = Crowd();
    if (!c || c->live() != kEmitters * kShots) {
        state.SkipWithError("no GL context or not 10,000 particles");
        return;
    }
    for (auto _ : state) c->effect->Exec(1.0f / 60);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kEmitters * kShots);
}
BENCHMARK(BM_XclStepParticles)->Unit(benchmark::kMicrosecond);

void BM_XclParticleQuads(benchmark::State& state) {
    stCrowd* c = Crowd();
    if (!c || c->live() != kEmitters * kShots) {
        state.SkipWithError("no GL context or not 10,000 particles");
        return;
    }
    // At four vertices a quad, 10,000 particles make 40,000 vertices: six full buffers of 6,000
    // and a last one of 4,000.
    xclRender::createVBO(6000);
    const clMatrix44f view;
    const clVector3f camera(0, 0, 0), origin(0, 0, 0);
    auto frame = [&] {
        c->effect->Draw(camera, origin, view);
        xclRender::drawVBO();
    };
    // One frame is recorded ahead of the loop to count draw calls, so recording adds nothing to
    // the timed frames.
    nsGLRecorder::Start();
    frame();
    nsGLRecorder::Stop();
    const int draws = nsGLRecorder::Count("glDrawArrays");
    for (auto _ : state) frame();
    xclRender::cleanupVBO();
    state.counters["draws"] = draws;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kEmitters * kShots);
}
BENCHMARK(BM_XclParticleQuads)->Unit(benchmark::kMicrosecond);

// The same with the rasteriser off: what is left is the processor's part,
// the quads built, appended and uploaded, and the software driver's vertex stage.
void BM_XclParticleQuadsNoRaster(benchmark::State& state) {
    // Primitives are dropped before rasterisation. The call below returns normally even when it
    // skips, so the setting is always turned off again for later benchmarks.
    glEnable(GL_RASTERIZER_DISCARD);
    BM_XclParticleQuads(state);
    glDisable(GL_RASTERIZER_DISCARD);
}
BENCHMARK(BM_XclParticleQuadsNoRaster)->Unit(benchmark::kMicrosecond);

void BM_XclFixUp1MiB(benchmark::State& state) {
    stXclbDesc d;
    // About 1 MiB from the most emitters a file may hold.
    auto keyed = [](stXclbTrack& t) {
        // Six tracks for each of 64 emitter and particle pairs give 6 × 64 × 84 = 32,256 track
        // keys, the bulk of the file.
        t.keys.resize(84);
        for (auto& a : t.axis) a.resize(28);
    };
    for (int i = 0; i < 64; ++i) {
        stXclbEmitter e;
        // Emitter i names particle i, so each particle entry is used by one emitter.
        e.particleList = {i};
        keyed(e.translation);
        keyed(e.rotation);
        keyed(e.scale);
        d.emitters.push_back(e);
        stXclbParticle p;
        keyed(p.translation);
        keyed(p.rotation);
        keyed(p.scale);
        p.colorKeys.resize(4);
        p.animKeys.resize(20);
        d.particles.push_back(p);
    }
    const std::string bytes = WriteXclb(d);
    std::vector<unsigned char> image(bytes.begin(), bytes.end());
    // The loop passes this same image again, so the timed calls work on data that has already been
    // through one pass, not on a fresh file.
    if (XCL_SetupBinaryFileData(image.data(), static_cast<unsigned>(image.size())) != 0) {
        state.SkipWithError("the sample file fails its checks");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(XCL_SetupBinaryFileData(image.data(), static_cast<unsigned>(image.size())));
        // Makes the compiler treat the writes into the image as seen, so it cannot drop them.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(image.size()));
    state.counters["KiB"] = static_cast<double>(image.size()) / 1024.0;
}
BENCHMARK(BM_XclFixUp1MiB)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
