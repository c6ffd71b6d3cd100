/*
 * Draws small effect shapes in two ways and checks the pixels: one mesh drawn repeatedly between
 * bind and unbind, and a buffer that holds many placed and tinted copies of a mesh. In the first,
 * bind sets up the state shared by the batch, each draw changes only matrix and colour, and unbind
 * has to put the state back. In the second, setters write into CPU-side lists and mark them dirty,
 * and draw uploads what is marked. Models are written into the scene's temp directory first, since
 * the objects load them by relative path.
 */
#include <gtest/gtest.h>

#include "DrawScene.h"
#include "common/UseProgram.h"
#include "draw/DrawMotion.h"
#include "draw/DrawPrimitiveVBO.h"
#include "draw/DrawPrimitives.h"
#include "draw/DrawShader.h"
#include "draw/DrawTransform.h"
#include "mkdata/DdsFile.h"

namespace {
using namespace nsMkdata;
using nsTest::clDrawScene;
using nsTest::ColouredBox;
using nsTest::Near;
using nsTest::ReadPixel;

// One unlit white box of size 1, in a child node moved by 0.5 along x.
stModelDesc Shape(int meshes = 1) {
    stModelDesc d;
    d.materials.resize(1);
    d.materials[0].lighting = false;
    d.nodes.resize(2);
    d.nodes[0].children = {1};
    d.nodes[1].name = "flame";
    d.nodes[1].motion = true;
    d.nodes[1].transform.translation[0] = 0.5f;
    d.nodes[1].boundRadius = 0.9f;
    // More than one mesh makes a shape that clDrawPrimitives refuses.
    for (int i = 0; i < meshes; ++i) d.nodes[1].meshes.push_back(ColouredBox(1, 1, 1, 1, 1, 0));
    d.roots = {0};
    return d;
}

// Only the translation elements are written, so this relies on a new clMatrix44f being the
// identity.
clMatrix44f At(float x, float y, float z) {
    clMatrix44f m;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

TEST(DrawPrimitives, OneMeshOnly) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    clDrawPrimitives two(scene.write("data/model/effect/two.bin", Shape(2)).c_str(), false, false);
    EXPECT_TRUE(two.invalid);
    // An invalid shape still accepts the whole bind, draw, unbind sequence and leaves no state
    // behind.
    two.bind(false, true);
    two.draw(clVector4f(1, 1, 1, 1));
    two.unbind();
    EXPECT_TRUE(scene.clean());
    // A null path and a file that does not exist end in the same invalid state as a model with too
    // many meshes.
    EXPECT_TRUE(clDrawPrimitives(nullptr, false, false).invalid);
    EXPECT_TRUE(clDrawPrimitives("data/model/effect/none.bin", false, false).invalid);

    clDrawPrimitives one(scene.write("data/model/effect/one.bin", Shape()).c_str(), false, true);
    ASSERT_FALSE(one.invalid);
    EXPECT_FLOAT_EQ(one.baseMatrix[12], 0.5f);  // the child's own transform
    ASSERT_EQ(one.namedNodes.size(), 1u);
    EXPECT_STREQ(one.namedNodes[0].name, "flame");
}

TEST(DrawPrimitives, BatchWithConstantColourAndBlendTransitions) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    // The constant-colour stage combines on the shape's own (white) texture.
    std::string error;
    WriteDataFile(scene.dir.path(), "data/model/effect/white.dds",
                  WriteDds(DDS_ARGB8888, 4, 4, 1, false,
                           [](int, int, int, int) {
                               return stRGBA{255, 255, 255, 255};
                           }),
                  error);
    stModelDesc shape = Shape();
    shape.textures = {"white.dds"};
    shape.materials[0].diffuseTexture = 0;
    clDrawPrimitives p(scene.write("data/model/effect/one.bin", shape).c_str(), false, false);
    const int depth = scene.rs->GetPushDepth();
    scene.dm->useShader = false;
    p.bind(true, true);
    ASSERT_GE(p.combineUnit, 0);
    // The shape's own 0.5 offset is added to the placement: -2.5 + 0.5 = -2, which at z = -6 lands
    // near pixel 14.
    p.draw(At(-2.5f, 0, -6), clVector4f(1, 0, 0, 1));
    // An alpha below one turns blending on for this draw, although the material does not ask for
    // it; the next opaque draw has to undo that.
    p.draw(At(1.5f, 0, -6), clVector4f(0, 0, 1, 0.5f));
    EXPECT_TRUE(p.blendForced);
    EXPECT_TRUE(scene.rs->GetColorState().b.is_color_blend);
    p.draw(At(-0.5f, 2, -6), clVector4f(0, 1, 0, 1));
    EXPECT_FALSE(p.blendForced);
    EXPECT_FALSE(scene.rs->GetColorState().b.is_color_blend);  // the state bind saw
    // A zero scale draws nothing.
    clMatrix44f flat = At(-0.5f, -2, -6);
    flat[0] = flat[5] = flat[10] = 0;
    p.draw(flat, clVector4f(1, 1, 1, 1));
    p.unbind();
    EXPECT_EQ(scene.rs->GetPushDepth(), depth);
    EXPECT_TRUE(scene.clean());
    EXPECT_FALSE(scene.dm->useShader);
    // Shape centres: x = -2 (red), x = 2 (blue at half), y = 2 (green).
    EXPECT_TRUE(Near(ReadPixel(14, 32), 255, 0, 0));
    // Blue at alpha 0.5 over the black background gives about 127, with a tolerance of 4 for
    // rounding.
    EXPECT_TRUE(Near(ReadPixel(50, 32), 0, 0, 127, 4)) << ReadPixel(50, 32)[2];
    EXPECT_TRUE(Near(ReadPixel(32, 50), 0, 255, 0));
    // The zero-scaled shape would have been centred here.
    EXPECT_TRUE(Near(ReadPixel(32, 14), 0, 0, 0));
}

