// The small vector and matrix steps the particle effects repeat per particle.
// Matrices are in clMatrix44f's element order: element 4c + r is column c,
// row r, the translation in 12-14; Mul(a, b) is the product a·b that applies
// b first. Angles come from the fast sine table, the cosine as the sine of
// the angle plus 1.5707964, so that every effect rounds as the others do.
#pragma once

#include <cmath>

#include "common/FastMath.h"
#include "common/Matrix.h"
#include "common/Vector.h"

namespace nsEffectMath {

// A zero-length vector stays as it is.
inline clVector3f Normalised(const clVector3f& v) {
    clVector3f r = v;
    r.normalize();
    return r;
}

inline clVector3f Cross(const clVector3f& a, const clVector3f& b) {
    clVector3f r;
    r.cross(a, b);
    return r;
}

inline float Cos(float a) { return fsin(a + 1.5707964f); }

inline clVector3f Column(const clMatrix44f& m, int c) { return clVector3f(m[4 * c], m[4 * c + 1], m[4 * c + 2]); }
inline clVector3f Translation(const clMatrix44f& m) { return clVector3f(m[12], m[13], m[14]); }

inline void SetColumn(clMatrix44f* m, int c, const clVector3f& v) {
    (*m)[4 * c] = v.x;
    (*m)[4 * c + 1] = v.y;
    (*m)[4 * c + 2] = v.z;
    (*m)[4 * c + 3] = 0.0f;
}

// Columns x, y, z and the translation, bottom row (0, 0, 0, 1).
inline clMatrix44f FromAxes(const clVector3f& x, const clVector3f& y, const clVector3f& z, const clVector3f& t) {
    clMatrix44f m;
    SetColumn(&m, 0, x);
    SetColumn(&m, 1, y);
    SetColumn(&m, 2, z);
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
    m[15] = 1.0f;
    return m;
}

// a·b: b applied first.
inline clMatrix44f Mul(const clMatrix44f& a, const clMatrix44f& b) {
    clMatrix44f r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a[4 * k + row] * b[4 * c + k];
            r[4 * c + row] = s;
        }
    return r;
}

// The 3 x 3 parts only; the result has no translation.
inline clMatrix44f Mul3(const clMatrix44f& a, const clMatrix44f& b) {
    clMatrix44f r;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 3; ++k) s += a[4 * k + row] * b[4 * c + k];
            r[4 * c + row] = s;
        }
    return r;
}

// m · (x, y, z, 1), without a division by w.
inline clVector3f TransformPoint(const clMatrix44f& m, const clVector3f& p) {
    return clVector3f(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                      m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

inline clVector3f TransformVector(const clMatrix44f& m, const clVector3f& v) {
    return clVector3f(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                      m[2] * v.x + m[6] * v.y + m[10] * v.z);
}

inline float Determinant(const clMatrix44f& m) {
    const float a0 = m[0] * m[5] - m[1] * m[4], a1 = m[0] * m[6] - m[2] * m[4];
    const float a2 = m[0] * m[7] - m[3] * m[4], a3 = m[1] * m[6] - m[2] * m[5];
    const float a4 = m[1] * m[7] - m[3] * m[5], a5 = m[2] * m[7] - m[3] * m[6];
    const float b0 = m[8] * m[13] - m[9] * m[12], b1 = m[8] * m[14] - m[10] * m[12];
    const float b2 = m[8] * m[15] - m[11] * m[12], b3 = m[9] * m[14] - m[10] * m[13];
    const float b4 = m[9] * m[15] - m[11] * m[13], b5 = m[10] * m[15] - m[11] * m[14];
    return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0;
}

// The general inverse; all zeros when the determinant's magnitude is below 1e-5.
inline clMatrix44f InverseOrZero(const clMatrix44f& m) {
    if (!(std::fabs(Determinant(m)) >= 1e-5f)) {
        clMatrix44f z;
        for (int i = 0; i < 16; ++i) z[i] = 0.0f;
        return z;
    }
    return m.inverse();
}

// Rz(r.z) · Ry(r.y) · Rx(r.x) · diag(s) as the 3 x 3 part; no translation.
inline clMatrix44f RotationScale(const clVector3f& r, const clVector3f& s) {
    const float sx = fsin(r.x), cx = Cos(r.x), sy = fsin(r.y), cy = Cos(r.y), sz = fsin(r.z), cz = Cos(r.z);
    clMatrix44f m;
    SetColumn(&m, 0, clVector3f(cz * cy, sz * cy, -sy) * s.x);
    SetColumn(&m, 1, clVector3f(-sz * cx + cz * sy * sx, cz * cx + sz * sy * sx, cy * sx) * s.y);
    SetColumn(&m, 2, clVector3f(sz * sx + cz * sy * cx, -cz * sx + sz * sy * cx, cy * cx) * s.z);
    return m;
}

// The 3 x 3 part of a with the translation t, bottom row (0, 0, 0, 1).
inline clMatrix44f WithTranslation(const clMatrix44f& a, const clVector3f& t) {
    clMatrix44f m = a;
    m[3] = m[7] = m[11] = 0.0f;
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
    m[15] = 1.0f;
    return m;
}

}  // namespace nsEffectMath
