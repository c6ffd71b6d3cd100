/*
 * Builds the draw manager's shader permutations from real sources and checks which exist, what
 * their uniforms start with and when a setter uploads. Values are read back from GL itself, so a
 * setter that only updated its cache would be noticed.
 */
#include <gtest/gtest.h>

#include "DrawScene.h"
#include "common/UseProgram.h"
#include "draw/DrawShader.h"

namespace {
using nsTest::clDrawScene;

float UniformValue(unsigned program, int location) {
    // A failed query leaves v untouched, so -99 shows up instead of a plausible value.
    float v = -99.0f;
    glGetUniformfv(program, location, &v);
    return v;
}

TEST(DrawShader, EveryPermutationCompilesAndLinks) {
    clDrawScene scene(true);
    RG_REQUIRE_GL(scene);
    ASSERT_EQ(scene.dm->shaderMap.size(), 240u);
    // The map is ordered by mask, so its last entry is the highest permutation.
    EXPECT_EQ(scene.dm->shaderMap.rbegin()->first, 0x1CF3);
    for (const auto& e : scene.dm->shaderMap) {
        ASSERT_NE(e.second->program, 0u) << std::hex << e.first;
        EXPECT_GE(e.second->location[clDrawShader::MODULATE_ALPHA], 0) << std::hex << e.first;
        EXPECT_EQ(e.second->location[clDrawShader::BONE_MTX1], -1);
        // Samplers are looked up exactly for their bits.
        EXPECT_EQ(e.second->location[clDrawShader::DIF_TEX] >= 0, (e.first & 0x10) != 0)
            << std::hex << e.first;
    }
    // These masks must have no entry at all, as opposed to one that failed to build.
    for (int mask : {0x2, 0x4, 0x8, 0x40, 0x100, 0x200, 0x805})
        EXPECT_EQ(scene.dm->shaderMap.count(mask), 0u) << std::hex << mask;
    EXPECT_EQ(GetGLUseProgram(), 0u);
}

TEST(DrawShader, StartingValuesAndChangeTest) {
    clDrawScene scene(true);
    RG_REQUIRE_GL(scene);
    clDrawShader& s = *scene.dm->shaderMap.at(0x11);
    // Uniform uploads go to the program in use, so it must be bound before the setters run.
    glpackUseProgramObjectARB(s.program);
    EXPECT_FLOAT_EQ(UniformValue(s.program, s.location[clDrawShader::FOG_FAR]), 1000000.0f);
    EXPECT_FLOAT_EQ(UniformValue(s.program, s.location[clDrawShader::MODULATE_ALPHA]), 1.0f);
    GLint unit = -1;
    glGetUniformiv(s.program, s.location[clDrawShader::DIF_TEX], &unit);
    EXPECT_EQ(unit, 0);
    s.setModulateAlpha(1.0005f);  // within the tolerance: nothing uploaded
    EXPECT_FLOAT_EQ(UniformValue(s.program, s.location[clDrawShader::MODULATE_ALPHA]), 1.0f);
    // A change of about 0.5 is beyond the tolerance, so this one reaches GL.
    s.setModulateAlpha(0.5f);
    EXPECT_FLOAT_EQ(UniformValue(s.program, s.location[clDrawShader::MODULATE_ALPHA]), 0.5f);
    s.setFogLength(1.0f, 500.0f);  // one changed value uploads both
    EXPECT_FLOAT_EQ(UniformValue(s.program, s.location[clDrawShader::FOG_FAR]), 500.0f);
    glpackUseProgramObjectARB(0);
}

TEST(DrawShader, MissingSourceOrGeometryStageBuildsNothing) {
    clDrawScene scene(true);
    RG_REQUIRE_GL(scene);
    const clDrawShader missing("0011.vert", nullptr, "nothere.frag", 0x11);
    EXPECT_EQ(missing.program, 0u);
    for (int l : missing.location) EXPECT_EQ(l, -1);
    // Any geometry source is refused, even one whose file exists.
    const clDrawShader geometry("0011.vert", "0011.frag", "0011.frag", 0x11);
    EXPECT_EQ(geometry.program, 0u);
    // A 250-character name is cut to 243 characters after the directory.
    const std::string longName = std::string(243, 'a');
    std::string error;
    nsMkdata::WriteDataFile(scene.dir.path(), "data/draw/" + longName,
                            nsTest::ReadFile(scene.dir.file("data/draw/0000.frag")), error);
    // The name has 243 + 7 = 250 characters but the file was written under the first 243, so the
    // program builds only if the name is cut exactly there.
    const clDrawShader cut("0000.vert", nullptr, (longName + "bbbbbbb").c_str(), 0);
    EXPECT_NE(cut.program, 0u);
}

}  // namespace
