// The monitor test's patterns drawn through the sprite layer from the
// generated pictures and read back from GL.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "common/SpriteManager.h"
#include "common/SpriteStereo.h"
#include "common/SpriteTestSupport.h"
#include "draw/Monitor3DTestSupport.h"
#include "graphics/FrameBufferObjectManager.h"
#include "testmode_screen/SeqTestModeMonitor.h"

namespace {

using nsScreenTest::SW_DOWN;
using nsScreenTest::SW_ENTER;
using nsScreenTest::SW_UP;

// Adds to the sprite fixture what a test-mode screen needs to run: the config, the app system, the
// merged input with its scripted cabinet, and the fiber slots. Tests step a screen with Frame,
// Enter or StereoFrame, then check single pixels through At.
class MonitorPictureTest : public nsTest::clSpriteTest {
protected:
    void SetUp() override {
        nsTest::clSpriteTest::SetUp();
        // GoogleTest calls TearDown even when SetUp skips or fails, so a return here or at the
        // ASSERT below leaves m_app null, which TearDown checks before it touches the input
        // device.
        if (IsSkipped() || HasFatalFailure()) return;
        m_target = std::make_unique<nsTest::clColorTarget>(kW, kH);
        ASSERT_TRUE(m_target->complete());
        for (int id : {51, 2, 62, 243}) Picture(id);
        m_config = std::make_unique<clConfig>();
        clAppSystem::create();
        clInputDevice::create();
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_JAMMA);
        m_app = new clApplication;
        clSpriteManager::setDefault(&m_sprites);
    }
    void TearDown() override {
        clSpriteManager::setDefault(nullptr);
        if (m_app) {
            m_app->KillAll();
            m_app->Run();
            m_app->Run();
            delete m_app;
            delete clInputDevice::getInstance();
            clAppSystem::destroy();
        }
        m_target.reset();
        m_config.reset();
        nsTest::clSpriteTest::TearDown();
    }
    // One frame with `held` down: the fiber's step, then its drawing.
    void Frame(clFiber* f, uint16_t held = 0) {
        m_cabinet.raw.switches = held;
        clInputDevice::getInstance()->update();
        m_app->Run();
        // Mid-grey reads back as about 128, so a spot that no sprite covered fails both the black
        // and the white checks.
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        m_sprites.begin();
        nsTestMode::BeginFrame();
        f->Draw();
        m_sprites.end();
        m_sprites.draw(0, 0, 0, 0);
    }
    // The frame without switches comes first so that ENTER goes down anew: two calls in a row are
    // two presses, not one hold. The picture left on return is that of the ENTER frame.
    void Enter(clFiber* f) {
        Frame(f);
        Frame(f, SW_ENTER);
    }
    // One frame as the loop draws it with stereo on: the screen into each
    // view the display asks for, then the merge into the picture.
    void StereoFrame(clFiber* f, clMonitor3D& m) {
        m_cabinet.raw.switches = 0;
        clInputDevice::getInstance()->update();
        // The fiber is stepped once for the whole frame; only its Draw is repeated for each view,
        // so the pattern does not advance between the eyes.
        m_app->Run();
        m.Apply();
        clSpriteStereo::set(m.GetSpriteStereo());
        for (int v = 0; v < m.GetScreenMax(); ++v) {
            if (!m.IsUseScreen(v) || !m.BindFBO(v)) continue;
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            m_sprites.begin();
            nsTestMode::BeginFrame();
            f->Draw();
            m_sprites.end();
            m_sprites.draw(0, 0, 0, 0);
            m.UnbindFBO(v);
        }
        // The stereo setting is dropped once the views are drawn, then the target and its full
        // viewport are put back so that the merge lands where At reads.
        clSpriteStereo::set(nullptr);
        m_target->bind();
        glViewport(0, 0, kW, kH);
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        m.DrawMerge();
    }
    // x and y count from the top left, while GL counts rows from the bottom: y 200 reads row 768 -
    // 1 - 200 = 567.
    static std::vector<int> At(int x, int y) {
        glFinish();
        return nsTest::ReadPixel(x, kH - 1 - y);
    }
    static std::string Str(const std::vector<int>& p) {
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }
    static constexpr int kW = 1360, kH = 768;
    std::unique_ptr<nsTest::clColorTarget> m_target;
    std::unique_ptr<clConfig> m_config;
    nsScreenTest::clScriptCabinet m_cabinet;
    clApplication* m_app = nullptr;
    clSpriteManager m_sprites{64};
};

