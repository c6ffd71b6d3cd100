// The live camera screen, started by its test (no flow starts it): a single
// cabinet's length, the camera rule of the floating notice, and the
// generated camera's picture inside the screen's rectangle, read back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "camsim/CamSim.h"
#include "common/ScreenSize.h"
#include "graphics/DrawScreen.h"
#include "graphics/GL.h"
#include "seq/AttractFixture.h"
#include "seq/PixcamCapture.h"
#include "seq/SeqLiveCameraDemo.h"
#include "system/CameraDeviceManager.h"
#include "system/CoinErrorProc.h"
#include "system/UVC/drUVCCamera.h"

namespace {

// Runs the live camera screen against a simulated camera and checks its layout, its notice rule,
// its picture and its clean-up. SetUp builds the game's managers around the simulator, and the
// tests then create the screen as a fiber and advance it with Frame. Shot draws the screen into a
// texture and hands back its pixels, so the picture is judged by colour at chosen points. The
// tests share the camera manager's error state: it tells whether the screen has brought the camera
// up or released it.
class SeqLiveCameraDemoTest : public nsTest::clAttractTest {
protected:
    // Builds everything here without calling the base SetUp, although TearDown does end in the
    // base's. A failed ASSERT in the loop returns early, leaving the later pointers null.
    void SetUp() override {
        m_gl = std::make_unique<nsTest::clGLTestContext>();
        RG_REQUIRE_GL(*m_gl);
        // Half of 1360 is 680, the same centre as in the quad test, so both tests use the
        // rectangle x 367..993.
        SCREEN_W = 1360;
        SCREEN_H = 768;
        std::string error;
        for (const char* w : {"csv/config", "csv/platform", "csv/menu_param", "csv/load_csv/seq_param",
                              "anime/resource", "anime/resource/attract_screens", "anime/resource/attract_logo"})
            ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
        m_cwd = std::make_unique<nsTest::clScopedCwd>(m_dir.path());
        std::ostringstream quiet;
        nsProgramEntry::CreateSaveDirectories(quiet);
        m_config = std::make_unique<clConfig>();
        m_config->USE_SYNC_CONTROL = false;
        m_config->USE_CAMERA_DEVICE = true;
        m_rs = std::make_unique<clRenderState>();
        m_ms = std::make_unique<clMatrixStack>();
        m_csv = std::make_unique<clCSVObjectManager>(16u);
        clAppSystem::create();
        m_store = std::make_unique<clTestMode>();
        m_game = std::make_unique<clGame>();
        m_game->m_pcbId = 0;
        m_attract = std::make_unique<clAtractGame>();
        m_app = std::make_unique<clApplication>();
        m_errors = std::make_unique<clCoinErrorProc>();
        m_sim.setMoving(false);
        // The simulator is installed before the manager is constructed. Nothing here calls Init:
        // each test, or the screen itself, brings the camera up.
        clUVCCameraDevice::set(&m_sim);
        m_camera = std::make_unique<clCameraDeviceManager>();
    }
    void TearDown() override {
        // The fibers end first because a screen that ends still releases the camera and sets the
        // error object's m_enable; both must exist until then. m_app is null when SetUp stopped
        // early.
        if (m_app) KillAll();
        m_camera.reset();
        // The device pointer refers to a member of this fixture, so it is cleared before the
        // fixture is destroyed.
        clUVCCameraDevice::set(nullptr);
        m_errors.reset();
        clAttractTest::TearDown();
    }
    // A frame as the frame loop runs it for the camera: the fibers, then the
    // camera's picture update on the main thread.
    void Frame() {
        Step();
        m_camera->Update();
    }
    // The screen's Draw into an off-screen target of the screen's size; RGB, bottom row first.
    std::vector<unsigned char> Shot(clSeqSeqLiveCameraDemoThread* screen) {
        GLuint fbo = 0, colour = 0;
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SCREEN_W, SCREEN_H, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        glViewport(0, 0, SCREEN_W, SCREEN_H);
        // Clearing to black means a lit pixel can only come from the Draw below.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        screen->Draw();
        glFinish();
        std::vector<unsigned char> px(size_t(SCREEN_W) * SCREEN_H * 3);
        // The buffer has exactly three bytes per pixel, so rows must be packed without padding
        // whatever the width.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, SCREEN_W, SCREEN_H, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &colour);
        return px;
    }

