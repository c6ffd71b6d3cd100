/*
 * Checks the cached render state by recording the GL calls it makes. Callers copy a record, change
 * it and set it back; nothing goes out until Setup, which compares the wanted state with what GL
 * was last sent and issues only the differences. Push, Pop and Clear change the wanted state, so
 * their effect on GL also shows at the next Setup. Expected texts use the numeric values of GL
 * constants, since the recorder prints arguments as numbers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "glrecorder/GLRecorder.h"
#include "graphics/GLTestContext.h"
#include "graphics/MatrixStack.h"
#include "graphics/RenderState.h"
#include "support/TestSupport.h"

namespace {

using nsGLRecorder::Count;

class RenderStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_ctx.ok()) GTEST_SKIP() << "no X display (DISPLAY unset): GL skipped";
        // The render state takes the view matrix from this stack when it sends lights, although it
        // is not passed in. The stack is therefore created first and released last.
        m_ms.reset(new clMatrixStack);
        m_rs.reset(new clRenderState);
        m_rs->Setup();  // the full apply is out of the way
        // Recording starts after the first Setup, so a test sees only the calls it causes itself.
        nsGLRecorder::Start();
    }
    void TearDown() override {
        nsGLRecorder::Stop();
        m_rs.reset();
        m_ms.reset();
    }
    nsTest::clGLTestContext m_ctx;
    std::unique_ptr<clMatrixStack> m_ms;
    std::unique_ptr<clRenderState> m_rs;
};

TEST_F(RenderStateTest, SetupSendsOnlyDifferences) {
    m_rs->Setup();
    EXPECT_TRUE(nsGLRecorder::Calls().empty()) << nsGLRecorder::Text();

    // Setting a record equal to what GL holds sends nothing.
    m_rs->SetWriteState(m_rs->GetWriteState());
    m_rs->SetColorState(m_rs->GetColorState());
    m_rs->Setup();
    EXPECT_TRUE(nsGLRecorder::Calls().empty()) << nsGLRecorder::Text();

    stColorState c = m_rs->GetColorState();
    c.b.is_color_blend = 1;
    c.blend_func_src = GL_SRC_ALPHA;
    m_rs->SetColorState(c);
    m_rs->Setup();
    // 3042 is GL_BLEND and 770 is GL_SRC_ALPHA. glBlendFunc sets both factors at once, so the
    // unchanged destination factor, 0 or GL_ZERO, is sent along.
    EXPECT_EQ(nsGLRecorder::Text(), "glEnable(3042) glBlendFunc(770,0)");
}

TEST_F(RenderStateTest, PopRestoresWhatWasSent) {
    m_rs->Push();
    stWriteState w = m_rs->GetWriteState();
    w.b.is_depth_test = 0;
    m_rs->SetWriteState(w);
    m_rs->Setup();
    EXPECT_EQ(nsGLRecorder::Text(), "glDisable(2929)");
    m_rs->Pop();
    // Emptied after the pop, so that the text below holds only what Setup sends. 2929 is
    // GL_DEPTH_TEST.
    nsGLRecorder::Clear();
    m_rs->Setup();
    EXPECT_EQ(nsGLRecorder::Text(), "glEnable(2929)");
    EXPECT_TRUE(m_rs->GetWriteState().b.is_depth_test);

    // Set but never sent: the pop needs nothing from GL.
    nsGLRecorder::Clear();
    m_rs->Push();
    stColorState c = m_rs->GetColorState();
    c.b.is_color_blend = 1;
    m_rs->SetColorState(c);
    m_rs->Pop();
    m_rs->Setup();
    // The blend change was undone before any Setup, so GL never left the old state and needs no
    // call in either direction.
    EXPECT_EQ(Count("glEnable", GL_BLEND) + Count("glDisable", GL_BLEND), 0) << nsGLRecorder::Text();
    EXPECT_FALSE(m_rs->GetColorState().b.is_color_blend);
}

// A pass that pushes inside the caller's Push must leave GL restorable by
// the caller's Setup, whether it sent its state before or inside the inner one.
TEST_F(RenderStateTest, NestedPopsRestoreWhatWasSent) {
    // Switches the depth test off and sends it at once, so that GL really differs from the state
    // saved by the pushes.
    auto depthOff = [this] {
        stWriteState w = m_rs->GetWriteState();
        w.b.is_depth_test = 0;
        m_rs->SetWriteState(w);
        m_rs->Setup();
    };
    struct {
        const char* name;
        bool sentInside;  // sent inside the inner Push, else before it
    } cases[] = {{"inner pass, no Setup between the pops", true}, {"outer pass around an empty inner one", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        m_rs->Push();
        if (!k.sentInside) depthOff();
        m_rs->Push();
        if (k.sentInside) depthOff();
        m_rs->Pop();
        // No Setup runs between the two pops, so the fact that GL still has the depth test off
        // must survive both. If either pop lost it, the Setup below would find no difference and
        // leave the test disabled.
        m_rs->Pop();
        nsGLRecorder::Clear();
        m_rs->Setup();
        // One enable is enough, and it puts GL back in its starting state for the second case.
        EXPECT_EQ(nsGLRecorder::Text(), "glEnable(2929)");
        EXPECT_TRUE(m_rs->GetWriteState().b.is_depth_test);
        EXPECT_EQ(m_rs->GetPushDepth(), 0);
    }
}

TEST_F(RenderStateTest, CombineOfOneUnitSelectsThatUnit) {
    stTextureCombine c = m_rs->GetTextureCombineState(2);
    c.combine_rgb = GL_REPLACE;
    c.source1_alpha = GL_TEXTURE;
    m_rs->SetTextureCombineState(2, c);
    m_rs->Setup();
    // Unit 2 is GL_TEXTURE2, 33986, and is selected before its environment is changed. Only the
    // two edited fields go out: GL_COMBINE_RGB (34161) as GL_REPLACE, and GL_SOURCE1_ALPHA (34185)
    // as GL_TEXTURE.
    EXPECT_EQ(nsGLRecorder::Text(),
              "glActiveTexture(33986) glTexEnvi(8960,34161,7681) glTexEnvi(8960,34185,5890)");

    // Units outside 0..5 are ignored on set and clamped on get.
    nsGLRecorder::Clear();
    stTextureCombine bad = c;
    // Made to differ from the stored record, so that a set which wrongly reached a unit would
    // produce a call.
    bad.combine_rgb = GL_ADD;
    m_rs->SetTextureCombineState(6, bad);
    m_rs->SetTextureCombineState(-1, bad);
    m_rs->Setup();
    EXPECT_TRUE(nsGLRecorder::Calls().empty()) << nsGLRecorder::Text();
    // Compares addresses: the getter returns a reference to the stored record, with 9 clamped to
    // unit 5 and -1 to unit 0.
    EXPECT_EQ(&m_rs->GetTextureCombineState(9), &m_rs->GetTextureCombineState(5));
    EXPECT_EQ(&m_rs->GetTextureCombineState(-1), &m_rs->GetTextureCombineState(0));
}

TEST_F(RenderStateTest, LightingSwitchAndLightVectors) {
    m_rs->SetLighting(false);
    m_rs->Setup();
    EXPECT_EQ(nsGLRecorder::Text(), "glDisable(2896)");

    // An enabled light is resent under the view matrix after each light-state change.
    clMatrix44f view;
    // The 5 marks the view matrix so that it can be recognised among the recorded calls.
    view[12] = 5.0f;
    m_ms->LoadMatrix(MATRIX_VIEW, view);
    stLightState l = m_rs->GetLightState();
    l.b.is_lighting = 1;
    l.light[0].enable = true;
    // Both rounds set the same record. Unlike the write and colour states, an equal light state is
    // still resent, because the view may have moved since.
    for (int round = 0; round < 2; ++round) {
        nsGLRecorder::Clear();
        m_rs->SetLightState(l);
        m_rs->Setup();
        EXPECT_EQ(Count("glLightfv", GL_LIGHT0), 4) << nsGLRecorder::Text();
        EXPECT_EQ(Count("glLightfv", GL_LIGHT1), 0);
        ASSERT_EQ(Count("glLoadMatrixf"), 1);
        for (const auto& c : nsGLRecorder::Calls()) {
            if (c.name == "glLoadMatrixf") {
                // GL transforms a light's position by the model-view matrix current at the
                // glLightfv call, so the view matrix has to be loaded for it.
                EXPECT_EQ(c.args[12], 5.0);
            }
        }
    }
    nsGLRecorder::Clear();
    // Without a new SetLightState the lights are not sent again.
    m_rs->Setup();
    EXPECT_TRUE(nsGLRecorder::Calls().empty()) << nsGLRecorder::Text();
}

TEST_F(RenderStateTest, ClearDropsUnsentChanges) {
    stWriteState w = m_rs->GetWriteState();
    w.b.is_cull = 1;
    m_rs->SetWriteState(w);
    // Returns the wanted state to what GL holds, so the cull flag disappears from the record as
    // well as from the next Setup.
    m_rs->Clear();
    m_rs->Setup();
    EXPECT_TRUE(nsGLRecorder::Calls().empty()) << nsGLRecorder::Text();
    EXPECT_FALSE(m_rs->GetWriteState().b.is_cull);
}

TEST_F(RenderStateTest, TexParameterRestoresUnitZero) {
    GLuint tex[2];
    glGenTextures(2, tex);
    stTextureState t = m_rs->GetTextureState();
    t[0].bind_id = tex[0];
    m_rs->SetTextureState(t);
    m_rs->Setup();
    // Unit 3 is made active so that the call below has to change the unit as well as the texture.
    m_rs->SetActiveTexture(GL_TEXTURE3);
    // Changing a parameter means binding tex[1] for a moment. Afterwards unit 0 must be active
    // with tex[0] bound again, or the cached texture state would no longer match GL.
    m_rs->SetTexParameter(tex[1], GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GLint bound = 0, active = 0, filter = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(bound, static_cast<GLint>(tex[0]));
    EXPECT_EQ(active, GL_TEXTURE0);
    // A new texture's minifying filter starts as GL_NEAREST_MIPMAP_LINEAR, so reading GL_NEAREST
    // shows that the parameter reached tex[1].
    glBindTexture(GL_TEXTURE_2D, tex[1]);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);
    glDeleteTextures(2, tex);
}

TEST_F(RenderStateTest, PushLevelsAreBounded) {
    const int extra = 3;
    for (int i = 0; i < clRenderState::PUSH_LEVELS + extra; ++i) m_rs->Push();
    // Pushes beyond the limit are counted but store nothing. The first 3 pops below only cancel
    // them, so the cull flag set after the pushes stays on.
    EXPECT_EQ(m_rs->GetPushDepth(), clRenderState::PUSH_LEVELS);
    stWriteState w = m_rs->GetWriteState();
    w.b.is_cull = 1;
    m_rs->SetWriteState(w);
    // The pops of the unstored pushes change nothing.
    for (int i = 0; i < extra; ++i) m_rs->Pop();
    EXPECT_TRUE(m_rs->GetWriteState().b.is_cull);
    EXPECT_EQ(m_rs->GetPushDepth(), clRenderState::PUSH_LEVELS);
    // The first PUSH_LEVELS pops go back to the state before any push, with culling off. The other
    // 5 find depth 0 and do nothing.
    for (int i = 0; i < clRenderState::PUSH_LEVELS + 5; ++i) m_rs->Pop();  // extra pops at depth 0
    EXPECT_EQ(m_rs->GetPushDepth(), 0);
    EXPECT_FALSE(m_rs->GetWriteState().b.is_cull);
}

TEST_F(RenderStateTest, DumpOfDefaults) {
    nsTest::clTempDir dir;
    clRenderState fresh;  // defaults, nothing set
    fresh.Dump(dir.file("rs.txt").c_str());
    const std::string text = nsTest::ReadFile(dir.file("rs.txt"));
    // rfind with position 0 matches only at the start of the text, so this is a prefix test.
    EXPECT_EQ(text.rfind("[ RenderState ]\n  [ texture 0 ]\n    enable : 0\n", 0), 0u);
    size_t n = 0;
    // Counts the bind_type lines, one for each of the 6 texture units, with GL_TEXTURE_2D (3553)
    // as the default.
    for (size_t p = text.find("    bind_type : 3553\n"); p != std::string::npos;
         p = text.find("    bind_type : 3553\n", p + 1))
        ++n;
    EXPECT_EQ(n, 6u);
    EXPECT_NE(text.find("    shade_model : 7425\n"), std::string::npos);
    EXPECT_NE(text.find("  [ light 1 ] \n    enable : 0\n"), std::string::npos);
    EXPECT_NE(text.find("    color[3] : 1\n"), std::string::npos);
}

TEST_F(RenderStateTest, BlendReachesThePixels) {
    nsGLRecorder::Stop();
    glViewport(0, 0, 64, 64);
    glClearColor(0, 0, 1, 1);
    // Depth is cleared too, because the depth test is on by default and the quad must pass it.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_rs->SetLighting(false);
    stColorState c = m_rs->GetColorState();
    c.b.is_color_blend = 1;
    c.blend_func_src = GL_SRC_ALPHA;
    c.blend_func_dst = GL_ONE_MINUS_SRC_ALPHA;
    // Setup sends this as the current colour, so the quad needs no glColor call. Half-transparent
    // red over blue gives about 127.5 in both channels, which the tolerance of Near absorbs.
    c.color[0] = 1, c.color[1] = 0, c.color[2] = 0, c.color[3] = 0.5f;
    m_rs->SetColorState(c);
    m_rs->Setup();
    // The stacks hold identity matrices, so corners at -1 and 1 cover the whole viewport,
    // including pixel (32, 32).
    m_ms->SetRenderMatrix();
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2f(-1, -1), glVertex2f(1, -1), glVertex2f(-1, 1), glVertex2f(1, 1);
    glEnd();
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(32, 32), 128, 0, 127)) << nsTest::ReadPixel(32, 32)[0];
}

}  // namespace