TEST_F(MonitorPictureTest, PatternsFillTheScreen) {
    auto* f = m_app->CreateFiber<clSeqTestModeMonitorThread>();
    ASSERT_NE(f, nullptr);
    Frame(f);
    Frame(f, SW_DOWN);
    Enter(f);
    // Eight bars over the grey ramp of the lower quarter.
    const int bars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                            {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    for (int k = 0; k < 8; ++k) {
        // A bar is 1360 / 8 = 170 wide, so this is its middle: 85 for the first, 1275 for the
        // last. Row 200 is well above the ramp, which begins at 576.
        const std::vector<int> p = At(85 + 170 * k, 200);
        EXPECT_TRUE(nsTest::Near(p, bars[k][0], bars[k][1], bars[k][2], 8)) << k << ": " << Str(p);
    }
    const std::vector<int> dark = At(20, 700), light = At(1340, 700);
    EXPECT_LT(dark[0], 40) << Str(dark);
    EXPECT_GT(light[0], 215) << Str(light);
    EXPECT_NEAR(light[0], light[2], 8);

    Enter(f);  // back on the list, CROSSHATCH selected
    Enter(f);
    EXPECT_TRUE(nsTest::Near(At(64, 100), 255, 255, 255, 8)) << Str(At(64, 100));
    EXPECT_TRUE(nsTest::Near(At(100, 128), 255, 255, 255, 8)) << Str(At(100, 128));
    EXPECT_TRUE(nsTest::Near(At(96, 96), 0, 0, 0, 8)) << Str(At(96, 96));

    Enter(f);
    Enter(f);
    EXPECT_TRUE(nsTest::Near(At(700, 400), 255, 255, 255, 8)) << Str(At(700, 400));

    Enter(f);
    Enter(f);
    // The stripe edge at 160 has moved 6, then 12 pixels left.
    EXPECT_TRUE(nsTest::Near(At(150, 20), 160, 160, 0, 12)) << Str(At(150, 20));
    // With the edge at 154, 150 is still in the left stripe and 156 already in the right one. The
    // next frame puts the edge at 148, so 150 changes too.
    EXPECT_TRUE(nsTest::Near(At(156, 20), 0, 0, 160, 12)) << Str(At(156, 20));
    Frame(f);
    EXPECT_TRUE(nsTest::Near(At(150, 20), 0, 0, 160, 12)) << Str(At(150, 20));
}

TEST_F(MonitorPictureTest, TheStereoPatternShowsEachEyeInItsHalfAndFlipSwapsThem) {
    Picture(485);  // red "L"
    Picture(486);  // blue "R"
    clFrameBufferObjectManager targets;
    nsTest::clTestMonitor3D monitor;
    monitor.Stereo(clMonitor3D::TYPE_SIDE_BY_SIDE);
    auto* f = m_app->CreateFiber<clSeqTestModeMonitorThread>();
    ASSERT_NE(f, nullptr);
    Frame(f);
    Frame(f, SW_UP);  // 3D VIEW PATTERN
    Enter(f);
    const int red[3] = {255, 0, 0}, blue[3] = {0, 0, 255};
    for (bool flip : {false, true}) {
        monitor->SetFlip(flip);
        StereoFrame(f, *monitor);
        const int* left = flip ? blue : red;
        const int* right = flip ? red : blue;
        for (int y : {20, 740}) {
            // Each half is 680 wide, so 20 lies in the left one and 700 in the right. Rows 20 and
            // 740 check the picture near its top and its bottom.
            const std::vector<int> l = At(20, y), r = At(kW / 2 + 20, y);
            EXPECT_TRUE(nsTest::Near(l, left[0], left[1], left[2], 8))
                << "flip " << flip << " y " << y << ": " << Str(l);
            EXPECT_TRUE(nsTest::Near(r, right[0], right[1], right[2], 8))
                << "flip " << flip << " y " << y << ": " << Str(r);
        }
    }
}

}  // namespace
