/*
 * Checks how particles become quads in a shared vertex buffer and how that buffer is drawn.
 * ParticleRender appends four vertices, already moved into place, and drawVBO draws what has
 * gathered with the blend mode and texture set at that time. Those settings, the camera, the view
 * matrix and the buffer itself are static in xclRender, so they carry over from one step to the
 * next and the order of calls matters. Most tests need a GL scene; the one for the world matrix
 * only compares matrices. Blend state is checked from the recorded GL calls, other results from
 * the buffer, the material, the reference counts or a pixel.
 */
#include "particle/XclRender.h"

#include <gtest/gtest.h>

#include <cmath>

#include "XclFixtures.h"
#include "XclImage.h"
#include "draw/DrawPolygonVBO.h"
#include "draw/DrawScene.h"
#include "glrecorder/GLRecorder.h"
#include "mkdata/DdsFile.h"
#include "particle/Particle.h"

namespace {
using namespace nsTestXcl;
using nsTest::clDrawScene;

// The renderer's buffer for one test; gone with the test.
struct stBuffer {
    // Room for 6000 vertices, which is 1500 quads. Declare it after the scene: locals are
    // destroyed in reverse order, so the buffer goes while the scene still stands.
    stBuffer() { xclRender::createVBO(6000); }
    ~stBuffer() { xclRender::cleanupVBO(); }
    clDrawPolygonVBO& vbo() const { return *xclRender::getVBO(); }
};

// Fields not set here are zero. The default pivot (0.5, 0.5) centres the quad, so its corners run
// from -1 to 1 without an offset.
stXCLParticleLoadParam Record(int kind, float pivotX = 0.5f, float pivotY = 0.5f) {
    stXCLParticleLoadParam r{};
    r.drawKind = kind;
    r.pivotX = pivotX;
    r.pivotY = pivotY;
    return r;
}

// texCoord[0] stays (0, 0) from the zero initialisation. The corners are stored row by row, while
// the vertices go round the quad, so the two orders differ.
stXCLParticleDrawParam Param(uint32_t colour = 0xFFFFFFFFu) {
    stXCLParticleDrawParam p{};
    p.texCoord[1] = clVector2f(1, 0);
    p.texCoord[2] = clVector2f(0, 1);
    p.texCoord[3] = clVector2f(1, 1);
    p.color = colour;
    return p;
}

bool Same(const clMatrix44f& a, const clMatrix44f& b, float tol = 1e-5f) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m[i] - b.m[i]) > tol) return false;
    return true;
}

TEST(XclRender, QuadCornersColourAndKinds) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    stBuffer buffer;
    clMatrix44f model;
    D3DXMatrixTranslation(&model, 1, 2, 3);
    // A model matrix that is not the identity: the corners expected below hold nothing of its (1,
    // 2, 3), and it must still be on the stack at the end.
    scene.ms->LoadMatrix(MATRIX_MODEL, model);
    // These kinds add no vertices at all.
    for (int kind : {0, 4, 7}) {
        XCL::ParticleRender(xclMatrix(), Record(kind), Param());
        EXPECT_EQ(buffer.vbo().count, 0u) << "kind " << kind;
    }
    // Pivot (0, 0): the offset (0.5, -0.5, 0).
    XCL::ParticleRender(xclMatrix(), Record(1, 0, 0), Param(0x80FF0000u));
    ASSERT_EQ(buffer.vbo().count, 4u);
    const auto& v = buffer.vbo().mesh.getVertexList();
    // Corners at -1 and 1 plus the offset: x gives -0.5 and 1.5, y gives 0.5 and -1.5, going round
    // from the upper left.
    const float want[4][2] = {{-0.5f, 0.5f}, {-0.5f, -1.5f}, {1.5f, -1.5f}, {1.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, want[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, want[i][1]) << i;
    }
    const auto& uv = buffer.vbo().mesh.getTextureList(0);
    EXPECT_EQ(uv[4], 1.0f);  // corner 3 of the parameters on the third vertex
    EXPECT_EQ(uv[5], 1.0f);
    const auto& c = buffer.vbo().mesh.getColorList();
    // The parameter is packed as alpha, red, green, blue; the buffer holds red, green, blue,
    // alpha, so 0x80 comes last as 128.
    EXPECT_EQ((std::vector<int>{c[0], c[1], c[2], c[3]}), (std::vector<int>{255, 0, 0, 128}));
    // Every stack is back as it was.
    EXPECT_TRUE(Same(*scene.ms->GetMatrix(MATRIX_MODEL), model));
}