    std::unique_ptr<clCoinErrorProc> m_errors;
    clCamSim m_sim;
    std::unique_ptr<clCameraDeviceManager> m_camera;
};

TEST(SeqLiveCameraDemoTables, PictureQuadSitsInTheMiddleOfTheScreen) {
    // The odd width shows the halving is done in integers: 1361 / 2 gives 680, and the edges lie
    // 313 to either side, at 367 and 993. The larger y carries v = 1.
    const clDrawScreen q = clSeqSeqLiveCameraDemoThread::PictureQuad(1361, 7);  // w / 2 is 680
    const float want[4][4] = {{367, 747, 0, 1}, {367, 281, 0, 0}, {993, 747, 1, 1}, {993, 281, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(q.vertex[i].x, want[i][0]) << i;
        EXPECT_FLOAT_EQ(q.vertex[i].y, want[i][1]) << i;
        EXPECT_FLOAT_EQ(q.vertex[i].u, want[i][2]) << i;
        EXPECT_FLOAT_EQ(q.vertex[i].v, want[i][3]) << i;
    }
    EXPECT_EQ(q.texture, 7);
}

TEST_F(SeqLiveCameraDemoTest, CameraRuleDecidesTheNotice) {
    m_camera->Init();
    // The wait is bounded, so a camera that never comes up fails the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 20 && !m_camera->WaitInit(); ++i) {
    }
    ASSERT_FALSE(m_camera->IsError());
    const struct {
        int mode;       // 1 AUTO, 0 MANUAL
        int manualOn;   // the camera-on choice
        bool broken;    // the camera reports an error
        // In AUTO the notice follows the camera's error alone. In MANUAL it shows when the choice
        // is off or the camera is in error, so {0, 0, false} expects it although the camera works.
        bool notice;
    } cases[] = {{1, 0, false, false}, {1, 1, true, true}, {0, 0, false, true}, {0, 1, false, false},
                 {0, 1, true, true}};
    for (const auto& c : cases) {
        if (c.broken) {
            // Releasing the camera is what puts it into the error state.
            m_camera->Release();
        }
        m_store->m_cameraMode = uint8_t(c.mode);
        m_store->m_manualCamera = uint8_t(c.manualOn);
        EXPECT_EQ(clSeqSeqLiveCameraDemoThread::CameraNotice(), c.notice)
            << c.mode << " " << c.manualOn << " " << c.broken;
        // Bring the camera up again so that the next case starts from a working one.
        if (c.broken) {
            m_camera->Init();
            for (int i = 0; i < 20 && !m_camera->WaitInit(); ++i) {
            }
        }
    }
}

TEST_F(SeqLiveCameraDemoTest, ASingleCabinetShowsTheLivePictureForTenSeconds) {
    clSeqSeqLiveCameraDemoThread* screen = m_app->CreateFiber<clSeqSeqLiveCameraDemoThread>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetLinkImageIndex(), 0);
    // No frame has run yet, so the bring-up already begins while the fiber is being created.
    EXPECT_TRUE(screen->GetCapture().m_initialising) << "the camera in error is brought up again";
    int frames = 0;
    std::vector<unsigned char> shot;
    // The limit of 2000 ends the loop if the screen never finishes; the frame count below then
    // fails.
    while (LiveFibers() > 0 && frames < 2000) {
        Frame();
        ++frames;
        // Frame 300 is halfway through the picture's 600, well after the camera has started, and
        // the screen still exists to be drawn.
        if (frames == 300) {
            EXPECT_TRUE(screen->GetCapture().m_started);
            EXPECT_TRUE(screen->IsCreditShown());
            EXPECT_EQ(int(m_game->m_scene), 5);
            EXPECT_FALSE(m_game->m_mergeIdleScreen);
            shot = Shot(screen);
        }
    }
    // Without a fader the fades take no frames: 600 frames of picture, then the end.
    EXPECT_EQ(frames - 1, 600);
    EXPECT_EQ(m_app->m_next_seq, 0);
    EXPECT_TRUE(m_game->m_mergeIdleScreen);

    ASSERT_FALSE(shot.empty());
    // Inside the rectangle (x 367..993, y 281..747 upwards) the camera's
    // coloured quadrants; outside it nothing of the screen's own.
    auto at = [&](int x, int y) { return &shot[(size_t(y) * SCREEN_W + x) * 3]; };
    auto lit = [](const unsigned char* p) { return p[0] + p[1] + p[2] > 60; };
    int inside = 0, samples = 0;
    for (int y = 300; y < 730; y += 20)
        for (int x = 390; x < 970; x += 20, ++samples) inside += lit(at(x, y));
    // The grid has 22 rows of 29 points, 638 samples; 638 * 9 / 10 is 574, so at least 575 must be
    // lit.
    EXPECT_GT(inside, samples * 9 / 10);
    // Row 100 lies below the rectangle and row 760 above its top edge at 747, so even x = 680, in
    // the middle, must be dark.
    for (int y : {100, 760})
        for (int x : {100, 680, 1300}) EXPECT_FALSE(lit(at(x, y))) << x << "," << y;
    // The four quadrants differ: red, green, blue and grey show somewhere inside.
    int strongRed = 0, strongGreen = 0, strongBlue = 0;
    for (int y = 300; y < 730; y += 20)
        for (int x = 390; x < 970; x += 20) {
            const unsigned char* p = at(x, y);
            // One channel must be high and both others low, so a grey pixel, with its channels
            // equal, counts for none of the three.
            strongRed += p[0] > 200 && p[1] < 60 && p[2] < 60;
            strongGreen += p[1] > 200 && p[0] < 60 && p[2] < 60;
            strongBlue += p[2] > 200 && p[0] < 60 && p[1] < 60;
        }
    EXPECT_GT(strongRed, 0);
    EXPECT_GT(strongGreen, 0);
    EXPECT_GT(strongBlue, 0);
}

TEST_F(SeqLiveCameraDemoTest, EndedEarlyItReleasesTheCameraItBroughtUp) {
    clSeqSeqLiveCameraDemoThread* screen = m_app->CreateFiber<clSeqSeqLiveCameraDemoThread>();
    for (int i = 0; i < 50; ++i) Frame();
    ASSERT_TRUE(screen->GetCapture().m_started);
    // Checked before the kill, so that the error seen afterwards can only come from the screen's
    // ending.
    EXPECT_FALSE(m_camera->IsError());
    // Set to false by hand so that finding it true after KillAll proves the ending screen switched
    // it back on.
    m_errors->m_enable = false;
    KillAll();  // a coin: the frame loop ends the screen
    EXPECT_TRUE(m_errors->m_enable);
    EXPECT_TRUE(m_camera->IsError()) << "released: the next screen brings it up again";
}

}  // namespace
