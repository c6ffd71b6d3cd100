// The opponent choice in its worst case: 1000 PIN players at one level, 200
// guests on each course, and humans whose course mates fill the mates table,
// every record with its run file. The tree lives on /dev/shm when there is
// one, so the figures are the chooser's and not the disk's.
#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>
#include <sstream>

#include "game/Game.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostManager.h"
#include "mkdata/PlayerDbTree.h"
#include "system/ProgramEntry.h"

namespace {

namespace fs = boost::filesystem;

// The course under test: the constructor writes guest run files for this course alone, and the
// game's m_course is set to it.
constexpr int kCourse = 1;
constexpr int kLevel = 4;

class clChoiceBed {
public:
    // The members game, ghost and db are constructed before this body runs, so they exist before
    // the current directory changes. The directory is entered before the save folders and records
    // are written, because those calls are given no path of the scratch tree.
    clChoiceBed() : m_old(fs::current_path()) {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        m_dir = base / fs::unique_path("racegame-choice-%%%%-%%%%");
        fs::create_directories(m_dir);
        fs::current_path(m_dir);
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
        game.m_course = enGameCourseId(kCourse);
        game.m_pcbId = 0;
        for (int n = 0; n < 1000; ++n) {
            clDateTime t;
            // Each record is dated one minute before the previous one: n = 0 keeps the current
            // time and n = 999 goes back 59940 seconds.
            t.addSecond(-60 * n, 1);
            stGhostPinPlayerData r = nsPlayerDbTree::MakePin(n, 0, t, 100000000000LL + n);
            // The same skill goes into all four course entries, so that every PIN record sits at
            // kLevel whichever course is looked up.
            for (int c = 0; c < 4; ++c) r.m_trail[c].m_skill = int8_t(kLevel);
            nsPlayerDbTree::WriteTrail(r.GetId(), kCourse);
            if (n < 4) {
                // The humans: 64 course mates each, 256 distinct players in all.
                for (int c = 0; c < 4; ++c)
                    for (int m = 0; m < 16; ++m) {
                        // The numbers run from 4 (n, c and m all 0) to 4 + 192 + 48 + 15 = 259.
                        // They begin after the humans' own 0 to 3, never repeat, and stay inside
                        // the 1000 numbers this loop creates.
                        r.m_course_mate[c][m].m_id = clGhostId(clGhostId::PPL, 4 + n * 64 + c * 16 + m, 0);
                        r.m_course_mate[c][m].m_count = 1;
                    }
                int8_t pin[12];
                for (int d = 0; d < 12; ++d) pin[d] = int8_t(r.m_pin[d]);
                clGame::SetStGamePlayerPinCode(&game.m_player[n], pin);
                // Player 0's record is also handed to the game as the loaded PIN data. The copy is
                // taken after the mates are filled in, so it carries them too.
                if (n == 0) {
                    game.m_pinLoaded = true;
                    game.m_pinData = r;
                }
            }
            // Saving comes last in the pass because the skills and, for the first four, the mates
            // must already be in the record.
            db.Save(r);
        }
        for (int c = 1; c <= 4; ++c)
            for (int n = 0; n < 200; ++n) {
                clDateTime t;
                t.addSecond(-30 * n, 1);
                // The last argument cycles through 1 to 8: n = 7 gives 8 and n = 8 gives 1 again.
                stGhostNonPinPlayerData r = nsPlayerDbTree::MakeNonPin(2000 + n, 0, t, n % 8 + 1);
                r.m_photo.m_active = 1;
                if (c == kCourse) nsPlayerDbTree::WriteTrail(r.GetId(), c);
                // Save takes a zero-based course here, while WriteTrail above takes the one-based
                // c.
                db.Save(r, c - 1);
            }
    }
    ~clChoiceBed() {
        // The process leaves the scratch directory before it is deleted. The error_code overload
        // keeps a failed removal from throwing out of the destructor.
        fs::current_path(m_old);
        boost::system::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    clGame game;
    clGhost ghost;
    clGhostManager db;

private:
    fs::path m_old, m_dir;
};

clChoiceBed& Bed() {
    // Built on the first call and shared by all the benchmarks, each of which calls Bed() before
    // its loop, so the 1800 saves are never timed. Whatever one benchmark leaves in game or ghost
    // is seen by the next.
    static clChoiceBed bed;
    return bed;
}

// Read after the loop, so it shows the slots left by the last pass and not an average.
void Report(benchmark::State& state) { state.counters["slots"] = Bed().ghost.GetExtractSize(); }

void BM_OptionSingle(benchmark::State& state) {
    clChoiceBed& b = Bed();
    b.game.m_battlePcbBits = 0;
    for (auto _ : state) {
        // The same value is set before every pass, so that the passes do not differ by their
        // random start.
        b.ghost.SetRandom(1);
        b.ghost.OptionSingle();
    }
    Report(state);
}
BENCHMARK(BM_OptionSingle)->Unit(benchmark::kMillisecond);

void BM_OptionBattle(benchmark::State& state) {
    clChoiceBed& b = Bed();
    // Sets one bit for each of the four humans. The bed is shared, so the bits go back to 0 after
    // the loop.
    b.game.m_battlePcbBits = 0xF;
    for (auto _ : state) {
        b.ghost.SetRandom(1);
        b.ghost.OptionBattle();
    }
    b.game.m_battlePcbBits = 0;
    Report(state);
}
BENCHMARK(BM_OptionBattle)->Unit(benchmark::kMillisecond);

void BM_ExtractSingle(benchmark::State& state) {
    clChoiceBed& b = Bed();
    b.game.m_battlePcbBits = 0;
    for (auto _ : state) {
        b.ghost.SetRandom(1);
        b.ghost.ExtractSingle();
    }
    Report(state);
}
BENCHMARK(BM_ExtractSingle)->Unit(benchmark::kMillisecond);

// One database pick at the crowded level: the store's 1000 records are copied
// into the candidate pool before 7 are drawn.
void BM_PinDatabasePickAtTheCrowdedLevel(benchmark::State& state) {
    clChoiceBed& b = Bed();
    for (auto _ : state) {
        // Both resets are part of the measured time, as each pick has to start from cleared slots
        // and options.
        b.ghost.ExtractClear(-1);
        b.ghost.InitOptionAll();
        benchmark::DoNotOptimize(b.ghost.GetOptionPinPlayerDB(kLevel));
    }
    // Worked out from the record size, not measured: it is the size of 1000 records.
    state.counters["pool_bytes"] = double(1000 * sizeof(stGhostPinPlayerData));
}
BENCHMARK(BM_PinDatabasePickAtTheCrowdedLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