TEST(XclRender, QuadWorldMatrixByKind) {
    xclMatrix p;
    p.scale(xclVector3(2, 2, 2)).translate(xclVector3(5, 0, 0));
    stXCLParticleDrawParam param = Param();
    EXPECT_TRUE(Same(XCL::QuadWorldMatrix(p, Record(1), param).m, p.m));

    // Upright: the yaw turns the quad towards the look-at point.
    xclRender::SetCameraInfo(xclVector3(0, 0, 0), xclVector3(1, 0, 1));
    xclMatrix want;
    // The look direction (1, 0, 1) gives -45 - 90 = -135 degrees. The translation is put in after
    // the turn, so the quad turns on its spot and does not swing round the origin.
    want.scale(xclVector3(2, 2, 2)).rotateY(-0.7853982f - 1.5707964f);
    want.translate(xclVector3(5, 0, 0));
    EXPECT_TRUE(Same(XCL::QuadWorldMatrix(p, Record(3), param).m, want.m));
    // Both camera points now have the same x, and the matrix expected is scale and translation
    // with no turn.
    xclRender::SetCameraInfo(xclVector3(0, 0, 0), xclVector3(0, 0, 1));
    xclMatrix noYaw;
    noYaw.scale(xclVector3(2, 2, 2)).translate(xclVector3(5, 0, 0));
    EXPECT_TRUE(Same(XCL::QuadWorldMatrix(p, Record(3), param).m, noYaw.m));
    // Kept as authored: the X rotation enters twice.
    param.rotation = xclVector3(30, 0, 0);
    xclMatrix twice;
    // The parameter is in degrees: 30 taken twice is 60, about 1.0472 radians. The camera set just
    // above adds no yaw, so the X rotation stands alone here.
    twice.rotateX(60.0f * 3.14159265f / 180.0f);
    EXPECT_TRUE(Same(XCL::QuadWorldMatrix(xclMatrix(), Record(3), param).m, twice.m));

    // Facing the screen: the view's rotation undone, then the roll.
    xclMatrix view;
    // The view gets an offset as well, to show that only its rotation is undone: (7, 8, 9) appears
    // nowhere in the expected matrix.
    view.rotateY(0.4f).translate(xclVector3(7, 8, 9));
    xclRender::SetViewMatrix(view);
    // Clears the 30 degrees left from the upright case, as param is used again.
    param.rotation = xclVector3(0, 0, 0);
    xclMatrix undo;
    undo.rotateY(-0.4f);
    undo *= p;
    EXPECT_TRUE(Same(XCL::QuadWorldMatrix(p, Record(2), param).m, undo.m));
    // The view matrix is static and would otherwise stay turned for the tests that run after this
    // one.
    xclRender::SetViewMatrix(xclMatrix());
}

// The blend state GL holds when the buffer draws: GL's state before the
// flush with the recorded calls applied up to the first draw.
struct stBlend {
    bool on;
    int src, dst, equation;
};
stBlend BlendAtDraw(const stBlend& before) {
    stBlend b = before;
    for (const nsGLRecorder::stCall& c : nsGLRecorder::Calls()) {
        // Stops at the first draw, so state that is put back after it does not count.
        if (c.name == "glDrawArrays" || c.name == "glDrawElements") return b;
        if ((c.name == "glEnable" || c.name == "glDisable") && c.args[0] == GL_BLEND) b.on = c.name == "glEnable";
        if (c.name == "glBlendFunc") {
            b.src = static_cast<int>(c.args[0]);
            b.dst = static_cast<int>(c.args[1]);
        }
        // Only the first two arguments are kept, the colour factors, which matches what GLBlend
        // reads.
        if (c.name == "glBlendFuncSeparate") {
            b.src = static_cast<int>(c.args[0]);
            b.dst = static_cast<int>(c.args[1]);
        }
        if (c.name == "glBlendEquation") b.equation = static_cast<int>(c.args[0]);
    }
    // Reached only when the flush recorded no draw; the test is marked failed but goes on.
    ADD_FAILURE() << "no draw call: " << nsGLRecorder::Text();
    return b;
}

stBlend GLBlend() {
    GLint src = 0, dst = 0, eq = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &eq);
    return {glIsEnabled(GL_BLEND) == GL_TRUE, src, dst, eq};
}

TEST(XclRender, EachFlushDrawsWithItsModesBlendRow) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    stBuffer buffer;
    // The order of the rows matters: mode 1 sets no equation of its own and shows the one left by
    // mode 3, so it has to come right after it.
    const struct {
        unsigned mode;
        stBlend want;
        bool equationKept;
    } rows[] = {
        {0, {true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD}, false},
        {3, {true, GL_SRC_ALPHA, GL_ONE, GL_FUNC_REVERSE_SUBTRACT}, false},
        {1, {true, GL_ZERO, GL_SRC_COLOR, GL_FUNC_REVERSE_SUBTRACT}, true},
        {2, {true, GL_SRC_ALPHA, GL_ONE, GL_FUNC_ADD}, false},
        {4, {true, GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_FUNC_ADD}, false},
        {5, {false, 0, 0, 0}, false},
        {9, {false, 0, 0, 0}, false},
    };
    for (const auto& r : rows) {
        xclRender::SetBlendMode(r.mode);
        XCL::ParticleRender(xclMatrix(), Record(1), Param());
        // Read just before the recording starts, because a value the flush does not set, like the
        // equation of mode 1, can only be known from here.
        const stBlend before = GLBlend();
        nsGLRecorder::Start();
        xclRender::drawVBO();
        nsGLRecorder::Stop();
        const stBlend at = BlendAtDraw(before);
        EXPECT_EQ(at.on, r.want.on) << "mode " << r.mode;
        // With blending off the factors have no effect, so the zeros in those rows are not
        // compared.
        if (!r.want.on) continue;
        EXPECT_EQ(at.src, r.want.src) << "mode " << r.mode;
        EXPECT_EQ(at.dst, r.want.dst) << "mode " << r.mode;
        EXPECT_EQ(at.equation, r.want.equation) << "mode " << r.mode << (r.equationKept ? " (kept)" : "");
    }
    EXPECT_FALSE(xclRender::m_AlphaBlend);
    EXPECT_EQ(buffer.vbo().count, 0u);
}

