// The race set-up with seven database players whose whole-race runs are
// stored gzip'd in the save folder: each is read, unpacked and written to its
// temporary file. One argument per city; "frames" is the time in 16.7 ms frames.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/FileSaveSystem.h"
#include "common/Gzip.h"
#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "gamerun/GameRun.h"
#include "mkdata/DefaultTrail.h"
#include "mkdata/Mkdata.h"

namespace {

bool EnterDataTree() {
    // The lambda runs once per process and its result is kept, failure included, so the runs for
    // the four courses share one tree.
    static const bool s_ok = [] {
        char dir[] = "/tmp/racesetupXXXXXX";
        if (!nsTest::ScratchDtemp(dir)) return false;
        std::string error;
        if (!nsMkdata::Write(nsMkdata::kDefaultTrailWriter, dir, error)) return false;
        if (chdir(dir) != 0) return false;
        // Parents come before their children because mkdir creates a single level at a time.
        for (const char* d : {"save0", "save0/tmp", "save0/ghost", "save0/ghost/trail", "save1", "save1/tmp",
                              "save1/ghost", "save1/ghost/trail"})
            mkdir(d, 0755);
        return true;
    }();
    return s_ok;
}

// The slots' default runs, packed into the player database's trail folder.
bool ToDatabaseSlots(clGhost& ghost, int course) {
    // Turns each default slot into a database slot: the run is read through the slot's current
    // path, packed in memory and stored under a new name. The slot is changed only after its file
    // has been written without error, and the first failure ends the loop.
    for (int k = 0; k < clGhost::EXTRACT_NUM; ++k) {
        stGhostExtract& s = *ghost.GetExtract(k);
        std::ifstream file(s.GetTrailPath(), std::ios::binary);
        std::ostringstream packed;
        if (!file || !Gzip(file, packed)) return false;
        // Course and slot are both in the name, so no two runs share a file: course 2, slot 0
        // gives ghost/trail/c2_0.bin.
        const std::string name = "ghost/trail/c" + std::to_string(course) + "_" + std::to_string(k) + ".bin";
        clFileSaveSystem f(name, "wb", true);
        if (!f.isOpen()) return false;
        const std::string bytes = packed.str();
        f.write(bytes.data(), 1, static_cast<unsigned>(bytes.size()));
        f.close();
        // Checked after close, so that an error raised while closing the file counts as well.
        if (f.isError()) return false;
        s.m_db = GHOST_DB_PIN;
        s.m_type = GHOST_TYPE_PIN_DB;
        stGhostExtract::SetPath(s.m_trail, name);
    }
    return true;
}

void BM_SetSConfigPlaySevenDatabaseSlots(benchmark::State& state) {
    const int course = static_cast<int>(state.range(0));
    if (!EnterDataTree()) {
        state.SkipWithError("no data tree");
        return;
    }
    clGame game;
    clGhost ghost;
    game.ClearAll(GAME_MODE_SINGLE, static_cast<enGameCourseId>(course));
    game.m_pcbId = 0;
    // The order matters: ToDatabaseSlots packs the runs that FillDefaultSlots has put in the
    // slots, and the short circuit skips it when filling fails.
    if (!nsGameRun::FillDefaultSlots(course, 3) || !ToDatabaseSlots(ghost, course)) {
        state.SkipWithError("no database slots");
        return;
    }
    int unpacked = 0;
    for (auto _ : state) {
        game.SetSConfigPlay(false);
        // Reset in each pass, so the check after the loop covers the last pass only.
        unpacked = 0;
        for (int i = 0; i < 7; ++i) unpacked += game.m_configPlay.Target.pTrailFileAry[i] != nullptr;
    }
    if (unpacked != 7) state.SkipWithError("a run was not unpacked");
    // The inverted rate yields seconds times 60 per iteration: 10 iterations in 0.5 s give (10 /
    // 60) / 0.5 = 0.333, inverted to 3 frames of 16.7 ms each.
    state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()) * (1.0 / 60.0),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Real time is used because waiting for the disk belongs to the set-up but would not show in CPU
// time.
BENCHMARK(BM_SetSConfigPlaySevenDatabaseSlots)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
