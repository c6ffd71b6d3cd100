// The effect pipeline's render-target sets: per-view sizing, the two rules
// that choose the target in force, the reset for a stereoscopic monitor, and a
// hub without its targets or programs.
#include <gtest/gtest.h>

#include "draw/Monitor3D.h"
#include "glrecorder/GLRecorder.h"
#include "race_draw/Bloom.h"
#include "race_draw/Blur.h"
#include "race_draw/EffectFrameBufferObject.h"
#include "race_draw/EffectGLFixture.h"
#include "race_draw/ReductionBuffer.h"

namespace {

using nsTest::clEffectGLTest;

TEST_F(clEffectGLTest, PerViewTargetsKeepTheirShareOfTheRenderSize) {
    // The game's render size in a 1360 x 768 window.
    m_shaders.reset();
    // The old target manager goes before the size overrides change, and its replacement is built
    // only after them.
    m_targets.reset();
    SCREEN_RENDER_W = 1120, SCREEN_RENDER_H = 630;
    ApplyFrameBufferObjectOverrides(1360, 768, 1120, 630, false, 0);
    m_targets = std::make_unique<clFrameBufferObjectManager>();
    // Expected sizes follow the ratio of the view to the render size, with the fraction cut off. A
    // 512 x 512 target grows by 1360 / 1120 and 768 / 630 to 621.7 x 624.2, hence 621 x 624.
    const struct {
        emFrameBufferID id;
        int w, h;
    } cases[] = {{FBO_RACE_RENDER, 1360, 768},
                 {FBO_RACE_512_A, 621, 624},
                 {FBO_REDUCTION_0, 825, 468},
                 {FBO_REDUCTION_2, 825, 468},
                 {FBO_BLUR, 388, 292}};
    for (const auto& c : cases) {
        stFrameBufferObjectParam p;
        // An assertion rather than an expectation, so that a failed call ends the test before p is
        // read.
        ASSERT_TRUE(clEffectFrameBufferObject::MakeParam(c.id, 1360, 768, &p));
        EXPECT_EQ(p.width, c.w) << c.id;
        EXPECT_EQ(p.height, c.h) << c.id;
        EXPECT_EQ(p.depth, FBOParam[c.id].depth);
        ASSERT_TRUE(clEffectFrameBufferObject::MakeParam(c.id, 1120, 630, &p));  // the render size itself
        EXPECT_EQ(p.width, FBOParam[c.id].width);
        EXPECT_EQ(p.height, FBOParam[c.id].height);
    }
}

TEST_F(clEffectGLTest, TheTargetInForceAndTheReset) {
    clMonitor3D monitor;
    monitor.set3D(true);
    monitor.setMonitorType(clMonitor3D::TYPE_SLANT_3);
    // The hub is first asked for after the monitor is installed, and its blur set then has the
    // monitor's three views. The pointer refers to a local object, so it must be withdrawn before
    // this function ends.
    SetGraphicsMonitor3D(&monitor);
    clEffectManager& h = Hub();
    clEffectFrameBufferObject& scene = *h.GetSceneSet();
    clEffectFrameBufferObject& blur = h.GetBlur()->GetTargets();
    EXPECT_EQ(blur.GetViewCount(), 3);  // the monitor type's views
    // Settings not in use: every pass takes the main targets.
    EXPECT_EQ(scene.GetShared(), scene.GetMain());
    EXPECT_EQ(blur.GetPerView(1), blur.GetMain());
    monitor.SetUseSetting(true);
    EXPECT_EQ(scene.GetShared(), scene.GetView(0));
    EXPECT_EQ(blur.GetPerView(1), blur.GetView(1));
    EXPECT_EQ(blur.GetPerView(3), blur.GetMain());  // beyond the per-view targets
    EXPECT_EQ(blur.GetPerView(-1), blur.GetMain());
    // The two groups of sets treat the count differently: scene, depth-of-field and composite sets
    // drop to one view, while blur and bloom keep three.
    h.ResetMultiBuffer(3, 200, 100);
    for (int id : {0, 1}) EXPECT_EQ(h.GetDOFSet(id)->GetViewCount(), 1);
    EXPECT_EQ(h.GetCompositeSet()->GetViewCount(), 1);
    EXPECT_EQ(scene.GetViewCount(), 1);
    EXPECT_EQ(scene.GetView(0)->getWidth(), 200);
    EXPECT_EQ(blur.GetViewCount(), 3);
    EXPECT_EQ(h.GetBloom()->GetResult().GetViewCount(), 3);
    h.ResetMultiBuffer(0, 200, 100);
    EXPECT_EQ(blur.GetViewCount(), 1);  // at least one
    // The monitor dies with this function but the hub belongs to the fixture, so both the pointer
    // and the hub go here. The references taken above dangle from then on.
    SetGraphicsMonitor3D(nullptr);
    m_hub.reset();
}

TEST_F(clEffectGLTest, ASetFreesOnlyItsOwnTargets) {
    // Framebuffer names are kept as plain numbers so that they can still be queried after the set
    // is destroyed.
    const unsigned shared = m_targets->get(FBO_RACE_RENDER)->getFrameBuffer(0);
    unsigned own = 0;
    {
        clEffectFrameBufferObject set(FBO_RACE_RENDER);
        set.ResetViews(1, W, H);
        own = set.GetView(0)->getFrameBuffer(0);
        EXPECT_FALSE(set.GetMain()->isOwner());
        EXPECT_EQ(set.GetMain()->getFrameBuffer(0), shared);
    }
    EXPECT_TRUE(glIsFramebufferEXT(shared));
    EXPECT_FALSE(glIsFramebufferEXT(own));
}

TEST_F(clEffectGLTest, AHubWithoutTargetsOrProgramsCompositesNothing) {
    for (int missing = 0; missing < 2; ++missing) {
        SCOPED_TRACE(missing == 0 ? "no shader table" : "no render targets");
        if (missing == 0) m_shaders.reset();
        if (missing == 1) {
            // The shader table returns for the second pass, so that the missing targets alone keep
            // the hub from being ready.
            m_shaders = std::make_unique<clShaderManager>();
            m_targets.reset();
        }
        clEffectManager& h = Hub();
        // Both effects are switched on, so the zero counts below cannot come from effects being
        // disabled.
        h.m_nitro_dof = h.m_bloom_enable = true;
        EXPECT_FALSE(h.IsReady());
        Ortho();
        nsGLRecorder::Start();
        h.BeginScene();
        SceneState();
        Rect(0, 0, 1, 1, 0, 90, 90, 90);
        h.DrawParticle();
        h.EndScene();
        h.DrawFrameBuffer();
        nsGLRecorder::Stop();
        EXPECT_EQ(nsGLRecorder::Count("glUseProgram"), 0);
        EXPECT_EQ(nsGLRecorder::Count("glBindFramebufferEXT"), 0);
        EXPECT_EQ(At(Picture(), 10, 10), 90);  // the scene drew straight into the window
        // The hub goes before the next pass changes what is missing.
        m_hub.reset();
    }
}

}  // namespace
