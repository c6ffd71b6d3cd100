// The camera's per-frame costs: the YUYV to RGB conversion of one whole
// frame, and the frame loop's camera step (capture and upload, draw and the
// first read-back half, the second half) over the generated camera, under
// whatever X display is set.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../graphics/BenchContext.h"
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

// One iteration is one camera picture: the three frames of the cycle.
void BM_CameraFrameCycle(benchmark::State& state) {
    const clBenchContext& gl = clBenchContext::Get();
    if (!gl.ok()) {
        state.SkipWithError(gl.why());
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
