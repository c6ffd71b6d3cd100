/*
 * Draws whole models through clDrawObject and judges them by pixels, by the draw counter and by
 * node lookups. A model is described in memory, written by the scene, loaded by path, placed
 * through its matrix and then drawn. With a motion the order is fixed: choose the frame, hand the
 * motion over with setMotion, let effectMotion update the node matrices, then draw. Pixels are
 * read from a window whose centre is (32, 32), and the camera looks down -z, so objects need a
 * negative z to be seen.
 */
#include <gtest/gtest.h>

#include "DrawScene.h"
#include "common/UseProgram.h"
#include "draw/DrawMeshAnim.h"
#include "draw/DrawMotion.h"
#include "draw/DrawNodeAnim.h"
#include "draw/DrawObject.h"

namespace {
using namespace nsMkdata;
using nsTest::clDrawScene;
using nsTest::ColouredBox;
using nsTest::Near;
using nsTest::ReadPixel;

// Unlit materials: 0 opaque, 1 translucent (blended, drawn in the alpha queue).
std::vector<stMaterialDesc> Materials() {
    std::vector<stMaterialDesc> m(2);
    // Without lighting the pixels read back equal the vertex colours, which lets the tests expect
    // exact values such as 255, 0, 0.
    m[0].lighting = m[1].lighting = false;
    m[1].flags = 0x01;
    return m;
}

stNodeDesc Node(const char* name, float x, float y, float z, stMeshDesc mesh) {
    stNodeDesc n;
    n.name = name;
    n.transform.translation[0] = x;
    n.transform.translation[1] = y;
    n.transform.translation[2] = z;
    // The node takes over its mesh's radius because whole nodes are culled before their meshes are
    // looked at; too small a sphere could drop a visible box.
    n.boundRadius = mesh.boundRadius;
    n.meshes.push_back(mesh);
    n.named = true;
    return n;
}

// A root without meshes and two coloured boxes left and right of it.
stModelDesc TwoParts() {
    stModelDesc d;
    d.materials = Materials();
    stNodeDesc root;
    root.name = "root";
    // Children and roots are indices into d.nodes, so reordering that list means changing these
    // numbers too.
    root.children = {1, 2};
    root.named = true;
    d.nodes = {root, Node("car.left", -1.5f, 0, 0, ColouredBox(1, 1, 0, 0, 1, 0)),
               Node("right", 1.5f, 0, 0, ColouredBox(1, 0, 1, 0, 1, 0))};
    d.roots = {0};
    return d;
}

// Overwrites the translation, elements 12 to 14 of the column-major matrix, and leaves rotation
// and scale alone. Calls do not add up: each one sets the position anew.
void PlaceAt(clDrawObject& o, float x, float y, float z) {
    (*o.getMatrix())[12] = x;
    (*o.getMatrix())[13] = y;
    (*o.getMatrix())[14] = z;
}

TEST(DrawObject, MultiNodeModelWithHiddenPart) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    clDrawObject o(scene.write("data/model/parts.bin", TwoParts()).c_str(), false, true, false, COURSE_NONE);
    ASSERT_NE(o.getRoot(), nullptr);
    PlaceAt(o, 0, 0, -6);
    const int before = g_draw_count;
    o.draw(true, true);
    EXPECT_EQ(g_draw_count - before, 2);
    EXPECT_TRUE(scene.clean());
    // The boxes at x = -1.5 and 1.5 appear 14 pixels to either side of the centre column 32, which
    // stays black since the root has no mesh.
    EXPECT_TRUE(Near(ReadPixel(18, 32), 255, 0, 0)) << ReadPixel(18, 32)[0];
    EXPECT_TRUE(Near(ReadPixel(46, 32), 0, 255, 0));
    EXPECT_TRUE(Near(ReadPixel(32, 32), 0, 0, 0));

    // Hiding a part: both bits cleared take its meshes out of the pass.
    o.getNamedNode("right")->flags &= ~3u;
    // The colour buffer still holds the green box from the first draw; without clearing, the
    // hidden part would seem to be drawn.
    scene.clear();
    o.draw(true, true);
    // The counter runs on from the first draw: two boxes then, one now.
    EXPECT_EQ(g_draw_count - before, 3);
    EXPECT_TRUE(Near(ReadPixel(18, 32), 255, 0, 0));
    EXPECT_TRUE(Near(ReadPixel(46, 32), 0, 0, 0));

