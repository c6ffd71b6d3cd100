/*
 * Renders a flat red square through clMenuModelScene over a blue picture, then reads pixels back
 * from the outer target to check colour, depth and viewport. A frame has a fixed order: paint the
 * outer target and leave it bound, Begin, draw the model, End, Flip. Targets rebuilds the target
 * table and the outer target, so a scene is created after it and lives for one pass of a loop. The
 * later tests put a 3D monitor in place, which decides whether depth is handed on and whether the
 * scene takes the size of a stereo view.
 */
#include <gtest/gtest.h>

#include "draw/Monitor3DTestSupport.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "seq/util/menu/common/MenuModelScene.h"
#include "seq/util/menu/common/MenuSceneGLSupport.h"

namespace {

class MenuModelSceneTest : public nsTest::clMenuSceneGLTest {
protected:
    void TearDown() override {
        // A test's monitor is a local of its body and is already destroyed here, so the global
        // pointer is cleared before the base class takes down the targets.
        SetGraphicsMonitor3D(nullptr);
        clMenuSceneGLTest::TearDown();
    }
    // The 2D picture: blue everywhere, depth cleared to the far plane.
    void Picture() {
        // The outer target stays bound on return, so it is the current target when the scene
        // begins; each test unbinds it after its checks.
        m_outer->bind(false);
        glClearColor(0, 0, 1, 1);
        glClearDepth(1.0);
        // glClear obeys the depth mask: with the mask left off by earlier drawing, the old depth
        // would survive.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The model: an opaque red square over the middle half of the screen at
    // depth 0.25, drawn through the render state as a model would be.
    void Model(clMenuModelScene& scene) {
        // Alpha 0 matters here: wherever the square does not cover, the picture's blue must show
        // through, as at (20, 20).
        glClearColor(0, 0, 0, 0);  // transparent black
        glClear(scene.GetTargetBuffer()->getBufferBit());
        clRenderState* rs = clRenderState::getInstance();
        clMatrixStack* ms = clMatrixStack::getInstance();
        ms->PushAll();
        // With all three matrices at identity the vertices are already in clip space: x of -0.5 to
        // 0.5 covers columns 340 to 1020 of 1360, y covers rows 192 to 576 of 768, and z = -0.5
        // becomes depth (-0.5 + 1) / 2 = 0.25.
        ms->LoadIdentity(MATRIX_PROJECTION);
        ms->LoadIdentity(MATRIX_VIEW);
        ms->LoadIdentity(MATRIX_MODEL);
        ms->SetRenderMatrix();
        rs->Push();
        stWriteState w = rs->GetWriteState();
        w.b.is_depth_test = 1;
        // The square has to write its depth, or there would be nothing but the cleared value to
        // pass to the outer target.
        w.b.is_depth_mask = 1;
        w.b.is_cull = 0;
        w.depth_func = GL_LESS;
        stColorState c = rs->GetColorState();
        c.b.is_color_blend = 0;
        c.color[0] = 1, c.color[1] = 0, c.color[2] = 0, c.color[3] = 1;
        // Without lighting, texture or blending the colour arrives unchanged, so the tests can
        // compare with exactly 255, 0, 0.
        stLightState l = rs->GetLightState();
        l.b.is_lighting = 0;
        stTextureState t = rs->GetTextureState();
        t[0].enable = false;
        rs->SetWriteState(w);
        rs->SetColorState(c);
        rs->SetLightState(l);
        rs->SetTextureState(t);
        rs->Setup();
        glBegin(GL_QUADS);
        glVertex3f(-0.5f, -0.5f, -0.5f);
        glVertex3f(0.5f, -0.5f, -0.5f);
        glVertex3f(0.5f, 0.5f, -0.5f);
        glVertex3f(-0.5f, 0.5f, -0.5f);
        glEnd();
        rs->Pop();
        rs->Setup();
        ms->PopAll();
        ms->SetRenderMatrix();
    }
    void Frame(clMenuModelScene& scene) {
        Picture();
        scene.Begin(true);
        Model(scene);
        scene.End();
        scene.Flip();
        glFinish();
    }
    std::vector<int> Colour(int x, int y) {
        const auto px = Read(m_outer->getFrameBuffer());
        // Four bytes a pixel, bottom row first: (680, 384) starts at byte (384 * 1360 + 680) * 4 =
        // 2091680. Alpha is left out of the result.
        const uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
        return {p[0], p[1], p[2]};
    }
    float Depth(int x, int y) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_outer->getFrameBuffer());
        // -1 lies outside the depth range of 0 to 1, so a read that fails cannot pass for a real
        // depth.
        float d = -1;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
        return d;
    }
};

