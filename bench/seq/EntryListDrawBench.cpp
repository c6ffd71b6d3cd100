// The entry list's drawing with its eight entrants, each a generated car in
// another model and colour: one frame of the records' update and the list's
// Draw (title, the eight icons and cars into the menu model scene, shutter),
// in milliseconds under the software rasteriser, against the 16.7 ms of a
// 60 Hz frame. The figure is relative: llvmpipe is not the cabinet's GPU.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <memory>
#include <string>

#include "../graphics/BenchContext.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "common/ScreenSize.h"
#include "common/ShaderManager.h"
#include "common/SpriteManager.h"
#include "draw/DrawManager.h"
#include "draw/QVTexture.h"
#include "game/Game.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "race_draw/CarFBOManager.h"
#include "seq/entrylist/EntryListCarDisp.h"

namespace {

void BM_EntryListDraw(benchmark::State& state) {
    char dir[] = "/tmp/entrylistbenchXXXXXX";
    char old[4096];
    if (!clBenchContext::Get().ok() || !nsTest::ScratchDtemp(dir) || !getcwd(old, sizeof old) ||
        chdir(dir) != 0) {
        state.SkipWithError("no X display or no working directory");
        return;
    }
    std::string error;
    for (const char* w :
         {"shader/resource", "sprite/shader", "shader/resource/menu", "sprite/resource", "csv/car",
          "model/car", "csv/menu_param", "csv/load_csv/seq_car_mat", "csv/load_csv/seq_lighting",
          "anime/resource", "anime/resource/menu_widgets", "anime/resource/entry_list"})
        nsMkdata::Write(w, dir, error);
    SCREEN_W = 1360;
    SCREEN_H = 768;
    {
        clConfig config;
        config.USE_CAR_SHADER = false;
        ApplyFrameBufferObjectOverrides(1360, 768, 1120, 630, false, 0);
        clRenderState rs;
        clMatrixStack ms;
        qvCreateTextureControler();
        {
            clShaderManager shaders;
            clFrameBufferObjectManager targets;
            clCSVObjectManager tables(8);
            std::unique_ptr<clImageResourceManager> images(
                clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT));
            clSpriteManager sprites(512);
            clSpriteManager::setDefault(&sprites);
            clDrawManager dm;
            clCarFBOManager pool;
            clGame game;
            game.m_pcbId = 0;
            // The own player at entry 0 and seven ghosts, as before a single race.
            for (int e = 0; e < 8; ++e) {
                stGamePlayer& p = game.m_player[e < 1 ? 0 : e + 3];
                p.m_kind = e == 0 ? GAME_PLAYER_OWN : GAME_PLAYER_GHOST;
                p.m_car = enGameCarId(e + 1);
                p.m_parts.m_bodyColor = (e * 3) % 8 + 1;
                p.m_stars = 40 * e;
            }
            {
                clMatrix44f camera;
                camera[14] = 100.0f;
                nsSeqWaitRivalCarAndEntryList::cl2DMenuForCarDisp list(
                    camera, nsSeqWaitRivalCarAndEntryList::stRacerListParam{10.0f, 20.0f, 100.0f, 50.0f});
                int cars = 0;
                for (auto& r : list.cars) cars += r && r->car;
                for (auto _ : state) {
                    list.Update();
                    for (auto& r : list.cars)
                        if (r) r->Update();
                    sprites.begin();
                    list.Draw();
                    sprites.end();
                    glFinish();
                }
                state.SetLabel(std::to_string(cars) + " cars, 1360x768, llvmpipe");
            }
            clSpriteManager::setDefault(nullptr);
        }
        qvDestoryTextureControler();
    }
    if (chdir(old) == 0) boost::filesystem::remove_all(dir);
}
BENCHMARK(BM_EntryListDraw)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
