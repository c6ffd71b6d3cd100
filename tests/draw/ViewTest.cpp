#include <gtest/gtest.h>

#include "draw/Monitor3DTestSupport.h"
#include "draw/QVView.h"
#include "graphics/FrameBufferObjectManager.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"

namespace {

TEST(View, PlanesOfASymmetricView) {
    const clQVVIEW v(0, 0, 100, 100, 90.0f, 1.0f, 100.0f);
    EXPECT_NEAR(v.planes[clQVVIEW::PLANE_TOP][1], 0.7071f, 1e-4);
    EXPECT_NEAR(v.planes[clQVVIEW::PLANE_TOP][2], 0.7071f, 1e-4);
    EXPECT_NEAR(v.planes[clQVVIEW::PLANE_LEFT][0], -0.7071f, 1e-4);
    EXPECT_NEAR(v.planes[clQVVIEW::PLANE_LEFT][2], 0.7071f, 1e-4);
    EXPECT_NEAR(v.planes[clQVVIEW::PLANE_BOTTOM][1], -0.7071f, 1e-4);
    EXPECT_TRUE(std::signbit(v.planes[clQVVIEW::PLANE_RIGHT][3]));
    EXPECT_FLOAT_EQ(v.aspect, 1.0f);
    EXPECT_FLOAT_EQ(v.cullFar, 100.0f);
    EXPECT_FALSE(v.dirty);
}

TEST(View, ShiftedViewSeesTheShiftedRange) {
    clQVVIEW v(0, 0, 100, 100, 90.0f, 0.1f, 100.0f);
    v.setPerspectiveCenterX(0.5f);
    v.setFrustum();
    // At distance 1 the visible x range is -1.5 .. 0.5.
    const struct {
        float x;
        bool visible;
    } cases[] = {{-1.49f, true}, {-1.51f, false}, {0.49f, true}, {0.51f, false}};
    for (const auto& c : cases) EXPECT_EQ(v.chkFrustum(clVector3f(c.x, 0, -1), 0.0f), c.visible) << c.x;
}

TEST(View, SphereTests) {
    clQVVIEW v(0, 0, 100, 100, 90.0f, 5.0f, 100.0f);
    const struct {
        clVector3f c;
        float r;
        bool sphere, squared;  // chkFrustum(r), chkFrustumX2(r * r)
    } cases[] = {
        {{0, 0, -105}, 4, false, false},                                 // beyond the cull distance
        {{0, 0, -105}, 6, true, true},    {{0, 0, -1}, 3, true, false},  // between the near plane and the eye
        {{0, 0, -1}, 5, true, true},      {{0, 0, 9}, 3, false, false},  // behind the eye
        {{0, 0, -50}, 1, true, true},     {{60, 0, -50}, 5, false, false},  // right of the view
        {{0, -60, -50}, 5, false, false},                                   // below it
        {{53, 0, -50}, 5, true, true},                                      // straddling the right plane
    };
    for (const auto& c : cases) {
        EXPECT_EQ(v.chkFrustum(c.c, c.r), c.sphere) << c.c.x << "," << c.c.y << "," << c.c.z << " r " << c.r;
        EXPECT_EQ(v.chkFrustumX2(c.c, c.r * c.r), c.squared)
            << c.c.x << "," << c.c.y << "," << c.c.z << " r " << c.r;
    }
    v.frustumCheck = false;
    EXPECT_TRUE(v.chkFrustum(clVector3f(0, 0, 1000), 0));
    EXPECT_TRUE(v.chkFrustumX2(clVector3f(0, 0, 1000), 0));
    // A cull distance of 0 gives zero planes, which pass every side test.
    clQVVIEW z(0, 0, 100, 100, 90.0f, 5.0f, 100.0f);
    EXPECT_FLOAT_EQ(z.setCullFar(0.0f), 100.0f);
    z.setFrustum();
    EXPECT_FLOAT_EQ(z.planes[clQVVIEW::PLANE_LEFT][0], 0.0f);
}

TEST(View, SettersMarkOnlyChanges) {
    clQVVIEW v(0, 0, 100, 50, 45.0f, 1.0f, 1000.0f);
    v.setClip(1000.0f, 1.0f);
    v.setViewSize(100, 50);
    v.setProjection(45.0f);
    v.setClearDepthZ(1000.0f);
    EXPECT_FALSE(v.dirty);
    // The planes change only through setFrustum: read them before the change.
    const float top = v.planes[clQVVIEW::PLANE_TOP][2];
    v.setProjection(60.0f);
    EXPECT_TRUE(v.dirty);
    EXPECT_FLOAT_EQ(v.planes[clQVVIEW::PLANE_TOP][2], top);
    v.setFrustum();
    EXPECT_GT(v.planes[clQVVIEW::PLANE_TOP][2], top);
    v.setViewSize(200, 50);
    EXPECT_FLOAT_EQ(v.aspect, 4.0f);
    float f = 0, n = 0;
    v.getClip(&f, nullptr);
    v.getClip(nullptr, &n);
    EXPECT_FLOAT_EQ(f, 1000.0f);
    EXPECT_FLOAT_EQ(n, 1.0f);
}

class ViewSetupTest : public ::testing::Test {
protected:
    nsTest::clGLTestContext gl;
};

TEST_F(ViewSetupTest, SetupLoadsTheStacksAndClearDepth) {
    RG_REQUIRE_GL(gl);
    clMatrixStack stack;
    clQVVIEW v(4, 2, 60, 30, 90.0f, 1.0f, 101.0f);
    v.setPerspectiveCenterY(0.25f);
    v.setClearDepthZ(1.0f);
    v.setupView();
    EXPECT_EQ(clQVVIEW::active, &v);
    EXPECT_FALSE(v.dirty);
    EXPECT_NEAR(v.clearDepth, 0.0f, 1e-6);
    float depth = -1;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    EXPECT_NEAR(depth, 0.0f, 1e-6);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[0], 4);
    EXPECT_EQ(vp[3], 30);
    const clMatrix44f& p = *stack.GetMatrix(MATRIX_PROJECTION);
    EXPECT_NEAR(p[0], 0.5f, 1e-5);  // cot(45°) / aspect 2
    EXPECT_NEAR(p[11], -1.0f, 1e-6);
    EXPECT_NEAR(p[9], -0.25f, 1e-5);  // the clip-space shift, times -z
    EXPECT_EQ(stack.GetType(), MATRIX_VIEW);

