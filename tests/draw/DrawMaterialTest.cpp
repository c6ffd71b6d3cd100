/*
 * Follows draw materials from their model records to the render state they set. Models are
 * described in memory, written into the scene's directory and loaded as a clDrawObject, whose
 * materials are then inspected. A material's setup pushes state and may bind a shader; setting up
 * another material or calling endMaterial on the manager takes that state back. Because the
 * manager's current material carries over between calls, the tests finish their setups with
 * endMaterial before the object goes away.
 */
#include <gtest/gtest.h>

#include "DrawScene.h"
#include "common/UseProgram.h"
#include "draw/DrawMaterialEx.h"
#include "draw/DrawObject.h"
#include "draw/DrawShader.h"
#include "mkdata/DdsFile.h"

namespace {
using namespace nsMkdata;
using nsTest::clDrawScene;

// A model with one material per description, each on its own box.
stModelDesc Model(const std::vector<stMaterialDesc>& materials,
                  const std::vector<std::string>& textures = {}) {
    stModelDesc d;
    d.materials = materials;
    d.textures = textures;
    stNodeDesc n;
    n.name = "n";
    // The box's index doubles as its material index, so getMaterial(i) belongs to the i-th
    // description.
    for (size_t i = 0; i < materials.size(); ++i) n.meshes.push_back(BoxMesh(1, 1, 1, static_cast<int>(i)));
    d.nodes = {n};
    d.roots = {0};
    return d;
}

// Every texel is opaque white, so the pixels themselves hold no transparency.
void WriteTexture(clDrawScene& scene, const std::string& rel, emDdsFormat format) {
    std::string error;
    WriteDataFile(scene.dir.path(), rel,
                  WriteDds(format, 4, 4, 1, false,
                           [](int, int, int, int) {
                               return stRGBA{255, 255, 255, 255};
                           }),
                  error);
}

TEST(DrawMaterial, ConstructionFromRecords) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    WriteTexture(scene, "data/model/a/cut.dds", DDS_DXT1);  // alpha cut-out
    WriteTexture(scene, "data/model/b/cut.dds", DDS_DXT1);
    std::vector<stMaterialDesc> m(5);
    // Materials 0 and 1 share the texture and the alpha test and differ only in the translucent
    // flag, so the different outcomes below come from that flag.
    m[0].alphaTest = true;  // transparent only by its alpha test, cut-out texture: opaque
    m[0].diffuseTexture = 0;
    m[1].alphaTest = true;
    m[1].flags = 0x01;  // translucent stays in the queue
    m[1].diffuseTexture = 0;
    m[2].shininess = 300.0f;
    m[3].shininess = 0.0f;
    m[4].flags = 0x40;  // subtractive
    clDrawObject a(scene.write("data/model/a/m.bin", Model(m, {"cut.dds"})).c_str(), false, true, false,
                   COURSE_NONE);
    const clDrawMaterial& cut = *a.getMaterial(0);
    EXPECT_FALSE(cut.flags & clDrawMaterial::FLAG_TRANSPARENT);
    EXPECT_EQ(cut.alphaFunc, static_cast<GLenum>(GL_GREATER));
    // This is 254/255. With GL_GREATER an 8-bit alpha of 255 passes and 254 does not, so only
    // fully opaque texels are drawn.
    EXPECT_FLOAT_EQ(cut.alphaRef, 0.99607843f);
    EXPECT_TRUE(cut.isDepthMask);
    EXPECT_EQ(cut.featureMask & 0x10, 0x10u);
    EXPECT_GT(cut.difTexture, 0);
    const clDrawMaterial& glass = *a.getMaterial(1);
    EXPECT_TRUE(glass.flags & clDrawMaterial::FLAG_TRANSPARENT);
    EXPECT_EQ(glass.alphaFunc, static_cast<GLenum>(GL_LESS));
    // The record's 300 is cut to 128, the largest shininess the fixed pipeline accepts.
    EXPECT_FLOAT_EQ(a.getMaterial(2)->material.shininess, 128.0f);
    EXPECT_EQ(a.getMaterial(2)->featureMask & 0x1000, 0x1000u);
    // A shininess of 0 leaves out the 0x1000 bit that material 2 has.
    EXPECT_EQ(a.getMaterial(3)->featureMask & 0x1000, 0u);
    EXPECT_EQ(a.getMaterial(4)->material.blendEquation, static_cast<GLenum>(GL_FUNC_REVERSE_SUBTRACT));
    EXPECT_TRUE(a.getMaterial(4)->flags & clDrawMaterial::FLAG_TRANSPARENT);

