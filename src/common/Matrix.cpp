/*
 * Does the arithmetic on the 16 stored floats: product, inverse, exact comparison and products
 * with vectors, plus a factorial that uses no matrix. Product and inverse work on plain indices
 * and hold for the row and the column reading alike; the vector operators fix the row reading.
 * Results are built in separate objects, so only operator*= changes an operand.
 */
#include "common/Matrix.h"

#include <cmath>
#include <cstring>

// Takes the elements in storage order: in the GL reading each group of four is a column.
clMatrix44f::clMatrix44f(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7,
                         float m8, float m9, float m10, float m11, float m12, float m13, float m14, float m15)
    : m{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15} {}

// With a shift of 1 in element 12 of this matrix and a scale of 2 in b, element 12 of the product
// is 1 * 2 = 2: the point is moved, then scaled. Swapping the operands leaves 1.
clMatrix44f clMatrix44f::operator*(const clMatrix44f& b) const {
    clMatrix44f p;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            p.m[4 * i + j] = m[4 * i + 0] * b.m[0 + j] + m[4 * i + 1] * b.m[4 + j] +
                             m[4 * i + 2] * b.m[8 + j] + m[4 * i + 3] * b.m[12 + j];
        }
    }
    return p;
}

clMatrix44f& clMatrix44f::operator*=(const clMatrix44f& b) {
    // b may be this matrix itself: the product reads a copy.
    const clMatrix44f a = *this;
    const clMatrix44f bb = b;
    *this = a * bb;
    return *this;
}

clMatrix44f clMatrix44f::inverse() const {
    const float* a = m;
    float inv[16];
    // Each entry is a signed 3x3 determinant stored in transposed place: inv[1] uses nothing from
    // elements 4 to 7 or from 0, 4, 8 and 12, which makes it the cofactor of element 4.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];

    // Expands along elements 0 to 3 with cofactors already computed.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];

    clMatrix44f out;
    // Only a truly singular matrix gives zeros: small but valid determinants
    // (a scale of 0.01, the 2D projection of a wide screen) must invert.
    const float r = 1.0f / det;
    // The reciprocal needs its own test: a determinant of 1e-40 is finite and not 0, yet 1 / 1e-40
    // overflows a float.
    if (det == 0.0f || !std::isfinite(det) || !std::isfinite(r)) {
        for (float& e : out.m) e = 0.0f;
        return out;
    }
    for (int i = 0; i < 16; ++i) out.m[i] = inv[i] * r;
    return out;
}

// Compares without a tolerance: 0.0 equals -0.0, and a matrix holding a NaN differs even from
// itself.
bool clMatrix44f::operator==(const clMatrix44f& o) const {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != o.m[i]) return false;
    }
    return true;
}

// Elements 12 to 15 are not read, so a translation stored there has no effect; the shift comes
// from elements 3, 7 and 11.
clVector3f operator*(const clMatrix44f& m, const clVector3f& v) {
    return clVector3f(m.m[0] * v.x + m.m[1] * v.y + m.m[2] * v.z + m.m[3],
                      m.m[4] * v.x + m.m[5] * v.y + m.m[6] * v.z + m.m[7],
                      m.m[8] * v.x + m.m[9] * v.y + m.m[10] * v.z + m.m[11]);
}

// A w of 0 drops the shift and so transforms a direction; a w of 1 gives the same x, y and z as
// the operator above.
clVector4f operator*(const clMatrix44f& m, const clVector4f& v) {
    return clVector4f(m.m[0] * v.x + m.m[1] * v.y + m.m[2] * v.z + m.m[3] * v.w,
                      m.m[4] * v.x + m.m[5] * v.y + m.m[6] * v.z + m.m[7] * v.w,
                      m.m[8] * v.x + m.m[9] * v.y + m.m[10] * v.z + m.m[11] * v.w,
                      m.m[12] * v.x + m.m[13] * v.y + m.m[14] * v.z + m.m[15] * v.w);
}

int GetFactorial(int n) {
    // Also ends the recursion: 3 gives 3 * 2 * 1 * 1 = 6.
    if (n <= 0) return 1;
    // Unsigned product: the wrap from 13! on is defined instead of overflow.
    return static_cast<int>(static_cast<unsigned>(n) * static_cast<unsigned>(GetFactorial(n - 1)));
}
