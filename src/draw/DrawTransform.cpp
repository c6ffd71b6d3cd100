/*
 * Builds node matrices from scale, rotation and translation, and provides the inverse and product
 * that go with them. There are two routes to the same matrix: Matrix works straight from the
 * angles, while Quaternion followed by PoseMatrix goes through a quaternion that can be blended in
 * between. Those two share a sign convention and must be used as a pair. Inverse is built on
 * Adjugate and divides its result by the determinant. The functions keep no state.
 */
#include "draw/DrawTransform.h"

#include <cmath>

#include "graphics/MathTypes.h"

namespace nsDrawTransform {

// Each group of four arguments is one column. The scale multiplies whole columns, so it acts
// before the rotation: with scale (2, 1, 1) and a quarter turn about z, the first column is (0, 2,
// 0), the x axis turned onto y at double length.
clMatrix44f Matrix(const MDLTransform& t) {
    const float ca = std::cos(t.rotation[0]), sa = std::sin(t.rotation[0]);
    const float cb = std::cos(t.rotation[1]), sb = std::sin(t.rotation[1]);
    const float cc = std::cos(t.rotation[2]), sc = std::sin(t.rotation[2]);
    const float kx = t.scale[0], ky = t.scale[1], kz = t.scale[2];
    return clMatrix44f(cb * cc * kx, cb * sc * kx, -sb * kx, 0,                                        //
                       (sa * sb * cc - ca * sc) * ky, (sa * sb * sc + ca * cc) * ky, sa * cb * ky, 0,  //
                       (ca * sb * cc + sa * sc) * kz, (ca * sb * sc - sa * cc) * kz, ca * cb * kz, 0,  //
                       t.translation[0], t.translation[1], t.translation[2], 1);
}

// The half angles are negated, so the result is the conjugate of the usual quaternion for Rz * Ry
// * Rx. PoseMatrix uses the transposed formula, which cancels this. A quarter turn about z gives w
// = 0.707 and z = -0.707, and PoseMatrix then computes -2 * w * z = 1 for the second element, just
// as Matrix does.
stQuat Quaternion(const float r[3]) {
    const float ha = -r[0] / 2, hb = -r[1] / 2, hc = -r[2] / 2;
    const float cha = std::cos(ha), sha = std::sin(ha), chb = std::cos(hb), shb = std::sin(hb);
    const float chc = std::cos(hc), shc = std::sin(hc);
    return {cha * chb * chc - sha * shb * shc, sha * chb * chc + cha * shb * shc,
            cha * shb * chc - sha * chb * shc, cha * chb * shc + sha * shb * chc};
}

// Expects a quaternion of length 1 and does not normalise it; with another length the columns are
// no longer a pure rotation times the scale. A quaternion in the usual sign convention would turn
// the node the opposite way.
clMatrix44f PoseMatrix(const stQuat& q, const clVector3f& k, const clVector3f& t) {
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    return clMatrix44f(
        (1 - 2 * y * y - 2 * z * z) * k.x, (2 * x * y - 2 * w * z) * k.x, (2 * x * z + 2 * w * y) * k.x,
        0,  //
        (2 * x * y + 2 * w * z) * k.y, (1 - 2 * x * x - 2 * z * z) * k.y, (2 * y * z - 2 * w * x) * k.y,
        0,  //
        (2 * x * z - 2 * w * y) * k.z, (2 * y * z + 2 * w * x) * k.z, (1 - 2 * x * x - 2 * y * y) * k.z,
        0,  //
        t.x, t.y, t.z, 1);
}

// The output must be a different matrix from the input, because elements are written while later
// lines still read the source. The layout does not matter: transposing the input just transposes
// the result, so the same formulas serve row-major and column-major data.
float Adjugate(const clMatrix44f& mm, clMatrix44f* adjugate) {
    const float* m = mm.data();
    float* inv = adjugate->data();
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Row 0 of M with the first column of the adjugate.
    return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

// For a uniform scale of 2, the adjugate has 4, 4, 4, 8 on its diagonal and the determinant is 8,
// so the division gives 0.5, 0.5, 0.5, 1. Only an exact zero skips the division; a tiny
// determinant still divides and yields very large elements.
clMatrix44f Inverse(const clMatrix44f& m) {
    clMatrix44f out;
    const float det = Adjugate(m, &out);
    if (det != 0.0f)
        for (int i = 0; i < 16; ++i) out[i] /= det;
    return out;
}

clMatrix44f AffineProduct(const clMatrix44f& a, const clMatrix44f& b) {
    clMatrix44f p = nsGLMath::ColumnProduct(a, b);
    // Elements 3, 7, 11 and 15 are the bottom row in column-major order. For two affine inputs
    // this changes nothing; with a projective input it discards the projective part of the
    // product.
    p[3] = p[7] = p[11] = 0.0f;
    p[15] = 1.0f;
    return p;
}

}  // namespace nsDrawTransform