TEST_F(MenuModelSceneTest, ModelLaysOverThePictureWithAndWithoutMultisampling) {
    for (int fsaa : {0, 4}) {
        SCOPED_TRACE(fsaa);
        Targets(fsaa);
        clMenuModelScene scene;
        Frame(scene);
        EXPECT_EQ(scene.IsMultisampled(), fsaa > 0);
        EXPECT_FALSE(scene.IsActiveView());
        EXPECT_EQ(Colour(680, 384), (std::vector<int>{255, 0, 0}));  // the model
        EXPECT_EQ(Colour(20, 20), (std::vector<int>{0, 0, 255}));    // the picture through the clear
        EXPECT_EQ(Colour(1300, 700), (std::vector<int>{0, 0, 255}));
        EXPECT_FLOAT_EQ(Depth(680, 384), 1.0f);  // no monitor: no depth reaches it
        m_outer->unbind();
    }
}

TEST_F(MenuModelSceneTest, DepthReachesTheOuterTargetWhenTheMonitorAsks) {
    // The lens type asks for the sprite and model depth.
    nsTest::clTestMonitor3D monitor;
    monitor->SetUse3D(true);
    monitor->SetMonitorType(clMonitor3D::TYPE_NFV);
    monitor->Apply();
    // Asserted, not expected: if the monitor did not ask for depth, the loop below would not
    // exercise the transfer.
    ASSERT_TRUE(monitor->UseDepthBuffer());
    for (int fsaa : {0, 4}) {  // by clDepthCopy, then by blit
        SCOPED_TRACE(fsaa);
        Targets(fsaa);
        clMenuModelScene scene;
        Frame(scene);
        EXPECT_NEAR(Depth(680, 384), 0.25f, 1e-3f);
        EXPECT_FLOAT_EQ(Depth(20, 20), 1.0f);
        EXPECT_EQ(Colour(680, 384), (std::vector<int>{255, 0, 0}));
        EXPECT_EQ(Colour(20, 20), (std::vector<int>{0, 0, 255}));
        m_outer->unbind();
    }
    // The same monitor with 3D off: the outer depth stays at the picture's 1.0, so it is the
    // setting that counts and not the mere presence of a monitor.
    monitor->SetUse3D(false);
    monitor->Apply();
    Targets(0);
    clMenuModelScene scene;
    Frame(scene);
    EXPECT_FLOAT_EQ(Depth(680, 384), 1.0f);
    m_outer->unbind();
}

TEST_F(MenuModelSceneTest, ActiveStereoViewSetsTheViewportAtBegin) {
    nsTest::clTestMonitor3D monitor;
    monitor.Stereo(clMonitor3D::TYPE_SIDE_BY_SIDE);
    const clFrameBufferObject* half = monitor->GetFBO(0);
    ASSERT_NE(half, nullptr);
    // The view's size needs both conditions: 3D switched on and one of the monitor's targets
    // bound. The second row shows that 3D alone still gives the full 1360 x 768.
    const struct {
        bool use3D, bound;
        bool active;
        int w, h;
    } cases[] = {{false, false, false, kW, kH},
                 {true, false, false, kW, kH},
                 {true, true, true, half->getWidth(), half->getHeight()}};
    for (const auto& c : cases) {
        monitor->SetUse3D(c.use3D);
        monitor->Apply();
        if (c.bound) {
            ASSERT_TRUE(monitor->BindFBO(0));
        }
        clMenuModelScene scene;
        scene.Begin(true);
        GLint vp[4] = {};
        glGetIntegerv(GL_VIEWPORT, vp);
        scene.End();
        // Asked after End on purpose: the answer given by Begin has to last until the next Begin.
        EXPECT_EQ(scene.IsActiveView(), c.active);
        EXPECT_EQ(vp[2], c.w);
        EXPECT_EQ(vp[3], c.h);
        scene.Begin(false);  // a caller that does not ask never gets the view's size
        EXPECT_FALSE(scene.IsActiveView());
        scene.End();
        if (c.bound) monitor->UnbindFBO(0);
    }
}

}  // namespace