TEST(DrawPrimitives, ShaderColourThroughTheCachedSetters) {
    clDrawScene scene(true);
    RG_REQUIRE_GL(scene);
    clDrawPrimitives p(scene.write("data/model/effect/one.bin", Shape()).c_str(), false, false);
    p.bind(false, false);
    ASSERT_NE(p.shader, nullptr);
    p.draw(At(-0.5f, 0, -6), clVector4f(0, 1, 0, 1));
    // Offset (-1, 0, -1) turns the white shape green; the cache knows it.
    EXPECT_FLOAT_EQ(p.shader->offsetColor[0], -1.0f);
    // Kept from before unbind, so that the same shader's cache can be examined afterwards.
    clDrawShader* s = p.shader;
    p.unbind();
    EXPECT_TRUE(Near(ReadPixel(32, 32), 0, 255, 0));
    EXPECT_TRUE(scene.clean());
    EXPECT_FALSE(scene.dm->useShader);
    s->setOffsetColor(0, 0, 0);  // uploads, since the cache holds (-1, 0, -1)
    EXPECT_FLOAT_EQ(s->offsetColor[0], 0.0f);
}

TEST(DrawPrimitives, MotionReplacesTheBaseMatrix) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    stMotionDesc m;
    m.endFrame = 10;
    m.nodes.resize(1);
    m.nodes[0].name = "flame";
    // Keyed from 0 at frame 0 to 3 at frame 10; the result shows up as the x translation, element
    // 12 of the base matrix.
    m.nodes[0].tracks[6] = {{0, 0.0f}, {10, 3.0f}};
    const std::string path = scene.write("data/model/effect/one.bin", Shape());
    const std::string motionPath = scene.write("data/model/effect/one_m.bin", m);
    for (bool enabled : {true, false}) {
        clDrawPrimitives p(path.c_str(), false, enabled);
        clDrawMotion* motion = p.createMotion(motionPath.c_str(), 10, 1);
        p.setupMotion(motion);
        // With motion disabled the matrix keeps the 0.5 read from the model file, even though the
        // same motion is created and set up.
        EXPECT_FLOAT_EQ(p.baseMatrix[12], enabled ? 3.0f : 0.5f);
        // The motion goes back to the shape that created it, before that shape is destroyed at the
        // end of the loop body.
        p.destroyMotion(motion);
    }
}

// A quad of four vertices, with colours, for the instanced buffer.
stModelDesc Quad() {
    // Six indices share four vertices, so an indexed copy costs four vertices and an unindexed one
    // six. The node keeps its default transform, which is why no base matrix is needed.
    stModelDesc d;
    d.materials.resize(1);
    d.materials[0].lighting = false;
    d.materials[0].cull = false;
    stMeshDesc q;
    q.positions = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0};
    q.texCoords = {0, 0, 1, 0, 1, 1, 0, 1};
    q.indices = {0, 1, 2, 0, 2, 3};
    q.boundRadius = 0.8f;
    stNodeDesc n;
    n.meshes = {q};
    d.nodes = {n};
    d.roots = {0};
    return d;
}

