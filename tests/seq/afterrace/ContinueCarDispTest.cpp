// The continue screen's car: drawn lit at its place on GL and read back,
// driven off after a continue, and the light control and shadow manager
// left to whoever created them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "graphics/FrameBufferObject.h"
#include "graphics/GL.h"

#include "draw/DrawManager.h"
#include "race_draw/CarFBOManager.h"
#include "race_draw/ShadowManager.h"
#include "seq/ShadowSlots.h"
#include "seq/afterrace/ContinueCarDisp.h"
#include "seq/afterrace/SeqContinue.h"
#include "seq/entry/PinScreenFixture.h"
#include "system/Coin.h"
#include "system/LightControl.h"

namespace {

// Draws the continue screen's car into an offscreen buffer and judges it by the pixels read back.
// Changed() runs a draw callback over a grey ground and returns the picture with the box of the
// pixels that differ; the tests compare such boxes, the car's world matrix, the lights taken from
// the generated tables, and which light control and shadow manager remain afterwards. The tables
// have to be written before a display is built, and fibers are run out before the buffers and the
// draw manager go.
constexpr int kW = 1360, kH = 768;

// An untouched box has count 0 and x0 > x1, so the first changed pixel sets all four edges. x1 and
// y1 are inclusive.
struct stBox {
    int count = 0, x0 = kW, y0 = kH, x1 = -1, y1 = -1;  // top-left origin
    std::vector<uint8_t> px;                             // RGBA, bottom row first
    // Turns a top-left y into a bottom-first row: At(10, 0) reads row 767, at byte (767 * 1360 +
    // 10) * 4 = 4172520.
    const uint8_t* At(int x, int y) const { return &px[(size_t(kH - 1 - y) * kW + x) * 4]; }
};

class ContinueCarDispTest : public nsTest::clPinScreenTest {
protected:
    void SetUp() override {
        clPinScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        for (const char* w : {"csv/car", "model/car", "csv/load_csv/seq_camera", "csv/load_csv/seq_car_mat", "csv/load_csv/seq_lighting",
                              "csv/load_csv/seq_param"})
            ASSERT_TRUE(nsMkdata::Write(w, m_dir.path(), error)) << error;
        m_config->USE_CAR_SHADER = false;
        m_dm = std::make_unique<clDrawManager>();
        m_pool = std::make_unique<clCarFBOManager>();
        m_game->m_course = enGameCourseId(2);
        clGame::SetStGamePlayerCarId(&m_game->m_player[0], enGameCarId(2));
    }
    void TearDown() override {
        // TearDown also runs after a skipped or failed SetUp, when there may be no app.
        if (m_app) {
            m_app->KillAll();
            for (int i = 0; i < 3; ++i) m_app->Run();
        }
        m_pool.reset();
        m_dm.reset();
        clPinScreenTest::TearDown();
    }
    std::unique_ptr<clDrawManager> m_dm;
    std::unique_ptr<clCarFBOManager> m_pool;
    // Pixels `draw` changes over a grey ground, and where they lie.
    template <class Fn>
    stBox Changed(Fn draw) {
        // Takes a copy of the menu model target's settings, so turning off double buffering here
        // leaves that target as it is.
        stFrameBufferObjectParam p = m_targets->get(FBO_MENU_MODEL)->getParam();
        p.double_buffer = false;
        clFrameBufferObject outer(p);
        stBox b;
        std::vector<uint8_t>& px = b.px;
        px.resize(size_t(kW) * kH * 4);
        outer.bind(false);
        glViewport(0, 0, kW, kH);
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw();
        // Bound again by name, since draw() may have left another buffer bound for reading.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, outer.getFrameBuffer());
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        outer.unbind();
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint8_t* q = &px[(size_t(kH - 1 - y) * kW + x) * 4];
                // The distance is summed over the three channels: (132, 132, 132) gives 12 and
                // counts as ground, (133, 132, 132) gives 13 and counts as drawn. The slack covers
                // the rounding of 0.5 to 127 or 128.
                if (std::abs(q[0] - 128) + std::abs(q[1] - 128) + std::abs(q[2] - 128) <= 12) continue;
                ++b.count;
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
            }
        return b;
    }
};

