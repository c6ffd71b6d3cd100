/*
 * Drives the camera code against a simulated device, from initialisation through streaming and
 * capture to closing, and injects faults on the way. The simulator is installed through
 * clUVCCameraDevice::set before initialisation and has to stay there until drUVCCameraExit is done
 * with it. Initialisation advances by repeated progress calls, and its outcome is read from the
 * error flag. Captured pictures are checked in the global RGB buffer, and the pixel conversion is
 * also tested directly on hand-made frames.
 */
#include <errno.h>
#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include <cstring>
#include <string>
#include <vector>

#include "camsim/CamSim.h"
#include "system/UVC/drUVCCamera.h"

namespace {

// Each test gets a fresh simulator. TearDown closes the camera while the simulator is still
// installed and only then takes it away, since closing has to unmap its buffers.
class drUVCCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pixel checks compare exact colours, so the picture must not change from frame to
        // frame.
        cam.setMoving(false);
        clUVCCameraDevice::set(&cam);
        drUVCCameraInit();
    }
    void TearDown() override {
        drUVCCameraExit();
        clUVCCameraDevice::set(nullptr);
    }
    // Initialisation calls until it finishes; -1 when it does not.
    int InitCalls(int limit = 1000) {
        // A return of 1 means finished, not successful: failed initialisations end this way too,
        // so callers check the error flag as well. The default limit lies above the 600 calls that
        // some faults take to be given up.
        for (int i = 1; i <= limit; ++i)
            if (drUVCCameraInitProgress() == 1) return i;
        return -1;
    }
    // Assumes an untrimmed picture with rows of 640 pixels. Pixel (10, 10) starts at byte (10 *
    // 640 + 10) * 3 = 19230.
    std::vector<int> Rgb(int x, int y) const {
        const unsigned char* p = dr_uvccamera_rgbimage_buffer + (y * 640 + x) * 3;
        return {p[0], p[1], p[2]};
    }
    clCamSim cam;
};

TEST_F(drUVCCameraTest, ALateNodeIsWaitedForAndTheCameraComesUp) {
    cam.faults().nodeAfterLookups = 5;
    // Five lookups find no node and the sixth call succeeds and completes the initialisation.
    EXPECT_EQ(InitCalls(), 6);
    EXPECT_EQ(drUVCCameraGetInitComplete(), 1);
    EXPECT_EQ(drUVCCameraGetError(), 0);
    EXPECT_EQ(cam.mappedBuffers(), 2);
    drUVCCameraExit();
    EXPECT_EQ(cam.mappedBuffers(), 0);
    EXPECT_FALSE(cam.isOpen());
    // The error flag is also 1 after a normal exit, so it stands for "no usable device" as well as
    // for a fault.
    EXPECT_EQ(drUVCCameraGetError(), 1);
}

