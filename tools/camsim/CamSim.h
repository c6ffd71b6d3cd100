// A generated V4L2 camera: 640 x 480 YUYV frames of a test picture (four
// coloured quadrants and, when moving, a white bar that walks across), served
// through the camera driver's device calls with memory-mapped buffers.
// Faults on demand: a late device node, missing capabilities, a refused crop,
// another picture format, one buffer, short buffers, interrupted requests,
// out-of-range buffer indices, a failing mapping.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "system/UVC/UVCCameraDevice.h"

class clCamSim : public clUVCCameraDevice {
public:
    struct stFaults {
        int nodeAfterLookups = 0;      // the node exists from this look-up on
        bool noStreaming = false;      // capability missing
        int cropErrno = 0;             // S_CROP fails with this errno (EINVAL: no cropping)
        uint32_t pixelFormat = 0;      // reported back instead of YUYV, when set
        uint32_t reportedWidth = 640;  // reported back by S_FMT
        uint32_t linePadding = 0;      // bytes S_FMT adds to each reported line
        uint32_t grantedBuffers = 2;
        uint32_t bufferLength = 640 * 480 * 2;
        bool failMmap = false;
        int badIndexFrames = 0;                   // frames dequeued with an index out of range
        std::map<unsigned long, int> interrupts;  // request -> EINTR failures before it works
    };

    clCamSim();
    ~clCamSim() override;
    stFaults& faults();
    void setMoving(bool moving);
    // Frames the camera has ready; negative: always one ready.
    void setFramesReady(int frames);

    // The test picture of frame n (YUYV, 640 x 480).
    static void Generate(int frame, bool moving, unsigned char* yuyv);

    bool isOpen() const;
    int mappedBuffers() const;
    int framesServed() const;

    bool isCharDevice(const char* path) override;
    int open(const char* path, int flags) override;
    int close(int fd) override;
    int ioctl(int fd, unsigned long request, void* arg) override;
    void* mmap(size_t length, int prot, int flags, int fd, long offset) override;
    int munmap(void* address, size_t length) override;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};

namespace nsCamSim {
// Installs a moving generated camera when CAMERA_SOURCE in the configuration
// table is "generated"; true when it did.
bool InstallFromSetting(const char* configPath);
}  // namespace nsCamSim
