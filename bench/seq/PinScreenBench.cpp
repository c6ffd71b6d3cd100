// The PIN screen's CPU per frame: the ten-key rules, the PIN widgets, guide,
// balloon and countdown updates, the pad pose and the pad model's motion, on
// the generated pad and animations; no GL drawing.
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
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "seq/entry/PinKeypad.h"
#include "seq/entry/PinPadScreen.h"
#include "system/LightControl.h"

namespace {

// Builds a throwaway world for the screen: generated resources go into a scratch directory, which
// becomes the working directory while the configuration, GL state and managers are created in
// turn. The benchmark asks whether that succeeded, makes a sprite manager the default, then passes
// each frame through the keypad, the countdown and the screen's step. Teardown runs in the
// opposite order and ends by leaving and deleting the directory.
class clPinBed {
public:
    clPinBed() {
        char dir[] = "/tmp/pinscreenbenchXXXXXX";
        if (!clBenchContext::Get().ok() || !nsTest::ScratchDtemp(dir)) return;
        // Kept only once the directory exists, so an empty m_dir tells the destructor there is
        // nothing to delete.
        m_dir = dir;
        std::string error;
        for (const char* w : {"shader/resource", "sprite/shader", "shader/resource/menu", "anime/resource",
                              "anime/resource/menu_widgets", "model/menu/pin"})
            nsMkdata::Write(w, m_dir, error);
        // The old directory is read before the change, since the destructor has to return to it.
        if (!getcwd(m_old, sizeof m_old) || chdir(dir) != 0) return;
        SCREEN_W = 1360;
        SCREEN_H = 768;
        m_config.reset(new clConfig);
        // Screen size, then 3D render size, then stencil and FSAA off; set before the
        // render-target manager is constructed.
        ApplyFrameBufferObjectOverrides(1360, 768, 1120, 630, false, 0);
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        m_shaders.reset(new clShaderManager);
        m_targets.reset(new clFrameBufferObjectManager);
        m_tables.reset(new clCSVObjectManager(4));
        m_images.reset(clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT));
        m_lights.reset(new clLightControl);
        m_draw.reset(new clDrawManager);
        // Set last, and no return lies between the texture controller's creation and here, so true
        // also means that the controller exists.
        m_ok = true;
    }
    ~clPinBed() {
        // Reset by hand because members would otherwise be destroyed after this body, later than
        // the texture controller and the resource directory.
        m_draw.reset();
        m_lights.reset();
        m_images.reset();
        m_tables.reset();
        m_targets.reset();
        m_shaders.reset();
        if (m_ok) qvDestoryTextureControler();
        m_ms.reset();
        m_rs.reset();
        m_config.reset();
        if (!m_dir.empty()) {
            // Steps out first; if that fails, the tree stays rather than being deleted from under
            // the process.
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
    std::unique_ptr<clLightControl> m_lights;
    std::unique_ptr<clDrawManager> m_draw;
};

void BM_PinScreenFrame(benchmark::State& state) {
    // Declared first so that it outlives the sprites, screen and keypad below.
    clPinBed bed;
    if (!bed.ok()) {
        state.SkipWithError("no X display or no working directory");
        return;
    }
    clSpriteManager sprites(512);
    clSpriteManager::setDefault(&sprites);
    {
        clPinPadScreen screen(false, 99);
        // The keypad holds the screen's address, so the screen is declared before it and destroyed
        // after it.
        clPinKeypad keypad(clPinKeypad::MODE_ENTRY, 99, &screen);
        screen.AppearWidgets();
        screen.AppearCount();
        screen.Message(9);
        int frame = 0;
        for (auto _ : state) {
            // A digit every 20 frames, cleared after twelve by the 13th.
            clPinKeypad::stKeys keys;
            // One bit per digit: frame 20 presses 1, frame 100 presses 5, frame 200 wraps to 0.
            // The keys are new each pass, so a press lasts one frame.
            if (++frame % 20 == 0) keys.pin = 1u << (frame / 20 % 10);
            keypad.Frame(keys, 0.016667f);
            screen.UpdateCount();
            screen.Step();
        }
    }
    clSpriteManager::setDefault(nullptr);
}
BENCHMARK(BM_PinScreenFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
