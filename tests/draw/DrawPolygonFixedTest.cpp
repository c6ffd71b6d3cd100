/*
 * Draws small polygons with the fixed pipeline and checks their colours and the GL state they
 * leave. Vertices with a z go through the scene's camera, while those without one are placed in
 * screen units. The fixture owns the GL scene, and its directory also holds the textures the tests
 * create. State that a test wants in force is put into the scene's render state and sent to GL
 * with Setup() before drawing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DrawScene.h"
#include "common/ScreenSize.h"
#include "draw/DrawPolygonFixed.h"
#include "mkdata/DdsFile.h"

namespace {

using nsTest::Near;
using nsTest::ReadPixel;

// A quad in front of the camera (the scene looks down -z), as a strip.
clDrawPolygonFixed<4, DrawPolygon::stVertex3D> Quad(float half, float z, const clVector4f& colour) {
    // The corners run bottom left, bottom right, top left, top right, the order a strip needs to
    // form two triangles that fill the quad. The copy fills all four vertices, so the array and
    // the template count must agree.
    clDrawPolygonFixed<4, DrawPolygon::stVertex3D> p;
    const DrawPolygon::stVertex3D v[4] = {
        {-half, -half, z, 0, 0}, {half, -half, z, 1, 0}, {-half, half, z, 0, 1}, {half, half, z, 1, 1}};
    std::memcpy(p.vertex, v, sizeof v);
    p.color = colour;
    return p;
}

class DrawPolygonFixedTest : public ::testing::Test {
protected:
    // Skipping here keeps the test bodies from running, so they can use GL without checking for it
    // themselves.
    void SetUp() override {
        if (!scene.ok()) GTEST_SKIP() << "no X display (DISPLAY unset): GL skipped";
    }
    // A 2x2 texture of one colour, in the table.
    int Texture(const char* name, nsMkdata::stRGBA c) {
        // The file has to exist before the texture is acquired by name. The colour is captured by
        // value and returned for each texel.
        nsTest::WriteFile(scene.dir.file(name), nsMkdata::WriteDds(nsMkdata::DDS_ARGB8888, 2, 2, 1, false,
                                                                   [c](int, int, int, int) { return c; }));
        return clQVTEXCTRL::getTexture(clQVTEXCTRL::acquireTexture(name, GL_REPEAT));
    }
    nsTest::clDrawScene scene;
};

TEST_F(DrawPolygonFixedTest, StartsAsAWhiteUntexturedStripWithoutDepthTest) {
    const clDrawPolygonFixed<3, DrawPolygon::stVertex> p;
    EXPECT_EQ(p.texture, 0);
    EXPECT_EQ(p.type, DrawPolygon::TRIANGLE_STRIP);
    EXPECT_FALSE(p.depthTest);
    EXPECT_EQ(p.color.x + p.color.y + p.color.z + p.color.w, 4.0f);
    for (const auto& v : p.vertex) EXPECT_EQ(v.x + v.y + v.u + v.v, 0.0f);
}

TEST_F(DrawPolygonFixedTest, TexturesOnlyPositiveNames) {
    const int green = Texture("green.dds", {0, 255, 0, 255});
    ASSERT_GT(green, 0);
    const struct {
        const char* what;
        int texture;
        clVector4f colour;
        int r, g, b;
        int leftEnv;  // the unit's mode an earlier draw left in the state
    } cases[] = {
        {"plain colour", 0, {1, 0, 0, 1}, 255, 0, 0, GL_MODULATE},
        {"texture times colour", green, {0.5f, 0.5f, 0.5f, 1}, 0, 128, 0, GL_MODULATE},
        // An untextured material leaves GL_ADD behind.
        {"texture times colour after GL_ADD", green, {0.5f, 0.5f, 0.5f, 1}, 0, 128, 0, GL_ADD},
        // A missing texture's -1 is neither bound nor created: plain colour.
        {"missing texture", -1, {0, 0, 1, 1}, 0, 0, 255, GL_MODULATE},
    };
    for (const auto& c : cases) {
        scene.clear();
        // Plants the environment mode of an earlier draw and sends it to GL, so the polygon has to
        // set its own. Under GL_ADD green plus half grey would give (128, 255, 128), not the
        // expected (0, 128, 0).
        stTextureState left = scene.rs->GetTextureState();
        left[0].tex_env = c.leftEnv;
        scene.rs->SetTextureState(left);
        scene.rs->Setup();
        auto quad = Quad(2, -10, c.colour);
        quad.texture = c.texture;
        quad.draw();
        EXPECT_TRUE(Near(ReadPixel(32, 32), c.r, c.g, c.b)) << c.what;
        EXPECT_TRUE(Near(ReadPixel(2, 2), 0, 0, 0)) << c.what;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
    }
    // Binding an unused name would create a texture under it, so this shows that -1 never reached
    // glBindTexture as a name.
    EXPECT_FALSE(glIsTexture(static_cast<GLuint>(-1)));
}

TEST_F(DrawPolygonFixedTest, DepthTestFollowsTheFlag) {
    auto near = Quad(2, -5, {0, 0, 1, 1});
    // GL writes depth only while the depth test is on. The near quad therefore needs it in both
    // rounds, or the far one would have nothing to be tested against.
    near.depthTest = true;
    auto far = Quad(2, -10, {1, 0, 0, 1});
    for (bool test : {false, true}) {
        scene.clear();
        near.draw();
        far.depthTest = test;
        far.draw();
        if (test)
            EXPECT_TRUE(Near(ReadPixel(32, 32), 0, 0, 255));
        else
            EXPECT_TRUE(Near(ReadPixel(32, 32), 255, 0, 0));
    }
}

TEST_F(DrawPolygonFixedTest, ScreenFormDrawsInScreenUnitsFromTheBottomLeft) {
    // The screen size is global. It is put back right after the draw, ahead of the checks, so that
    // other tests see the old values.
    const int w = SCREEN_W, h = SCREEN_H;
    SCREEN_W = 128;  // twice the window: one screen unit is half a pixel
    SCREEN_H = 64;
    clDrawPolygonFixed<4, DrawPolygon::stVertex> p;
    // 64 by 32 units on a 128 by 64 screen is half of each side, or 32 by 32 pixels: (28, 28) lies
    // inside, while (36, 5) and (5, 36) lie outside.
    const DrawPolygon::stVertex v[4] = {{0, 0, 0, 0}, {64, 0, 1, 0}, {0, 32, 0, 1}, {64, 32, 1, 1}};
    std::memcpy(p.vertex, v, sizeof v);
    p.color = {1, 1, 0, 1};
    scene.clear();
    p.draw();
    SCREEN_W = w;
    SCREEN_H = h;
    EXPECT_TRUE(Near(ReadPixel(5, 5), 255, 255, 0));
    EXPECT_TRUE(Near(ReadPixel(28, 28), 255, 255, 0));
    EXPECT_TRUE(Near(ReadPixel(36, 5), 0, 0, 0));
    EXPECT_TRUE(Near(ReadPixel(5, 36), 0, 0, 0));
}

TEST_F(DrawPolygonFixedTest, DrawingLeavesStateAndMatricesAsFound) {
    const int tex = Texture("t.dds", {255, 255, 255, 255});
    stWriteState w = scene.rs->GetWriteState();
    // Culling and depth testing are switched on so that a draw which turned them off and did not
    // restore them would be noticed.
    w.b.is_cull = 1;
    w.b.is_depth_test = 1;
    scene.rs->SetWriteState(w);
    scene.rs->Setup();
    const stTextureState before = scene.rs->GetTextureState();
    float projection[16], glProjection[16];
    scene.ms->GetMatrix(projection, MATRIX_PROJECTION);

    auto quad = Quad(2, -10, {1, 1, 1, 0.5f});
    quad.texture = tex;
    quad.draw();
    // Its vertices are all zero, so nothing shows; it is drawn for the screen-unit path, which has
    // to replace the projection and put it back.
    clDrawPolygonFixed<4, DrawPolygon::stVertex> flat;
    flat.texture = tex;
    flat.draw();

    EXPECT_EQ(scene.rs->GetPushDepth(), 0);
    scene.rs->Setup();  // a pop is sent to GL by the next set-up
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(scene.rs->GetTextureState()[0].enable, before[0].enable);
    EXPECT_EQ(scene.rs->GetTextureState()[0].bind_id, before[0].bind_id);
    float after[16];
    scene.ms->GetMatrix(after, MATRIX_PROJECTION);
    glGetFloatv(GL_PROJECTION_MATRIX, glProjection);
    // Compares both copies of the projection, the one tracked by the matrix stack and the one held
    // by GL, since either could be left changed on its own.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(after[i], projection[i]) << i;
        EXPECT_NEAR(glProjection[i], projection[i], 1e-6f) << i;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
