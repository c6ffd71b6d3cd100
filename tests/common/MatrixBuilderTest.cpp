/*
 * Checks the camera and projection matrix builders and the mapping between object and window
 * coordinates. Expected values are worked out by hand for simple inputs, and the last tests send
 * points through ProjectPosition() and back through UnProjectPosition(). Matrices are
 * column-major, with the translation in elements 12 to 14, and a default-constructed one is the
 * identity. Outputs are filled with marker values beforehand where a call must leave them alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/MatrixBuilder.h"

namespace {

// A tolerance of 0 asks for equal values, though 0 and -0 still count as equal.
void ExpectNear(const clMatrix44f& a, const clMatrix44f& b, float tol) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], tol) << "element " << i;
}

}  // namespace

TEST(MatrixBuilderTest, LookAt) {
    // Starts full of ones, so an element the builder fails to write is noticed.
    clMatrix44f m(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    CreateLookAtMatrix(&m, 0, 0, 0, 0, 0, -1, 0, 1, 0);
    ExpectNear(m, clMatrix44f(), 0.0f);

    CreateLookAtMatrix(&m, 0, 0, 5, 0, 0, 0, 0, 1, 0);
    clMatrix44f want;
    want[14] = -5.0f;
    ExpectNear(m, want, 0.0f);

    // Camera at (10, 0, 0) looking at the origin: the eye maps to the origin
    // and the target lies straight ahead on -z.
    CreateLookAtMatrix(&m, 10, 0, 0, 0, 0, 0, 0, 1, 0);
    // The x and z of the transformed eye (10, 0, 0); the products with its zero coordinates are
    // left out. The target is the origin, so its depth is m[14] itself.
    EXPECT_NEAR(m[0] * 10 + m[12], 0.0f, 1e-6f);
    EXPECT_NEAR(m[2] * 10 + m[14], 0.0f, 1e-6f);
    EXPECT_NEAR(m[14], -10.0f, 1e-6f);
    // Elements 3, 7, 11 and 15 form the bottom row, which must be 0 0 0 1 for w to stay 1.
    EXPECT_EQ(m[3], 0.0f);
    EXPECT_EQ(m[7], 0.0f);
    EXPECT_EQ(m[11], 0.0f);
    EXPECT_EQ(m[15], 1.0f);

    // Eye on the target: no direction, so the rotation rows stay zero.
    CreateLookAtMatrix(&m, 1, 2, 3, 1, 2, 3, 0, 1, 0);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(m[i], 0.0f) << i;
    EXPECT_EQ(m[15], 1.0f);
}

TEST(MatrixBuilderTest, Perspective) {
    clMatrix44f m;
    CreatePerspectiveMatrix(&m, 90, 1, 1, 3);
    EXPECT_NEAR(m[0], 1.0f, 1e-6f);
    EXPECT_NEAR(m[5], 1.0f, 1e-6f);
    // With near 1 and far 3 the depth terms are -(3 + 1) / (3 - 1) = -2 and -2 * 3 * 1 / (3 - 1) =
    // -3. The -1 in element 11 makes w equal to -z.
    EXPECT_EQ(m[10], -2.0f);
    EXPECT_EQ(m[11], -1.0f);
    EXPECT_EQ(m[14], -3.0f);
    EXPECT_EQ(m[15], 0.0f);
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13}) EXPECT_EQ(m[i], 0.0f) << i;

    CreatePerspectiveMatrix(&m, 60, 16.0f / 9.0f, 0.1f, 1000);
    // The cotangent of half the 60 degree angle. The angle is vertical, so only the x scale is
    // divided by the aspect ratio.
    EXPECT_NEAR(m[5], 1.7320508f, 1e-5f);
    EXPECT_NEAR(m[0], 1.7320508f * 9.0f / 16.0f, 1e-5f);

    // Degenerate frusta leave the output exactly as it was.
    const clMatrix44f before(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // In turn: no depth between near and far, a zero angle, and a zero aspect ratio; each would
    // lead to a division by zero.
    const struct { float fov, aspect, zNear, zFar; } bad[] = {{45, 1, 2, 2}, {0, 1, 1, 10}, {45, 0, 1, 10}};
    for (const auto& b : bad) {
        clMatrix44f out = before;
        CreatePerspectiveMatrix(&out, b.fov, b.aspect, b.zNear, b.zFar);
        EXPECT_EQ(out, before);
    }
}

TEST(MatrixBuilderTest, Ortho) {
    clMatrix44f m;
    CreateOrtho2DMatrix(&m, 0, 640, 0, 480);
    // The scale is 2 / width, so 640 gives 1/320. The offset -(0 + 640) / 640 is -1 and puts x = 0
    // at the left edge.
    EXPECT_EQ(m[0], 1.0f / 320.0f);
    EXPECT_EQ(m[5], 1.0f / 240.0f);
    EXPECT_EQ(m[10], -1.0f);
    EXPECT_EQ(m[12], -1.0f);
    EXPECT_EQ(m[13], -1.0f);
    EXPECT_EQ(m[14], 0.0f);
    // The depth offset is a negated zero. EXPECT_EQ cannot tell -0 from 0, so the sign is checked
    // separately.
    EXPECT_TRUE(std::signbit(m[14]));
    EXPECT_EQ(m[15], 1.0f);

    CreateOrthoMatrix(&m, -2, 2, -1, 3, 1, 5);
    EXPECT_EQ(m[0], 0.5f);
    EXPECT_EQ(m[5], 0.5f);
    EXPECT_EQ(m[10], -0.5f);
    // The offsets are -(sum of the limits) / (their distance): x is 0 / 4, y is -(3 - 1) / 4 =
    // -0.5 and z is -(5 + 1) / 4 = -1.5.
    EXPECT_EQ(m[12], 0.0f);
    EXPECT_EQ(m[13], -0.5f);
    EXPECT_EQ(m[14], -1.5f);
    EXPECT_EQ(m[15], 1.0f);
}

TEST(MatrixBuilderTest, ProjectWritesOnlyTheGivenOutputs) {
    const clMatrix44f id;
    const int viewport[4] = {0, 0, 640, 480};
    float x = -1, y = -1, z = -1;
    ASSERT_TRUE(ProjectPosition(0, 0, 0, id, id, viewport, &x, &y, &z));
    // The range -1 to 1 is mapped onto the viewport: (0 + 1) / 2 * 640 = 320. Depth goes to 0 to
    // 1, so 0 becomes 0.5.
    EXPECT_EQ(x, 320.0f);
    EXPECT_EQ(y, 240.0f);
    EXPECT_EQ(z, 0.5f);

    x = y = z = -1;
    // A null output is skipped, not an error.
    ASSERT_TRUE(ProjectPosition(0, 0, 0, id, id, viewport, nullptr, nullptr, &z));
    EXPECT_EQ(z, 0.5f);

    const int offset[4] = {100, 50, 200, 100};
    ASSERT_TRUE(ProjectPosition(1, -1, 1, id, id, offset, &x, &y, &z));
    // The viewport's origin is added: 100 + 200 * (1 + 1) / 2 = 300, while y = -1 stays on the
    // lower edge at 50.
    EXPECT_EQ(x, 300.0f);
    EXPECT_EQ(y, 50.0f);
    EXPECT_EQ(z, 1.0f);

    // A point on the camera plane has w = 0 under a perspective projection.
    clMatrix44f proj;
    CreatePerspectiveMatrix(&proj, 60, 1, 1, 100);
    x = y = z = -7;
    // Dividing by w is impossible here, so the call fails before it writes an output.
    EXPECT_FALSE(ProjectPosition(1, 1, 0, id, proj, viewport, &x, &y, &z));
    EXPECT_EQ(x, -7.0f);
    EXPECT_EQ(y, -7.0f);
    EXPECT_EQ(z, -7.0f);
}

TEST(MatrixBuilderTest, UnProjectInvertsProject) {
    const clMatrix44f identity;
    clMatrix44f view, persp, wide;
    CreateLookAtMatrix(&view, 3, 4, 10, 0, 0, 0, 0, 1, 0);
    CreatePerspectiveMatrix(&persp, 45, 1360.0f / 768.0f, 1, 500);
    // Its size is 2/1360 * 2/768, about 3.8e-6. The matrix can still be inverted, so a fixed
    // cut-off of 1e-5 on the determinant would wrongly reject it.
    CreateOrtho2DMatrix(&wide, 0, 1360, 0, 768);  // determinant well below 1e-5
    const int viewport[4] = {0, 0, 1360, 768};
    const struct {
        const clMatrix44f* modelView;
        const clMatrix44f* projection;
        float x, y, z;
    } cases[] = {
        {&view, &persp, 1.5f, -2.0f, 0.5f},
        {&view, &persp, -3.0f, 1.0f, -4.0f},
        {&identity, &wide, 683.0f, 300.0f, 0.0f},
    };
    for (const auto& c : cases) {
        float wx, wy, wz, ox = 0, oy = 0, oz = 0;
        // The window values start uninitialized; the ASSERT ends the test before they are read if
        // projecting fails.
        ASSERT_TRUE(ProjectPosition(c.x, c.y, c.z, *c.modelView, *c.projection, viewport, &wx, &wy, &wz));
        ASSERT_TRUE(UnProjectPosition(wx, wy, wz, *c.modelView, *c.projection, viewport, &ox, &oy, &oz));
        EXPECT_NEAR(ox, c.x, 1e-3f);
        EXPECT_NEAR(oy, c.y, 1e-3f);
        EXPECT_NEAR(oz, c.z, 1e-3f);
    }

    // Screen pixel (100, 200) of the 2D projection maps back to itself.
    float ox = 0, oy = 0;
    // Window depth 0.5 is the middle of the range, and the unwanted z output is null.
    ASSERT_TRUE(UnProjectPosition(100, 200, 0.5f, clMatrix44f(), wide, viewport, &ox, &oy, nullptr));
    EXPECT_NEAR(ox, 100.0f, 1e-3f);
    EXPECT_NEAR(oy, 200.0f, 1e-3f);
}

TEST(MatrixBuilderTest, UnProjectFailsForASingularProjection) {
    // An all-zero projection has no inverse, so there is no point to return and the outputs must
    // keep their 9.
    const clMatrix44f zero(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const int viewport[4] = {0, 0, 640, 480};
    float x = 9, y = 9, z = 9;
    EXPECT_FALSE(UnProjectPosition(320, 240, 0.5f, clMatrix44f(), zero, viewport, &x, &y, &z));
    EXPECT_EQ(x, 9.0f);
    EXPECT_EQ(y, 9.0f);
    EXPECT_EQ(z, 9.0f);
}
