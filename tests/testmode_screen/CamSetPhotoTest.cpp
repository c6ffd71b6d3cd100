// CAMERA SETTING against the generated camera: SET takes the photo of the
// shifted capture window into the player-photo image, cut from the picture
// the camera shows.
#include <memory>
#include <vector>

#include "ScreenFixture.h"
#include "camsim/CamSim.h"
#include "common/ImageResourceManager.h"
#include "common/ImageTable.h"
#include "common/PixcamImageResourceManager.h"
#include "graphics/GLTestContext.h"
#include "graphics/RenderState.h"
#include "system/CameraDeviceManager.h"
#include "testmode_screen/SeqTestModeCamSet.h"

namespace {

using namespace nsScreenTest;

class CamSetPhotoTest : public clScreenTest {
protected:
    void SetUp() override {
        if (!m_gl.ok()) GTEST_SKIP() << "no X display";
        clScreenTest::SetUp();
        m_rs = std::make_unique<clRenderState>();
        m_images.reset(clImageResourceManager::create(ImageFileList, IMAGE_FILE_COUNT));
        m_cam.setMoving(false);
        clUVCCameraDevice::set(&m_cam);
        m_manager = std::make_unique<clCameraDeviceManager>();
        m_manager->Init();
        for (int i = 0; i < 20 && !m_manager->WaitInit(); ++i) {
        }
        ASSERT_TRUE(m_manager->IsDevice());
    }
    void TearDown() override {
        m_manager.reset();
        clUVCCameraDevice::set(nullptr);
        m_images.reset();
        m_rs.reset();
        clScreenTest::TearDown();
    }
    // A frame with the camera's update, as the frame loop runs it.
    void CamFrame(uint16_t held, clFiber* f) {
        m_manager->Update();
        Frame(held, f);
    }
    nsTest::clGLTestContext m_gl{640, 480};
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clImageResourceManager> m_images;
    clCamSim m_cam;
    std::unique_ptr<clCameraDeviceManager> m_manager;
};

TEST_F(CamSetPhotoTest, SetPutsTheCropOfTheShownPictureIntoThePhoto) {
    m_store->m_camSet[0] = -2;
    m_store->m_camSet[1] = 3;
    int x = 0, y = 0, w = 0, h = 0;
    auto* f = Start<clSeqTestModeCamSetThread>();
    for (int i = 0; i < 4; ++i) CamFrame(0, f);
    m_manager->GetBufferSize(&x, &y, &w, &h);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 467);
    CamFrame(SW_UP, f);  // SET
    CamFrame(0, f);
    CamFrame(SW_ENTER, f);
    CamFrame(0, f);
    EXPECT_EQ(RedOf({"CANCEL", "SAVE SETTING"}), "SAVE SETTING");
    std::vector<unsigned char> photo(PIXCAM_BUFFER_SIZE);
    ASSERT_TRUE(m_images->getPixcamBuffer(2326, photo.data(), PIXCAM_BUFFER_SIZE));
    ASSERT_EQ(PIXCAM_BUFFER_SIZE, 120 * 160 * 3);
    auto at = [&](int px, int py) { return &photo[(static_cast<size_t>(py) * 120 + px) * 3]; };
    // The generated quadrants as the camera shows them (mirrored, row 0 at
    // the bottom), each in its corner of the photo.
    const struct {
        int x, y, rgb[3];
    } quadrants[] = {{20, 20, {128, 128, 128}},
                     {100, 20, {15, 15, 239}},
                     {20, 140, {13, 237, 14}},
                     {100, 140, {239, 15, 14}}};
    for (const auto& q : quadrants) {
        const unsigned char* p = at(q.x, q.y);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], q.rgb[k], 6) << q.x << "," << q.y << " channel " << k;
    }
    // The quadrants meet where the picture's middle lands in the 338 x 451
    // cut of the shifted window, scaled to 120 x 160: the window 3 pixels to
    // the right moves it from column 60 to 61 (4 pixels up: still row 78).
    int column = -1, row = -1;
    for (int px = 1; px < 120 && column < 0; ++px)
        if (std::abs(at(px, 20)[2] - at(px - 1, 20)[2]) > 50) column = px;
    for (int py = 1; py < 160 && row < 0; ++py)
        if (std::abs(at(20, py)[1] - at(20, py - 1)[1]) > 50) row = py;
    EXPECT_EQ(column, 61);
    EXPECT_EQ(row, 78);
    KillAll();
}

}  // namespace
