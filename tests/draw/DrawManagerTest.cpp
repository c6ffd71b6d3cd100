/*
 * Exercises the draw manager's choice of shader permutations, its road reflection matrix and its
 * queue of alpha meshes. The mask rules are static and need no scene; the other tests build a
 * clDrawScene and require GL before touching it. They set the manager's public fields or the
 * scene's matrices and lights, call one method, and read the result back from the manager or the
 * render state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DrawScene.h"
#include "common/Config.h"
#include "draw/DrawMesh.h"
#include "draw/DrawShader.h"
#include "draw/DrawSwitch.h"

namespace {
using nsTest::clDrawScene;

TEST(DrawManager, NoPermutationsWithoutDrawShaders) {
    clDrawScene scene(true);
    RG_REQUIRE_GL(scene);
    std::string error;
    nsMkdata::WriteDataFile(scene.dir.path(), "data/csv/config.csv",
                            "// config\nKey,Value,Note\nUSE_DRAW_SHADER,FALSE,\n", error);
    clConfig config;
    ASSERT_FALSE(config.USE_DRAW_SHADER);
    // The old manager is destroyed before the new one is constructed; a single reset(new ...)
    // would have both alive at once. The new one is needed because the configuration was written
    // after the scene had made its own.
    scene.dm.reset();
    scene.dm.reset(new clDrawManager);
    EXPECT_TRUE(scene.dm->shaderMap.empty());
}

TEST(DrawManager, BuiltMaskRules) {
    EXPECT_TRUE(clDrawManager::isBuiltMask(0x0));
    // This mask contains 0x2, 0x40 and 0x800, each refused on its own below, so those bits are
    // accepted only together with others.
    EXPECT_TRUE(clDrawManager::isBuiltMask(0x1CF3));
    for (int mask : {0x2, 0x4, 0x8, 0x40, 0x100, 0x200, 0x800, 0x6, 0x2001})
        EXPECT_FALSE(clDrawManager::isBuiltMask(mask)) << std::hex << mask;
    int built = 0;
    // Counting over the whole range catches a rule change that the sample masks above would miss.
    for (int m = 0; m < clDrawManager::MASK_COUNT; ++m) built += clDrawManager::isBuiltMask(m);
    EXPECT_EQ(built, 240);
}

TEST(DrawManager, RoadReflectMatrix) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    // Initial direction (0, 1, 0): a quarter turn whatever the view.
    const clMatrix44f* r = scene.dm->getRoadReflectMatrix();
    EXPECT_FLOAT_EQ((*r)[2], 1.0f);
    EXPECT_FLOAT_EQ((*r)[8], -1.0f);
    EXPECT_FLOAT_EQ((*r)[5], 1.0f);
    EXPECT_FLOAT_EQ((*r)[15], 1.0f);
    // The cosine of a quarter turn is not exactly zero in floating point, hence a tolerance here.
    EXPECT_NEAR((*r)[0], 0.0f, 1e-6);

    // A view whose inverse has (element 8, element 10) = (-0.5, 0.866): 45 degrees, negated.
    scene.dm->reflectDirection = clVector3f(1, 0, 0);
    const float a = 30.0f * 3.14159265f / 180.0f;
    clMatrix44f inverse;  // a rotation about y; the view is its transpose
    inverse[0] = std::cos(a);
    inverse[2] = std::sin(a);
    inverse[8] = -0.5f;
    inverse[10] = std::cos(a);
    clMatrix44f view = inverse;
    // A rotation about y has only elements 2 and 8 off the diagonal, so swapping them transposes
    // it, and the transpose of a rotation is its inverse.
    std::swap(view[2], view[8]);
    scene.ms->LoadMatrix(MATRIX_VIEW, view);
    r = scene.dm->getRoadReflectMatrix();
    // Elements 2 and 0 are the sine and cosine of the angle, here -45 degrees.
    EXPECT_NEAR((*r)[2], -0.7071f, 1e-3);
    EXPECT_NEAR((*r)[0], 0.7071f, 1e-3);

    // A singular view: (a, b) = (0, 0) and a positive 90 degrees.
    clMatrix44f zero;
    for (int i = 0; i < 16; ++i) zero[i] = 0.0f;
    scene.ms->LoadMatrix(MATRIX_VIEW, zero);
    EXPECT_NEAR((*scene.dm->getRoadReflectMatrix())[2], 1.0f, 1e-6);
}

TEST(DrawManager, QueueHoldsAThousandAndTwentyFour) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    scene.dm->clrAlphaMesh();
    // The pointers are just the numbers 1 to 1025, telling entries apart without real meshes, so
    // nothing may draw this queue. The last one finds it full and is dropped, leaving 1024 in slot
    // 1023.
    for (int i = 0; i < 1025; ++i)
        scene.dm->addAlphaMesh(reinterpret_cast<clDrawMesh*>(static_cast<intptr_t>(i + 1)), clVector3f(),
                               1.0f, GetMaterialMask());
    EXPECT_EQ(scene.dm->alphaCount, 1024);
    EXPECT_EQ(scene.dm->alphaMesh[1023].mesh, reinterpret_cast<clDrawMesh*>(1024));
    scene.dm->clrAlphaMesh();
    EXPECT_EQ(scene.dm->alphaCount, 0);
}

TEST(DrawManager, EmptyQueueStillRestoresTheLights) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    scene.lights->getSet(2).enable[0] = 0;
    scene.lights->setCurrent(2);
    // Set beforehand so that the false afterwards shows that the draw switched it off, even with
    // nothing queued.
    scene.dm->useShader = true;
    scene.dm->drawAlphaMesh();
    EXPECT_FALSE(scene.dm->useShader);
    EXPECT_EQ(scene.lights->getCurrent(), 2);
    // Set 2 has no light on: the light control switched lighting off.
    EXPECT_FALSE(scene.rs->GetLightState().b.is_lighting);
    EXPECT_FALSE(scene.rs->GetLightState().light[0].enable);
}

}  // namespace
