/*
 * Exercises clStencilShadow first as a plain table of slots and matrices, then on a real GL
 * target. The drawing tests replace the shadow model with a unit box through the volume factory,
 * so the footprint can be worked out in pixels. The fixture draws a flat ground with depth;
 * drawShadow() then counts volume faces in the stencil buffer and fillShadowArea() darkens the
 * pixels where a count is left. State that the two calls change is compared with its earlier value
 * afterwards, since later drawing depends on it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/MatrixBuilder.h"
#include "common/StencilShadow.h"
#include "glrecorder/GLRecorder.h"
#include "graphics/FrameBufferObject.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "graphics/mesh/MeshVBO.h"

namespace {

// Builds a uniform scale and a translation on top of a default matrix, which supplies the 1 in
// element 15. The translation sits in elements 12 to 14, as GL lays matrices out.
clMatrix44f Placement(float scale, float x, float y, float z) {
    clMatrix44f m;
    m[0] = m[5] = m[10] = scale;
    m[12] = x, m[13] = y, m[14] = z;
    return m;
}

TEST(StencilShadowTest, SlotsAndPostures) {
    clStencilShadow shadows(2);
    EXPECT_EQ(shadows.createShadow(7), 0);
    EXPECT_EQ(shadows.createShadow(8), 1);
    EXPECT_EQ(shadows.createShadow(9), -1);
    // Destroying a shadow does not make its slot available to createShadow(), so a table of two
    // hands out two slots in its whole life.
    shadows.destroyShadow(0);  // slots stay taken
    EXPECT_EQ(shadows.createShadow(9), -1);
    EXPECT_EQ(clStencilShadow(0).createShadow(1), -1);

    clMatrix44f m = Placement(2.0f, 1, 2, 3);
    // An element that is normally zero, set to show that it is passed through without scaling.
    m[3] = 0.25f;
    shadows.setPostureMatrix(1, m);
    const clMatrix44f& p = *shadows.getPostureMatrix(1);
    // The stored posture is enlarged by 1.1, so 2.0 becomes 2.2. Only the three diagonal elements
    // grow; the translation stays, and the volume swells around its own centre.
    for (int e : {0, 5, 10}) EXPECT_FLOAT_EQ(p[e], 2.2f);
    EXPECT_EQ(p[3], 0.25f);
    EXPECT_EQ(p[12], 1.0f);
    EXPECT_EQ(p[13], 2.0f);
    EXPECT_EQ(p[14], 3.0f);
    EXPECT_EQ(p[15], 1.0f);

    clStencilShadow fresh(2);
    fresh.setPostureMatrix(0, m);  // never taken: unchanged
    EXPECT_EQ(*fresh.getPostureMatrix(0), clMatrix44f());
    fresh.setPostureMatrix(5, m);  // outside the slots
    EXPECT_EQ(fresh.getPostureMatrix(5), nullptr);
}

// A closed unit box drawn through a mesh, standing in for the shadow-volume model.
class clBoxVolume : public clShadowVolume {
public:
    // Eight corners at half a unit from the origin, expanded without an index list: six faces of
    // two triangles give 36 vertices. The mesh is transferred once here and reused by each draw.
    clBoxVolume() {
        const float s = 0.5f;
        const clVector3 c[8] = {{-s, -s, -s}, {s, -s, -s}, {s, s, -s}, {-s, s, -s},
                                {-s, -s, s},  {s, -s, s},  {s, s, s},  {-s, s, s}};
        // Each face counter-clockwise seen from outside.
        const int faces[6][4] = {{4, 5, 6, 7}, {0, 3, 2, 1}, {1, 2, 6, 5},
                                 {0, 4, 7, 3}, {3, 7, 6, 2}, {0, 1, 5, 4}};
        std::vector<clVector3> v;
        // Splits each quad along its 0-2 diagonal into triangles 0,1,2 and 0,2,3. Both keep the
        // winding of the quad, which is what tells front faces from back faces.
        for (const auto& f : faces)
            for (int i : {f[0], f[1], f[2], f[0], f[2], f[3]}) v.push_back(c[i]);
        m_mesh.setAttribute(MESH_ATTR_VERTEX);
        m_mesh.setVertexList(v.data(), static_cast<int>(v.size()));
        m_mesh.addPrimitive(2, static_cast<int>(v.size()));
        m_mesh.transfer(true);
    }
    void setWorldMatrix(const clMatrix44f& m) override { m_world = m; }
    // Adds dy and dz to the translation of a copy, so the shift is not multiplied by the volume's
    // scale and m_world stays as it was set. SetRenderMatrix() has to come after the
    // multiplication and before the draw for the box to land in its place; the push and pop keep
    // the model stack level for the caller.
    void drawMeshOnly(float dy, float dz) override {
        clMatrixStack* ms = clMatrixStack::getInstance();
        clMatrix44f w = m_world;
        w[13] += dy, w[14] += dz;
        ms->PushMatrix(MATRIX_MODEL);
        ms->MultMatrix(MATRIX_MODEL, w);
        ms->SetRenderMatrix();
        m_mesh.setupShadow();
        m_mesh.draw();
        m_mesh.cancelShadow();
        ms->PopMatrix(MATRIX_MODEL);
        clMeshVBO::forcibly_cancel();
    }
    // Has the signature the volume factory expects. The name is ignored, so any model asked for is
    // a box, and the new object is handed over to the caller.
    static clShadowVolume* Make(const char*) { return new clBoxVolume; }

private:
    clMeshVBO m_mesh;
    clMatrix44f m_world;
};

// Members are destroyed in reverse order, so the GL context, declared first, outlives the objects
// that use it.
class StencilShadowDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skipped SetUp() is still followed by TearDown(), which is why the target is tested for
        // null there.
        if (!m_ctx.ok()) GTEST_SKIP() << "no X display (DISPLAY unset): GL skipped";
        m_rs.reset(new clRenderState);
        m_ms.reset(new clMatrixStack);
        // The window has no stencil buffer: the scene goes into a target with depth and stencil.
        stFrameBufferObjectParam p = {
            64,   64,    GL_RGBA, GL_RGBA, GL_CLAMP, GL_CLAMP, GL_NEAREST, GL_NEAREST, GL_UNSIGNED_BYTE,
            true, false, false,   0,       true,     false};
        m_target.reset(new clFrameBufferObject(p));
        m_target->bind(false);
        clMatrix44f proj;
        // Two units across 64 pixels make 32 pixels per unit, with the centre at pixel 32. Depths
        // from -0.1 to -10 are visible, which takes in the ground at -5.
        CreateOrthoMatrix(&proj, -1, 1, -1, 1, 0.1f, 10.0f);
        m_ms->LoadMatrix(MATRIX_PROJECTION, proj);
        m_ms->LoadIdentity(MATRIX_VIEW);
        m_ms->LoadIdentity(MATRIX_MODEL);
        // White ground at z = -5 with its depth.
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m_rs->SetLighting(false);
        m_rs->Setup();
        m_ms->SetRenderMatrix();
        glBegin(GL_QUADS);
        glVertex3f(-1, -1, -5), glVertex3f(1, -1, -5), glVertex3f(1, 1, -5), glVertex3f(-1, 1, -5);
        glEnd();
        clStencilShadow::setVolumeFactory(&clBoxVolume::Make);
    }
    // Stops recording and removes the factory even when a test ended early on a failed assertion,
    // so neither leaks into the next test. The target is unbound before it is deleted.
    void TearDown() override {
        nsGLRecorder::Stop();
        clStencilShadow::setVolumeFactory(nullptr);
        if (m_target) m_target->unbind();
        m_target.reset();
        m_ms.reset();
        m_rs.reset();
    }
    static int Stencil(int x, int y) {
        // A start value that no test expects, so a read that fails is not mistaken for a count of
        // 0 or 1.
        GLubyte s = 0xEE;
        glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &s);
        return s;
    }
    nsTest::clGLTestContext m_ctx;
    std::unique_ptr<clRenderState> m_rs;
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clFrameBufferObject> m_target;
};

TEST_F(StencilShadowDrawTest, VolumeDarkensItsFootprintByHalf) {
    clStencilShadow shadows(16);
    const int onGround = shadows.createShadow(0);
    const int inFront = shadows.createShadow(1);
    // With a half-depth of 0.55 the box reaches from -4.45 to -5.55: its front face lies before
    // the ground and its back face behind, which leaves a count of 1.
    shadows.setPostureMatrix(onGround, Placement(1.0f, 0, 0, -5));       // straddles the ground
    // Both faces lie before the ground at -5, so their counts cancel to 0. Its centre is at 32 +
    // 0.8 * 32 = 57.6, hence the probes at pixel 57.
    shadows.setPostureMatrix(inFront, Placement(0.3f, 0.8f, 0.8f, -2));  // whole volume above it
    const clMatrix44f proj = *m_ms->GetMatrix(MATRIX_PROJECTION);

    shadows.drawShadow();
    EXPECT_EQ(Stencil(32, 32), 1);
    EXPECT_EQ(Stencil(57, 57), 0);
    EXPECT_EQ(Stencil(2, 2), 0);
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(32, 32), 255, 255, 255));  // nothing written to colour
    shadows.fillShadowArea();

    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(32, 32), 127, 127, 127, 2)) << nsTest::ReadPixel(32, 32)[0];
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(2, 2), 255, 255, 255));
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(57, 57), 255, 255, 255));
    // The volume is scaled by 1.1: half-width 0.55, 17.6 pixels from the centre.
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(32 + 17, 32), 127, 127, 127, 2));
    // Pixel centres decide: 32 + 17 has its centre 17.5 from the middle, inside 17.6, and 32 + 18
    // has it at 18.5, outside.
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(32 + 18, 32), 255, 255, 255));
    EXPECT_EQ(Stencil(32, 32), 1);  // the counts stay in the buffer

    // From here on: stencil test off, its function back to GL_ALWAYS, blending off, depth writes
    // on, and the matrices and state stack as before the two calls.
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    GLint func = 0;
    glGetIntegerv(GL_STENCIL_FUNC, &func);
    EXPECT_EQ(func, GL_ALWAYS);
    EXPECT_EQ(m_rs->GetPushDepth(), 0);
    EXPECT_FALSE(m_rs->GetColorState().b.is_color_blend);
    EXPECT_TRUE(m_rs->GetWriteState().b.is_depth_mask);
    EXPECT_EQ(*m_ms->GetMatrix(MATRIX_PROJECTION), proj);
    EXPECT_EQ(*m_ms->GetMatrix(MATRIX_VIEW), clMatrix44f());
}

TEST_F(StencilShadowDrawTest, NoActiveSlotLeavesTheStencilAlone) {
    clStencilShadow shadows(4);
    // Recording starts after the setup, so only the calls of drawShadow() are counted: the stencil
    // test is switched on and off once even with nothing to draw.
    nsGLRecorder::Start();
    shadows.drawShadow();
    EXPECT_EQ(nsGLRecorder::Count("glEnable", GL_STENCIL_TEST), 1);
    EXPECT_EQ(nsGLRecorder::Count("glDisable", GL_STENCIL_TEST), 1);
    EXPECT_EQ(nsGLRecorder::Count("glDrawArrays"), 0);
    nsGLRecorder::Stop();
    EXPECT_EQ(Stencil(32, 32), 0);
    // With no count left anywhere, the fill must not touch the ground.
    shadows.fillShadowArea();
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(32, 32), 255, 255, 255));
}

}  // namespace
