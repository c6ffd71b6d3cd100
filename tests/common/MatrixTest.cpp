/*
 * Checks how clMatrix44f stores its 16 floats, multiplies, inverts and acts on vectors. Small
 * builders make matrices with known elements, and ApplyColumn works out the column reading by
 * hand, so products are compared with independent arithmetic. The two readings matter throughout:
 * by columns the translation sits in elements 12-14, while the class's own matrix-times-vector
 * operators read by rows. A failed inversion is reported as an all-zero matrix, which IsZero
 * detects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/Matrix.h"

namespace {

// Writes only the elements that differ from the identity, so it relies, as the other builders do,
// on the default constructor giving the identity.
clMatrix44f Translation(float x, float y, float z) {
    clMatrix44f t;
    t[12] = x;
    t[13] = y;
    t[14] = z;
    return t;
}

// 90 degrees about z in the GL reading: x -> y, y -> -x.
clMatrix44f RotationZ90() {
    clMatrix44f r;
    r[0] = 0.0f;
    r[1] = 1.0f;
    r[4] = -1.0f;
    r[5] = 0.0f;
    return r;
}

// Element 15 stays 1, so the determinant is s cubed: 0.001 gives 1e-9.
clMatrix44f Scale(float s) {
    clMatrix44f m;
    m[0] = m[5] = m[10] = s;
    return m;
}

// Point through a matrix in the GL (column) reading.
clVector3f ApplyColumn(const clMatrix44f& m, const clVector3f& p) {
    return clVector3f(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                      m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                      m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

void ExpectNear(const clMatrix44f& a, const clMatrix44f& b, float tol) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], tol) << "element " << i;
}

// A NaN compares unequal to zero and makes this false; a negative zero passes.
bool IsZero(const clMatrix44f& m) {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != 0.0f) return false;
    }
    return true;
}

}  // namespace

TEST(MatrixTest, DefaultAndIdentityAreTheIdentity) {
    // Filled with 1 to 16 first, so that an off-diagonal element skipped by identity() would show.
    clMatrix44f m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], float(i + 1));  // constructor stores in element order
    m.identity();
    const clMatrix44f d;
    for (int i = 0; i < 16; ++i) {
        // Multiples of 5 are the diagonal: 0, 5, 10 and 15.
        const float want = (i % 5 == 0) ? 1.0f : 0.0f;
        EXPECT_EQ(m[i], want) << i;
        EXPECT_EQ(d[i], want) << i;
    }
    static_assert(sizeof(clMatrix44f) == 16 * sizeof(float), "handed to GL as 16 floats");
}

TEST(MatrixTest, ProductAppliesThisMatrixFirst) {
    const clMatrix44f r = RotationZ90();
    const clMatrix44f t = Translation(1, 2, 3);

    // R * T: rotate, then translate; the translation stays as it was.
    const clMatrix44f rt = r * t;
    EXPECT_EQ(rt[0], 0.0f);
    EXPECT_EQ(rt[1], 1.0f);
    EXPECT_EQ(rt[4], -1.0f);
    EXPECT_EQ(rt[12], 1.0f);
    EXPECT_EQ(rt[13], 2.0f);
    EXPECT_EQ(rt[14], 3.0f);

    // T * R: translate, then rotate; the translation is rotated too.
    const clMatrix44f tr = t * r;
    EXPECT_EQ(tr[1], 1.0f);
    EXPECT_EQ(tr[4], -1.0f);
    EXPECT_EQ(tr[12], -2.0f);
    EXPECT_EQ(tr[13], 1.0f);
    EXPECT_EQ(tr[14], 3.0f);

    // t takes (5, 7, 11) to (6, 9, 14), and r takes that to (-9, 6, 14). Small whole numbers are
    // exact in float, so no tolerance is needed.
    const clVector3f p(5, 7, 11);
    const clVector3f viaProduct = ApplyColumn(t * r, p);
    const clVector3f stepwise = ApplyColumn(r, ApplyColumn(t, p));
    EXPECT_EQ(viaProduct, stepwise);

    clMatrix44f inPlace = t;
    inPlace *= r;
    EXPECT_EQ(inPlace, tr);
    clMatrix44f self = tr;
    self *= self;  // reads a copy, not the half-written result
    EXPECT_EQ(self, tr * tr);
}

TEST(MatrixTest, InverseOfValidMatricesIncludingSmallDeterminants) {
    clMatrix44f ortho;  // 2D projection of a 1360x768 screen: determinant about -3.8e-6
    ortho[0] = 2.0f / 1360.0f;
    ortho[5] = 2.0f / 768.0f;
    ortho[10] = -1.0f;
    ortho[12] = -1.0f;
    ortho[13] = -1.0f;
    const clMatrix44f general = Translation(3, -4, 5) * RotationZ90() * Scale(2.5f);
    // The scales have determinants of about 1e-3, 1e-6 and 1e-9, and general has 2.5 cubed =
    // 15.625. A fixed cut-off such as 1e-5 would call perfectly invertible matrices singular.
    const clMatrix44f cases[] = {Scale(0.1f), Scale(0.01f), Scale(0.001f), ortho, general};
    for (const clMatrix44f& m : cases) {
        const clMatrix44f inv = m.inverse();
        // All zeros is the answer for a singular matrix, so the products below would mean nothing
        // after it.
        ASSERT_FALSE(IsZero(inv));
        ExpectNear(m * inv, clMatrix44f(), 1e-5f);
        ExpectNear(inv * m, clMatrix44f(), 1e-5f);
    }
    const clMatrix44f inv = Scale(0.01f).inverse();
    EXPECT_NEAR(inv[0], 100.0f, 1e-3f);
    EXPECT_NEAR(inv[5], 100.0f, 1e-3f);
    EXPECT_NEAR(inv[10], 100.0f, 1e-3f);
    EXPECT_EQ(inv[15], 1.0f);
}

TEST(MatrixTest, InverseIsTheSameInEitherReading) {
    const clMatrix44f m = Translation(3, -4, 5) * RotationZ90() * Scale(2.5f);
    // The transposed copy: m[12], which is 10 once the translation has been rotated and scaled,
    // lands in mt[3].
    clMatrix44f mt;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) mt[4 * r + c] = m[4 * c + r];
    const clMatrix44f a = m.inverse();
    const clMatrix44f b = mt.inverse();
    // Transposing and inverting commute, so b must equal a with rows and columns swapped.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a[4 * r + c], b[4 * c + r], 1e-6f);
}

TEST(MatrixTest, SingularMatricesInvertToZero) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    clMatrix44f flat;  // a projection onto the xy plane
    flat[10] = 0.0f;
    clMatrix44f twoEqualRows(1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 1, 0, 0, 0, 0, 1);
    clMatrix44f withNan = Scale(2.0f);
    withNan[5] = nan;
    clMatrix44f withInf = Scale(2.0f);
    // The 3x3 part could still be inverted; the infinite translation alone must be enough to
    // refuse the matrix.
    withInf[12] = inf;
    const clMatrix44f huge = Scale(1e20f);   // determinant overflows
    const clMatrix44f tiny = Scale(1e-13f);  // determinant 1e-39: its reciprocal overflows
    const clMatrix44f zero(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const clMatrix44f cases[] = {zero, flat, twoEqualRows, withNan, withInf, huge, tiny};
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) EXPECT_TRUE(IsZero(cases[i].inverse())) << i;
}

TEST(MatrixTest, VectorProductsReadTheElementsByRows) {
    const clVector3f v(4, 5, 6);
    EXPECT_EQ(Translation(1, 2, 3) * v, v);  // elements 12-14 are not used

    // By rows the offsets are elements 3, 7 and 11, which gives (4 + 1, 5 + 2, 6 + 3).
    clMatrix44f m;
    m[3] = 1;
    m[7] = 2;
    m[11] = 3;
    EXPECT_EQ(m * v, clVector3f(5, 7, 9));
    m[15] = 0.0f;  // no division by w
    EXPECT_EQ(m * v, clVector3f(5, 7, 9));

    const clMatrix44f r(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // (1, 0, 0, 0) picks the first element of each row, and all ones sums each row: 1 + 2 + 3 + 4
    // = 10. The three-component form counts a fourth component of 1 and drops the last row.
    EXPECT_EQ(r * clVector4f(1, 0, 0, 0), clVector4f(1, 5, 9, 13));
    EXPECT_EQ(r * clVector4f(1, 1, 1, 1), clVector4f(10, 26, 42, 58));
    EXPECT_EQ(r * clVector3f(1, 1, 1), clVector3f(10, 26, 42));
    // For a rotation the row reading applies its inverse.
    const clVector3f back = RotationZ90() * ApplyColumn(RotationZ90(), clVector3f(1, 0, 0));
    // The column reading takes (1, 0, 0) to (0, 1, 0); by rows x is then r[1] * 1 = 1 and y is
    // r[5] * 1 = 0.
    EXPECT_EQ(back, clVector3f(1, 0, 0));
}

// 13! is 6227020800, and less 2^32 that is 1932053504. 12! is the last one that fits, and inputs
// below 1 give 1.
TEST(MatrixTest, FactorialWrapsLikeA32BitInt) {
    const struct {
        int n;
        int want;
    } cases[] = {{-3, 1}, {0, 1}, {1, 1}, {5, 120}, {12, 479001600}, {13, 1932053504}};
    for (const auto& c : cases) EXPECT_EQ(GetFactorial(c.n), c.want) << c.n;
}