TEST_F(ContinueCarDispTest, TheCarStandsInThePictureAndDrivesOffAfterAContinue) {
    nsContinue::cl2DMenuForCarDisp disp{nsContinue::stContinueCarParam()};
    stBox standing;
    for (int i = 0; i < 3; ++i) {
        Frame();
        disp.Update();
        standing = Changed([&] { disp.Draw(); });
    }
    ASSERT_GT(standing.count, 20000) << "the car is drawn";
    // The camera looks past the car's left: it stands right of centre in
    // the lower half, clear of the left and top edges.
    EXPECT_GT(standing.x0, kW / 3);
    EXPECT_LT(standing.x1, kW - 1);
    EXPECT_GT(standing.y0, kH / 3);
    EXPECT_GT((standing.x0 + standing.x1) / 2, kW / 2);
    const clMatrix44f before = disp.car->worldMatrix;
    // Standing, only the wheels turn.
    for (int i = 0; i < 30; ++i) disp.Update();
    EXPECT_EQ(disp.car->worldMatrix[12], before[12]);
    EXPECT_EQ(disp.car->worldMatrix[14], before[14]);

    disp.Launch();
    EXPECT_TRUE(disp.smokeStarted);
    EXPECT_EQ(disp.smokeMatrix[12], before[12]);
    for (int i = 0; i < 90; ++i) {
        disp.Update();
        // Draws at i = 0, 1, 10, 11 and so on, 18 of the 90 frames.
        if (i % 10 > 1) continue;  // the car moves in Update; a few frames are drawn
        // A second draw in one frame (a two-view monitor) steps no opacity.
        disp.Draw();
        const float alpha = disp.smokeAlpha;
        disp.Draw();
        ASSERT_EQ(disp.smokeAlpha, alpha) << "frame " << i;
    }
    EXPECT_GT(disp.car->pitch, 2.0f) << "the body pitches back as it goes";
    const clMatrix44f& after = disp.car->worldMatrix;
    // Entries 12 and 14 are the x and z of the translation; the height in 13 is left out, so this
    // is the way covered on the ground.
    const float moved = std::hypot(after[12] - before[12], after[14] - before[14]);
    EXPECT_GT(moved, 5.0f);
    const stBox gone = Changed([&] { disp.Draw(); });
    EXPECT_GT(gone.count, standing.count + 5000) << "it comes on towards the camera as it goes";
}

TEST_F(ContinueCarDispTest, TheGeneratedLightLinesLightTheCar) {
    nsContinue::cl2DMenuForCarDisp disp{nsContinue::stContinueCarParam()};
    // "Continue Light1" and the line after it: a key light and a fill.
    const float diffuse[2][3] = {{0.9f, 0.85f, 0.8f}, {0.25f, 0.3f, 0.45f}};
    const float direction[2][3] = {{0.3f, 1.0f, 0.6f}, {-0.7f, 0.3f, -0.5f}};
    // Fetched after the display is built, since the flags checked below are those its constructor
    // left in the current set.
    const clLightControl::stLightSet& set = m_lights->getSet(m_lights->getCurrent());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(disp.lights[i].diffuse[k], diffuse[i][k]);
            EXPECT_FLOAT_EQ(disp.lights[i].position[k], direction[i][k]);
        }
        // A fourth component of 0 makes the position a direction, as for a distant light in GL.
        EXPECT_EQ(disp.lights[i].position[3], 0.0f);
        EXPECT_TRUE(set.enable[i]);
    }
    EXPECT_TRUE(set.lighting);
    // The generated placement line moves the car nowhere.
    EXPECT_FLOAT_EQ(disp.car->yaw, nsContinue::stContinueCarParam().yaw);
    EXPECT_EQ(disp.car->position.x, 0.0f);
    EXPECT_EQ(disp.car->position.z, 0.0f);
}

