// CPU cost of the profile card's frame on the sample data: the card with ten
// friend photos and the friend count, Update and Draw into the default
// sprite manager (entries collected, no GL drawing), with the frame's sprite
// entries against the default manager's 512.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <memory>
#include <string>

#include "../graphics/BenchContext.h"
#include "common/CSVObjectManager.h"
#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "common/ShaderManager.h"
#include "common/SpriteManager.h"
#include "draw/QVTexture.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "seq/util/menu/check_profile/ProfileWindow.h"
#include "system/ProgramEntry.h"

namespace {

void BM_ProfileCardFrame(benchmark::State& state) {
    if (!clBenchContext::Get().ok()) {
        state.SkipWithError("no X display");
        return;
    }
    char dir[] = "/tmp/profilebenchXXXXXX";
    if (!nsTest::ScratchDtemp(dir)) {
        state.SkipWithError("no temp dir");
        return;
    }
    std::string error;
    for (const char* w :
         {"shader/resource", "sprite/shader", "anime/resource/menu_widgets", "csv/load_csv/seq_param"})
        nsMkdata::Write(w, dir, error);
    char old[4096];
    if (!getcwd(old, sizeof old) || chdir(dir) != 0) {
        state.SkipWithError("no working directory");
        return;
    }
    SCREEN_W = 1360;
    SCREEN_H = 768;
    {
        clRenderState rs;
        clMatrixStack ms;
        qvCreateTextureControler();
        clShaderManager shaders;
        clCSVObjectManager tables(4);
        std::unique_ptr<clImageResourceManager> images(
            clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT));
        clSpriteManager sprites(512);
        clSpriteManager::setDefault(&sprites);
        {
            clProfileWindow card;
            for (int i = 0; i < 200; ++i) card.Update();  // past the entrance: photos and count shown
            int entries = 0;
            for (auto _ : state) {
                card.Update();
                sprites.begin();
                card.Draw();
                sprites.end();
                entries = sprites.getDrawCount();
            }
            state.counters["sprite_entries_per_frame"] = entries;
            state.counters["of_default_manager"] = 512;
        }
        clSpriteManager::setDefault(nullptr);
        images.reset();
        qvDestoryTextureControler();
    }
    if (chdir(old) != 0) state.SkipWithError("cwd lost");
    boost::filesystem::remove_all(dir);
}

BENCHMARK(BM_ProfileCardFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
