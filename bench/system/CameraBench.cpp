// The camera's per-frame costs: the YUYV to RGB conversion of one whole
// frame, and the frame loop's camera step (capture and upload, draw and the
// first read-back half, the second half) over the generated camera, under
// whatever X display is set.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "camsim/CamSim.h"
#include "common/Config.h"
#include "graphics/RenderState.h"
#include "system/CameraDeviceManager.h"
#include "system/UVC/drUVCCamera.h"

namespace {

void BM_YuyvToRgbFrame(benchmark::State& state) {
    std::vector<unsigned char> yuyv(640 * 480 * 2);
    clCamSim::Generate(3, true, yuyv.data());
    std::vector<unsigned char> rgb(640 * 480 * 3);
    for (auto _ : state) {
        drUVCCameraConvert(yuyv.data(), rgb.data(), 0, 0, 640, 480);
        benchmark::DoNotOptimize(rgb.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_YuyvToRgbFrame);

// A hidden GLX window's context on the current display.
struct stContext {
    Display* dpy = XOpenDisplay(nullptr);
    Window win = 0;
    GLXContext ctx = nullptr;
    stContext() {
        if (!dpy) return;
        int attr[] = {GLX_RGBA, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 8, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 16, None};
        XVisualInfo* vi = glXChooseVisual(dpy, DefaultScreen(dpy), attr);
        if (!vi) return;
        XSetWindowAttributes wa{};
        Window root = RootWindow(dpy, vi->screen);
        wa.colormap = XCreateColormap(dpy, root, vi->visual, AllocNone);
        win = XCreateWindow(dpy, root, 0, 0, 64, 64, 0, vi->depth, InputOutput, vi->visual, CWColormap, &wa);
        ctx = glXCreateContext(dpy, vi, nullptr, True);
        XFree(vi);
        if (ctx) glXMakeCurrent(dpy, win, ctx);
    }
    ~stContext() {
        if (!dpy) return;
        glXMakeCurrent(dpy, None, nullptr);
        if (ctx) glXDestroyContext(dpy, ctx);
        if (win) XDestroyWindow(dpy, win);
        XCloseDisplay(dpy);
    }
};

// One iteration is one camera picture: the three frames of the cycle.
void BM_CameraFrameCycle(benchmark::State& state) {
    stContext gl;
    if (!gl.ctx) {
        state.SkipWithError("no X display");
        return;
    }
    clConfig config;
    clRenderState renderState;
    clCamSim cam;
    clUVCCameraDevice::set(&cam);
    {
        clCameraDeviceManager mgr;
        mgr.Init();
        while (!mgr.WaitInit()) {
        }
        if (!mgr.Start(0, 0, 640, 480)) {
            state.SkipWithError("camera did not start");
        } else {
            for (auto _ : state) {
                mgr.Update();
                mgr.Update();
                mgr.Update();
                glFinish();
            }
        }
    }
    clUVCCameraDevice::set(nullptr);
}
BENCHMARK(BM_CameraFrameCycle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