TEST_F(ContinueCarDispTest, DeletesOnlyTheLightControlAndShadowManagerItCreated) {
    struct stCase {
        const char* name;
        bool lightsThere, shadowsThere;
    } cases[] = {{"both there", true, true}, {"neither there", false, false}, {"only the lights", true, false}};
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The row without lights drops the fixture's control, so that the display has to make its
        // own; the end of the loop puts one back for the next row and for TearDown.
        if (!c.lightsThere) m_lights.reset();
        std::unique_ptr<clShadowManager> shadows;
        clShadowHandle other;
        if (c.shadowsThere) {
            shadows = std::make_unique<clShadowManager>(SHADOW_TYPE_0, 512, true);
            other = shadows->CreateShadow("");
        }
        {
            // The inner block ends the display's life before the singletons are looked at.
            nsContinue::cl2DMenuForCarDisp disp{nsContinue::stContinueCarParam()};
            EXPECT_NE(clLightControl::getInstance(), nullptr);
            EXPECT_NE(clShadowManager::getInstance(), nullptr);
            EXPECT_TRUE(clShadowManager::getInstance()->IsLive(disp.car->shadow));
            disp.Update();
            disp.Draw();
        }
        EXPECT_EQ(clLightControl::getInstance(), c.lightsThere ? m_lights.get() : nullptr);
        EXPECT_EQ(clShadowManager::getInstance(), shadows.get());
        if (shadows) {
            // The car's slot is given back; the other owner's shadow stays.
            EXPECT_EQ(nsTest::FreeShadowSlots(), 7);
            EXPECT_TRUE(shadows->IsLive(other));
        }
        shadows.reset();
        if (!m_lights) m_lights = std::make_unique<clLightControl>();
    }
}

TEST_F(ContinueCarDispTest, TheScreenDrawsTheCarAndLeavesTheSharedLightControl) {
    clCoin* coin = clCoin::getInstance();
    coin->clear();
    coin->setFreePlay(false);
    coin->setCost(COIN_COST_CONTINUE, 2);
    clSeqContinueThread* f = m_app->CreateFiber<clSeqContinueThread>();
    ASSERT_NE(f, nullptr);
    m_app->RegisterDrawFiber(f);
    for (int i = 0; i < 3; ++i) m_app->Run();
    // Draw() is called directly so that the picture lands in the buffer Changed() reads.
    const stBox screen = Changed([&] { f->Draw(); });
    // The same picture without the screen's widgets: only the car display.
    nsContinue::cl2DMenuForCarDisp alone{nsContinue::stContinueCarParam()};
    alone.Update();
    const stBox car = Changed([&] { alone.Draw(); });
    ASSERT_GT(car.count, 2000);
    // The car's own dark pixels (tyres, body) show in the screen's picture.
    int dark = 0, shown = 0;
    for (int y = car.y0; y <= car.y1; ++y)
        for (int x = car.x0; x <= car.x1; ++x) {
            const uint8_t* a = car.At(x, y);
            // The grey ground sums to about 384, far above 120, so just dark car pixels are
            // compared.
            if (a[0] + a[1] + a[2] >= 120) continue;
            ++dark;
            const uint8_t* q = screen.At(x, y);
            if (std::abs(q[0] - a[0]) + std::abs(q[1] - a[1]) + std::abs(q[2] - a[2]) <= 24) ++shown;
        }
    ASSERT_GT(dark, 1000);
    // A tenth may differ, which leaves room for widgets drawn over the car.
    EXPECT_GT(shown, dark * 9 / 10);
    m_app->KillAll();
    for (int i = 0; i < 3; ++i) m_app->Run();
    EXPECT_EQ(clLightControl::getInstance(), m_lights.get());
    // `alone` is still in scope here, but it found the screen's shadow manager in place and so
    // owns none; the manager went with the screen.
    EXPECT_EQ(clShadowManager::getInstance(), nullptr);
}

}  // namespace