    // The key is the base file name: another directory shares the slot.
    clDrawObject b(scene.write("data/model/b/m.bin", Model({m[0]}, {"cut.dds"})).c_str(), false, true, false,
                   COURSE_NONE);
    EXPECT_EQ(b.getMaterial(0)->difSlot, cut.difSlot);
    // Two references come from materials 0 and 1 of the first object, and one from the second
    // object, which is loaded while the first is still alive.
    EXPECT_EQ(qv_control_texture[cut.difSlot].refCount, 3);
}

TEST(DrawMaterial, SetupIsLazyAndCancelRestores) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    std::vector<stMaterialDesc> m(2);
    m[1].lighting = false;
    clDrawObject o(scene.write("data/model/m.bin", Model(m)).c_str(), false, true, false, COURSE_NONE);
    clDrawMaterial& lit = *o.getMaterial(0);
    clDrawMaterial& unlit = *o.getMaterial(1);
    // The depth is compared with this starting value, so pushes made by the scene itself do not
    // matter.
    const int depth = scene.rs->GetPushDepth();
    lit.setup(1.0f, 0, false);
    // Same material and same arguments: nothing is pushed a second time, so the depth stays one
    // above the start.
    lit.setup(1.0f, 0, false);
    EXPECT_EQ(scene.rs->GetPushDepth(), depth + 1);
    lit.setup(0.5f, 0, false);  // another opacity: popped and pushed again
    EXPECT_EQ(scene.rs->GetPushDepth(), depth + 1);
    EXPECT_TRUE(scene.rs->GetColorState().b.is_color_blend);
    EXPECT_EQ(scene.rs->GetColorState().blend_func_src, GL_SRC_ALPHA);

    // Lighting has to be on under the first material, or the false after the next setup would
    // prove nothing.
    ASSERT_TRUE(scene.rs->GetLightState().b.is_lighting);
    // No cancel is needed in between: setting up another material first takes back the one in
    // force.
    unlit.setup(1.0f, 0, false);
    EXPECT_FALSE(scene.rs->GetLightState().b.is_lighting);
    EXPECT_TRUE(unlit.flags & clDrawMaterial::FLAG_UNLIT);
    EXPECT_EQ(scene.rs->GetWriteState().shade_model, GL_FLAT);  // no vertex colours
    scene.dm->endMaterial();
    EXPECT_EQ(scene.rs->GetPushDepth(), depth);
    EXPECT_TRUE(scene.rs->GetLightState().b.is_lighting);
    // The flag marks the material only while it is set up; endMaterial clears it along with the
    // state.
    EXPECT_FALSE(unlit.flags & clDrawMaterial::FLAG_UNLIT);

    scene.dm->mirror = true;
    lit.setup(1.0f, 0, false);
    // Mirroring reverses the winding of the triangles, so the other side has to be culled.
    EXPECT_EQ(scene.rs->GetWriteState().cull_face, GL_FRONT);
    scene.dm->endMaterial();
}

TEST(DrawMaterial, FeatureBitsOfCourseKinds) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    const std::string path = scene.write("data/model/m.bin", Model(std::vector<stMaterialDesc>(1)));
    // Bit 0x1 is present in every row. Without a course flagA adds 0x2; with one, 0x4 is added
    // instead, and the background also gets 0x8, so 0xD is 8 + 4 + 1 and lacks 0x2 although flagA
    // is true.
    const struct {
        bool flagA;
        enCourseId course;
        uint32_t bits;
    } cases[] = {{true, COURSE_NONE, 0x3},
                 {false, COURSE_NONE, 0x1},
                 {true, COURSE_BACKGROUND, 0xD},
                 {false, COURSE_SCENERY, 0x5}};
    for (const auto& c : cases) {
        clDrawObject o(path.c_str(), false, c.flagA, false, c.course);
        o.getMaterial(0)->setup(1.0f, 0, false);
        EXPECT_EQ(o.getMaterial(0)->featureMask & 0xF, c.bits) << c.course;
        // Ends the material while its object still exists, since the object is destroyed at the
        // end of each pass.
        scene.dm->endMaterial();
    }
}

