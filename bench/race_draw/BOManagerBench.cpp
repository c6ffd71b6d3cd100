// The breakable objects' frame: contact tests, flights and the draw stacks
// (clBOManager::Update, which ends in DrawSetup) on each generated city seen
// from its start, and on 300 objects in view with 20 of them in flight.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../graphics/BenchContext.h"
#include "common/CSVObjectManager.h"
#include "draw/DrawManager.h"
#include "draw/QVTexture.h"
#include "game/Game.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/BreakObjects.h"
#include "mkdata/CityLayout.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"
#include "race_draw/BOManager.h"
#include "system/LightControl.h"

namespace {

// Times clBOManager::Update in two settings that share one scene, built on first use: scratch
// files first, then the drawing singletons, the table manager and the game. Each benchmark sets
// the course and the attract flag, builds a manager, places the camera and loops over Update; the
// stack counters are read after the loop and describe the last frame. The table here labels the
// city runs by course number, and its slot 0 is null because the runs cover courses 1 to 4.
const char* const kCity[5] = {nullptr, "chicago", "london", "sanfrancisco", "newyork"};

// Box models for every intact row, the table and the placement files.
struct stScene {
    stScene() {
        char dir[] = "/tmp/rg_bobench_XXXXXX";
        // The files below are written relative to the working directory, hence the chdir. An early
        // return here or further down leaves ok false, and Scene then gives null to every
        // benchmark.
        if (!nsTest::ScratchDtemp(dir) || chdir(dir) != 0) return;
        std::string error;
        nsMkdata::stModelDesc box;
        box.materials.resize(1);
        box.nodes.resize(1);
        box.nodes[0].meshes.push_back(nsMkdata::BoxMesh(4, 8, 4, 0));
        box.nodes[0].boundRadius = 6;
        box.roots = {0};
        // Rows for which ModelPath gives null get no file; all the others share the same one-mesh
        // box.
        for (int r = 0; r < BO_MODEL_ROWS; ++r)
            if (const char* p = clBOManager::ModelPath(r))
                nsMkdata::WriteDataFile(".", std::string("data/model/") + p, nsMkdata::WriteModelContainer(box), error);
        if (!nsMkdata::Write("race/break_objects", ".", error)) return;
        std::vector<nsMkdata::stBOPlacement> many;
        // Thirty objects to a line and ten lines: x runs from -150 to 140 in steps of 10, z from
        // -100 to -280 in steps of 20. Object 31 is odd, so it gets 10 as its first value, and
        // stands at x -140, z -120.
        for (int i = 0; i < 300; ++i)
            many.push_back({i % 2 ? 10 : 9, {-150.0f + (i % 30) * 10.0f, 0, -100.0f - (i / 30) * 20.0f}, 0, 4});
        nsMkdata::WriteDataFile(".", "data/editor/object_bin_file/ajust_game/atract_chicago.bin",
                                nsMkdata::BreakObjectPlacementFile(many), error);
        rs.reset(new clRenderState);
        ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        lights.reset(new clLightControl);
        dm.reset(new clDrawManager);
        csv.reset(new clCSVObjectManager(16u));
        game.reset(new clGame);
        game->m_pcbId = 0;
        game->m_player[0].m_kind = GAME_PLAYER_OWN;
        // Comes last, when the files, the table manager and the game it may draw on are all in
        // place.
        clBOManager::Initialize();
        ok = true;
    }
    bool ok = false;
    // Members are destroyed in reverse order of declaration: the game goes first and the render
    // state last.
    std::unique_ptr<clRenderState> rs;
    std::unique_ptr<clMatrixStack> ms;
    std::unique_ptr<clLightControl> lights;
    std::unique_ptr<clDrawManager> dm;
    std::unique_ptr<clCSVObjectManager> csv;
    std::unique_ptr<clGame> game;
};

// The context is checked before the static is reached, so the scene's constructor runs with a
// working context. The scene is built once; a failed build is kept and not tried again.
stScene* Scene() {
    if (!clBenchContext::Get().ok()) return nullptr;
    static stScene s_scene;
    return s_scene.ok ? &s_scene : nullptr;
}

// A camera at the course's start, looking along the road.
void CameraAtStart(int course) {
    const nsMkdata::stCityLayout& l = nsMkdata::CityLayout(course);
    const stVector3 a = l.stations[0].centre, b = l.stations[1].centre;
    // Height is dropped, so the camera stays level even where the road climbs between the two
    // stations.
    clVector3f f(b.x - a.x, 0, b.z - a.z);
    f.normalize();
    clMatrix44f& q = clBO_Base::sm_camera;
    q.identity();
    // The matrix holds the camera's axes and position in the world. For a road along -z, f is (0,
    // 0, -1), which gives right (1, 0, 0) and backwards (0, 0, 1), the same as the identity. The
    // up axis keeps its identity value.
    q[0] = -f.z, q[2] = f.x;   // right
    q[8] = -f.x, q[10] = -f.z;  // backwards
    q[12] = a.x, q[13] = a.y + 15, q[14] = a.z;
}

void BM_BOManagerUpdateCity(benchmark::State& state) {
    stScene* s = Scene();
    if (!s) {
        state.SkipWithError("no GL context");
        return;
    }
    const int course = static_cast<int>(state.range(0));
    // Flag and course are set before the manager is built, since the placement file is chosen by
    // them at that point.
    s->game->m_attractDemo = false;
    s->game->m_course = static_cast<enGameCourseId>(course);
    clBOManager m;
    CameraAtStart(course);
    for (auto _ : state) m.Update();
    int stacked = 0;
    // GetLastStack is the index of the last stack, not a count, so the loop includes it and the
    // stacks counter adds one.
    for (int k = 0; k <= m.GetLastStack(); ++k) stacked += m.GetDrawStack(k).count;
    state.counters["objects"] = m.GetObjectSlots();
    state.counters["drawn"] = stacked;
    state.counters["stacks"] = m.GetLastStack() + 1;
    state.SetLabel(kCity[course]);
}
BENCHMARK(BM_BOManagerUpdateCity)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

void BM_BOManagerUpdate300With20Flying(benchmark::State& state) {
    stScene* s = Scene();
    if (!s) {
        state.SkipWithError("no GL context");
        return;
    }
    s->game->m_attractDemo = true;  // the 300-object file sits in the attract slot
    s->game->m_course = GAME_COURSE_CHICAGO;
    clBOManager m;
    // The attract flag was needed while the manager was built; the timed updates run with it off.
    s->game->m_attractDemo = false;
    // The identity puts the camera at the origin looking down -z, where the placed objects lie
    // between 100 and 280 away.
    clBO_Base::sm_camera.identity();
    for (int i = 0; i < 20; ++i) {
        // Slots 0, 15, 30 up to 285, two in each line of thirty, so the flying objects are spread
        // over the whole field.
        clBO_Base* o = m.GetObject(i * 15);
        o->m_flags |= BO_FLAG_HIT | BO_FLAG_HIT_FAST;
        o->HitMoment(clMatrix44f(), clVector3f(0, 0, -300));
    }
    for (auto _ : state) {
        m.Update();
        // Keep the twenty in flight for the whole run.
        state.PauseTiming();
        for (int i = 0; i < 20; ++i) {
            clBO_Base* o = m.GetObject(i * 15);
            // Resetting past 200 keeps a flight from running out in a long run. It is done with
            // the timer paused, so the loop over the twenty does not count as update time.
            if (o->m_frameCount > 200) o->m_frameCount = 0;
        }
        state.ResumeTiming();
    }
    int stacked = 0;
    for (int k = 0; k <= m.GetLastStack(); ++k) stacked += m.GetDrawStack(k).count;
    state.counters["drawn"] = stacked;
    state.counters["stacks"] = m.GetLastStack() + 1;
}
BENCHMARK(BM_BOManagerUpdate300With20Flying)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
