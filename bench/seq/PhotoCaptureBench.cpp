// One photo capture of the photo shot: the camera's cut of the photo region
// resized to 120 x 160 (GetBuffer) and its upload into photo slot 2326
// (setPixcamBuffer), over the generated camera. The "frame_share" counter is
// the capture's part of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "../graphics/BenchContext.h"
#include "camsim/CamSim.h"
#include "common/Config.h"
#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "graphics/RenderState.h"
#include "seq/entry/SeqPixcamShot.h"
#include "system/CameraDeviceManager.h"
#include "system/UVC/UVCCameraDevice.h"

namespace {

using Shot = clSeqPixcamShotThread;

void BM_PhotoCapture(benchmark::State& state) {
    if (!clBenchContext::Get().ok()) {
        state.SkipWithError("no X display");
        return;
    }
    clConfig config;
    clRenderState renderState;
    std::unique_ptr<clImageResourceManager> images(
        clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT));
    clCamSim cam;
    cam.setMoving(true);
    clUVCCameraDevice::set(&cam);
    {
        clCameraDeviceManager camera;
        camera.Init();
        while (!camera.WaitInit()) {
        }
        if (!camera.Start(0, 6, 640, 467)) {
            state.SkipWithError("camera did not start");
        } else {
            for (int i = 0; i < 6; ++i) camera.Update();  // a picture in memory
            std::vector<char> photo(Shot::kPhotoBytes);
            double seconds = 0;
            for (auto _ : state) {
                const auto t0 = std::chrono::steady_clock::now();
                camera.GetBuffer(photo.data(), Shot::kPhotoBytes, Shot::PIXCAM_SIZE_W, Shot::PIXCAM_SIZE_H,
                                 Shot::kRegionX, Shot::kRegionY, Shot::kRegionW, Shot::kRegionH);
                images->setPixcamBuffer(2326, reinterpret_cast<const unsigned char*>(photo.data()),
                                        Shot::kPhotoBytes);
                seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            }
            state.counters["frame_share"] = seconds / double(state.iterations()) / (1.0 / 60.0);
        }
    }
    clUVCCameraDevice::set(nullptr);
}
BENCHMARK(BM_PhotoCapture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
