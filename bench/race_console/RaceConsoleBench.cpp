// CPU per race frame of the console: Update and Draw with eleven entries, both
// front marker managers and the markers behind, and the sprite manager's end,
// on mkdata's HUD animations and without the GL driver (no render state: the
// front markers' quads are not issued). Also the sprite entries per frame, and
// the star counter's entries per frame in own-manager drawing.
#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>
#include <cfloat>
#include <string>

#include "common/CSVObjectManager.h"
#include "common/SpriteManager.h"
#include "game/Game.h"
#include "mkdata/Mkdata.h"
#include "race_console/ConsoleSound.h"
#include "race_console/RaceConsole.h"
#include "race_console/star/NewDrawStar.h"

namespace {

namespace fs = boost::filesystem;

// Two benchmarks run with a sound sink that accepts every call and reports nothing playing. The
// race one works inside a generated data tree, swaps in its own default sprite manager, feeds a
// game with entries, runs the console up to the race and then times begin, Update, Draw and end
// together. The star one needs neither tree nor game, as it reads the entry count from the star's
// own manager. Both take the sink away again at the end, because it is a local of the benchmark.
struct stSilent : nsRaceConsoleSound::clSink {
    void OneshotPlay(int) override {}
    bool OneshotIsPlaying(int) override { return false; }
    void OneshotStop(int) override {}
    void StreamReady(int) override {}
    void StreamGo(int) override {}
};

// Makes a scratch tree and stands in it for the lifetime of the object. The earlier working
// directory is kept in old so that the destructor can go back to it.
struct stTree {
    fs::path dir, old;
    bool ok = false;
    stTree() {
        dir = fs::temp_directory_path() / fs::unique_path("rg-hud-bench-%%%%-%%%%");
        fs::create_directories(dir);
        std::string error;
        // The && in the loop stops further writes after the first failure. The directory change
        // below still happens, so the destructor can undo the same steps whether ok is true or
        // false.
        ok = true;
        for (const char* w : {"anime/resource/race_hud", "csv/menu_param", "csv/rival_marker"})
            ok = ok && nsMkdata::Write(w, dir.string(), error);
        old = fs::current_path();
        fs::current_path(dir);
    }
    ~stTree() {
        // Leaving comes before removing; otherwise the process would stand in a deleted directory.
        fs::current_path(old);
        fs::remove_all(dir);
    }
};

void BM_RaceConsoleFrame(benchmark::State& state) {
    stTree tree;
    if (!tree.ok) {
        state.SkipWithError("sample data");
        return;
    }
    stSilent silent;
    nsRaceConsoleSound::SetSink(&silent);
    clCSVObjectManager csv(16u);
    clSpriteManager sprites(512);
    clSpriteManager* previous = clSpriteManager::getDefault();
    // The default is swapped before the console exists and put back after the inner block has
    // destroyed it and the game, so neither outlives the manager they ran with.
    clSpriteManager::setDefault(&sprites);
    {
        clGame game;
        game.m_pcbId = 0;
        game.m_course = enGameCourseId(2);
        game.m_configPlay.MyCar.nNitroSwitch = 3;
        for (int i = 0; i < clGame::kPlayerNum; ++i) {
            clGame::SetStGamePlayer(&game.m_player[i], i == 0 ? GAME_PLAYER_OWN : GAME_PLAYER_GHOST);
            game.m_player[i].m_carEntered = true;
            game.m_info2DPlay.bPresent[i] = 1;
            // Entries stand 25 apart from 3000. Against the own distance of 3100 set below,
            // entries 0 to 3 are behind, entry 4 is level and the later ones are ahead, which
            // gives work to the markers on both sides.
            game.m_info2DPlay.fDistance[i] = 3000.0f + 25.0f * float(i);
        }
        game.m_info2DPlay.fMyDistance = 3100, game.m_info2DPlay.fRest = 90;
        game.m_info2DMeter.fMph = 123;
        clRaceConsole console;
        console.StartReadySet();
        for (int f = 0; f < 400; ++f) console.Update();  // into the race
        int entries = 0;
        for (auto _ : state) {
            sprites.begin();
            console.Update();
            console.Draw();
            sprites.end();
            // Overwritten on each pass, so the counter shows the last frame's entries and not an
            // average.
            entries = sprites.getDrawCount();
        }
        state.counters["entries"] = entries;
        state.counters["of"] = 512;
    }
    clSpriteManager::setDefault(previous);
    nsRaceConsoleSound::SetSink(nullptr);
}
BENCHMARK(BM_RaceConsoleFrame)->Unit(benchmark::kMicrosecond);

void BM_StarCounterOwnManagerFrame(benchmark::State& state) {
    stSilent silent;
    nsRaceConsoleSound::SetSink(&silent);
    clNewDrawStar star;
    star.drawLayer = 0;  // own-manager drawing
    star.setup(10, 9985);
    star.update();
    int entries = 0;
    for (auto _ : state) {
        star.update();
        star.draw();
        // Read after draw from the star's own manager; no default sprite manager is set up in this
        // benchmark.
        entries = star.spriteManager->getDrawCount();
    }
    state.counters["entries"] = entries;
    state.counters["of"] = clNewDrawStar::kSpriteEntries;
    nsRaceConsoleSound::SetSink(nullptr);
}
BENCHMARK(BM_StarCounterOwnManagerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
