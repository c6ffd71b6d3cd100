// The profile check's eight-car display: one frame (the models' step and
// the reflection, shadow and main passes into the menu model scene) with all
// eight sample cars shown, in milliseconds under the software rasteriser.
// The figure is relative: llvmpipe is not the cabinet's GPU.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <memory>
#include <string>

#include "../graphics/BenchContext.h"
#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/ScreenSize.h"
#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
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
#include "seq/entry/ProfileCarDisp.h"

namespace {

// Generates the shader, car and table resources in a scratch directory, enters it and builds the
// managers the display draws with. Each timed pass steps the display, draws it between the sprite
// manager's begin and end, and waits for GL. Nested blocks set the teardown order: the display,
// the managers, the texture controller, the GL state, and last the directory.
void BM_ProfileCarDispFrame(benchmark::State& state) {
    char dir[] = "/tmp/profilecarbenchXXXXXX";
    char old[4096];
    // The tests run left to right, so the old directory is recorded before chdir replaces it.
    if (!clBenchContext::Get().ok() || !nsTest::ScratchDtemp(dir) || !getcwd(old, sizeof old) ||
        chdir(dir) != 0) {
        state.SkipWithError("no X display or no working directory");
        return;
    }
    std::string error;
    for (const char* w : {"shader/resource", "sprite/shader", "shader/resource/menu", "csv/car", "model/car",
                          "csv/load_csv/seq_camera", "csv/load_csv/seq_car_mat", "csv/load_csv/seq_lighting"})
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
            // These live in their own block so that they are all gone before the texture
            // controller is destroyed below, while the matrix stack and render state still stand.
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
            {
                nsProfile::cl2DMenuForCarDisp disp(80.0f, nsProfile::stProfileCarParam());
                // Every model is switched on, so each frame carries the full load.
                for (nsProfile::clCarModel& m : disp.models) m.shown = true;
                for (auto _ : state) {
                    disp.Step();
                    sprites.begin();
                    disp.Draw();
                    sprites.end();
                    // GL may queue commands and return early; waiting here puts the rasterising
                    // inside the measured pass.
                    glFinish();
                }
                state.SetLabel("eight shown cars, 1360x768, llvmpipe");
            }
            // The default is a plain pointer to a local, so it is cleared before that local goes
            // out of scope.
            clSpriteManager::setDefault(nullptr);
        }
        qvDestoryTextureControler();
    }
    if (chdir(old) == 0) boost::filesystem::remove_all(dir);
}
// A fixed count stops the library from calling the function again with growing counts, which would
// repeat the whole set-up.
BENCHMARK(BM_ProfileCarDispFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
BENCHMARK_MAIN();
