/*
 * Builds the shader table's programs in a real GL context and checks uniform lookup, program
 * binding, the source prefix and the handling of bad sources. The fixture writes the sample
 * sources to a temporary directory and makes it the working directory, so a clShaderManager must
 * be constructed after SetUp. Tests reach programs through a manager and clShader handles, or
 * build a clShaderObject from a row of their own. The GL recorder counts the calls that get
 * through to the driver.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "common/Config.h"
#include "common/Shader.h"
#include "common/ShaderManager.h"
#include "common/UseProgram.h"
#include "glrecorder/GLRecorder.h"
#include "graphics/GLTestContext.h"
#include "mkdata/Mkdata.h"
#include "support/TestSupport.h"

namespace {

class ShaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves SetUp early and the test body does not run, but TearDown still does,
        // with m_cwd null.
        if (!m_ctx.ok()) GTEST_SKIP() << "no X display (DISPLAY unset): GL skipped";
        std::string error;
        ASSERT_TRUE(nsMkdata::Write("shader/resource", m_dir.path(), error)) << error;
        m_cwd.reset(new nsTest::clScopedCwd(m_dir.path()));
    }
    void TearDown() override {
        nsGLRecorder::Stop();
        // The working directory lies inside m_dir, so it is released before m_dir is destroyed.
        m_cwd.reset();
    }
    void WriteSource(const std::string& name, const std::string& text) {
        nsTest::WriteFile(m_dir.file("data/shader/resource/" + name), text);
    }
    nsTest::clGLTestContext m_ctx;
    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
};

TEST_F(ShaderTest, EveryRowBuildsWithItsUniforms) {
    clShaderManager manager;
    for (int id = 0; id < SHADER_MAX; ++id) {
        SCOPED_TRACE(id);
        const clShaderObject* o = manager.getShader(static_cast<emShaderID>(id));
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->isOpen()) << o->getLog();
        EXPECT_EQ(o->getVertexShader() != 0, std::string(ShaderData[id].vertex) != "0");
        // Counts the slots before the first name that starts with "uni"; rfind with position 0 is
        // a prefix test. For {"a", "uni2", "b"} it gives 1, so slot 0 needs a location and slots 1
        // to 9 must give -1.
        int named = 0;
        while (named < 10 && std::string(ShaderData[id].uniform[named]).rfind("uni", 0) != 0) ++named;
        for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(o->getLocation(slot) != -1, slot < named) << slot;
    }
    EXPECT_EQ(manager.getShader(SHADER_MAX), nullptr);
    const clShaderObject* none = manager.getShader(SHADER_SHADOW_RENDER);
    for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(none->getLocation(slot), -1);
}

TEST_F(ShaderTest, BindingGoesThroughTheProgramCache) {
    clShaderManager manager;
    clShader a(SHADER_BLUR), b(SHADER_SHADOW_RENDER);
    nsGLRecorder::Start();
    a.unbind();  // nothing current: no call
    a.bind();
    a.bind();
    EXPECT_EQ(nsGLRecorder::Count("glUseProgram"), 1);
    EXPECT_EQ(GetGLUseProgram(), manager.getShader(SHADER_BLUR)->getProgram());
    nsGLRecorder::Clear();
    // Sized for the 5 x 5 case, which must be ignored without a GL call; the 4 x 4 upload below
    // reads the first 16 values.
    const float m[25] = {};
    a.setUniformMatrix(0, 5, m);
    a.setUniformBuffer(0, 1);
    EXPECT_TRUE(nsGLRecorder::Calls().empty()) << nsGLRecorder::Text();
    a.setUniformMatrix(2, 4, m);
    EXPECT_EQ(nsGLRecorder::Count("glUniformMatrix4fv"), 1);
    // Reading the error clears it; otherwise the final glGetError check would report this
    // deliberate type mismatch.
    glGetError();  // slot 2 is a float in the sample source
    b.bind();
    b.setUniform1f(0, 1.0f);  // row 18 has no uniforms: GL ignores location -1
    EXPECT_EQ(nsGLRecorder::Count("glUniform1f", -1), 1);
    b.unbind();
    b.unbind();
    EXPECT_EQ(nsGLRecorder::Count("glUseProgram", 0), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderTest, UniformReachesThePixels) {
    clShaderManager manager;
    clShader s(SHADER_COLOR_CONTROL_NB);  // (colour + texture + color_control) / 2
    glViewport(0, 0, 64, 64);
    glBindTexture(GL_TEXTURE_2D, 0);
    s.bind();
    s.setUniform1i(0, 0);
    // With white vertices and a black texture each channel is (1 + 0 + 0.5) / 2 = 0.75, which is
    // 191 of 255.
    s.setUniform1f(1, 0.5f);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2f(-1, -1), glVertex2f(1, -1), glVertex2f(-1, 1), glVertex2f(1, 1);
    glEnd();
    s.unbind();
    // An unbound texture samples as (0, 0, 0, 1).
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(32, 32), 191, 191, 191)) << nsTest::ReadPixel(32, 32)[0];
}

TEST_F(ShaderTest, UniformListEndsAtThePlaceholder) {
    WriteSource("two.frag",
                "uniform float a; uniform float b;\nvoid main() { gl_FragColor = vec4(a + b); }\n");
    // "b" is an active uniform of two.frag, so its missing location shows that the list ends at
    // "uni2" and does not merely skip it.
    const stShaderParam row = {"0", "0", "two.frag", {"a", "uni2", "b", "", "", "", "", "", "", ""}};
    clShaderObject o(row);
    ASSERT_TRUE(o.isOpen()) << o.getLog();
    EXPECT_NE(o.getLocation(0), -1);
    for (int slot = 1; slot < 10; ++slot) EXPECT_EQ(o.getLocation(slot), -1);
    EXPECT_EQ(GetGLUseProgram(), 0u);
}

TEST_F(ShaderTest, PrefixPutsVersionAndLdrFirst) {
    WriteSource("prefix.frag",
                "#if __VERSION__ != 120\n#error wrong version\n#endif\n"
                "#ifndef LDR\n#error no LDR\n#endif\n"
                "void main() { gl_FragColor = vec4(1.0); }\n");
    WriteSource("hdr.frag",
                "#ifdef LDR\n#error LDR set\n#endif\nvoid main() { gl_FragColor = vec4(1.0); }\n");
    const stShaderParam prefix = {"0", "0", "prefix.frag", {"", "", "", "", "", "", "", "", "", ""}};
    const stShaderParam hdr = {"0", "0", "hdr.frag", {"", "", "", "", "", "", "", "", "", ""}};
    EXPECT_TRUE(clShaderObject(prefix).isOpen());
    EXPECT_FALSE(clShaderObject(hdr).isOpen());
    clConfig config;  // no config file here
    config.USE_LDR = false;
    EXPECT_TRUE(clShaderObject(hdr).isOpen());
    EXPECT_FALSE(clShaderObject(prefix).isOpen());
    // hdr.frag has just opened under this same configuration, so the geometry entry is what makes
    // this row fail.
    const stShaderParam geometry = {"0", "g.geom", "hdr.frag", {"", "", "", "", "", "", "", "", "", ""}};
    EXPECT_FALSE(clShaderObject(geometry).isOpen());
}

TEST_F(ShaderTest, MissingSourceEndsWithStatusOneNamingTheRow) {
    // This style runs the binary again for the child, which repeats SetUp and the removal below,
    // instead of continuing in a fork of a process that holds a GL context.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::remove(m_dir.file("data/shader/resource/blur.frag").c_str());
    EXPECT_EXIT({ clShaderManager manager; }, ::testing::ExitedWithCode(1), "shader 38 \\(0, blur.frag\\)");
}

}  // namespace