    v.setClearDepthZ(101.0f);
    v.setupView();
    EXPECT_NEAR(v.clearDepth, 1.0f, 1e-6);
}

TEST_F(ViewSetupTest, MonitorProjectionReplacesTheViewsOwn) {
    RG_REQUIRE_GL(gl);
    clMatrixStack stack;
    clFrameBufferObjectManager targets;
    clQVVIEW v(0, 0, 64, 64, 90.0f, 1.0f, 100.0f);
    nsTest::clTestMonitor3D monitor;
    // 2D output: the monitor's field of view, the view's own aspect. Height 398
    // at length 344.68 mm is 60 degrees, so element 5 is cot(30). Flat, the
    // blend follows the 3D-MAX set.
    clMonitor3D::stPerspectiveConf conf = *monitor->GetPerspectiveConf(2);
    conf.monitorLength = 344.68f;
    monitor->SetPerspectiveConf(conf, 2);
    monitor.Settle(2);
    v.setupViewMonitor3D();
    EXPECT_NEAR((*stack.GetMatrix(MATRIX_PROJECTION))[5], 1.7320508f, 1e-3);
    // 3D output: the bound eye view's projection; the view's own without one.
    monitor.Stereo(clMonitor3D::TYPE_SIDE_BY_SIDE);
    ASSERT_TRUE(monitor->BindFBO(0));
    clMatrix44f eye;
    ASSERT_TRUE(monitor->GetActivePerspectiveMatrix(&eye));
    v.setupViewMonitor3D();
    EXPECT_FLOAT_EQ((*stack.GetMatrix(MATRIX_PROJECTION))[0], eye[0]);
    EXPECT_FLOAT_EQ((*stack.GetMatrix(MATRIX_PROJECTION))[8], eye[8]);
    monitor->UnbindFBO(0);
    v.setupViewMonitor3D();
    EXPECT_NEAR((*stack.GetMatrix(MATRIX_PROJECTION))[5], 1.0f, 1e-5);
}

}  // namespace
