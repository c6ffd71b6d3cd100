/*
 * Checks a fixed-capacity vertex batch, the search for a model's first mesh, and the road and wall
 * list against a real 64x64 GL context. The drawing tests append vertices, draw, then read pixels
 * back and compare the render state's push depth with the value taken before. Each test builds its
 * clDrawScene first, so the objects under test are destroyed before the context, texture table and
 * draw manager they use.
 */
#include <gtest/gtest.h>

#include "DrawScene.h"
#include "draw/DrawPolygonVBO.h"
#include "draw/DrawPrimitiveList.h"
#include "draw/Model.h"
#include "mkdata/DdsFile.h"

namespace {
using namespace nsMkdata;
using nsTest::clDrawScene;
using nsTest::Near;
using nsTest::ReadPixel;

// At z = -3 the 60 degree view reaches about 1.73 units either side of the axis, so this quad
// spans roughly 18 pixels each way from the centre and covers pixel (32, 32).
const clVector3f kQuad[4] = {{-1, -1, -3}, {1, -1, -3}, {1, 1, -3}, {-1, 1, -3}};

TEST(DrawPolygonVBO, AppendsAllOrNothing) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    // A requested capacity of zero is raised to one, which still cannot take the four vertices
    // below.
    clDrawPolygonVBO one(0, 3, false, false, false);
    EXPECT_EQ(one.capacity, 1u);
    EXPECT_FALSE(one.AddVertex(0, kQuad, nullptr, nullptr, nullptr));

    clDrawPolygonVBO b(6, 3, true, true, false);
    const clVector4f colors[4] = {{1.2f, -0.1f, 0.5f, 1.0f}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    ASSERT_TRUE(b.AddVertex(4, kQuad, nullptr, colors, nullptr));
    // Four of six places are used, so three more are refused as a whole: count stays 4 instead of
    // filling the last two.
    EXPECT_FALSE(b.AddVertex(3, kQuad, nullptr, colors, nullptr));
    EXPECT_EQ(b.count, 4u);
    EXPECT_TRUE(b.AddVertex(2, kQuad, nullptr, nullptr, nullptr));
    EXPECT_EQ(b.GetFreeSize(), 0u);
    const std::vector<unsigned char>& c = b.mesh.getColorList();
    // Components are clamped and then truncated: 1.2 gives 255, -0.1 gives 0, and 0.5 * 255 =
    // 127.5 gives 127.
    EXPECT_EQ(std::vector<int>(c.begin(), c.begin() + 4), (std::vector<int>{255, 0, 127, 255}));
    EXPECT_EQ(c[4 * 4], 255);  // a place whose colour was not given keeps its white
}

TEST(DrawPolygonVBO, DrawsTheAppendedVerticesWithItsMaterial) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    clDrawPolygonVBO b(8, 3, false, true, false);
    // With culling off the quad shows whichever way it winds.
    b.material->isCull = false;
    const int depth = scene.rs->GetPushDepth();
    b.Draw();  // empty: nothing at all
    EXPECT_EQ(scene.rs->GetPushDepth(), depth);
    const clVector4f red[4] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    b.AddVertex(4, kQuad, nullptr, red, nullptr);
    // Set to true so that the check after Draw can tell a restored flag from one left off.
    scene.dm->useShader = true;
    b.Draw();
    EXPECT_FALSE(b.dirty);
    EXPECT_TRUE(scene.dm->useShader);  // given back as it was
    scene.dm->useShader = false;
    EXPECT_TRUE(Near(ReadPixel(32, 32), 255, 0, 0));
    EXPECT_TRUE(scene.clean());
    EXPECT_EQ(scene.rs->GetPushDepth(), depth);
    b.Clear();
    EXPECT_EQ(b.GetFreeSize(), 8u);
}

TEST(DrawPolygonVBO, SetTextureHoldsOneReference) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    std::string error;
    WriteDataFile(scene.dir.path(), "t/a.dds",
                  WriteDds(DDS_DXT1, 4, 4, 1, false,
                           [](int, int, int, int) {
                               return stRGBA{255, 255, 255, 255};
                           }),
                  error);
    // The test holds this first reference itself, so every count below is one more than what the
    // batch holds.
    const int slot = clQVTEXCTRL::acquireTexture("t/a.dds", GL_REPEAT);
    ASSERT_GE(slot, 0);
    {
        clDrawPolygonVBO b(4, 3, true, true, false);
        EXPECT_EQ(b.SetTexture(slot, true), 0);  // cut-out texture: alpha-tested, not blended
        EXPECT_FALSE(b.material->material.isBlend);
        EXPECT_EQ(qv_control_texture[slot].refCount, 2);
        b.SetTexture(slot, false);  // naming it again keeps one reference
        EXPECT_EQ(qv_control_texture[slot].refCount, 2);
        // An index that names no texture returns 1 and still lets go of the old one: the material
        // goes back to -1 and the count drops to the test's own reference.
        EXPECT_EQ(b.SetTexture(1024, true), 1);
        EXPECT_EQ(b.material->difTexture, -1);
        EXPECT_EQ(b.material->difSlot, -1);
        EXPECT_EQ(qv_control_texture[slot].refCount, 1);
        EXPECT_EQ(b.SetTexture(slot + 1, false), -1);  // a free slot
        // Takes the reference again, so that leaving the block shows the destructor giving it
        // back.
        b.SetTexture(slot, false);
    }
    EXPECT_EQ(qv_control_texture[slot].refCount, 1);
}

