/*
 * Drives the camera manager against a simulated camera and checks the pixels it hands out. The
 * fixture puts the simulator behind the driver; a test then calls Init, repeats WaitInit until the
 * bring-up is over, calls Start with a window, and lets Update fetch and read back pictures that
 * GetBuffer cuts and scales. One picture takes three Update calls, which is why most tests make
 * three before they look. The four quadrant colours show orientation and mirroring. The last test
 * needs no GL and checks only which device a configuration file selects.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "camsim/CamSim.h"
#include "common/Config.h"
#include "graphics/GLTestContext.h"
#include "graphics/RenderState.h"
#include "support/TestSupport.h"
#include "system/CameraDeviceManager.h"
#include "system/UVC/drUVCCamera.h"

namespace {

// The colours of the generated picture's quadrants after conversion.
const int RED[3] = {239, 15, 14}, GREEN[3] = {13, 237, 14}, BLUE[3] = {15, 15, 239},
          GREY[3] = {128, 128, 128};

// The tolerance is inclusive and applies to each channel: a red of 239 passes from 235 to 243. A
// tol of 0 demands an exact match.
bool Near(const unsigned char* p, const int* c, int tol = 4) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(p[k] - c[k]) > tol) return false;
    return true;
}

// Members are declared so that the GL context is built first and destroyed last, after everything
// that may hold GL objects.
class CameraDeviceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip leaves the pointers below empty. TearDown still runs then, and resetting an empty
        // unique_ptr does nothing.
        if (!m_ctx.ok()) GTEST_SKIP() << "no X display (DISPLAY unset): GL skipped";
        m_cwd.reset(new nsTest::clScopedCwd(m_dir.path()));
        m_config.reset(new clConfig);
        m_rs.reset(new clRenderState);
        // A still picture lets tests compare fixed pixels; the test about the moving bar switches
        // this back on.
        cam.setMoving(false);
        clUVCCameraDevice::set(&cam);
        mgr.reset(new clCameraDeviceManager);
    }
    void TearDown() override {
        // The manager goes first, while the camera and the render state it was built on are still
        // in place.
        mgr.reset();
        clUVCCameraDevice::set(nullptr);
        m_rs.reset();
        m_config.reset();
        m_cwd.reset();
    }
    void Up() {
        mgr->Init();
        // Each WaitInit call advances the bring-up by one step. The limit of 20 turns a bring-up
        // that never finishes into a failed assertion instead of an endless loop.
        for (int i = 0; i < 20 && !mgr->WaitInit(); ++i) {
        }
        ASSERT_TRUE(mgr->IsDevice());
    }
    // The whole shown picture as GetBuffer cuts it: row 0 is the bottom row.
    std::vector<unsigned char> Picture() {
        // Filled with 1, not 0, so a black pixel in the result proves that GetBuffer wrote it.
        std::vector<unsigned char> px(640 * 480 * 3, 1);
        mgr->GetBuffer(reinterpret_cast<char*>(px.data()), static_cast<int>(px.size()), 640, 480, 0, 0, 640,
                       480);
        return px;
    }
    static const unsigned char* At(const std::vector<unsigned char>& px, int x, int y, int w = 640) {
        // Rows are tightly packed with three bytes a pixel: (10, 470) at width 640 is byte (470 *
        // 640 + 10) * 3 = 902430.
        return px.data() + (static_cast<size_t>(y) * w + x) * 3;
    }

    nsTest::clGLTestContext m_ctx{640, 480};
    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    std::unique_ptr<clConfig> m_config;
    std::unique_ptr<clRenderState> m_rs;
    clCamSim cam;
    std::unique_ptr<clCameraDeviceManager> mgr;
};

TEST_F(CameraDeviceManagerTest, ComesUpWithoutBlockingAndShowsTheMirroredPicture) {
    EXPECT_TRUE(mgr->WaitInit()) << "nothing to wait for before Init";
    // The device node appears only after some lookups, so WaitInit has to return false at least
    // three times.
    cam.faults().nodeAfterLookups = 3;
    mgr->Init();
    int frames = 0;
    while (!mgr->WaitInit() && frames < 50) ++frames;
    EXPECT_GE(frames, 3) << "each call does one step of the bring-up";
    ASSERT_TRUE(mgr->IsDevice());
    EXPECT_FALSE(mgr->IsError());

    mgr->Update();
    EXPECT_EQ(cam.framesServed(), 0) << "nothing before Start";
    ASSERT_TRUE(mgr->Start(0, 0, 640, 480));
    // The first call fetches a picture and the next two finish it, so three updates take just one
    // frame from the camera.
    for (int i = 0; i < 3; ++i) mgr->Update();
    EXPECT_EQ(cam.framesServed(), 1);

    // Upright and mirrored: the shown bottom left is the camera's bottom right.
    const auto px = Picture();
    EXPECT_TRUE(Near(At(px, 10, 10), GREY));
    EXPECT_TRUE(Near(At(px, 630, 10), BLUE));
    EXPECT_TRUE(Near(At(px, 10, 470), GREEN));
    EXPECT_TRUE(Near(At(px, 630, 470), RED));

    // The render target holds the same picture.
    std::vector<unsigned char> tex(640 * 480 * 3);
    glBindTexture(GL_TEXTURE_2D, mgr->GetTexture());
    // At() expects rows without padding, here 640 * 3 = 1920 bytes each.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, tex.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_TRUE(Near(At(tex, 10, 470), GREEN));
    EXPECT_TRUE(Near(At(tex, 630, 10), BLUE));

    mgr->Stop();
    mgr->Clear();
    EXPECT_EQ(Picture()[0], 0);
}

TEST_F(CameraDeviceManagerTest, AWindowReachingOutsideLeavesATransparentBandOnTheOtherSide) {
    Up();
    // Shown column x comes from camera column -100 + (639 - x). Columns 540 to 639 therefore fall
    // outside the picture: 600 maps to -61 and must be exactly black, while 500 maps to 39 and
    // must not.
    ASSERT_TRUE(mgr->Start(-100, 0, 640, 480));
    for (int i = 0; i < 3; ++i) mgr->Update();
    const auto px = Picture();
    // The missing 100 columns left of the camera picture show on the right.
    EXPECT_TRUE(Near(At(px, 600, 240), (const int[3]){0, 0, 0}, 0));
    EXPECT_TRUE(Near(At(px, 10, 470), GREEN));
    EXPECT_FALSE(Near(At(px, 500, 470), (const int[3]){0, 0, 0}, 0));
    int x0, w;
    mgr->GetBufferSize(&x0, nullptr, &w, nullptr);
    EXPECT_EQ(x0, -100) << "kept as given";
    EXPECT_EQ(w, 640);
}

TEST_F(CameraDeviceManagerTest, PhotosOfAnySizeFromTheShownPicture) {
    Up();
    ASSERT_TRUE(mgr->Start(0, 0, 640, 480));
    for (int i = 0; i < 3; ++i) mgr->Update();
    const auto full = Picture();

    // One to one: a 120 x 160 region into a 120 x 160 photo.
    std::vector<unsigned char> photo(120 * 160 * 3);
    mgr->GetBuffer(reinterpret_cast<char*>(photo.data()), static_cast<int>(photo.size()), 120, 160, 260, 160,
                   120, 160);
    bool same = true;
    // Stops at the first differing pixel. The comparison is exact, since an unscaled copy has no
    // rounding to allow for.
    for (int y = 0; y < 160 && same; ++y)
        for (int x = 0; x < 120 && same; ++x)
            same = std::equal(At(photo, x, y, 120), At(photo, x, y, 120) + 3, At(full, 260 + x, 160 + y));
    EXPECT_TRUE(same);

    // Scaled down: each quadrant of a 64 x 48 photo keeps its colour.
    std::vector<unsigned char> small(64 * 48 * 3);
    // The scale is 10 in both directions, so photo pixel (60, 44) lies near (600, 440) of the
    // shown picture, well inside the red quadrant.
    mgr->GetBuffer(reinterpret_cast<char*>(small.data()), static_cast<int>(small.size()), 64, 48, 0, 0, 640,
                   480);
    EXPECT_TRUE(Near(At(small, 5, 5, 64), GREY));
    EXPECT_TRUE(Near(At(small, 60, 44, 64), RED));

    // Too small a destination, or a window without area: nothing is written.
    std::vector<unsigned char> canary(64 * 48 * 3, 0xAB);
    // The buffer is declared one byte shorter than the 9216 the photo needs.
    mgr->GetBuffer(reinterpret_cast<char*>(canary.data()), static_cast<int>(canary.size()) - 1, 64, 48, 0, 0,
                   640, 480);
    mgr->SetCamPos(0, 0, 0, 480);
    mgr->GetBuffer(reinterpret_cast<char*>(canary.data()), static_cast<int>(canary.size()), 64, 48, 0, 0, 640,
                   480);
    // The product of two negative sizes is positive again, so the byte count alone looks right for
    // this buffer. The window without width is still set here as well.
    mgr->GetBuffer(reinterpret_cast<char*>(canary.data()), static_cast<int>(canary.size()), -64, -48, 0, 0,
                   640, 480);
    EXPECT_EQ(std::count(canary.begin(), canary.end(), 0xAB), static_cast<long>(canary.size()));
}

TEST_F(CameraDeviceManagerTest, APhotoRightAfterTheLowerHalfIsOnePicture) {
    cam.setMoving(true);
    Up();
    ASSERT_TRUE(mgr->Start(0, 0, 640, 480));
    for (int i = 0; i < 3; ++i) mgr->Update();
    mgr->Update();  // a new picture, the bar moved
    mgr->Update();  // its lower half read back
    const auto px = Picture();
    // Finds the leftmost column where all three channels exceed 200. Each quadrant colour has a
    // channel far below that, so only the bar matches; -1 means no bar in this row.
    auto barAt = [&px](int y) {
        for (int x = 0; x < 640; ++x)
            if (At(px, x, y)[0] > 200 && At(px, x, y)[1] > 200 && At(px, x, y)[2] > 200) return x;
        return -1;
    };
    // Without this check, two rows that both lack the bar would compare equal as -1. Rows 10 and
    // 470 lie in different halves, so equal columns mean both halves come from one picture.
    EXPECT_NE(barAt(10), -1);
    EXPECT_EQ(barAt(10), barAt(470));
}

TEST_F(CameraDeviceManagerTest, NoCameraOrAReleaseStopsThePicture) {
    // A single granted buffer makes the bring-up end in an error, after which Start refuses.
    cam.faults().grantedBuffers = 1;
    mgr->Init();
    for (int i = 0; i < 20 && !mgr->WaitInit(); ++i) {
    }
    EXPECT_FALSE(mgr->IsDevice());
    EXPECT_TRUE(mgr->IsError());
    EXPECT_FALSE(mgr->Start(0, 0, 640, 480));

    // The same manager recovers: Up() calls Init again, and this time enough buffers are granted.
    cam.faults().grantedBuffers = 2;
    Up();
    ASSERT_TRUE(mgr->Start(0, 0, 640, 480));
    mgr->Update();
    EXPECT_EQ(cam.framesServed(), 1);
    mgr->Release();
    // Six calls would be two full picture cycles, so a manager still running would have taken more
    // frames.
    for (int i = 0; i < 6; ++i) mgr->Update();
    EXPECT_EQ(cam.framesServed(), 1);
    EXPECT_FALSE(cam.isOpen());
}

// The program puts the generated camera behind the driver only when the
// configuration's CAMERA_SOURCE asks for it; otherwise the real device stays.
TEST(CameraSourceSetting, TheGeneratedCameraStandsInOnlyWhenAskedFor) {
    nsTest::clTempDir dir;
    const struct {
        const char* table;
        bool generated;
    } cases[] = {
        {"Key,Value,Note\nCAMERA_SOURCE,generated,\n", true},
        {"Key,Value,Note\nCAMERA_SOURCE,device,\n", false},
        {"Key,Value,Note\nJVS_DEVICE_PATH,/dev/ttyS2,\n", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        const std::string path = dir.file("config.csv");
        // Removes the file of the previous case, so the case with a null table really runs without
        // one. In the first case there is nothing to remove, and the result is ignored.
        std::remove(path.c_str());
        if (c.table) nsTest::WriteFile(path, c.table);
        // Taken before the call, so the checks below compare device identity and not just the
        // return value.
        clUVCCameraDevice* before = &clUVCCameraDevice::get();
        EXPECT_EQ(nsCamSim::InstallFromSetting(path.c_str()), c.generated) << (c.table ? c.table : "no file");
        if (c.generated) {
            EXPECT_NE(&clUVCCameraDevice::get(), before);
            EXPECT_TRUE(clUVCCameraDevice::get().isCharDevice("/dev/video0"));
        } else {
            EXPECT_EQ(&clUVCCameraDevice::get(), before);
        }
        // Undone after each case, so the generated camera of the first one is not still installed
        // when the next takes its reference.
        clUVCCameraDevice::set(nullptr);
    }
}

}  // namespace
