// The generated cars on screen: drawn with the real model drawing under Xvfb
// and read back by content.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/MatrixBuilder.h"
#include "draw/DrawManager.h"
#include "draw/QVView.h"
#include "graphics/FrameBufferObject.h"
#include "race_draw/CarDisp2.h"
#include "race_draw/CarFBOManager.h"
#include "race_draw/CarGLFixture.h"
#include "system/LightControl.h"

namespace {

constexpr int W = 512, H = 128;

// Draws a row of cars into an offscreen target and reads single pixels back. SetUp fills light set
// 0 and creates the target and view, DrawRow renders the row, and Pixel samples the result, so
// DrawRow has to come first.
class CarShowroomTest : public nsTest::clCarGLTest {
protected:
    void SetUp() override {
        clCarGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("model/car", m_dir.path(), error)) << error;
        m_config->USE_CAR_SHADER = false;  // the fixed pipeline: no shader files needed
        m_lights = std::make_unique<clLightControl>();
        clLightControl::stLightSet& set = m_lights->getSet(0);
        // Equal red, green and blue keep the light neutral, so the hue of a pixel comes from the
        // car. The last component of pos is 0, which in OpenGL means a direction rather than a
        // point.
        const float amb[4] = {0.45f, 0.45f, 0.45f, 1}, dif[4] = {0.6f, 0.6f, 0.6f, 1},
                    pos[4] = {0.2f, 1, 0.4f, 0};
        for (int k = 0; k < 4; ++k) {
            // Index 0 takes the diffuse colour and index 1 the ambient one.
            set.light[0].color[0][k] = dif[k];
            set.light[0].color[1][k] = amb[k];
            set.light[0].position[k] = pos[k];
        }
        m_dm = std::make_unique<clDrawManager>();
        m_pool = std::make_unique<clCarFBOManager>();
        m_target = std::make_unique<clFrameBufferObject>(Target());
        m_view = std::make_unique<clQVVIEW>(0, 0, W, H, 30.0f, 10.0f, 3000.0f);
        m_view->setClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    }
    void TearDown() override {
        m_view.reset();
        // The pointer is static and outlives the test, so it is cleared to keep the next test from
        // finding the destroyed view.
        clQVVIEW::active = nullptr;
        m_target.reset();
        m_pool.reset();
        m_dm.reset();
        m_lights.reset();
        clCarGLTest::TearDown();
    }
    static stFrameBufferObjectParam Target() {
        // The empty braces zero the fields that are not set below.
        stFrameBufferObjectParam p{};
        p.width = W;
        p.height = H;
        p.pixel_format = p.internal_format = GL_RGBA;
        p.wrap_s = p.wrap_t = GL_CLAMP_TO_EDGE;
        p.min_filter = p.mag_filter = GL_NEAREST;
        p.pixel_type = GL_UNSIGNED_BYTE;
        p.depth = true;
        return p;
    }
    // Cars in a row along x seen from above (front towards the top of the frame).
    void DrawRow(std::vector<std::unique_ptr<clCarDisp2>>& cars, float height) {
        m_target->bind(false);
        m_view->setupView();
        // glClear obeys the depth mask: if earlier drawing had left it off, the old depth values
        // would survive and hide the new cars.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        clMatrix44f look;
        // The eye looks straight down the y axis, so y cannot serve as the up vector; z does
        // instead.
        CreateLookAtMatrix(&look, 0, height, 0, 0, 0, 0, 0, 0, 1);
        m_ms->LoadMatrix(MATRIX_VIEW, look);
        m_ms->LoadIdentity(MATRIX_MODEL);
        m_lights->setup();
        for (size_t k = 0; k < cars.size(); ++k) {
            clMatrix44f m;
            // Centres the row on x = 0 with 40 units between cars: eight cars run from (0 - 3.5) *
            // 40 = -140 to 140.
            m[12] = (static_cast<float>(k) - (cars.size() - 1) / 2.0f) * 40.0f;
            cars[k]->SetMatrix(m);
            cars[k]->Update();
            for (int pass : {0, 1, 2, 3}) cars[k]->Draw(clCarDispInterface::emDrawID(pass));
        }
        // Runs once, after the passes of the whole row and while the target is still bound, so
        // that its output lands in the same image.
        m_dm->drawAlphaMesh();
        m_target->unbind();
    }
    // The pixel where the world point (x, 0, z) of the row lands.
    std::vector<int> Pixel(int x, int y) {
        // DrawRow leaves the target unbound, so it is bound again for the read. The arguments are
        // window pixels, already projected by the caller.
        m_target->bind(false);
        std::vector<int> p = nsTest::ReadPixel(x, y);
        m_target->unbind();
        return p;
    }

    std::unique_ptr<clLightControl> m_lights;
    std::unique_ptr<clDrawManager> m_dm;
    std::unique_ptr<clCarFBOManager> m_pool;
    std::unique_ptr<clFrameBufferObject> m_target;
    std::unique_ptr<clQVVIEW> m_view;
};

