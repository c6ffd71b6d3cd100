#include <gtest/gtest.h>

#include <cmath>

#include "glrecorder/GLRecorder.h"
#include "seq/util/menu/common/MenuGauss.h"
#include "seq/util/menu/common/MenuSceneGLSupport.h"

namespace {

class MenuGaussTest : public nsTest::clMenuSceneGLTest {
protected:
    void TearDown() override {
        nsGLRecorder::Stop();
        clMenuSceneGLTest::TearDown();
    }
    // The background: black with a white band two rows high across the
    // middle and one two columns wide down it, both on even pixels so each
    // is one texel of the half-size target.
    void Capture(clMenuGauss& g) {
        glClearColor(0, 0, 0, 1);
        g.Begin();
        Fill(0, 384, kW, 2, 1, 1, 1, 1);
        Fill(680, 0, 2, kH, 1, 1, 1, 1);
        Fill(100, 600, 40, 30, 0.2f, 0.6f, 0.9f, 1);
        g.End();
    }
};

TEST_F(MenuGaussTest, WeightsOfDispersionSevenSumToOne) {
    clMenuGauss g;
    const float want[8] = {0.0795f, 0.0787f, 0.0764f, 0.0726f, 0.0676f, 0.0616f, 0.0551f, 0.0482f};
    float sum = g.GetWeights()[0];
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(g.GetWeights()[k], want[k], 1e-4f) << k;
    for (int k = 1; k < 8; ++k) sum += 2 * g.GetWeights()[k];
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    EXPECT_TRUE(g.WeightsChanged());
    EXPECT_EQ(g.GetAlpha(), 0.0f);
    g.SetDispersion(2);
    g.SetDispersion(clMenuGauss::kDefaultDispersion);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(g.GetWeights()[k], clMenuGauss().GetWeights()[k]);
}

TEST_F(MenuGaussTest, StrengthZeroDrawsTheCaptureBitForBit) {
    clMenuGauss g;
    Capture(g);
    m_outer->bind(false);
    nsGLRecorder::Start();
    g.Draw();
    nsGLRecorder::Stop();
    glFinish();
    const std::vector<uint8_t> got = Read(m_outer->getFrameBuffer());
    m_outer->unbind();
    EXPECT_EQ(got, Read(g.GetCaptureTarget().getFrameBuffer()));
    EXPECT_EQ(nsGLRecorder::Count("glUseProgram"), 0);  // no blur pass ran
    EXPECT_TRUE(g.WeightsChanged());
}

TEST_F(MenuGaussTest, BlurredBandsFollowTheWeightsAndCoverTheSharpCopy) {
    clMenuGauss g;
    g.SetAlpha(1);
    Capture(g);
    m_outer->bind(false);
    g.Draw();
    glFinish();
    const std::vector<uint8_t> out = Read(m_outer->getFrameBuffer());
    m_outer->unbind();
    // The result of the two passes: the half-size target's buffer 1 (one
    // swap since its first use).
    clFrameBufferObject half(FBO_MENU_BLUR_HALF);
    const int hw = half.getWidth(), hh = half.getHeight();
    ASSERT_EQ(hw, 680);
    const std::vector<uint8_t> blur = TextureRgba(half.getColorTexture(1), hw, hh);
    auto at = [&](int x, int y) { return blur[(static_cast<size_t>(y) * hw + x) * 4]; };
    const float* w = g.GetWeights();
    for (int k = -9; k <= 9; ++k) {
        const float want = std::abs(k) <= 7 ? 255.0f * w[std::abs(k)] : 0.0f;
        EXPECT_NEAR(at(100, 192 + k), want, 2.0f) << "rows, offset " << k;     // vertical pass
        EXPECT_NEAR(at(340 + k, 50), want, 2.0f) << "columns, offset " << k;  // horizontal pass
    }
    // At strength 1 the opaque blurred copy covers the sharp band.
    const uint8_t* band = &out[(static_cast<size_t>(384) * kW + 200) * 4];
    EXPECT_LT(band[0], 40);
    EXPECT_GT(band[0], 10);
}

TEST_F(MenuGaussTest, WeightsAreSentByTheFirstBlurredDrawOnly) {
    clMenuGauss g;
    g.SetAlpha(0.8f);
    Capture(g);
    m_outer->bind(false);
    nsGLRecorder::Start();
    g.Draw();
    EXPECT_EQ(nsGLRecorder::Count("glUniform1fv"), 2);  // "weight" of both programs
    EXPECT_FALSE(g.WeightsChanged());
    nsGLRecorder::Clear();
    g.Draw();
    EXPECT_EQ(nsGLRecorder::Count("glUniform1fv"), 0);
    EXPECT_EQ(nsGLRecorder::Count("glUniform1f"), 0);
    EXPECT_GT(nsGLRecorder::Count("glUseProgram"), 0);
    nsGLRecorder::Stop();
    m_outer->unbind();
}

}  // namespace