TEST(XclRender, ABatchTakesTheTextureAndBlendOfItsLastParticle) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    std::string error;
    for (const char* name : {"t/a.dds", "t/b.dds"})
        nsMkdata::WriteDataFile(scene.dir.path(), name, nsMkdata::WriteDds(nsMkdata::DDS_ARGB8888, 4, 4, 1, false,
                                                                           [](int, int, int, int) {
                                                                               return nsMkdata::stRGBA{9, 9, 9, 255};
                                                                           }),
                                error);
    // The test holds one reference to each texture itself; the counts below include it.
    const int a = clQVTEXCTRL::acquireTexture("t/a.dds", GL_REPEAT), b = clQVTEXCTRL::acquireTexture("t/b.dds", GL_REPEAT);
    ASSERT_TRUE(a >= 0 && b >= 0);
    {
        stBuffer buffer;
        xclRender::m_GLTexId = a;
        xclRender::SetBlendMode(2);
        XCL::ParticleRender(xclMatrix(), Record(1), Param());
        // Nothing has been drawn yet, so both quads are in the same batch and these later settings
        // replace texture a and mode 2.
        xclRender::m_GLTexId = b;
        xclRender::SetBlendMode(0);
        XCL::ParticleRender(xclMatrix(), Record(1), Param());
        xclRender::drawVBO();
        clDrawMaterial& m = *buffer.vbo().material;
        EXPECT_EQ(m.difSlot, b);
        EXPECT_TRUE(m.flags & clDrawMaterial::FLAG_DIF);
        // Tells the two modes apart: mode 2 would have left GL_ONE here.
        EXPECT_EQ(m.material.blendDst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
        EXPECT_EQ(qv_control_texture[b].refCount, 2);  // the buffer holds one while it names it
        // No slot: drawn untextured, and the held one is given back.
        xclRender::m_GLTexId = -1;
        XCL::ParticleRender(xclMatrix(), Record(1), Param());
        xclRender::drawVBO();
        EXPECT_FALSE(m.flags & clDrawMaterial::FLAG_DIF);
        // Only the test's own reference is left.
        EXPECT_EQ(qv_control_texture[b].refCount, 1);
    }
    clQVTEXCTRL::releaseTexture(a);
    clQVTEXCTRL::releaseTexture(b);
}

TEST(XclRender, AFullBufferIsDrawnWhereItsQuadsStand) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    stBuffer buffer;
    // A red quad in front of the camera, then degenerate quads up to 5998 vertices.
    const clVector3f quad[4] = {{-1, -1, -3}, {1, -1, -3}, {1, 1, -3}, {-1, 1, -3}};
    const clVector4f red[4] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    ASSERT_TRUE(buffer.vbo().AddVertex(4, quad, nullptr, red, nullptr));
    // All at one point, so they fill the buffer without covering a pixel.
    std::vector<clVector3f> nothing(5994, clVector3f(0, 0, -50));
    ASSERT_TRUE(buffer.vbo().AddVertex(5994, nothing.data(), nullptr, nullptr, nullptr));
    ASSERT_EQ(buffer.vbo().count, 5998u);
    // No blending and no texture, so the red quad reaches the frame unchanged.
    xclRender::SetBlendMode(9);
    xclRender::m_GLTexId = -1;
    // The next quad stands far to the side: its world matrix must not move the others.
    xclMatrix far;
    far.translate(xclVector3(500, 0, -3));
    // 5998 + 4 is more than 6000, so the full buffer is drawn before this quad goes in. The test
    // makes no drawVBO call; the red pixel can only come from that flush.
    XCL::ParticleRender(far, Record(1), Param());
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(32, 32), 255, 0, 0)) << nsTest::ReadPixel(32, 32)[0];
    EXPECT_EQ(buffer.vbo().count, 4u);
    // The left corner at -1 moved by 500.
    EXPECT_FLOAT_EQ(buffer.vbo().mesh.getVertexList()[0].x, 499.0f);
    EXPECT_TRUE(scene.clean());
}

}  // namespace