TEST(DrawMaterial, PermutationsAndTheFixedPipelineFallback) {
    clDrawScene scene(true);
    RG_REQUIRE_GL(scene);
    const std::string path = scene.write("data/model/m.bin", Model(std::vector<stMaterialDesc>(1)));
    clDrawObject plain(path.c_str(), false, false, false, COURSE_NONE);
    clDrawObject shadowed(path.c_str(), false, false, false, COURSE_SCENERY);
    scene.dm->useShader = true;
    clDrawShader* s = plain.getMaterial(0)->setup(1.0f, 0, false);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->mask, 0x1);  // lit; the highlight bit goes without a specular texture
    EXPECT_EQ(GetGLUseProgram(), s->program);
    // A receiver of shadows asks for mask 0x4, which is never built.
    EXPECT_EQ(shadowed.getMaterial(0)->setup(1.0f, 0, false), nullptr);
    // When no permutation fits, the previously bound program must also be released, or the fixed
    // pipeline would not take over.
    EXPECT_EQ(GetGLUseProgram(), 0u);
    EXPECT_EQ(scene.dm->currentShader, nullptr);
    // A negative mask selects no program.
    plain.getMaterial(0)->setup(1.0f, 0, false);
    // The valid setup just before binds a program again, so the 0 read next shows that this call
    // released it.
    EXPECT_EQ(plain.getMaterial(0)->setup(1.0f, -0x10000, false), nullptr);
    EXPECT_EQ(GetGLUseProgram(), 0u);
    // LDR scaling adds 0x400.
    scene.dm->useLDRScale = true;
    // The material's own 0x1 and the added 0x400 give 0x401, a permutation that exists.
    EXPECT_EQ(plain.getMaterial(0)->setup(1.0f, 0, false)->mask, 0x401);
    scene.dm->useShader = false;
    // The shaders are still there, but with useShader off the material does not ask for one.
    EXPECT_EQ(plain.getMaterial(0)->setup(1.0f, 0, false), nullptr);
    scene.dm->endShader();
    scene.dm->endMaterial();
}

TEST(DrawMaterial, AnimationsScrollFlipAndClear) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    std::vector<stMaterialDesc> m(2);
    m[0].flags = 0x02;
    m[0].anim = true;
    m[0].stepU = 0.3f;
    m[1].flags = 0x04;
    m[1].anim = true;
    m[1].stepU = 0.25f;
    m[1].stepV = 0.5f;
    // Four cells with a stepU of 0.25 cover the full width, and a speed of 0.5 cells per frame
    // holds each cell for two frames.
    m[1].cellCount = 4;
    m[1].cellSpeed = 0.5f;
    clDrawObject o(scene.write("data/model/m.bin", Model(m)).c_str(), false, true, false, COURSE_NONE);
    // Casting to a reference throws if the record did not produce the animated material class, so
    // the test cannot go on with the wrong type.
    auto& scroll = dynamic_cast<clDrawMaterialEx&>(*o.getMaterial(0));
    auto& flip = dynamic_cast<clDrawMaterialEx&>(*o.getMaterial(1));
    // Each update adds 0.3, and the fourth would reach 1.2, which wraps to 0.2. Element 12 of the
    // matrix is the shift in u.
    const float us[] = {0.3f, 0.6f, 0.9f, 0.2f};
    for (float u : us) {
        o.update();
        EXPECT_NEAR(scroll.textureMatrix[12], u, 1e-5);
    }
    // Every second frame the next cell; after the last, back to cell 0.
    flip.clear();
    // Updating the object has already moved this material on during the scroll loop, hence the
    // clear first. The first row is the state right after that clear, and cell 2, for example, has
    // u = 2 x 0.25 = 0.5.
    const struct {
        int cell;
        float u;
    } cells[] = {{0, 0},    {0, 0},     {1, 0.25f}, {1, 0.25f}, {2, 0.5f},
                 {2, 0.5f}, {3, 0.75f}, {3, 0.75f}, {0, 0}};
    for (const auto& c : cells) {
        EXPECT_EQ(flip.cell, c.cell);
        EXPECT_NEAR(flip.textureMatrix[12], c.u, 1e-5);
        // Runs after the checks, so each row describes the state before this step.
        o.update();
    }
    o.clearMaterialAnim();
    EXPECT_EQ(scroll.textureMatrix[12], 0.0f);
    EXPECT_EQ(flip.cell, 0);
    // The timer restarts at 1, not at 0.
    EXPECT_EQ(flip.cellTimer, 1.0f);

    // The texture matrix is pushed at every setup and popped at the next cancel.
    o.update();
    scroll.setup(1.0f, 0, false);
    // One update after the clear gives a single step of 0.3.
    EXPECT_NEAR((*scene.ms->GetMatrix(MATRIX_TEXTURE0))[12], 0.3f, 1e-5);
    scroll.cancel(false);
    EXPECT_EQ((*scene.ms->GetMatrix(MATRIX_TEXTURE0))[12], 0.0f);
    scene.dm->endMaterial();
}

}  // namespace