TEST_F(drUVCCameraTest, InitialisationFaults) {
    // Each row names a fault, sets it on a new simulator and says whether initialisation must
    // fail. The short buffer of 600000 bytes fails because a 640 x 480 frame with two bytes per
    // pixel takes 614400.
    const struct {
        const char* what;
        void (*fault)(clCamSim::stFaults&);
        bool fails;
    } cases[] = {
        {"no node within 600 calls", [](clCamSim::stFaults& f) { f.nodeAfterLookups = 600; }, true},
        {"no streaming", [](clCamSim::stFaults& f) { f.noStreaming = true; }, true},
        {"crop refused with EINVAL", [](clCamSim::stFaults& f) { f.cropErrno = EINVAL; }, false},
        {"crop failing otherwise", [](clCamSim::stFaults& f) { f.cropErrno = EIO; }, true},
        {"another pixel format", [](clCamSim::stFaults& f) { f.pixelFormat = V4L2_PIX_FMT_MJPEG; }, true},
        {"another size", [](clCamSim::stFaults& f) { f.reportedWidth = 320; }, true},
        {"padded lines", [](clCamSim::stFaults& f) { f.linePadding = 64; }, true},
        {"one buffer", [](clCamSim::stFaults& f) { f.grantedBuffers = 1; }, true},
        {"more buffers than a device can hold", [](clCamSim::stFaults& f) { f.grantedBuffers = VIDEO_MAX_FRAME + 1; },
         true},
        {"three buffers", [](clCamSim::stFaults& f) { f.grantedBuffers = 3; }, false},
        {"short buffers", [](clCamSim::stFaults& f) { f.bufferLength = 600000; }, true},
        {"mapping fails", [](clCamSim::stFaults& f) { f.failMmap = true; }, true},
        {"interrupted requests",
         [](clCamSim::stFaults& f) {
             // Pairs of a request and how often it is interrupted. A few interruptions are
             // retried, and initialisation still succeeds.
             f.interrupts = {{VIDIOC_QUERYCAP, 3}, {VIDIOC_REQBUFS, 2}};
         },
         false},
        {"interrupted 600 times",
         [](clCamSim::stFaults& f) {
             // Retrying has an end: 600 interruptions of the same request count as a failure.
             f.interrupts = {{VIDIOC_S_FMT, 600}};
         },
         true},
    };
    for (const auto& c : cases) {
        clCamSim sim;
        c.fault(sim.faults());
        clUVCCameraDevice::set(&sim);
        drUVCCameraInit();
        // Faulty devices must finish as well, so this guards against an initialisation that never
        // ends.
        EXPECT_GT(InitCalls(), 0) << c.what;
        EXPECT_EQ(drUVCCameraGetError(), c.fails ? 1 : 0) << c.what;
        EXPECT_EQ(sim.isOpen(), !c.fails) << c.what;
        // Has to happen inside the loop, while this simulator still exists. A failed
        // initialisation must not leave a buffer mapped either.
        drUVCCameraExit();
        EXPECT_EQ(sim.mappedBuffers(), 0) << c.what;
        EXPECT_FALSE(sim.isOpen()) << c.what;
    }
    // The last simulator of the loop is gone by now, so the fixture's own is installed again
    // before TearDown.
    clUVCCameraDevice::set(&cam);
}

TEST_F(drUVCCameraTest, CaptureConvertsOnlyWhenAFrameIsReady) {
    ASSERT_GT(InitCalls(), 0);
    drUVCCameraStartStreaming();
    ASSERT_EQ(drUVCCameraGetStreaming(), 1);
    // The 7s are a marker that shows whether capture wrote to the buffer at all.
    std::memset(dr_uvccamera_rgbimage_buffer, 7, sizeof dr_uvccamera_rgbimage_buffer);
    cam.setFramesReady(0);
    drUVCCameraCapture();
    EXPECT_EQ(Rgb(0, 0), (std::vector<int>{7, 7, 7})) << "no frame: the picture stays";
    EXPECT_EQ(drUVCCameraGetError(), 0);

    cam.setFramesReady(1);
    drUVCCameraCapture();
    // The test points lie well inside the four colour fields. The values are not pure 0 and 255
    // because the colours have gone through YUV and back.
    EXPECT_EQ(Rgb(10, 10), (std::vector<int>{239, 15, 14})) << "top left red";
    EXPECT_EQ(Rgb(630, 10), (std::vector<int>{13, 237, 14})) << "top right green";
    EXPECT_EQ(Rgb(10, 470), (std::vector<int>{15, 15, 239})) << "bottom left blue";
    EXPECT_EQ(Rgb(630, 470), (std::vector<int>{128, 128, 128})) << "bottom right grey";

    drUVCCameraStopStreaming();
    EXPECT_EQ(drUVCCameraGetStreaming(), 0);
    EXPECT_EQ(drUVCCameraGetError(), 0) << "the drained device stays open";
    // Stopping a stream that is already stopped must not raise an error.
    drUVCCameraStopStreaming();
    EXPECT_EQ(drUVCCameraGetError(), 0);
}

