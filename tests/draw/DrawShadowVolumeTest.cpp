// The stencil shadows' volume as a model instance of the sample data's
// volume model: the road under it is darkened by half, the road under a
// volume that floats above it is not.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/StencilShadow.h"
#include "draw/DrawManager.h"
#include "draw/DrawShadowVolume.h"
#include "draw/QVTexture.h"
#include "draw/ShadowVolumeScene.h"
#include "mkdata/Mkdata.h"
#include "support/TestSupport.h"

namespace {

using nsTest::clShadowVolumeScene;

class DrawShadowVolumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RG_REQUIRE_GL(m_gl);
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
        qvCreateTextureControler();
        m_dm.reset(new clDrawManager);
    }
    void TearDown() override {
        clStencilShadow::setVolumeFactory(nullptr);
        m_dm.reset();
        if (qv_control_texture) qvDestoryTextureControler();
        m_ms.reset();
        m_rs.reset();
    }
    nsTest::clGLTestContext m_gl{64, 64};
    nsTest::clTempDir m_dir;
    nsTest::clScopedCwd m_cwd{m_dir.path()};
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clDrawManager> m_dm;
};

TEST_F(DrawShadowVolumeTest, SampleVolumeDarkensTheGroundItStands) {
    std::string error;
    ASSERT_TRUE(nsMkdata::Write("model/stencil_shadow", m_dir.path(), error)) << error;
    clShadowVolumeScene scene;
    clStencilShadow::setVolumeFactory(&clDrawShadowVolume::Make);
    clStencilShadow shadows(2);
    const int onGround = shadows.createShadow(0), above = shadows.createShadow(0);
    // The volume is 18 x 20 x 44 game units (x, y, z); at 1/50 and scaled by
    // 1.1 on placing, its z depth straddles the ground and its footprint is
    // 0.396 x 0.44, 6 and 7 pixels either side of its centre.
    shadows.setPostureMatrix(onGround, clShadowVolumeScene::Placement(0.02f, 0, 0, -5));
    shadows.setPostureMatrix(above, clShadowVolumeScene::Placement(0.02f, 0.6f, 0.6f, -2));
    shadows.drawShadow();
    EXPECT_EQ(clShadowVolumeScene::Stencil(32, 32), 1);
    EXPECT_EQ(clShadowVolumeScene::Stencil(51, 51), 0);
    EXPECT_TRUE(clShadowVolumeScene::White(32, 32)) << "the stencil pass writes no colour";
    shadows.fillShadowArea();
    EXPECT_TRUE(clShadowVolumeScene::HalfDark(32, 32));
    EXPECT_TRUE(clShadowVolumeScene::HalfDark(32 + 5, 32 + 6));
    EXPECT_TRUE(clShadowVolumeScene::White(32 + 8, 32));
    EXPECT_TRUE(clShadowVolumeScene::White(32, 32 + 9));
    EXPECT_TRUE(clShadowVolumeScene::White(51, 51)) << "a volume above the ground casts nothing";
    EXPECT_TRUE(clShadowVolumeScene::White(2, 2));
    EXPECT_EQ(m_rs->GetPushDepth(), 0);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
}

TEST_F(DrawShadowVolumeTest, MissingVolumeFileDrawsNothing) {
    clShadowVolumeScene scene;
    clStencilShadow::setVolumeFactory(&clDrawShadowVolume::Make);
    clStencilShadow shadows(1);
    ASSERT_EQ(shadows.createShadow(0), 0);  // the slot is taken all the same
    shadows.setPostureMatrix(0, clShadowVolumeScene::Placement(0.02f, 0, 0, -5));
    shadows.drawShadow();
    shadows.fillShadowArea();
    EXPECT_EQ(clShadowVolumeScene::Stencil(32, 32), 0);
    EXPECT_TRUE(clShadowVolumeScene::White(32, 32));
}

}  // namespace