    // The shadow pass draws the shown parts' silhouettes in white, the bare
    // pass their geometry with the state the caller set.
    scene.clear();
    o.drawShadow(0, 0);
    EXPECT_TRUE(Near(ReadPixel(18, 32), 255, 255, 255));
    EXPECT_TRUE(Near(ReadPixel(46, 32), 0, 0, 0));
    EXPECT_TRUE(scene.clean());
    scene.clear();
    glColor4f(0, 0, 1, 1);
    o.drawMeshOnly(0, 0);
    EXPECT_TRUE(Near(ReadPixel(18, 32), 255, 0, 0));  // with its vertex colours
    EXPECT_TRUE(Near(ReadPixel(46, 32), 0, 0, 0));
    EXPECT_TRUE(scene.clean());

    // Out of view: the nodes are culled before any mesh is touched.
    PlaceAt(o, 0, 0, 50);
    // At z = 50 the object is behind the camera. The count is still 3, which also shows that the
    // shadow and bare passes above do not add to it.
    o.draw(true, true);
    EXPECT_EQ(g_draw_count - before, 3);
}

TEST(DrawObject, ShownBitHidesOwnAndChildMeshesNotGrandchildren) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    stModelDesc d;
    d.materials = Materials();
    d.nodes = {Node("a", 0, 0, 0, ColouredBox(1, 1, 0, 0, 1, 0)),
               Node("b", 0, 0, 0, ColouredBox(1, 1, 0, 0, 1, 0)),
               Node("c", 0, 0, 0, ColouredBox(1, 1, 0, 0, 1, 0))};
    // Links a to b to c. All three boxes share one place, so only the draw count can tell which of
    // them were drawn.
    d.nodes[0].children = {1};
    d.nodes[1].children = {2};
    d.roots = {0};
    clDrawObject o(scene.write("data/model/chain.bin", d).c_str(), false, true, false, COURSE_NONE);
    PlaceAt(o, 0, 0, -6);
    o.getNamedNode("a")->flags &= ~1u;  // shown bit only
    const int before = g_draw_count;
    o.draw(true, true);
    EXPECT_EQ(g_draw_count - before, 1);  // only c, whose parent b is shown
    o.drawShadow(0.5f, 0.0f);
    // The shadow's offset of 0.5 must not remain in the object's own matrix, or the object would
    // move with every shadow drawn.
    EXPECT_FLOAT_EQ((*o.getMatrix())[13], 0.0f);
    EXPECT_TRUE(scene.clean());
}

// A chain as deep as the loader takes builds, draws its leaf and is torn down;
// one far deeper is refused whole rather than overflowing the stack.
TEST(DrawObject, DeepChainsBuildToTheLoadersBound) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated);
        for (int n : {static_cast<int>(MDLRoot::MAX_NODE_DEPTH), 40000}) {
            stModelDesc d;
            d.materials = Materials();
            d.nodes.resize(n);
            // Each node has the next one as its only child. The loop stops one short, so the last
            // node ends the chain and can be replaced by the leaf with the box.
            for (int i = 0; i + 1 < n; ++i) d.nodes[i].children = {i + 1};
            d.nodes[n - 1] = Node("leaf", 0, 0, 0, ColouredBox(1, 1, 0, 0, 1, 0));
            d.roots = {0};
            clDrawObject o(scene.write("data/model/deep.bin", d).c_str(), animated, !animated, animated,
                           COURSE_NONE);
            PlaceAt(o, 0, 0, -6);
            // Runs with no motion set and also on the refused model, so the walk over the nodes
            // has to cope with both.
            o.effectMotion();
            const int before = g_draw_count;
            o.draw(true, true);
            if (n <= MDLRoot::MAX_NODE_DEPTH) {
                // Counts root nodes, not all nodes: a full chain gives 1, as does the wide model
                // below, while a refused model gives 0.
                ASSERT_EQ(o.getNodeCount(), 1);
                EXPECT_NE(o.getNamedNode("leaf"), nullptr);
                if (!animated) {
                    EXPECT_EQ(g_draw_count - before, 1);  // animated meshes are not counted
                }
            } else {
                EXPECT_EQ(o.getNodeCount(), 0);
                EXPECT_EQ(g_draw_count - before, 0);
            }
        }
    }
    // A node with 20,000 children builds every one of them.
    stModelDesc w;
    w.materials = Materials();
    w.nodes.resize(20001);
    // Starts at 1 because node 0 is the parent; listing 0 would make it its own child.
    for (int i = 1; i <= 20000; ++i) w.nodes[0].children.push_back(i);
    w.roots = {0};
    clDrawObject o(scene.write("data/model/wide.bin", w).c_str(), false, true, false, COURSE_NONE);
    ASSERT_EQ(o.getNodeCount(), 1);
    EXPECT_EQ(o.getRootNode(0)->children.size(), 20000u);
    EXPECT_TRUE(scene.clean());
}