TEST(DrawPrimitiveVBO, InstancesArePlacedAndTinted) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    clDrawPrimitiveVBO v(scene.write("data/model/effect/quad.bin", Quad()).c_str(), 3, true, false, true);
    ASSERT_FALSE(v.invalid);
    EXPECT_TRUE(v.isIndexed());
    EXPECT_FALSE(v.hasBaseMatrix);
    v.setMatrix(0, At(-2, 0, -6));
    v.setMatrix(1, At(2, 0, -6));
    v.setMatrix(2, At(0, 2, -6));
    v.setModulateColor(0, clVector4f(1, 0, 0, 1));
    // The offset is added to the white vertex colour: (1, 1, 1) + (-1, -1, 0) leaves blue.
    v.setOffsetColor(1, clVector4f(-1, -1, 0, 0));
    v.setModulateColor(2, clVector4f(0.5f, 0.5f, 0.5f, 1));
    v.setModulateAlpha(2, 0.0f);  // hidden, colour bytes kept
    const std::vector<unsigned char>& c = v.mesh.getColorList();
    // Instance 2 starts at vertex 2 * 4 = 8, and at four bytes per vertex that is byte 32. The
    // colour 0.5 is stored as 127, and only the alpha byte became 0.
    EXPECT_EQ(std::vector<int>(c.begin() + 32, c.begin() + 36), (std::vector<int>{127, 127, 127, 0}));
    v.draw(false, 3);
    EXPECT_EQ(v.dirtyMask, 0u);
    EXPECT_TRUE(Near(ReadPixel(14, 32), 255, 0, 0));
    EXPECT_TRUE(Near(ReadPixel(50, 32), 0, 0, 255));
    EXPECT_TRUE(Near(ReadPixel(32, 50), 0, 0, 0));
    EXPECT_TRUE(scene.clean());
    EXPECT_FALSE(scene.dm->useShader);
}

TEST(DrawPrimitiveVBO, PartialUploadKeepsTheRestMarked) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    clDrawPrimitiveVBO v(scene.write("data/model/effect/quad.bin", Quad()).c_str(), 10, true, false, false);
    // The camera looks down negative z, so z = 50 puts every instance behind it.
    for (int i = 0; i < 10; ++i) v.setMatrix(i, At(0, 0, 50));  // out of sight
    v.draw(false, 10);
    v.setMatrix(7, At(0, 0, -6));
    v.draw(false, 5);  // instance 7 is not sent, and stays marked
    // Instance 7 is marked by bit 0, so one bit stands for a run of instances. Clearing that bit
    // after sending only the first five would lose instance 7's new matrix.
    EXPECT_EQ(v.dirtyMask, 0x1u);
    scene.clear();
    v.draw(false, 10);
    EXPECT_TRUE(Near(ReadPixel(32, 32), 255, 255, 255));
    EXPECT_EQ(v.dirtyMask, 0u);
}

TEST(DrawPrimitiveVBO, IndexSumsNeverWrap) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    const std::string path = scene.write("data/model/effect/quad.bin", Quad());
    clDrawPrimitiveVBO fits(path.c_str(), 1000, false, false, false);
    EXPECT_TRUE(fits.isIndexed());
    // The last instance's vertices start at 999 * 4 = 3996, and its highest index adds 3.
    EXPECT_EQ(fits.mesh.getIndexList().back(), 3999);
    clDrawPrimitiveVBO many(path.c_str(), 20000, false, false, false);
    // With 20000 instances the indices would run up to 79999, more than 16 bits can hold, so the
    // mesh is expanded to six plain vertices per instance.
    EXPECT_FALSE(many.isIndexed());
    EXPECT_EQ(many.vertsPerInstance, 6);
    EXPECT_TRUE(many.mesh.getIndexList().empty());
    // Placing the very last instance shows that the unindexed buffer is filled and drawn to its
    // end; a count of -1 draws all instances.
    many.setMatrix(19999, At(0, 0, -6));
    many.draw(false, -1);
    EXPECT_TRUE(Near(ReadPixel(32, 32), 255, 255, 255));
}

}  // namespace
