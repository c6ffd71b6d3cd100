/*
 * Pins down what callers of the vector types rely on: normalising in place, a cross product that
 * tolerates its output being one of its inputs, and a layout of bare floats that can be handed on
 * as an array.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "common/Vector.h"

TEST(VectorTest, NormalizeLeavesZeroAndScalesOthers) {
    clVector3f zero;
    // Dividing by a length of zero would give NaN, so the zero vector has to come back unchanged.
    EXPECT_EQ(zero.normalize(), clVector3f(0, 0, 0));
    // Length 5, so the components become 3/5 and 4/5.
    clVector3f v(3, 0, 4);
    EXPECT_EQ(&v.normalize(), &v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    EXPECT_FLOAT_EQ(clVector3f(1, 2, 2).calcLength(), 3.0f);
}

TEST(VectorTest, CrossMayWriteIntoItsOwnInput) {
    const clVector3f w(-2, 0.5f, 7);
    const clVector3f v0(1, 3, -4);
    clVector3f u;
    u.cross(v0, w);
    clVector3f v = v0;
    // If x were stored before y and z are computed, they would read the new x and differ from u.
    v.cross(v, w);
    EXPECT_EQ(v, u);
    clVector3f w2 = w;
    w2.cross(v0, w2);
    EXPECT_EQ(w2, u);
    EXPECT_EQ(clVector3f().cross(clVector3f(1, 0, 0), clVector3f(0, 1, 0)), clVector3f(0, 0, 1));
}

TEST(VectorTest, TypesArePackedFloats) {
    static_assert(sizeof(clVector2f) == 8 && sizeof(clVector3f) == 12 && sizeof(clVector4f) == 16, "");
    static_assert(sizeof(clPoint2f) == 8 && sizeof(clPoint3f) == 12 && sizeof(clColor4f) == 16, "");
    static_assert(sizeof(clVector2) == 8 && sizeof(clVector3) == 12 && sizeof(clVector4) == 16, "");
    static_assert(sizeof(clColorRGBA) == 16 && sizeof(stVector2) == 8 && sizeof(stVector3) == 12, "");
    static_assert(std::is_trivially_copyable<clVector3f>::value && std::is_standard_layout<clVector3f>::value,
                  "");
    const clVector3f a[2] = {clVector3f(1, 2, 3), clVector3f(4, 5, 6)};
    const float* f = &a[0].x;
    // Without padding between elements, the second vector's x directly follows the first one's z.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f[i], float(i + 1));
    const clColor4f c(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ((&c.r)[3], 0.4f);
}