TEST(DrawObject, AlphaPartDrawsAfterTheOpaquePass) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    stModelDesc glass;
    glass.materials = Materials();
    // The 0.5 is the vertex alpha, and the last argument picks material 1, the blended one.
    glass.nodes = {Node("glass", 0, 0, 0, ColouredBox(2, 1, 1, 1, 0.5f, 1))};
    glass.roots = {0};
    stModelDesc wall;
    wall.materials = Materials();
    wall.nodes = {Node("wall", 0, 0, 0, ColouredBox(4, 0, 0, 1, 1, 0))};
    wall.roots = {0};
    clDrawObject front(scene.write("data/model/glass.bin", glass).c_str(), false, true, false, COURSE_NONE);
    clDrawObject back(scene.write("data/model/wall.bin", wall).c_str(), false, true, false, COURSE_NONE);
    PlaceAt(front, 0, 0, -5);
    PlaceAt(back, 0, 0, -12);

    // Empties the queue so that the count of 1 below can only come from the glass.
    scene.dm->clrAlphaMesh();
    // The glass is nearer but drawn first. Queuing it lets the wall arrive before the blend, so
    // the wall's blue can show through.
    front.draw(true, true);  // queued, not drawn
    EXPECT_EQ(scene.dm->alphaCount, 1);
    back.draw(true, true);
    EXPECT_TRUE(Near(ReadPixel(32, 32), 0, 0, 255));
    scene.dm->drawAlphaMesh();
    EXPECT_EQ(scene.dm->alphaCount, 0);
    // Half white over blue: red and green become 0.5 * 255, about 127, while blue stays at 127 +
    // 127, about 255. The tolerance of 4 absorbs the rounding.
    EXPECT_TRUE(Near(ReadPixel(32, 32), 127, 127, 255, 4)) << ReadPixel(32, 32)[0];
    EXPECT_TRUE(scene.clean());
    EXPECT_FALSE(scene.dm->useShader);

    // The alpha pass draws only the blended part, at once.
    scene.clear();
    back.drawAlpha(true);
    // The wall has only an opaque mesh, so its alpha pass leaves the cleared screen black. The
    // glass then blends with black and gives grey 127.
    EXPECT_TRUE(Near(ReadPixel(32, 32), 0, 0, 0));
    front.drawAlpha(true);
    EXPECT_TRUE(Near(ReadPixel(32, 32), 127, 127, 127, 4));  // blended by its own vertex alpha
    EXPECT_TRUE(scene.clean());
}

