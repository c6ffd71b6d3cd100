// The depth pass of translucent meshes: what writes depth, the full queue,
// the draw manager's forward and the state the pass leaves.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DrawScene.h"
#include "draw/DrawMaterial.h"
#include "draw/DrawMesh.h"
#include "draw/DrawSwitch.h"
#include "draw/Monitor3DMeshManager.h"
#include "graphics/GL.h"
#include "graphics/MatrixStack.h"

namespace {

using nsTest::clDrawScene;

// A mesh that fills the view at a depth in normalised coordinates, with its
// own alpha: the pass's alpha test decides whether it leaves depth.
class clQuadMesh : public clDrawMesh {
public:
    clQuadMesh(float z, float alpha) : clDrawMesh(nullptr, nullptr, false), m_z(z), m_alpha(alpha) {}
    void draw(bool, float, const clVector3f&) override {}
    void drawShadow() override {}
    void drawAlpha(const clVector3f&) override {}
    void drawMeshOnly() override {
        ++drawn;
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glColor4f(1, 1, 1, m_alpha);
        glBegin(GL_QUADS);
        glVertex3f(-1, -1, m_z), glVertex3f(1, -1, m_z), glVertex3f(1, 1, m_z), glVertex3f(-1, 1, m_z);
        glEnd();
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    int drawn = 0;

private:
    float m_z, m_alpha;
};

float DepthAt(int x, int y) {
    float d = 0;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d;
}

class Monitor3DMeshManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!scene.ok()) GTEST_SKIP() << "no GL";
        meshes.reset(new clMonitor3DMeshManager);
        additive.material.blendSrc = GL_SRC_ALPHA;
        additive.material.blendDst = GL_ONE;
    }
    void TearDown() override { meshes.reset(); }

    clDrawScene scene;
    std::unique_ptr<clMonitor3DMeshManager> meshes;
    clDrawMaterial additive{"", nullptr, nullptr, false, false, COURSE_NONE};
};

TEST_F(Monitor3DMeshManagerTest, OnlyTexelsAboveTheAlphaLimitWriteDepthAndAdditiveMeshesNever) {
    clQuadMesh solid(0.0f, 0.5f);   // window depth 0.5
    clQuadMesh faint(-0.5f, 0.1f);  // nearer, below the limit
    clQuadMesh glow(-0.8f, 1.0f);   // nearest, additive
    glow.material = &additive;
    meshes->AddAlphaMesh(&solid, 0.5f, 0);
    meshes->AddAlphaMesh(&faint, 0.1f, 0);
    meshes->AddAlphaMesh(&glow, 1.0f, 0);
    EXPECT_EQ(meshes->GetAlphaCount(), 2);
    EXPECT_EQ(meshes->GetAddCount(), 1);

    scene.view->setClearColor(0, 0, 1, 1);
    scene.clear();
    scene.dm->useShader = true;
    scene.dm->mirror = true;
    SetMaterialMask(0x5);
    meshes->DrawDepth();
    glFinish();
    EXPECT_EQ(solid.drawn, 1);
    EXPECT_EQ(faint.drawn, 1);
    EXPECT_EQ(glow.drawn, 0) << "additive meshes are counted, never drawn";
    EXPECT_NEAR(DepthAt(32, 32), 0.5f, 0.01f) << "only the mesh above 0.2 left its depth";
    EXPECT_TRUE(nsTest::Near(nsTest::ReadPixel(32, 32), 0, 0, 255)) << "depth only, no colour";
    // The queues are empty and the draw manager as before the call.
    EXPECT_EQ(meshes->GetAlphaCount(), 0);
    EXPECT_EQ(meshes->GetAddCount(), 0);
    EXPECT_TRUE(scene.dm->useShader);
    EXPECT_TRUE(scene.dm->mirror);
    EXPECT_EQ(GetMaterialMask(), 0x5ul);
    EXPECT_EQ(scene.dm->currentMaterial, nullptr);
    SetMaterialMask(0);
}

// A mesh that records the texture and model-view matrices GL holds when it draws.
class clMatrixProbe : public clDrawMesh {
public:
    clMatrixProbe() : clDrawMesh(nullptr, nullptr, false) {}
    void draw(bool, float, const clVector3f&) override {}
    void drawShadow() override {}
    void drawAlpha(const clVector3f&) override {}
    void drawMeshOnly() override {
        GLint unit = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
        glActiveTexture(GL_TEXTURE0);
        glGetFloatv(GL_TEXTURE_MATRIX, texture);
        glActiveTexture(static_cast<GLenum>(unit));
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    }
    float texture[16] = {}, modelView[16] = {};
};

// Each mesh draws under the matrices of the moment it was queued, also when
// neighbours share stack 3 and the pass loads it only where it changes.
TEST_F(Monitor3DMeshManagerTest, EveryMeshDrawsUnderTheMatricesItWasQueuedWith) {
    clMatrixStack& ms = *scene.ms;
    const float shifts[4] = {0.25f, 0.25f, 0.0f, 0.25f};  // stack 3's translation per mesh
    clMatrixProbe probes[4];
    float modelView[4][16];
    ms.PushMatrix(MATRIX_TEXTURE0);
    ms.PushMatrix(MATRIX_MODEL);
    for (int i = 0; i < 4; ++i) {
        clMatrix44f t, m;
        t.data()[12] = shifts[i];
        m.data()[13] = static_cast<float>(i + 1);
        ms.LoadMatrix(MATRIX_TEXTURE0, t);
        ms.LoadMatrix(MATRIX_MODEL, m);
        ms.GetMatrix(modelView[i], MATRIX_MODELVIEW);
        meshes->AddAlphaMesh(&probes[i], 0.5f, 0);
    }
    ms.PopMatrix(MATRIX_MODEL);
    ms.PopMatrix(MATRIX_TEXTURE0);
    meshes->DrawDepth();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(probes[i].texture[12], shifts[i]) << "mesh " << i;
        for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(probes[i].modelView[k], modelView[i][k]) << "mesh " << i;
    }
}

TEST_F(Monitor3DMeshManagerTest, AFullQueueIgnoresTheMeshTheDrawManagerForwardsPastItsOwnLimit) {
    clQuadMesh mesh(0.0f, 1.0f);
    for (int i = 0; i < clDrawManager::ALPHA_MAX; ++i)
        scene.dm->addAlphaMesh(&mesh, clVector3f(0, 0, 0), 1.0f, 0);
    EXPECT_EQ(scene.dm->alphaCount, static_cast<int>(clDrawManager::ALPHA_MAX));
    EXPECT_EQ(meshes->GetAlphaCount(), static_cast<int>(clMonitor3DMeshManager::QUEUE_MAX));
    // The draw manager's 1025th mesh still reaches the depth pass, whose own
    // full queue then ignores it.
    meshes->ClearAlphaMesh();
    scene.dm->addAlphaMesh(&mesh, clVector3f(0, 0, 0), 1.0f, 0);
    EXPECT_EQ(scene.dm->alphaCount, static_cast<int>(clDrawManager::ALPHA_MAX));
    EXPECT_EQ(meshes->GetAlphaCount(), 1);
    for (int i = 1; i < clMonitor3DMeshManager::QUEUE_MAX; ++i) meshes->AddAlphaMesh(&mesh, 1.0f, 0);
    meshes->AddAlphaMesh(&mesh, 1.0f, 0);
    EXPECT_EQ(meshes->GetAlphaCount(), static_cast<int>(clMonitor3DMeshManager::QUEUE_MAX));
    scene.dm->clrAlphaMesh();
}

}  // namespace
