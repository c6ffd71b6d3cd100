/*
 * Checks the pool that lends car-body and wheel frame buffers, on the GL context the fixture sets
 * up before each test. The first test drains both kinds until null comes back, then returns
 * buffers to see which are lent again. The second renders into a lent wheel buffer and reads back
 * its compressed copy, which the pool refuses for body buffers, null and returned buffers.
 */
#include <vector>

#include "graphics/FrameBufferObject.h"
#include "race_draw/CarFBOManager.h"
#include "race_draw/CarGLFixture.h"

namespace {

using CarFBOManagerTest = nsTest::clCarGLTest;

TEST_F(CarFBOManagerTest, LendsTheLowestFreeBufferOfEachKind) {
    clCarFBOManager pool;
    EXPECT_EQ(clCarFBOManager::getInstance(), &pool);
    std::vector<clFrameBufferObject*> bodies;
    for (int i = 0; i < clCarFBOManager::BODY_COUNT; ++i) {
        bodies.push_back(pool.CreateBodyFBO());
        // Must be an ASSERT: the next line dereferences the pointer.
        ASSERT_NE(bodies.back(), nullptr) << i;
        EXPECT_EQ(bodies.back()->getWidth(), 1024);
    }
    EXPECT_EQ(pool.CreateBodyFBO(), nullptr);

    std::vector<clFrameBufferObject*> wheels;
    for (int i = 0; i < clCarFBOManager::WHEEL_COUNT; ++i) {
        wheels.push_back(pool.CreateWheelFBO());
        ASSERT_NE(wheels.back(), nullptr) << i;
        EXPECT_EQ(wheels.back()->getWidth(), 256);
    }
    EXPECT_EQ(pool.CreateWheelFBO(), nullptr);

    // A buffer of the other kind, or null, frees nothing.
    pool.ReleaseBodyFBO(wheels[0]);
    pool.ReleaseBodyFBO(nullptr);
    pool.ReleaseWheelFBO(bodies[0]);
    // Both kinds are still fully lent, so a null here shows that the mismatched releases freed no
    // slot.
    EXPECT_EQ(pool.CreateBodyFBO(), nullptr);
    EXPECT_EQ(pool.CreateWheelFBO(), nullptr);

    // Buffer 7 goes back before buffer 3, yet 3 must be lent first: the order of return does not
    // decide.
    pool.ReleaseBodyFBO(bodies[7]);
    pool.ReleaseBodyFBO(bodies[3]);
    EXPECT_EQ(pool.CreateBodyFBO(), bodies[3]);
    EXPECT_EQ(pool.CreateBodyFBO(), bodies[7]);
}

TEST_F(CarFBOManagerTest, CompressedCopyOnlyForLentWheelBuffers) {
    clCarFBOManager pool;
    clFrameBufferObject* body = pool.CreateBodyFBO();
    clFrameBufferObject* wheel = pool.CreateWheelFBO();
    EXPECT_EQ(pool.CreateCompressedBodyFBO(body), 0u);
    EXPECT_EQ(pool.CreateCompressedWheelFBO(nullptr), 0u);
    EXPECT_EQ(pool.CreateCompressedWheelFBO(body), 0u);

    wheel->bind(false);
    // A flat, known colour lets one texel stand for the whole copy.
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    wheel->unbind();
    const unsigned dxt = pool.CreateCompressedWheelFBO(wheel);
    ASSERT_NE(dxt, 0u);
    EXPECT_NE(dxt, wheel->getColorTexture());
    glBindTexture(GL_TEXTURE_2D, dxt);
    GLint compressed = 0, format = 0;
    // Asks GL what it actually stored, since a driver may pick another internal format than the
    // one requested.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED, &compressed);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(compressed, GL_TRUE);
    EXPECT_EQ(format, GL_COMPRESSED_RGB_S3TC_DXT1_EXT);
    std::vector<unsigned char> rgb(256 * 256 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // DXT1 keeps its endpoint colours in 5:6:5 bits, so red is checked with a small tolerance
    // instead of exactly 255, 0.
    EXPECT_GE(rgb[0], 250);
    EXPECT_LE(rgb[1], 5);

    // Returned, it is no longer a lent wheel buffer.
    pool.ReleaseWheelFBO(wheel);
    EXPECT_EQ(pool.CreateCompressedWheelFBO(wheel), 0u);
}

}  // namespace
