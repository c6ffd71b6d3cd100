/*
 * These tests merge a car's body or wheel textures into an offscreen buffer and compare the texels
 * read back with colours worked out by hand. A test first writes its source textures, then
 * describes a car with a construct param, turns that into clCarData, takes a buffer from the
 * fixture's pool and runs the merge on it. The sources have to exist before the merge, since it
 * looks them up by the names the car data gives. Several tests also read the global texture slots,
 * whose reference counts show whether a merge gave back what it took.
 */
#include <cmath>
#include <vector>

#include "graphics/FrameBufferObject.h"
#include "race_draw/CarData.h"
#include "race_draw/CarFBOManager.h"
#include "race_draw/CarGLFixture.h"
#include "race_draw/CarTextureMerge.h"

namespace {

using nsMkdata::stRGBA;

const char* const kDir = "data/model/car/sub_grb/";

// The fixed ids lead to the grb_col_red and grb_vinyl02 names that BodyTextures writes, so a
// changed id here needs the matching file there. Wheel 5 leads to the te37 files.
clCarConstructParam Grb(int wheel) {
    clCarConstructParam p;
    p.SetCarId(enGameCarId(1));
    p.SetColorId(enCarPartsBodyColorId(3));
    p.SetVinylId(enCarPartsVinylId(2));
    p.SetWheelId(enCarPartsWheelId(wheel));
    return p;
}

// ReadPixel takes no buffer, so the one to be read has to be bound around the call.
std::vector<int> Texel(clFrameBufferObject* fbo, int x, int y) {
    fbo->bind(false);
    std::vector<int> px = nsTest::ReadPixel(x, y);
    fbo->unbind();
    return px;
}

class CarTextureMergeTest : public nsTest::clCarGLTest {
protected:
    void SetUp() override {
        clCarGLTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the pool is built.
        if (IsSkipped() || HasFatalFailure()) return;
        m_pool = std::make_unique<clCarFBOManager>();
    }
    void TearDown() override {
        // The pool goes first, while everything the base class set up still exists.
        m_pool.reset();
        clCarGLTest::TearDown();
    }
    // Colour, a decal whose alpha rises along x, and a shadow that darkens along y.
    void BodyTextures() {
        Solid(std::string(kDir) + "grb_col_red.dds", {200, 100, 50, 255});
        // Alpha is 0, 85, 170 and 255 for x from 0 to 3; a wider texture would overflow the byte.
        Texture(std::string(kDir) + "grb_vinyl02.dds", [](int x, int) {
            return stRGBA{20, 220, 120, static_cast<uint8_t>(x * 85)};
        });
        Texture(std::string(kDir) + "grb_shadow00.dds", [](int, int y) {
            // Grey is 255, 195, 135 and 75 for y from 0 to 3.
            const uint8_t g = static_cast<uint8_t>(255 - y * 60);
            return stRGBA{g, g, g, 255};
        });
    }
    std::unique_ptr<clCarFBOManager> m_pool;
};

TEST_F(CarTextureMergeTest, BodyIsDecalOverColourTimesShadow) {
    BodyTextures();
    const clCarData data(Grb(1), false);
    clFrameBufferObject* body = m_pool->CreateBodyFBO();
    nsCarTextureMerge::MergeBodyTextures(data, body);
    const int colour[3] = {200, 100, 50}, vinyl[3] = {20, 220, 120};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // At x = 1, y = 1 the decal weighs 1/3 and the shadow 195/255, so red is (20/3 +
            // 400/3) * 0.765 = 107.
            const float a = x * 85 / 255.0f, s = (255 - y * 60) / 255.0f;
            int want[3];
            for (int k = 0; k < 3; ++k)
                want[k] = static_cast<int>(std::lround((vinyl[k] * a + colour[k] * (1 - a)) * s));
            // Each source texel covers 256 pixels, and the offset of 128 samples the middle, away
            // from blended edges.
            const std::vector<int> px = Texel(body, x * 256 + 128, y * 256 + 128);
            EXPECT_TRUE(nsTest::Near(px, want[0], want[1], want[2], 3))
                << x << "," << y << ": " << px[0] << " " << px[1] << " " << px[2] << " want " << want[0]
                << " " << want[1] << " " << want[2];
        }
    }
    // Every source texture was given back.
    for (int i = 0; i < clQVTEXCTRL::SLOT_COUNT; ++i) EXPECT_LT(qv_control_texture[i].refCount, 1) << i;
}

