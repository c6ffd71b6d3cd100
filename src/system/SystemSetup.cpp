#include "system/SystemSetup.h"

#include "common/Config.h"
#include "common/FastMath.h"
#include "system/AppSystem.h"
#include "system/InitSystem.h"
#include "system/ProgramEntry.h"
#include "system/SignalService.h"

namespace nsSystemSetup {
namespace {

template <class T>
void DestroySingleton() {
    delete T::getInstance();
}

}  // namespace

emSetupResult SetupStage(bool fullScreen, bool verticalSync) {
    fastmath_init();
    clAppSystem::create();

    if (!clConfig::getInstance()) new clConfig;
    const clConfig* cfg = clConfig::getInstance();
    SCREEN_REAL_W = cfg->VIDEO_XSIZE;
    SCREEN_REAL_H = cfg->VIDEO_YSIZE;
    SCREEN_W = cfg->MAIN_XSIZE;
    SCREEN_H = cfg->MAIN_YSIZE;
    SCREEN_RENDER_W = cfg->RENDER_3D_XSIZE;
    SCREEN_RENDER_H = cfg->RENDER_3D_YSIZE;

    // The window: a failure (or a GL error right after it) ends the program.
    if (!InitSystem(fullScreen, verticalSync)) return SETUP_WINDOW_FAILED;

    // The GL and resource singletons join here.

    clSignalService::create();
    return SETUP_OK;
}

void TearDownStage() {
    DestroySingleton<clSignalService>();
    DestroySingleton<clConfig>();
    clAppSystem::destroy();
    QuitSystem();  // the window closes last
}

}  // namespace nsSystemSetup
