#include <gtest/gtest.h>

#include "draw/DrawMeshStreams.h"
#include "draw/Model.h"
#include "mkdata/Mkdata.h"
#include "mkdata/ModelContainer.h"
#include "support/TestSupport.h"

namespace {
using namespace nsMkdata;

// One triangle whose first two corners coincide and whose texture
// coordinates are all equal: the third rotation and the unit deltas apply.
stMeshDesc Degenerate(float nx, float ny, float nz) {
    stMeshDesc m;
    m.positions = {0, 0, 0, 0, 0, 0, 1, 0, 0};
    for (int i = 0; i < 3; ++i) m.normals.insert(m.normals.end(), {nx, ny, nz});
    m.texCoords = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    m.indices = {0, 1, 2};
    return m;
}

TEST(DrawMeshStreams, TangentRotationDeltasAndParallelNormals) {
    nsTest::clTempDir dir;
    stModelDesc d;
    d.materials.resize(1);
    stNodeDesc n;
    n.meshes = {Degenerate(0, 0, 1), Degenerate(1, 0, 0)};
    d.nodes = {n};
    d.roots = {0};
    std::string error;
    ASSERT_TRUE(WriteDataFile(dir.path(), "t.bin", WriteModelContainer(d), error));
    const std::string path = dir.file("t.bin");
    clModel model(path.c_str());
    ASSERT_NE(model.getRoot(), nullptr);
    const struct {
        int mesh;
        float x, y, z, w;
    } cases[] = {
        {0, -1, 0, 0, 1},  // edges from the third corner, deltas (1, 0) and (0, 1)
        {1, 0, 0, 0, 1},   // the tangent runs along the normal: zero, handedness +1
    };
    for (const auto& c : cases) {
        const MDLMesh mesh = model.getRoot()->rootNode(0).mesh(c.mesh);
        const std::vector<clVector4> t = MakeTangents(mesh, MakeMeshNormals(mesh));
        ASSERT_EQ(t.size(), 3u);
        for (const clVector4& v : t) {
            EXPECT_NEAR(v.x, c.x, 1e-6) << c.mesh;
            EXPECT_NEAR(v.y, c.y, 1e-6) << c.mesh;
            EXPECT_NEAR(v.z, c.z, 1e-6) << c.mesh;
            EXPECT_EQ(v.w, c.w) << c.mesh;
        }
    }
}

TEST(DrawMeshStreams, FaceNormalsWeighTheirArea) {
    nsTest::clTempDir dir;
    stModelDesc d;
    d.materials.resize(1);
    stMeshDesc m;
    // Two triangles sharing vertex 0: a large one facing +z, a small one facing -x.
    m.positions = {0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 0.1f, 0, 0.1f, 0};
    m.indices = {0, 1, 2, 0, 3, 4};
    stNodeDesc n;
    n.meshes = {m};
    d.nodes = {n};
    d.roots = {0};
    std::string error;
    ASSERT_TRUE(WriteDataFile(dir.path(), "f.bin", WriteModelContainer(d), error));
    const std::string path = dir.file("f.bin");
    clModel model(path.c_str());
    const std::vector<clVector3> normals = MakeMeshNormals(model.getRoot()->rootNode(0).mesh(0));
    ASSERT_EQ(normals.size(), 5u);
    EXPECT_GT(normals[0].z, 0.99f);  // the large face dominates the shared vertex
    EXPECT_LT(normals[0].x, 0.0f);
    EXPECT_FLOAT_EQ(normals[1].z, 1.0f);
    EXPECT_NEAR(normals[3].x, -1.0f, 1e-6);
}

}  // namespace
