// The drawing singletons and a scratch working directory for the effect
// benchmarks, made once per program.
#pragma once

#include <unistd.h>

#include <memory>
#include <string>

#include "../graphics/BenchContext.h"
#include "draw/DrawManager.h"
#include "draw/QVTexture.h"
#include "draw/QVView.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "mkdata/Mkdata.h"
#include "system/LightControl.h"

namespace nsXclBench {

// Sets up the drawing objects in a fixed order on the first Scene() call that finds a working
// context, and moves the whole process into a scratch directory, so relative file names used
// afterwards resolve there. Scene() hands the same instance to each later caller, or null if there
// is no context or no directory.
struct stScene {
    stScene() {
        char dir[] = "/tmp/rg_xclbench_XXXXXX";
        if (!nsTest::ScratchDtemp(dir) || chdir(dir) != 0) return;
        root = dir;
        rs.reset(new clRenderState);
        ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        lights.reset(new clLightControl);
        dm.reset(new clDrawManager);
        view.reset(new clQVVIEW(0, 0, 1920, 1080, 60.0f, 1.0f, 100000.0f));
        view->setupView();
    }
    std::string root;
    std::unique_ptr<clRenderState> rs;
    std::unique_ptr<clMatrixStack> ms;
    std::unique_ptr<clLightControl> lights;
    std::unique_ptr<clDrawManager> dm;
    std::unique_ptr<clQVVIEW> view;
};

inline stScene* Scene() {
    // Tested before the static, so no drawing object is built without a context.
    if (!clBenchContext::Get().ok()) return nullptr;
    static stScene s_scene;
    // The constructor returns before making rs when the directory fails, so a null rs marks that
    // case.
    return s_scene.rs ? &s_scene : nullptr;
}

}  // namespace nsXclBench