TEST_F(drUVCCameraTest, BadBufferIndicesFor600FramesCloseTheDevice) {
    ASSERT_GT(InitCalls(), 0);
    cam.faults().badIndexFrames = 600;
    drUVCCameraStartStreaming();
    // Checks both sides of the limit: 599 bad frames are tolerated, and the 600th stops the
    // stream, unmaps the buffers and closes the device.
    for (int i = 0; i < 599; ++i) drUVCCameraCapture();
    EXPECT_EQ(drUVCCameraGetError(), 0);
    drUVCCameraCapture();
    EXPECT_EQ(drUVCCameraGetError(), 1);
    EXPECT_EQ(drUVCCameraGetStreaming(), 0);
    EXPECT_EQ(cam.mappedBuffers(), 0);
    EXPECT_FALSE(cam.isOpen());
}

// One row of a 640-wide frame with its own luma per column and neutral chroma:
// each output pixel is grey at the luma of the column it came from.
TEST(drUVCCameraConvertTest, OddWindowEdgesAndClamping) {
    // Two rows of 640 pixels at two bytes each. Luma sits in the even bytes, and the odd chroma
    // bytes stay at the neutral 128.
    std::vector<unsigned char> frame(1280 * 2, 128);
    for (int x = 0; x < 1280; ++x) frame[x * 2] = static_cast<unsigned char>(16 + x % 640 % 200);
    const struct {
        int left, width;
        std::vector<int> columns;
    } windows[] = {{1, 3, {1, 2, 3}}, {0, 3, {0, 1, 2}}, {1, 1, {1}}, {3, 4, {3, 4, 5, 6}}};
    // Two neighbouring pixels share one chroma pair. Window 1+3 starts in the middle of a pair,
    // 0+3 ends in the middle of one, and 1+1 does both.
    for (const auto& w : windows) {
        std::vector<unsigned char> rgb(w.width * 3 * 2, 0);
        drUVCCameraConvert(frame.data(), rgb.data(), w.left, 0, w.width, 2);
        for (int i = 0; i < w.width; ++i) {
            const int y = 16 + w.columns[i] % 200;
            for (int row = 0; row < 2; ++row)
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(rgb[(row * w.width + i) * 3 + k], y)
                        << w.left << "+" << w.width << " pixel " << i;
        }
    }
    // Y 255 with V 255: red clamps to 255; Y 0 with U 0: blue clamps to 0.
    unsigned char hot[1280] = {255, 128, 255, 255};
    // The byte order is Y, U, Y, V, so the second byte is U and the fourth is V.
    unsigned char cold[1280] = {0, 0, 0, 128};
    unsigned char px[3];
    drUVCCameraConvert(hot, px, 0, 0, 1, 1);
    EXPECT_EQ(px[0], 255);
    drUVCCameraConvert(cold, px, 0, 0, 1, 1);
    EXPECT_EQ(px[2], 0);
}

TEST_F(drUVCCameraTest, TrimIsKeptInsideTheFrame) {
    ASSERT_GT(InitCalls(), 0);
    // Only 640 - 600 = 40 columns and 480 - 470 = 10 rows are left, so the window is cut to 40 x
    // 10.
    drUVCCameraSetCaptureTrim(600, 470, 100, 100);  // reaches past the frame
    drUVCCameraStartStreaming();
    drUVCCameraCapture();
    EXPECT_EQ(drUVCCameraGetError(), 0);
    // 40 x 10 pixels of the bottom right corner, rows of 40 pixels.
    const unsigned char* p = dr_uvccamera_rgbimage_buffer + (9 * 40 + 39) * 3;
    // The rows are packed to the trimmed width, so the last pixel starts at (9 * 40 + 39) * 3 =
    // 1197.
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{128, 128, 128}));
}

// Does not use the fixture. No progress call comes between Init and Exit, so no device has been
// opened, and Exit must still report a finished initialisation with the error flag set.
TEST(drUVCCameraExitTest, ExitWithoutADeviceMakesNoCall) {
    clCamSim cam;
    clUVCCameraDevice::set(&cam);
    drUVCCameraInit();
    drUVCCameraExit();
    EXPECT_EQ(drUVCCameraGetInitComplete(), 1);
    EXPECT_EQ(drUVCCameraGetError(), 1);
    drUVCCameraStopStreaming();
    EXPECT_EQ(drUVCCameraGetStreaming(), 0);
    clUVCCameraDevice::set(nullptr);
}

}  // namespace
