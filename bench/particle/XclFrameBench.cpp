// The effect manager in a race frame on a generated city with every placed
// effect playing at its densest: updateStageEffect, Update and Draw into the
// real vertex buffer (no glFinish), with its heap allocations and draw calls
// as counters; and the course load of a generated city.
#include <benchmark/benchmark.h>

#include <memory>

#include "XclBenchScene.h"
#include "glrecorder/GLRecorder.h"
#include "particle/Effect.h"
#include "particle/XclManager.h"
#include "support/CountingNew.h"

namespace {

bool WriteCities() {
    static const bool s_written = [] {
        std::string error;
        return nsMkdata::Write("xcl/effects", ".", error);
    }();
    return s_written;
}

void BM_XclRaceFrame(benchmark::State& state) {
    nsXclBench::stScene* scene = nsXclBench::Scene();
    if (!scene || !WriteCities()) {
        state.SkipWithError("no GL context");
        return;
    }
    clMatrix44f view;
    view.m[12] = 2000;  // looking along -z from beside the start
    scene->ms->LoadMatrix(MATRIX_VIEW, view);
    clXclManager m;
    m.loadResource(static_cast<unsigned>(state.range(0)));
    clXclManager::RaceData race;
    race.m_CoursePoint = 0;
    m.updateStageEffect(race);
    for (clEffect* e : m.effects()) e->requestPlaying();
    race.m_CoursePoint = -1;  // nowhere: no start or end fires while measured
    for (int i = 0; i < 600; ++i) {  // ten seconds: every stream at its full count
        m.updateStageEffect(race);
        m.Update();
        m.Draw();
    }
    size_t particles = 0;
    for (clEffect* e : m.effects())
        for (const auto& o : e->m_EmitterList) particles += o->m_ActiveList.size();
    nsGLRecorder::Start();
    m.updateStageEffect(race);
    m.Update();
    m.Draw();
    nsGLRecorder::Stop();
    const int draws = nsGLRecorder::Count("glDrawArrays") + nsGLRecorder::Count("glDrawElements");
    const long before = g_allocs.load();
    for (auto _ : state) {
        m.updateStageEffect(race);
        m.Update();
        m.Draw();
    }
    state.counters["allocs"] = static_cast<double>(g_allocs.load() - before);
    state.counters["draws"] = draws;
    state.counters["particles"] = static_cast<double>(particles);
    state.counters["effects"] = static_cast<double>(m.effects().size());
}
BENCHMARK(BM_XclRaceFrame)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

void BM_XclLoadResource(benchmark::State& state) {
    if (!nsXclBench::Scene() || !WriteCities()) {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<clXclManager> m(new clXclManager);
        state.ResumeTiming();
        m->loadResource(static_cast<unsigned>(state.range(0)));
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_XclLoadResource)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