TEST(DrawObject, AnimatedTwoNodeModelFollowsItsMotion) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    stModelDesc arm = SampleArm();
    arm.materials = Materials();
    arm.nodes[0].meshes[0] = ColouredBox(1, 1, 0, 0, 1, 0);
    arm.nodes[1].meshes[0] = ColouredBox(1, 0, 1, 0, 1, 0);
    // Removes the arm's own height so that it starts exactly on the base, and the track alone
    // moves it.
    arm.nodes[1].transform.translation[1] = 0.0f;
    stMotionDesc m;
    m.endFrame = 30;
    m.nodes.resize(2);
    m.nodes[0].name = "base";
    m.nodes[1].name = "arm";
    m.nodes[1].tracks[6] = {{0, 0.0f}, {30, 2.0f}};  // slides 2 along x
    clDrawObject o(scene.write("data/model/arm.bin", arm).c_str(), true, false, true, COURSE_NONE);
    clDrawMotion* motion = o.createMotion(scene.write("data/model/arm_m.bin", m).c_str(), 0, 1);
    ASSERT_EQ(motion->getMotionNodeCount(), 2);
    PlaceAt(o, -1, 0, -6);
    // Base at x = -1, the arm on it at first; at the end the arm sits at x = +1.
    motion->setFrameToStart();
    o.setMotion(motion);
    o.effectMotion();
    o.draw(true, true);
    EXPECT_TRUE(Near(ReadPixel(23, 32), 0, 255, 0));
    EXPECT_TRUE(Near(ReadPixel(41, 32), 0, 0, 0));
    motion->setFrameToEnd();
    // The motion now stands at its end, where the arm's x would be 2. With weight 0 it must stay
    // at 0 until the motion is applied again with full weight.
    o.setMotion(motion, 0.0f);  // weight 0 leaves the pose
    o.effectMotion();
    EXPECT_FLOAT_EQ((*o.getNode("arm")->getMatrix())[12], 0.0f);
    o.setMotion(motion);
    o.effectMotion();
    scene.clear();
    o.draw(true, true);
    EXPECT_TRUE(Near(ReadPixel(23, 32), 255, 0, 0));
    EXPECT_TRUE(Near(ReadPixel(41, 32), 0, 255, 0));
    EXPECT_TRUE(scene.clean());
    // Comes last, after the final effectMotion and draw that use this motion.
    o.destroyMotion(motion);
}

TEST(DrawObject, SkinnedMeshReceivesBoneMatrices) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    stMotionDesc m;
    m.endFrame = 10;
    m.nodes.resize(1);
    m.nodes[0].name = "bone1";
    // This offset does not appear in the expected bone matrix, which holds only the change against
    // the rest pose: the lift of 1 from the y track.
    m.nodes[0].base.translation[2] = -4.0f;
    m.nodes[0].tracks[7] = {{0, 1.0f}};  // lifted by 1
    clDrawObject o(scene.write("data/model/skin.bin", SampleSkinStrip()).c_str(), true, false, false,
                   COURSE_NONE);
    ASSERT_EQ(o.boneLinks.size(), 2u);
    clDrawMotion* motion = o.createMotion(scene.write("data/model/skin_m.bin", m).c_str(), 0, 1);
    o.setMotion(motion);
    o.effectMotion();
    // The node stores its meshes as base pointers. The cast yields null if the loader built
    // another mesh type, and the assertion then stops the test before the bone fields are used.
    clDrawMeshAnim* mesh = dynamic_cast<clDrawMeshAnim*>(o.getRootNode(0)->meshes[0]);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->boneCount, 2);
    EXPECT_EQ(mesh->boneIds, (std::vector<int>{0, 1}));
    const clMatrix44f identity;
    clMatrix44f lifted;
    lifted[13] = 1.0f;
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(mesh->boneMatrix[0][i], identity[i], 1e-5) << i;
        EXPECT_NEAR(mesh->boneMatrix[1][i], lifted[i], 1e-5) << i;
    }
    // The weight streams reach the buffer: sets 6 and 7.
    EXPECT_EQ(mesh->vbo.getAttribute() & 0x1800, 0x1800u);
    mesh->setBone(identity.data(), 2);   // mask bit clear
    mesh->setBone(identity.data(), 33);  // mask bit 1 is set, but no slot stands for 33
    EXPECT_FLOAT_EQ(mesh->boneMatrix[1][13], 1.0f);
    // Bone 1 has both a mask bit and a slot, so this call does replace the matrix and the lift
    // returns to 0.
    mesh->setBone(identity.data(), 1);
    EXPECT_FLOAT_EQ(mesh->boneMatrix[1][13], 0.0f);
    o.destroyMotion(motion);
}

