// The light editor's markers on GL (read back) and its text panel: axis
// lines in red, green and blue around the marker centre, a line and a dot per
// light in yellow, cyan, magenta, the first light turning with the camera,
// and the panel only while the editor is on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/MatrixBuilder.h"
#include "debug/AdjustParam.h"
#include "debug/DebugScreen.h"
#include "graphics/GL.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"

namespace {

constexpr int kSize = 128;  // pixels; the view spans -20..20 world units

class ViewerLightTest : public ::testing::Test {
protected:
    void SetUp() override {
        RG_REQUIRE_GL(m_gl);
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
        clMatrix44f ortho;
        CreateOrthoMatrix(&ortho, -20, 20, -20, 20, -100, 100);
        m_ms->LoadMatrix(MATRIX_PROJECTION, ortho);
        m_ms->LoadIdentity(MATRIX_MODEL);
        nsDebugScreen::SetRecording(true);
        nsDebugScreen::ClearTexts();
    }
    void TearDown() override {
        nsDebugScreen::SetRecording(false);
        nsDebugScreen::ClearTexts();
        m_ms.reset();
        m_rs.reset();
    }
    // The markers drawn under `view`; RGB rows from the bottom.
    std::vector<unsigned char> Drawn(clViewerLight& light, const clMatrix44f& view) {
        m_ms->LoadMatrix(MATRIX_VIEW, view);
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        light.Draw();
        glFinish();
        std::vector<unsigned char> px(kSize * kSize * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize, kSize, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    // Whether a pixel within one of world (x, y) has the colour (lines are
    // one pixel wide and may fall on either side of a pixel edge).
    static bool Has(const std::vector<unsigned char>& px, float x, float y, int r, int g, int b) {
        const int i0 = int((x + 20) / 40 * kSize), j0 = int((y + 20) / 40 * kSize);
        for (int j = j0 - 1; j <= j0 + 1; ++j)
            for (int i = i0 - 1; i <= i0 + 1; ++i) {
                if (i < 0 || j < 0 || i >= kSize || j >= kSize) continue;
                const unsigned char* p = &px[(size_t(j) * kSize + i) * 3];
                if (std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40)
                    return true;
            }
        return false;
    }

    nsTest::clGLTestContext m_gl{kSize, kSize};
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
};

TEST_F(ViewerLightTest, AxisLinesAndLightMarkersTheFirstTurningWithTheCamera) {
    clViewerLight light(2);
    light.m_dir[0] = clVector3f(0, 1, 0);   // straight up, relative to the camera
    light.m_dir[1] = clVector3f(0, -1, 0);  // straight down in the world
    const clMatrix44f identity;
    std::vector<unsigned char> px = Drawn(light, identity);
    EXPECT_TRUE(Has(px, 10, 0, 255, 0, 0)) << "x axis";
    EXPECT_TRUE(Has(px, -10, 0, 255, 0, 0));
    EXPECT_TRUE(Has(px, 0, 6, 255, 255, 0)) << "light 0 over the y axis";
    EXPECT_TRUE(Has(px, 0, -6, 0, 255, 255)) << "light 1 over the y axis";
    EXPECT_TRUE(Has(px, 0, -15, 0, 255, 255)) << "light 1's dot at 15";

    // The camera rolled a quarter turn: the view maps world x onto screen y.
    clMatrix44f roll;
    roll[0] = 0, roll[1] = 1, roll[4] = -1, roll[5] = 0;
    px = Drawn(light, roll);
    // Light 0 still points up on the screen; light 1 (world down) now points
    // to screen +x, and the world's x axis (red) stands vertical.
    EXPECT_TRUE(Has(px, 0, 6, 255, 255, 0)) << "light 0 turns with the camera";
    EXPECT_TRUE(Has(px, 6, 0, 0, 255, 255)) << "light 1 stays in the world";
    EXPECT_TRUE(Has(px, 0, -10, 255, 0, 0)) << "the x axis, turned";
    EXPECT_TRUE(Has(px, -10, 0, 0, 255, 0)) << "the y axis, turned";
}

TEST_F(ViewerLightTest, PanelOnlyWithTheEditorOnAndNoLightMarkerWithoutLights) {
    clViewerLight none(0);
    const std::vector<unsigned char> px = Drawn(none, clMatrix44f());
    EXPECT_TRUE(Has(px, 10, 0, 255, 0, 0)) << "axis lines without lights";
    EXPECT_TRUE(nsDebugScreen::Texts().empty());

    clViewerLight light(1);
    light.m_angle[0] = clVector2f(12.5f, -30);
    light.m_dir[0] = clVector3f(0.25f, -0.5f, 0.83f);
    light.m_light[0].diffuse[1] = 0.75f;
    light.m_select = 2;
    Drawn(light, clMatrix44f());
    EXPECT_TRUE(nsDebugScreen::Texts().empty()) << "the panel waits for the editor";
    light.m_display = true;
    Drawn(light, clMatrix44f());
    const std::vector<nsDebugScreen::stText> texts = nsDebugScreen::Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].x, 432);
    EXPECT_EQ(texts[0].y, 20);
    const std::string want =
        "[Light 0]\n  [Position]\n    12.5, -30.0\n      (0.25, -0.50, 0.83)\n  [Color]\n"
        "    Diffuse R: 0.00\n -> Diffuse G: 0.75\n    Diffuse B: 0.00\n    Ambient R: 0.00\n"
        "    Ambient G: 0.00\n    Ambient B: 0.00\n    Specular R: 0.00\n    Specular G: 0.00\n"
        "    Specular B: 0.00\n";
    EXPECT_EQ(texts[0].text, want);
    EXPECT_EQ(clViewerLight(0).PanelText(), "");
}

}  // namespace
