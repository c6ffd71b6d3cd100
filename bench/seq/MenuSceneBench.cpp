// The busiest menu frame (the profile card with ten photos and the friend
// count, the common background and the 3D switch indicator: CPU per frame
// of Update and Draw into the sprite managers, no GL drawing, and the
// frame's entries against the default manager's 512), and the GL cost of
// the menu blur's Draw at 1360 x 768 and of the model scene's Begin..Flip
// with FSAA 0 and 4. GL figures are relative: the software rasteriser is
// not the cabinet's GPU.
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
#include "common/ShaderManager.h"
#include "common/SpriteManager.h"
#include "draw/QVTexture.h"
#include "game/Game.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "seq/util/menu/check_profile/ProfileWindow.h"
#include "seq/util/menu/common/CommonBG.h"
#include "seq/util/menu/common/MenuGauss.h"
#include "seq/util/menu/common/MenuModelScene.h"
#include "seq/util/menu/common/Switch3DDispObject.h"
#include "system/ProgramEntry.h"

namespace {

// The sprite layer, shader and target tables on a tree of the listed writers.
class clMenuBed {
public:
    // Builds the bed in dependency order and sets m_ok last, so an early return leaves ok() false
    // and the caller must skip its benchmark. The resource tree is written and made the working
    // directory before any manager is created.
    clMenuBed(int fsaa) {
        char dir[] = "/tmp/menuscenebenchXXXXXX";
        if (!clBenchContext::Get().ok() || !nsTest::ScratchDtemp(dir)) return;
        // Set once the scratch directory exists; an empty m_dir tells the destructor that there is
        // nothing to leave or remove.
        m_dir = dir;
        std::string error;
        for (const char* w : {"shader/resource", "sprite/shader", "shader/resource/menu", "anime/resource",
                              "anime/resource/menu_widgets", "csv/load_csv/seq_param"})
            nsMkdata::Write(w, m_dir, error);
        if (!getcwd(m_old, sizeof m_old) || chdir(dir) != 0) return;
        SCREEN_W = 1360;
        SCREEN_H = 768;
        m_config.reset(new clConfig);
        m_config->FSAA = fsaa;
        // The sizes and the sample count are applied before clFrameBufferObjectManager is created
        // below; the same fsaa value also goes into the config.
        ApplyFrameBufferObjectOverrides(1360, 768, 1120, 630, false, fsaa);
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        m_shaders.reset(new clShaderManager);
        m_targets.reset(new clFrameBufferObjectManager);
        m_tables.reset(new clCSVObjectManager(4));
        m_images.reset(clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT));
        m_ok = true;
    }
    // Tears down in the exact reverse of the constructor. The resets are written out because
    // members would otherwise be destroyed after this body, too late for the texture controller's
    // release, which has to fall between the shaders and the matrix stack.
    ~clMenuBed() {
        m_images.reset();
        m_tables.reset();
        m_targets.reset();
        m_shaders.reset();
        // No return lies between creating the texture controller and setting m_ok, so the flag
        // also tells whether there is a controller to release.
        if (m_ok) qvDestoryTextureControler();
        m_ms.reset();
        m_rs.reset();
        m_config.reset();
        if (!m_dir.empty()) {
            // If the old directory cannot be entered again, the tree is left on disk rather than
            // deleted from under the process.
            if (chdir(m_old) != 0) return;
            boost::filesystem::remove_all(m_dir);
        }
    }
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
    std::string m_dir;
    char m_old[4096] = {};
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clShaderManager> m_shaders;
    std::unique_ptr<clFrameBufferObjectManager> m_targets;
    std::unique_ptr<clCSVObjectManager> m_tables;
    std::unique_ptr<clImageResourceManager> m_images;
};

void BM_BusiestMenuFrame(benchmark::State& state) {
    clMenuBed bed(0);
    if (!bed.ok()) {
        state.SkipWithError("no X display or no working directory");
        return;
    }
    clGame game;
    clSpriteManager sprites(512);
    // The default manager is set before the card, background and indicator are built. They live in
    // the inner block, so they are gone before the default is cleared and sprites is destroyed.
    clSpriteManager::setDefault(&sprites);
    {
        clProfileWindow card;
        clCommonBG background(true, false);
        clSwitch3DDispObject indicator;
        indicator.SetScene(clSwitch3DDispObject::SCENE_MENU);
        for (int i = 0; i < 200; ++i) card.Update();  // past the entrance: photos and count shown
        int entries = 0, own = 0;
        for (auto _ : state) {
            background.Update();
            card.Update();
            indicator.Update();
            // The background has a sprite manager of its own, so it is drawn outside this
            // begin/end pair and its entries are counted separately from those held against the
            // 512.
            background.Draw();
            sprites.begin();
            card.Draw();
            indicator.Draw();
            sprites.end();
            // Read after end() and overwritten each frame, so the counters report the last frame,
            // not a sum or an average.
            entries = sprites.getDrawCount();
            own = background.spriteManager->getDrawCount();
        }
        state.counters["sprite_entries_per_frame"] = entries;
        state.counters["background_entries"] = own;
        state.counters["of_default_manager"] = 512;
    }
    clSpriteManager::setDefault(nullptr);
}
// MeasureProcessCPUTime counts the CPU time of the whole process, so work done on other threads is
// included.
BENCHMARK(BM_BusiestMenuFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_MenuGaussDraw(benchmark::State& state) {
    clMenuBed bed(0);
    if (!bed.ok()) {
        state.SkipWithError("no X display or no working directory");
        return;
    }
    clMenuGauss gauss;
    // The argument is a percentage: 100 gives alpha 1.0 and 0 gives alpha 0.0, the case labelled
    // as the sharp copy.
    gauss.SetAlpha(static_cast<float>(state.range(0)) / 100.0f);
    // One empty Begin/End pair runs before the timed loop, so its cost stays out of the figure and
    // each iteration repeats Draw on the same content.
    gauss.Begin();
    gauss.End();
    for (auto _ : state) {
        gauss.Draw();
        // GL commands may be queued, so glFinish waits for their completion; without it the loop
        // would time little more than their submission.
        glFinish();
    }
    state.SetLabel(state.range(0) ? "blurred, 1360x768" : "sharp copy only, 1360x768");
}
BENCHMARK(BM_MenuGaussDraw)->Arg(100)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_MenuModelScene(benchmark::State& state) {
    const int fsaa = static_cast<int>(state.range(0));
    // The sample count is fixed when the bed is built, so each FSAA argument gets a fresh bed, and
    // the scene is created after it.
    clMenuBed bed(fsaa);
    if (!bed.ok()) {
        state.SkipWithError("no X display or no working directory");
        return;
    }
    clMenuModelScene scene;
    for (auto _ : state) {
        scene.Begin(true);
        glClearColor(0, 0, 0, 0);
        // The clear mask comes from the scene's own target, so it matches the buffers that target
        // has. It must stay between Begin and End to act on the scene.
        glClear(scene.GetTargetBuffer()->getBufferBit());
        scene.End();
        scene.Flip();
        glFinish();
    }
    state.SetLabel("FSAA " + std::to_string(fsaa) + ", empty scene, 1360x768");
}
BENCHMARK(BM_MenuModelScene)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