TEST(DrawObject, NameLookups) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    stModelDesc d = TwoParts();
    d.nodes.push_back(Node("left", 0, 0, 0, ColouredBox(1, 1, 0, 0, 1, 0)));
    d.nodes[1].children = {3};  // a second "…left" below the first: first in post-order
    clDrawObject o(scene.write("data/model/names.bin", d).c_str(), false, true, false, COURSE_NONE);
    clDrawNode* inner = o.getRootNode(0)->children[0]->children[0];
    // Children are visited before their parent, so the inner node is found ahead of car.left,
    // whose part after the dot would match as well.
    EXPECT_EQ(o.getNamedNode2("left"), inner);
    EXPECT_EQ(o.getNamedNode("left"), inner);
    EXPECT_EQ(o.getNamedNode("car.left"), o.getRootNode(0)->children[0]);
    // This lookup does not take the name with its prefix, though getNamedNode above finds the node
    // by it.
    EXPECT_EQ(o.getNamedNode2("car.left"), nullptr);
    EXPECT_EQ(o.getNamedNode(nullptr), nullptr);
    EXPECT_EQ(o.getMatrix("right"), o.getRootNode(0)->children[1]->getMatrix());
    EXPECT_EQ(o.getNode("left"), nullptr);  // not a motion node
    // There are two materials, so 2 is one past the last index and gives null.
    EXPECT_EQ(o.getMaterial(2), nullptr);

    // A file that cannot be opened leaves an empty object: lookups return null and drawing does
    // nothing and raises no GL error.
    clDrawObject missing("data/model/none.bin", false, true, false, COURSE_NONE);
    EXPECT_EQ(missing.getRoot(), nullptr);
    EXPECT_EQ(missing.getNamedNode("left"), nullptr);
    missing.draw(true, true);
    EXPECT_TRUE(scene.clean());
}

TEST(DrawObject, MergeJoinsSharedTexturesUnderEqualPlacement) {
    clDrawScene scene;
    RG_REQUIRE_GL(scene);
    stModelDesc d;
    d.materials = Materials();
    d.nodes = {Node("a", 0, 0, 0, ColouredBox(1, 1, 0, 0, 1, 0)),
               Node("b", 0, 0, 0, ColouredBox(0.5f, 1, 0, 0, 1, 0)),
               Node("c", 2, 0, 0, ColouredBox(1, 1, 0, 0, 1, 0))};
    d.nodes[0].meshes.push_back(ColouredBox(0.3f, 1, 0, 0, 1, 1));
    d.roots = {0, 1, 2};
    clDrawObject o(scene.write("data/model/merge.bin", d).c_str(), false, true, false, COURSE_NONE);
    o.mergeMesh(false);
    // a's two meshes and b's join (equal slots, equal placement); c stays apart.
    EXPECT_NE(o.getRootNode(0)->meshes[0], nullptr);
    // Merged entries are set to null and keep their place in the list, so code walking the meshes
    // after a merge must expect null pointers.
    EXPECT_EQ(o.getRootNode(0)->meshes[1], nullptr);
    EXPECT_EQ(o.getRootNode(1)->meshes[0], nullptr);
    EXPECT_NE(o.getRootNode(2)->meshes[0], nullptr);
    // Three boxes of 12 triangles each, all gathered in the first mesh.
    EXPECT_EQ(o.getRootNode(0)->meshes[0]->triangleCount, 36);
    PlaceAt(o, -1, 0, -6);
    const int before = g_draw_count;
    o.draw(true, true);
    // One draw for the joined mesh and one for c, where four separate meshes went in.
    EXPECT_EQ(g_draw_count - before, 2);
    EXPECT_TRUE(Near(ReadPixel(23, 32), 255, 0, 0));
    EXPECT_TRUE(Near(ReadPixel(41, 32), 255, 0, 0));
}

TEST(DrawObject, DrawShaderTakesTheOffsetColour) {
    clDrawScene scene(true);
    RG_REQUIRE_GL(scene);
    stModelDesc d;
    d.materials = Materials();
    d.nodes = {Node("a", 0, 0, 0, ColouredBox(2, 1, 0, 0, 1, 0))};
    d.roots = {0};
    clDrawObject o(scene.write("data/model/offset.bin", d).c_str(), false, true, false, COURSE_NONE);
    PlaceAt(o, 0, 0, -6);
    o.offsetColor = clVector3f(0, 0, 1);
    o.draw(true, true);
    // The offset is added to the red box: (255, 0, 0) plus blue gives (255, 0, 255).
    EXPECT_TRUE(Near(ReadPixel(32, 32), 255, 0, 255)) << ReadPixel(32, 32)[2];
    EXPECT_TRUE(scene.clean());
    // The program must be unbound after the draw, or later fixed-function drawing would still run
    // through it.
    EXPECT_EQ(GetGLUseProgram(), 0u);
}

}  // namespace