TEST_F(CarTextureMergeTest, MissingDecalAndShadowLeaveTheColour) {
    Solid(std::string(kDir) + "grb_col_red.dds", {200, 100, 50, 255});
    clCarConstructParam p = Grb(1);
    p.SetVinylId(enCarPartsVinylId(1));  // "0": no decal
    const clCarData data(p, false);
    ASSERT_EQ(data.GetVinylTexName(), nullptr);
    clFrameBufferObject* body = m_pool->CreateBodyFBO();
    nsCarTextureMerge::MergeBodyTextures(data, body);
    // The shadow file is missing: its placeholder is white, so only the colour shows.
    EXPECT_TRUE(nsTest::Near(Texel(body, 512, 512), 200, 100, 50, 2));
}

TEST_F(CarTextureMergeTest, TextureInSlotZeroIsMergedAndGivenBack) {
    BodyTextures();
    const clCarData data(Grb(1), false);
    // Taking the colour texture first puts it in slot 0, a valid index that the merge must not
    // mistake for no texture.
    const int slot = clQVTEXCTRL::acquireTexture(data.GetColorTexName(), GL_REPEAT);
    ASSERT_EQ(slot, 0);
    clFrameBufferObject* body = m_pool->CreateBodyFBO();
    nsCarTextureMerge::MergeBodyTextures(data, body);
    // The one reference left is this test's own: the merge has dropped its share without freeing
    // the slot.
    EXPECT_EQ(qv_control_texture[0].refCount, 1);
    EXPECT_TRUE(nsTest::Near(Texel(body, 128, 128), 200, 100, 50, 3));  // no decal, full light
    clQVTEXCTRL::releaseTexture(slot);
}

TEST_F(CarTextureMergeTest, WheelQuarterComesFromTheChosenWheel) {
    Solid(std::string(kDir) + "grb_tire_low_col.dds", {30, 30, 200, 255});
    Solid("data/model/wheel/te37/te37_tire_col2.dds", {240, 240, 0, 255});
    const clCarData data(Grb(5), false);
    clFrameBufferObject* wheel = m_pool->CreateWheelFBO();
    // USE_INDEX_MESH is on by default: the buffer's own texture is used.
    EXPECT_EQ(nsCarTextureMerge::MergeWheelTextures(data, wheel), wheel->getColorTexture());
    // The points 64 and 192 are the middles of the quarters; only the one high in both x and y
    // shows the chosen wheel, the other three the car's own tyre texture.
    EXPECT_TRUE(nsTest::Near(Texel(wheel, 192, 192), 240, 240, 0));
    for (const auto& p : {std::pair<int, int>{64, 64}, {192, 64}, {64, 192}})
        EXPECT_TRUE(nsTest::Near(Texel(wheel, p.first, p.second), 30, 30, 200)) << p.first << "," << p.second;
    for (int i = 0; i < clQVTEXCTRL::SLOT_COUNT; ++i) EXPECT_LT(qv_control_texture[i].refCount, 1) << i;

    // Off, a race car gets the compressed copy; a menu car never does.
    m_config->USE_INDEX_MESH = false;
    const unsigned dxt = nsCarTextureMerge::MergeWheelTextures(data, wheel);
    EXPECT_NE(dxt, 0u);
    EXPECT_NE(dxt, wheel->getColorTexture());
    const clCarData menu(Grb(5), true);
    EXPECT_EQ(nsCarTextureMerge::MergeWheelTextures(menu, wheel), wheel->getColorTexture());
    EXPECT_EQ(nsCarTextureMerge::MergeWheelTextures(data, nullptr), 0u);
}

TEST_F(CarTextureMergeTest, CarWithoutWheelTexturesShowsGreyNotThePreviousWheel) {
    Solid(std::string(kDir) + "grb_tire_low_col.dds", {30, 30, 200, 255});
    Solid("data/model/wheel/te37/te37_tire_col2.dds", {240, 240, 0, 255});
    clFrameBufferObject* wheel = m_pool->CreateWheelFBO();
    nsCarTextureMerge::MergeWheelTextures(clCarData(Grb(5), false), wheel);
    m_pool->ReleaseWheelFBO(wheel);

    clCarConstructParam none;
    none.m_car = GAME_CAR_NONE;  // reads no table: no wheel textures
    clFrameBufferObject* again = m_pool->CreateWheelFBO();
    // The test means something only if the pool hands back the same buffer, which still holds the
    // yellow wheel from the first merge.
    ASSERT_EQ(again, wheel);
    nsCarTextureMerge::MergeWheelTextures(clCarData(none, false), again);
    for (const auto& p : {std::pair<int, int>{64, 64}, {192, 192}})
        EXPECT_TRUE(nsTest::Near(Texel(again, p.first, p.second), 128, 128, 128, 2))
            << p.first << "," << p.second;
}

}  // namespace
