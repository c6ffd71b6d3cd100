/*
 * Builds small models, loads them through clDrawObject and checks the meshes that result: vertex
 * layout, joined bounds and the pixels drawn. Each test writes its model into the scene's
 * directory first, because the object reads it back by path. The scene must come before the draw
 * objects, as they need its GL context. g_draw_count is a running global, so a test compares it
 * with a value taken beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DrawScene.h"
#include "common/Config.h"
#include "draw/DrawMeshNorm.h"
#include "draw/DrawNode.h"
#include "draw/DrawObject.h"
#include "draw/Model.h"

namespace {
using namespace nsMkdata;
using nsTest::clDrawScene;

// Ten triangles with unnormalised normals, one of them zero.
stModelDesc Fan() {
    stModelDesc d;
    d.materials.resize(1);
    stNodeDesc n;
    n.name = "fan";
    stMeshDesc m;
    m.positions = {0, 0, 0};
    m.normals = {0, 0, 0};
    // Eleven rim points in steps of 0.3 radians follow the centre, so the ten triangles use
    // indices up to 11 and the fan fills only the upper half, angles 0 to 3.
    for (int i = 0; i <= 10; ++i) {
        m.positions.insert(m.positions.end(), {std::cos(i * 0.3f), std::sin(i * 0.3f), 0});
        m.normals.insert(m.normals.end(), {0, 0, 3});
    }
    for (uint16_t i = 1; i <= 10; ++i)
        m.indices.insert(m.indices.end(), {0, i, static_cast<uint16_t>(i + 1)});
    m.boundRadius = 1;
    n.meshes = {m};
    d.nodes = {n};
    d.roots = {0};
    return d;
}

TEST(DrawMesh, IndexedAndExpandedLayouts) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    const std::string path = scene.write("data/model/fan.bin", Fan());
    const clModel model(path.c_str());  // keeps the pooled file between the instances
    for (bool indexed : {true, false}) {
        std::string error;
        WriteDataFile(
            scene.dir.path(), "data/csv/config.csv",
            std::string("// config\nKey,Value,Note\nUSE_INDEX_MESH,") + (indexed ? "TRUE" : "FALSE") + ",\n",
            error);
        // The csv must be on disk before clConfig is made, and clConfig before the object, because
        // the layout is chosen while the meshes are built.
        clConfig config;
        clDrawObject o(path.c_str(), false, true, false, COURSE_NONE);
        const clDrawMesh& mesh = *o.getRootNode(0)->meshes[0];
        EXPECT_EQ(mesh.vbo.getAttribute() & 0x8, indexed ? 0x8u : 0u);
        EXPECT_EQ(mesh.triangleCount, 10);
        ASSERT_EQ(mesh.vbo.getPrimitiveCount(), 1);
        // Ten triangles of three corners give 30 in both layouts, counted as indices or as
        // expanded vertices.
        EXPECT_EQ(mesh.vbo.getPrimitive(0)->count, 30);
    }
    // The file's own normals are unit length afterwards; the zero one stays zero.
    const float* n = model.getRoot()->rootNode(0).mesh(0).normals();
    EXPECT_EQ(n[2], 0.0f);
    EXPECT_FLOAT_EQ(n[5], 1.0f);
}

TEST(DrawMesh, MergedRecordsJoinTheirSpheres) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    stModelDesc d;
    d.materials.resize(1);
    stNodeDesc n;
    n.name = "n";
    stMeshDesc a = BoxMesh(1, 1, 1, 0), b = BoxMesh(1, 1, 1, 0);
    a.boundRadius = 1;
    b.boundCenter[0] = 4;
    b.boundRadius = 2;
    n.meshes = {a, b};
    d.nodes = {n};
    d.roots = {0};
    clDrawObject o(scene.write("data/model/two.bin", d).c_str(), false, true, false, COURSE_NONE);
    const clDrawMesh& m0 = *o.getRootNode(0)->meshes[0];
    const clDrawMesh& m1 = *o.getRootNode(0)->meshes[1];
    const clDrawMeshNorm merged(&o, std::vector<const MDLMesh*>{&m0.mdlMesh, nullptr, &m1.mdlMesh});
    // The centre is the midpoint of x = 0 and x = 4. From there the radius has to reach the far
    // side of the second sphere at 4 + 2 = 6, hence 4.
    EXPECT_FLOAT_EQ(merged.boundCenter.x, 2.0f);
    EXPECT_FLOAT_EQ(merged.boundRadius, 4.0f);
    EXPECT_EQ(merged.triangleCount, 24);
    EXPECT_EQ(merged.material, o.getMaterial(0));
    const clDrawMeshNorm empty(&o, std::vector<const MDLMesh*>{nullptr});
    EXPECT_EQ(empty.material, nullptr);
    EXPECT_EQ(empty.vbo.getPrimitiveCount(), 0);
}

TEST(DrawMesh, ZeroAlphaAndZeroScaleDrawNothing) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    stModelDesc d = Fan();
    d.materials[0].lighting = false;
    clDrawObject o(scene.write("data/model/fan.bin", d).c_str(), false, true, false, COURSE_NONE);
    (*o.getMatrix())[14] = -4;
    o.alpha = 0.0f;
    const int before = g_draw_count;
    o.draw(true, true);
    EXPECT_EQ(g_draw_count - before, 1);  // counted, not drawn
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(40, 34), 0, 0, 0));
    o.alpha = 1.0f;
    (*o.getMatrix())[0] = (*o.getMatrix())[5] = (*o.getMatrix())[10] = 0.0f;
    o.draw(true, true);
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(40, 34), 0, 0, 0));
    (*o.getMatrix())[0] = (*o.getMatrix())[5] = (*o.getMatrix())[10] = 1.0f;
    // The same pixel turns white once alpha and scale are back at 1, so the two black results came
    // from the zeros and not from the placement.
    o.draw(true, true);
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(40, 34), 255, 255, 255));
    EXPECT_TRUE(scene.clean());
}

}  // namespace