// Car k in colour k, with two aero bodies, all three wings, several wheel
// families and a stripe on car 4.
TEST_F(CarShowroomTest, EightCarsInTheirColours) {
    const int aero[8] = {1, 2, 1, 1, 2, 1, 1, 1}, wing[8] = {1, 2, 3, 1, 2, 3, 1, 1},
              wheel[8] = {1, 2, 5, 6, 8, 10, 12, 1}, vinyl[8] = {1, 1, 1, 2, 1, 1, 1, 1};
    std::vector<std::unique_ptr<clCarDisp2>> cars;
    // Car ids start at 1 and the option tables at 0, hence k - 1; k also serves as the colour id.
    for (int k = 1; k <= 8; ++k)
        cars.emplace_back(
            new clCarDisp2(clCarConstructParam(false, enGameCarId(k), enCarPartsBodyColorId(k),
                                               enCarPartsVinylId(vinyl[k - 1]), enCarPartsAeroId(aero[k - 1]),
                                               enCarPartsFinId(1), enCarPartsWingId(wing[k - 1]),
                                               enCarPartsBonnetId(1), enCarPartsWheelId(wheel[k - 1]), false),
                           true, -1));
    // Must precede the sampling below, which projects with the view and projection matrices this
    // call leaves in m_ms.
    DrawRow(cars, 250.0f);

    // Bonnet pixels beside the centre line, and on it.
    auto at = [&](int k, float dx) {
        const clMatrix44f& mv = *m_ms->GetMatrix(MATRIX_VIEW);
        const clMatrix44f& pr = *m_ms->GetMatrix(MATRIX_PROJECTION);
        const int viewport[4] = {0, 0, W, H};
        float wx = 0, wy = 0;
        // Repeats the spacing of DrawRow for ids counted from 1: car 1 is at (1 - 4.5) * 40 =
        // -140, and dx = 7 samples x = -133. A change to the spacing has to be made in both
        // places.
        const float x = (k - 4.5f) * 40.0f + dx;
        // EXPECT is used because the ASSERT macros cannot appear in a function that returns a
        // value.
        EXPECT_TRUE(ProjectPosition(x, 9.0f, 13.0f, mv, pr, viewport, &wx, &wy, nullptr));
        return Pixel(static_cast<int>(wx), static_cast<int>(wy));
    };
    enum { GREY, RED, BLUE, YELLOW, GREEN, ORANGE };
    const int kind[8] = {GREY, GREY, RED, BLUE, YELLOW, GREY, GREEN, ORANGE};
    int brightness[8];
    for (int k = 1; k <= 8; ++k) {
        // Seven units off centre keeps the sample clear of the stripe on car 4, so its body colour
        // is what gets tested.
        const std::vector<int> p = at(k, 7.0f);
        const int r = p[0], g = p[1], b = p[2];
        brightness[k - 1] = r + g + b;
        SCOPED_TRACE(testing::Message() << "car " << k << ": " << r << " " << g << " " << b);
        switch (kind[k - 1]) {
            case GREY:
                // Only the spread between channels is limited, so white, silver and black all pass
                // here; the brightness comparisons after the loop tell them apart.
                EXPECT_LT(std::max({r, g, b}) - std::min({r, g, b}), 40);
                break;
            case RED:
                // Ratios rather than fixed values leave room for shading: with g at 60, r must be
                // at least 91.
                EXPECT_GT(r, 3 * g / 2);
                EXPECT_GT(r, 3 * b / 2);
                break;
            case BLUE:
                EXPECT_GT(b, 2 * r);
                EXPECT_GT(b, g);
                break;
            case YELLOW:
                EXPECT_GT(r, 2 * b);
                EXPECT_GT(g, 2 * b);
                break;
            case GREEN:
                EXPECT_GT(g, 3 * r / 2);
                EXPECT_GT(g, b);
                break;
            case ORANGE:
                // Orange needs its channels in falling order, whereas yellow needs both red and
                // green above twice the blue.
                EXPECT_GT(r, g);
                EXPECT_GT(g, b + 20);
                break;
        }
    }
    EXPECT_GT(brightness[0], brightness[5]);  // white over silver
    EXPECT_GT(brightness[5], brightness[1]);  // silver over black
    // Car 4 wears the pink single stripe along its centre line.
    const std::vector<int> stripe = at(4, 0.0f);
    // Beside the stripe the same car had to show blue above twice the red. Here red must lead
    // green by more than 60 and also beat blue, so plain body paint cannot satisfy both samples.
    EXPECT_GT(stripe[0], stripe[1] + 60) << stripe[0] << " " << stripe[1] << " " << stripe[2];
    EXPECT_GT(stripe[0], stripe[2]);
}

}  // namespace
