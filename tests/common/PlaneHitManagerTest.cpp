/*
 * Tests segment-against-polygon hits, the list of polygons and the debug drawing of
 * clPlaneHitManager. The manager is a single shared instance: create() builds it only when there
 * is none, and getInstance() hands it out. The fixture therefore deletes it after each test, or
 * the next test would go on with the old polygon list. Hit tests use triangles parallel to the xy
 * plane, so the expected points can be read straight off the z values.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/PlaneHitManager.h"
#include "graphics/GLTestContext.h"

namespace {

using stPlane = clPlaneHitManager::stPlane;

// A triangle in the plane z = c, its front facing -z.
stPlane Face(float c) {
    // Zeroed first, because only three of the four vertices are filled in.
    stPlane p = {};
    p.vertices[0] = {0, 0, c};
    p.vertices[1] = {10, 0, c};
    p.vertices[2] = {0, 10, c};
    p.count = 3;
    return p;
}

struct PlaneHitManagerTest : ::testing::Test {
    // Deleting null is harmless, which covers tests that end with no instance.
    void TearDown() override { delete clPlaneHitManager::getInstance(); }
};

TEST_F(PlaneHitManagerTest, SegmentTests) {
    const stPlane face = Face(0);
    clPlaneHitManager::create({&face, 1}, 0);
    const clPlaneHitManager* m = clPlaneHitManager::getInstance();
    ASSERT_NE(m, nullptr);
    // The triangle's bounding rectangle is 0 to 10 in x and y. (8, 8) lies inside it but past the
    // slanted edge, as 8 + 8 > 10, while x = 20 is outside the rectangle itself. A segment ending
    // 1 unit short misses, so the 2-unit step back does not lengthen its reach. A start on the
    // face is reported as it is.
    struct {
        const char* name;
        stVector3 a, b;
        bool hit;
        stVector3 at;
    } cases[] = {
        {"from the front", {2, 2, -5}, {2, 2, 5}, true, {2, 2, -2}},  // 2 units back toward a
        {"from behind", {2, 2, 5}, {2, 2, -5}, false, {}},
        {"starting on the face", {2, 2, 0}, {2, 2, 5}, true, {2, 2, 0}},
        {"lying in the face", {1, 1, 0}, {3, 3, 0}, true, {1, 1, 0}},
        {"stopping short", {2, 2, -5}, {2, 2, -1}, false, {}},
        {"beside the face", {8, 8, -5}, {8, 8, 5}, false, {}},
        {"outside the rectangle", {20, 2, -5}, {20, 2, 5}, false, {}},
    };
    for (const auto& c : cases) {
        // The 99s are markers: a miss must leave both outputs untouched.
        stVector3 hit = {99, 99, 99}, n = {99, 99, 99};
        EXPECT_EQ(m->chk(c.a, c.b, hit, n), c.hit) << c.name;
        if (c.hit) {
            EXPECT_NEAR(hit.x, c.at.x, 1e-5) << c.name;
            EXPECT_NEAR(hit.y, c.at.y, 1e-5) << c.name;
            EXPECT_NEAR(hit.z, c.at.z, 1e-5) << c.name;
            EXPECT_FLOAT_EQ(n.z, 1.0f) << c.name;  // the reversed polygon normal
        } else {
            EXPECT_EQ(hit.x, 99.0f) << c.name;
            EXPECT_EQ(n.x, 99.0f) << c.name;
        }
    }
    stVector3 hit, n;
    EXPECT_TRUE(m->chkLoop(clVector3f(2, 2, -5), clVector3f(2, 2, 5), hit, n));
}

TEST_F(PlaneHitManagerTest, FirstPolygonInListOrderWins) {
    const stPlane faces[2] = {Face(0), Face(-3)};  // the second one is nearer to a
    clPlaneHitManager::create({faces, 2}, 4);
    stVector3 hit, n;
    ASSERT_TRUE(clPlaneHitManager::getInstance()->chk({2, 2, -5}, {2, 2, 5}, hit, n));
    // The face at z = 0 gives 0 - 2 = -2; the nearer one at z = -3 would have given -5.
    EXPECT_NEAR(hit.z, -2.0f, 1e-5);
    // A second create keeps the instance and its list.
    const stPlane other = Face(-4);
    clPlaneHitManager* first = clPlaneHitManager::getInstance();
    clPlaneHitManager::create({&other, 1}, 0);
    EXPECT_EQ(clPlaneHitManager::getInstance(), first);
    EXPECT_EQ(first->size(), 2u);
}

TEST_F(PlaneHitManagerTest, VertexCountsOutsideOneToFourAreRefused) {
    stPlane bad[3] = {Face(0), Face(0), Face(0)};
    bad[0].count = 0;
    bad[1].count = 5;
    // Only the third polygon, with 3 vertices, gets in; the bad counts are dropped without
    // stopping the rest.
    clPlaneHitManager::create({bad, 3}, 0);
    clPlaneHitManager* m = clPlaneHitManager::getInstance();
    EXPECT_EQ(m->size(), 1u);
    EXPECT_FALSE(m->addPlane(bad[0]));
    EXPECT_FALSE(m->addPlane(bad[1]));
    EXPECT_TRUE(m->addPlane(Face(1)));
    EXPECT_EQ(m->size(), 2u);
    // A one-point polygon has its point as its rectangle.
    stPlane dot = Face(0);
    // The other two vertices of Face(0) stay in the array, so a rectangle taken over them would
    // reach x = 10.
    dot.count = 1;
    dot.vertices[0] = {3, 4, 5};
    ASSERT_TRUE(m->addPlane(dot));
    const auto* h = m->at(2);
    EXPECT_EQ(h->minX, 3.0f);
    EXPECT_EQ(h->maxX, 3.0f);
    EXPECT_EQ(h->minZ, 5.0f);
    EXPECT_EQ(h->maxZ, 5.0f);
}

TEST_F(PlaneHitManagerTest, DestructionClearsTheInstance) {
    const stPlane face = Face(0);
    // The constructor alone registers the instance, without create().
    auto* m = new clPlaneHitManager({&face, 1}, 0);
    EXPECT_EQ(clPlaneHitManager::getInstance(), m);
    delete m;
    EXPECT_EQ(clPlaneHitManager::getInstance(), nullptr);
}

TEST_F(PlaneHitManagerTest, DrawBlendsRedAtHalfAlpha) {
    // Local to the test, so the context is gone before TearDown deletes the manager.
    nsTest::clGLTestContext gl(32, 32);
    if (!gl.ok()) GTEST_SKIP() << "no display";
    stPlane quad = {};
    quad.vertices[0] = {-1, -1, 0};
    quad.vertices[1] = {1, -1, 0};
    quad.vertices[2] = {1, 1, 0};
    quad.vertices[3] = {-1, 1, 0};
    quad.count = 4;
    // With identity matrices the quad covers the whole viewport, so the centre pixel must be hit.
    clPlaneHitManager::create({&quad, 1}, 0);
    glViewport(0, 0, 32, 32);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    clPlaneHitManager::getInstance()->draw();
    unsigned char px[4] = {};
    glReadPixels(16, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // Half red over the blue clear colour leaves 0.5 * 255, about 128, in each of the two
    // channels; the 2 allows for rounding.
    EXPECT_NEAR(px[0], 128, 2);
    EXPECT_NEAR(px[1], 0, 2);
    EXPECT_NEAR(px[2], 128, 2);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));  // attributes restored
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

}  // namespace
