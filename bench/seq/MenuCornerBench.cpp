// CPU per frame of the credit console and the 3D switch indicator (Update and
// Draw into the default sprite manager, without the GL driver), on mkdata's
// menu animations: price 3 with one coin (the prompt shows), menu badge.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <string>

#include "common/SpriteManager.h"
#include "mkdata/Mkdata.h"
#include "seq/util/menu/common/CreditConsole.h"
#include "seq/util/menu/common/Switch3DDispObject.h"
#include "system/Coin.h"

namespace {

void BM_CreditConsoleAndIndicatorFrame(benchmark::State& state) {
    namespace fs = boost::filesystem;
    const fs::path dir = fs::temp_directory_path() / fs::unique_path("rg-menu-bench-%%%%-%%%%");
    fs::create_directories(dir);
    std::string error;
    if (!nsMkdata::Write("anime/resource/menu", dir.string(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    {
        clSpriteManager sprites(512);
        clSpriteManager* previous = clSpriteManager::getDefault();
        clSpriteManager::setDefault(&sprites);
        clCoin coin;
        coin.setFreePlay(false);
        coin.setCost(COIN_COST_GAME, 3);
        coin.setServiceOnly(1, 0);
        clCreditConsole console(0);
        clSwitch3DDispObject indicator;
        indicator.SetScene(clSwitch3DDispObject::SCENE_MENU);
        int entries = 0;
        for (auto _ : state) {
            sprites.begin();
            console.Update();
            indicator.Update();
            console.Draw();
            indicator.Draw();
            sprites.end();
            entries = sprites.getDrawCount();
        }
        state.counters["entries"] = entries;
        clSpriteManager::setDefault(previous);
    }
    fs::current_path(old);
    fs::remove_all(dir);
}
BENCHMARK(BM_CreditConsoleAndIndicatorFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
