#include "system/SystemSetup.h"

#include <exception>
#include <iostream>

#include "common/CSVObjectManager.h"
#include "common/Config.h"
#include "common/FastMath.h"
#include "common/FileCacheManager.h"
#include "common/FileSaveSystemThread.h"
#include "common/ShaderManager.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "system/AppSystem.h"
#include "system/Console.h"
#include "system/InputDevice.h"
#include "system/SystemR5.h"
#include "system/Graphics.h"
#include "system/InitSystem.h"
#include "system/ProgramEntry.h"
#include "system/SignalService.h"

namespace nsSystemSetup {
namespace {

template <class T, class... Args>
void CreateSingleton(Args... args) {
    if (!T::getInstance()) new T(args...);
}

// Singleton destructors clear the instance pointer themselves.
template <class T>
void DestroySingleton() {
    delete T::getInstance();
}

}  // namespace

emSetupResult SetupStage(bool fullScreen, bool verticalSync) {
    fastmath_init();
    clAppSystem::create();

    CreateSingleton<clConfig>();
    const clConfig* cfg = clConfig::getInstance();
    SCREEN_REAL_W = cfg->VIDEO_XSIZE;
    SCREEN_REAL_H = cfg->VIDEO_YSIZE;
    SCREEN_W = cfg->MAIN_XSIZE;
    SCREEN_H = cfg->MAIN_YSIZE;
    SCREEN_RENDER_W = cfg->RENDER_3D_XSIZE;
    SCREEN_RENDER_H = cfg->RENDER_3D_YSIZE;

    // Screen-sized render targets take their sizes before the table freezes.
    ApplyFrameBufferObjectOverrides(SCREEN_W, SCREEN_H, SCREEN_RENDER_W, SCREEN_RENDER_H, cfg->USE_RENDER_STENCIL,
                                    cfg->FSAA);

    // The window: a failure (or a GL error right after it) ends the program.
    if (!InitSystem(fullScreen, verticalSync)) return SETUP_WINDOW_FAILED;

    // GL-dependent and resource singletons.
    CreateSingleton<clFrameBufferObjectManager>();
    CreateSingleton<clShaderManager>();  // a failed shader build ends the program
    CreateSingleton<clRenderState>();
    CreateSingleton<clMatrixStack>();
    CreateSingleton<clFileCacheManager>();
    CreateSingleton<clFileSaveSystemThread>();
    CreateSingleton<clCSVObjectManager>(64u);
    try {
        CreateSingleton<clGraphics>();
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
    }
    clInputDevice::create();
    clSignalService::create();

    clConsole::Init();

    // Input devices: the joypad and keyboard only on a development key-pad
    // board; the ten-key pad always; the cabinet only with a healthy JVS link.
    clInputDevice* input = clInputDevice::getInstance();
    if (cfg->USE_KEY_PAD_BOARD_DEVICE) input->addDevice(clInputDevice::DEVICE_JOYPAD | clInputDevice::DEVICE_KEY);
    input->addDevice(clInputDevice::DEVICE_PINKEY);
    if (clSystemR5::sm_jamma_flag && !clSystemR5::isError()) input->addDevice(clInputDevice::DEVICE_JAMMA);
    return SETUP_OK;
}

void TearDownStage() {
    clConsole::Quit();
    DestroySingleton<clSignalService>();  // stops the callbacks before what they touch
    DestroySingleton<clInputDevice>();
    DestroySingleton<clGraphics>();
    DestroySingleton<clFileSaveSystemThread>();  // serves its pending writes first
    DestroySingleton<clFileCacheManager>();
    DestroySingleton<clShaderManager>();
    DestroySingleton<clCSVObjectManager>();
    DestroySingleton<clFrameBufferObjectManager>();
    DestroySingleton<clMatrixStack>();
    DestroySingleton<clRenderState>();
    DestroySingleton<clConfig>();
    clAppSystem::destroy();
    QuitSystem();  // the window closes last
}

}  // namespace nsSystemSetup
