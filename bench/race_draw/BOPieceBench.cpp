// Objects that came apart: clBOManager::Update with twenty bus stops (eleven
// pieces each) and twenty arrow boards in flight on flat ground, with the heap
// allocations per frame counted.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/CSVObjectManager.h"
#include "common/GroundColl.h"
#include "game/Game.h"
#include "mkdata/BreakObjects.h"
#include "mkdata/GroundHit.h"
#include "mkdata/Mkdata.h"
#include "race_draw/BOManager.h"
#include "race_draw/BOPieceKinds.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Times the update of forty objects in pieces and counts heap use through a replaced operator new.
// The benchmark writes the data files, installs a flat ground, builds game and manager, strikes
// all objects once and then steps Update, taking the difference of this counter around each call.
// Every 200 frames the pieces' flights are restarted outside the timing. The ground is cleared at
// the end, while the buffer behind it still exists.
std::atomic<long> g_allocs{0};
}
// Replaces the global operator for the whole program, and the standard array form goes through it
// too. A request for 0 bytes asks malloc for 1, because new must return a non-null pointer and
// malloc(0) may give null. Direct malloc calls are not counted.
void* operator new(std::size_t n) {
    ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Both deletes must pair with the malloc above. The sized form is replaced as well, since the
// compiler may call either one.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A flat ground of 40 x 40 cells of 50 round the origin.
std::string FlatGround() {
    nsMkdata::stGroundGrid g;
    g.columns = g.rows = 40;
    g.cellWidth = g.cellDepth = 50;
    // Half of 40 cells of 50, so the grid reaches from -1000 to 1000 on both axes.
    g.xOffset = g.zOffset = 1000;
    std::vector<nsMkdata::stGroundTri> t;
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 40; ++c) {
            // Cell 0, 0 spans -1000 to -950 on both axes. It is split along the diagonal from (x0,
            // z0) to (x1, z1), and both triangles list their corners so that the normal points up.
            // The whole grid has 3200 triangles.
            const float x0 = -1000.0f + c * 50, z0 = -1000.0f + r * 50, x1 = x0 + 50, z1 = z0 + 50;
            nsMkdata::stGroundTri a, b;
            a.p[0] = {x0, 0, z0}, a.p[1] = {x0, 0, z1}, a.p[2] = {x1, 0, z1};
            b.p[0] = {x0, 0, z0}, b.p[1] = {x1, 0, z1}, b.p[2] = {x1, 0, z0};
            t.push_back(a);
            t.push_back(b);
        }
    return nsMkdata::BuildGroundFile(g, t, {});
}

void BM_BOManagerUpdatePiecesFlying(benchmark::State& state) {
    char dir[] = "/tmp/rg_bopiece_XXXXXX";
    std::string error;
    if (!nsTest::ScratchDtemp(dir) || chdir(dir) != 0 ||
        !nsMkdata::Write("model/break_objects", ".", error)) {
        state.SkipWithError("no data tree");
        return;
    }
    std::vector<nsMkdata::stBOPlacement> objects;
    // Two lines of twenty: x from -400 to 360, z -100 and -160, well inside the ground. Even
    // entries get 6 and odd ones 0 as their first value, twenty of each.
    for (int i = 0; i < 40; ++i)
        objects.push_back({i % 2 ? 0 : 6, {-400.0f + 40.0f * (i % 20), 0, -100.0f - 60.0f * (i / 20)}, 0, 8});
    nsMkdata::WriteDataFile(".", "data/csv/break_object/break_object.csv", nsMkdata::BreakObjectCsv(), error);
    nsMkdata::WriteDataFile(".", "data/editor/object_bin_file/ajust_game/chicago.bin",
                            nsMkdata::BreakObjectPlacementFile(objects), error);
    const std::string ground = FlatGround();
    // A buffer of words gives the file 4-byte alignment, and the extra word takes the remainder:
    // 10 bytes need 10 / 4 + 1 = 3 words. It is declared out here so that it lives until the
    // ground is cleared.
    std::vector<uint32_t> words(ground.size() / 4 + 1);
    std::memcpy(words.data(), ground.data(), ground.size());
    clGroundColl::setGround(clGroundColl::mapping(words.data(), ground.size()), nullptr);
    clCSVObjectManager csv(16u);
    clGame game;
    game.m_pcbId = 0;
    game.m_course = GAME_COURSE_CHICAGO;
    game.m_player[0].m_kind = GAME_PLAYER_OWN;
    clBOManager::Initialize();
    {
        clBOManager m;
        int pieces = 0;
        auto hitAll = [&] {
            for (int i = 0; i < 40; ++i) {
                auto* o = dynamic_cast<clBO_Broken*>(m.GetObject(i));
                if (!o) continue;
                // The old speed flags go first, so that each object carries the fast hit alone,
                // whatever it held before.
                o->m_flags &= ~(BO_FLAG_HIT_SLOW | BO_FLAG_HIT_FAST);
                o->m_flags |= BO_FLAG_HIT | BO_FLAG_HIT_FAST;
                o->m_alive = 1;
                clMatrix44f car;
                // The car stands 10 units on the +z side of the object and moves towards -z, so it
                // drives into it.
                car[12] = o->m_pos.x, car[14] = o->m_pos.z + 10;
                o->HitMoment(car, clVector3f(0, 0, -300));
            }
        };
        for (int i = 0; i < 40; ++i)
            if (auto* o = dynamic_cast<clBO_Broken*>(m.GetObject(i)))
                for (int k = 0; k < o->PieceCount(); ++k) pieces += o->Piece(k) != nullptr;
        hitAll();
        long allocs = 0, frames = 0;
        for (auto _ : state) {
            // Reading the counter directly around Update keeps allocations made by the benchmark
            // itself or by the restart below out of the sum.
            const long before = g_allocs.load();
            m.Update();
            allocs += g_allocs.load() - before;
            ++frames;
            if (frames % 200 == 0) {
                // Keep the pieces in the air: restart every flight.
                state.PauseTiming();
                for (int i = 0; i < 40; ++i)
                    if (auto* o = dynamic_cast<clBO_Broken*>(m.GetObject(i)))
                        for (int k = 0; k < o->PieceCount(); ++k)
                            if (clBO_PieceBase* p = o->Piece(k)) {
                                // Frame count, flag bit and m_counted are set back together for
                                // each piece; the object itself is not struck again.
                                p->m_frames = 0;
                                p->m_flags &= ~0x20000000u;
                                p->m_counted = 1;
                            }
                state.ResumeTiming();
            }
        }
        state.counters["pieces"] = pieces;
        // Guards the division when the loop body never ran.
        state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    }
    // Has to come before words goes out of scope, so that the ground does not point into a freed
    // buffer.
    clGroundColl::setGround(nullptr, nullptr);
    std::remove("data/editor/object_bin_file/ajust_game/chicago.bin");
}
BENCHMARK(BM_BOManagerUpdatePiecesFlying)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