TEST(DrawPolygonVBO, FirstMeshOfAModel) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    stModelDesc d;
    d.materials.resize(1);
    d.nodes.resize(4);
    d.nodes[0].children = {1, 2};
    // Node 1 stays without meshes, so the search has to pass over it and find its first mesh in
    // node 2.
    d.nodes[2].meshes = {BoxMesh(1, 1, 1, 0), BoxMesh(2, 2, 2, 0)};
    d.nodes[3].meshes = {BoxMesh(1, 1, 1, 0)};
    d.roots = {0, 3};
    clModel model(scene.write("data/model/find.bin", d).c_str());
    MDLNode node;
    MDLMesh mesh;
    // The result counts all meshes, 2 + 1 = 3, while node and mesh receive only the first one met.
    EXPECT_EQ(GetMesh(model.getRoot(), &node, &mesh), 3);
    EXPECT_EQ(node, model.getRoot()->rootNode(0).child(1));
    EXPECT_EQ(mesh, node.mesh(0));
    // A mesh already found is kept.
    const MDLNode top = model.getRoot()->rootNode(1);
    EXPECT_EQ(GetMeshNode(&top, &node, &mesh), 1);
    EXPECT_EQ(mesh, model.getRoot()->rootNode(0).child(1).mesh(0));
}

TEST(DrawPrimitiveList, RoadQuadsAreRefinedAndDrawn) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    std::string error;
    // The sample data has to be on disk before the list is built, because its constructor loads
    // the road texture.
    ASSERT_TRUE(Write("model/road_sample", scene.dir.path(), error)) << error;
    clDrawPrimitiveList list(256);
    EXPECT_EQ(clDrawPrimitiveList::getInstance(), &list);
    ASSERT_GE(list.texture, 0);
    const stVector3 unit[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    const stVector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.entryRoad(unit, uv);
    // One square becomes a 4 x 4 grid of quads with four vertices each, 64 in all, so the first
    // cell ends at 0.25 in both position and texture coordinates.
    ASSERT_EQ(list.road.size(), 64u);
    const float first[4][3] = {{0, 0, 0}, {0.25f, 0, 0}, {0.25f, 0, 0.25f}, {0, 0, 0.25f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(list.road[i].x, first[i][0]);
        EXPECT_FLOAT_EQ(list.road[i].z, first[i][2]);
        EXPECT_FLOAT_EQ(list.road[i].u, first[i][0]);
        EXPECT_FLOAT_EQ(list.road[i].v, first[i][2]);
    }
    list.entryWall(unit);
    EXPECT_EQ(list.wall.size(), 6u);
    {
        clDrawPrimitiveList second(4);
        EXPECT_EQ(second.texture, list.texture);
        // A second list shares the texture slot and adds a reference instead of loading another
        // copy.
        EXPECT_EQ(qv_control_texture[list.texture].refCount, 2);
    }

    // A road square facing the camera; the strips' normal is up, so the light
    // comes from above.
    float* lightPos = scene.lights->getSet(0).light[0].position;
    lightPos[0] = 0;
    lightPos[1] = 1;
    lightPos[2] = 0;
    scene.lights->setup();
    list.clear();
    const stVector3 facing[4] = {{-2, -2, -4}, {2, -2, -4}, {2, 2, -4}, {-2, 2, -4}};
    list.entryRoad(facing, uv);
    const int depth = scene.rs->GetPushDepth();
    list.draw();
    EXPECT_EQ(scene.rs->GetPushDepth(), depth);
    EXPECT_FALSE(scene.rs->GetTextureState()[0].enable);
    // The square spans x from -2 to 2 at z = -4, so pixel 32 falls at u = 0.5 and pixel 12 at
    // about u = 0.15.
    const std::vector<int> centre = ReadPixel(32, 32), side = ReadPixel(12, 32);
    EXPECT_GT(centre[0], side[0] + 60);  // the white centre line over grey asphalt
    // Anything above zero shows lit asphalt and not the black background.
    EXPECT_GT(side[0], 0);
}

}  // namespace
