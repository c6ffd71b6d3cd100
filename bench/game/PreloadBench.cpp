// The boot preload on the generated data tree: one Wakeup into a fresh
// texture table, model and motion pools and table cache (the disk cache warm).
// Needs a display (the texture table uploads to GL).
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "common/CSVObjectManager.h"
#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "draw/Model.h"
#include "draw/Motion.h"
#include "draw/QVTexture.h"
#include "game/Preload.h"
#include "graphics/RenderState.h"
#include "mkdata/DefaultTrail.h"
#include "mkdata/Mkdata.h"
#include "system/AppSystem.h"

namespace {

// Makes a small window, which is never mapped, and makes a GL context current on it. Display,
// window and context stay open after a successful return, because the later GL calls depend on
// them.
bool MakeContext() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return false;
    // GLX_RGBA and GLX_DOUBLEBUFFER stand alone, the size entries are followed by their minimum,
    // and None ends the list.
    int attr[] = {GLX_RGBA, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_DOUBLEBUFFER, None};
    XVisualInfo* vi = glXChooseVisual(dpy, DefaultScreen(dpy), attr);
    if (!vi) return false;
    XSetWindowAttributes wa{};
    Window root = RootWindow(dpy, vi->screen);
    // The chosen visual may differ from the root window's, and X rejects such a window unless it
    // has a colormap made for that visual.
    wa.colormap = XCreateColormap(dpy, root, vi->visual, AllocNone);
    Window win =
        XCreateWindow(dpy, root, 0, 0, 64, 64, 0, vi->depth, InputOutput, vi->visual, CWColormap, &wa);
    GLXContext ctx = glXCreateContext(dpy, vi, nullptr, True);
    XFree(vi);
    return ctx && glXMakeCurrent(dpy, win, ctx);
}

void BM_Wakeup(benchmark::State& state) {
    if (!MakeContext()) {
        state.SkipWithError("no display");
        return;
    }
    char templ[] = "/tmp/preloadbenchXXXXXX";
    const std::string dir = nsTest::ScratchDtemp(templ);
    std::string error;
    // The short circuit enters the directory only once the tree has been written.
    if (!nsMkdata::WriteAll(dir, error, {nsMkdata::kDefaultTrailWriter}) || chdir(dir.c_str()) != 0) {
        state.SkipWithError("no data tree");
        return;
    }
    // These objects and pools are set up once and serve all passes; only the texture table and the
    // CSV manager are made anew each time.
    clAppSystem::create();
    clRenderState renderState;
    clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT);
    clModel::initPool(256);
    clMotion::initPool(128);
    for (auto _ : state) {
        state.PauseTiming();
        qvCreateTextureControler();
        auto* csv = new clCSVObjectManager(64u);
        // Models and motions stay in their pools after a pass, so they are freed by path here,
        // untimed, to make Wakeup load them again.
        for (const auto& m : Preload::Wakeup::MODEL_FILES) clModel::free(m.path.c_str());
        for (const auto& m : Preload::Wakeup::MOTION_FILES) clMotion::free(m.c_str());
        state.ResumeTiming();
        clPreload::Wakeup();
        state.PauseTiming();
        delete csv;
        qvDestoryTextureControler();
        // The timer must be running again at the end of the pass, since the next one begins by
        // pausing it.
        state.ResumeTiming();
    }
}

// A fixed count keeps the library from rerunning the function to find one, which would repeat the
// one-time set-up above.
BENCHMARK(BM_Wakeup)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
