// The course scenery's per-frame costs on the generated cities: the map's
// update and the draw submission of sky and current area (GL calls and draw
// calls counted), the traffic update with its full fleet on New York, and
// the race-start construction of map and traffic.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "../graphics/BenchContext.h"
#include "common/CSVObjectManager.h"
#include "common/MatrixBuilder.h"
#include "draw/DrawManager.h"
#include "draw/QVTexture.h"
#include "draw/QVView.h"
#include "game/Game.h"
#include "game/LineManager.h"
#include "glrecorder/GLRecorder.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/CourseLine.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"
#include "race_draw/Map.h"
#include "race_draw/OtherCarManager.h"
#include "system/LightControl.h"

namespace {

// Six straight traffic lines of 220 points, 100 units apart, ahead of the
// camera at the origin.
std::string TrafficLines() {
    nsMkdata::stModelDesc m;
    m.nodes.resize(1);
    m.nodes[0].name = "root";
    m.roots = {0};
    const char* groups[6] = {"Line_A", "Line_B", "Line_C", "Line_D", "Line_E", "Line_F"};
    const char prefix[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    for (int g = 0; g < 6; ++g) {
        // The size before push_back is the index the new node will get. Nodes are addressed by
        // index throughout, because push_back may move the vector's storage and leave a reference
        // dangling.
        const int gi = static_cast<int>(m.nodes.size());
        m.nodes.push_back({});
        m.nodes[gi].name = groups[g];
        m.nodes[gi].named = true;
        m.nodes[0].children.push_back(gi);
        for (int j = 0; j < 220; ++j) {
            nsMkdata::stNodeDesc n;
            // Numbers start at 1: group 0 runs from a_1 to a_220. For g = 2 and j = 3 the node is
            // c_4 at x = 20, z = -300.
            n.name = std::string(1, prefix[g]) + "_" + std::to_string(j + 1);
            n.named = true;
            n.transform.translation[0] = 10.0f * g;
            n.transform.translation[2] = -100.0f * j;
            // The child's index is noted before the node itself is pushed; the other way round it
            // would be one too high.
            m.nodes[static_cast<size_t>(gi)].children.push_back(static_cast<int>(m.nodes.size()));
            m.nodes.push_back(n);
        }
    }
    return nsMkdata::WriteModelContainer(m);
}

// Holds what the scenery benchmarks share, in two stages. ok means that the data, the game and the
// CSV manager are there, which is enough for the updates; gl means that the drawing objects exist
// as well. Without a display gl stays false and the update benchmarks still run.
struct stScene {
    stScene() {
        char dir[] = "/tmp/rg_scenerybench_XXXXXX";
        if (!nsTest::ScratchDtemp(dir)) return;
        std::string error;
        if (!nsMkdata::Write("stage/cities", dir, error) ||
            !nsMkdata::WriteDataFile(dir, "data/model/stage/newyork_other/othercar_line.bin", TrafficLines(), error) ||
            chdir(dir) != 0)
            return;
        game.reset(new clGame);
        game->m_pcbId = 0;
        ek::SInfoCarDisp disp{};
        // Element 14 is the z translation: the first entry's car body stands 10 units ahead of the
        // origin. The initialiser leaves the other fields at zero.
        disp.mBody[14] = -10.0f;
        game->m_carParam.SetSInfoCarDisp(GAME_ENTRY_MIN, disp);
        csv.reset(new clCSVObjectManager(16u));
        if (clBenchContext::Get().ok()) {
            rs.reset(new clRenderState);
            ms.reset(new clMatrixStack);
            qvCreateTextureControler();
            lights.reset(new clLightControl);
            dm.reset(new clDrawManager);
            view.reset(new clQVVIEW(0, 0, 640, 480, 60.0f, 1.0f, 100000.0f));
            view->setupView();
            gl = true;
        }
        ok = true;
    }
    bool ok = false, gl = false;
    // There is no destructor; members are destroyed in reverse order of declaration, so the view
    // goes first and the game last.
    std::unique_ptr<clGame> game;
    std::unique_ptr<clCSVObjectManager> csv;
    std::unique_ptr<clRenderState> rs;
    std::unique_ptr<clMatrixStack> ms;
    std::unique_ptr<clLightControl> lights;
    std::unique_ptr<clDrawManager> dm;
    std::unique_ptr<clQVVIEW> view;
};

// Builds the scene on the first call. A failed build is not tried again: each later call returns
// null as well, and the benchmarks skip.
stScene* Scene() {
    static stScene s_scene;
    return s_scene.ok ? &s_scene : nullptr;
}

// Indexed by course number; the empty entry 0 lets courses 1 to 4 be used without subtracting one.
const char* const kCity[5] = {"", "Chicago", "London", "San Francisco", "New York"};

void BM_MapUpdate(benchmark::State& state) {
    stScene* s = Scene();
    if (!s) return state.SkipWithError("no data");
    const int course = static_cast<int>(state.range(0));
    // The map is not handed the line manager, though the loop steers it through
    // m_entry[0].pointIndex. So line is built before the map and, as the earlier local, destroyed
    // after it.
    clLineManager line(static_cast<enGameCourseId>(course));
    clMap map(static_cast<enGameCourseId>(course), false);
    const int points = nsMkdata::CourseLinePointCount(course);
    int p = 0;
    for (auto _ : state) {
        line.m_entry[0].pointIndex = p;
        // Moves one point per update and wraps to 0 after the last, so the time averages over the
        // whole course, including the places where the area changes.
        p = (p + 1) % points;
        map.Update();
    }
    state.SetLabel(kCity[course]);
}
BENCHMARK(BM_MapUpdate)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

// Sky and current area from the course line's point 4 and a busy stretch at
// half the course; CPU time of the submission, GL calls and draw calls.
void BM_MapDraw(benchmark::State& state) {
    stScene* s = Scene();
    if (!s || !s->gl) return state.SkipWithError("no X display");
    const int course = static_cast<int>(state.range(0));
    const bool half = state.range(1) != 0;
    clLineManager line(static_cast<enGameCourseId>(course));
    const std::vector<stVector3> points = nsMkdata::CourseLinePoints(course);
    const int p = half ? static_cast<int>(points.size() / 2) : 4;
    line.m_entry[0].pointIndex = p;
    clMap map(static_cast<enGameCourseId>(course), false);
    // Comes after pointIndex is set, so the map has taken up its position before the first draw.
    // The loop does not update again; each frame draws the same place.
    map.Update();
    const stVector3& eye = points[static_cast<size_t>(p)];
    // Looks three points ahead along the course. At the start that reads points 4 and 7, so the
    // course line needs at least 8 points.
    const stVector3& at = points[static_cast<size_t>(p + 3)];
    clMatrix44f view;
    // The eye is 15 above the line and the target 12, which tips the view slightly down on a level
    // road.
    CreateLookAtMatrix(&view, eye.x, eye.y + 15, eye.z, at.x, at.y + 12, at.z, 0, 1, 0);
    auto frame = [&] {
        // setupView comes first because it sets up the view's own matrices; the course camera is
        // then loaded over its view matrix.
        s->view->setupView();
        s->ms->LoadMatrix(MATRIX_VIEW, view);
        map.DrawSkydoom();
        map.Draw();
        // The alpha meshes come last because blending needs the sky and the area behind them
        // already drawn.
        s->dm->drawAlphaMesh();
    };
    for (auto _ : state) {
        frame();
        // Waits for each frame, so unfinished commands do not pile up and slow a later pass.
        glFinish();
    }
    // Counted on one extra frame after the timed loop, so recording does not affect the time.
    nsGLRecorder::Start();
    frame();
    nsGLRecorder::Stop();
    state.counters["gl_calls"] = static_cast<double>(nsGLRecorder::Calls().size());
    state.counters["draw_calls"] =
        static_cast<double>(nsGLRecorder::Count("glDrawElements") + nsGLRecorder::Count("glDrawArrays"));
    // Counts glLightfv calls, one per light parameter, so one light with three parameters set adds
    // three.
    state.counters["light_changes"] = static_cast<double>(nsGLRecorder::Count("glLightfv"));
    state.SetLabel(std::string(kCity[course]) + (half ? ", half-way" : ", start"));
}
BENCHMARK(BM_MapDraw)->ArgsProduct({{1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMicrosecond);

// New York with its start cars and traffic spawning on every free line.
void BM_OtherCarManagerUpdate(benchmark::State& state) {
    stScene* s = Scene();
    // Needs only the data stage, so this benchmark runs without a display.
    if (!s) return state.SkipWithError("no data");
    clLineManager line(GAME_COURSE_NEW_YORK);
    line.m_entry[0].pointIndex = 1;
    clOtherCarManager traffic(GAME_COURSE_NEW_YORK);
    for (int f = 0; f < 600; ++f) traffic.Update();  // a fleet on the road
    for (auto _ : state) traffic.Update();
    int active = 0;
    // Counts the active slots after the loop: the fleet at the end of the run, not an average over
    // it.
    for (int i = 0; i < clOtherCarManager::CAR_MAX; ++i) active += traffic.GetCar(i).active;
    state.counters["cars"] = active;
}
BENCHMARK(BM_OtherCarManagerUpdate)->Unit(benchmark::kMicrosecond);

void BM_RaceStartConstruction(benchmark::State& state) {
    stScene* s = Scene();
    if (!s || !s->gl) return state.SkipWithError("no X display");
    const int course = static_cast<int>(state.range(0));
    // Both objects are locals of the loop body, so each pass times their destruction as well as
    // their construction.
    for (auto _ : state) {
        clOtherCarManager traffic(static_cast<enGameCourseId>(course));
        clMap map(static_cast<enGameCourseId>(course), false);
        benchmark::DoNotOptimize(map.GetAreaIndexMax());
    }
    state.SetLabel(kCity[course]);
}
BENCHMARK(BM_RaceStartConstruction)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
