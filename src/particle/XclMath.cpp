/*
 * Builds and combines the effects' matrices as plain arrays of 16 floats, with a few vector
 * helpers beside them. The axis rotations and the general product go through one multiply helper,
 * and yaw-pitch-roll is a chain of those rotations. An output may be the same object as an input:
 * results are complete in a temporary before they are written, which the in-place operations of
 * xclMatrix depend on.
 */
#include "particle/XclMath.h"

#include <cmath>
#include <cstring>

#include "draw/DrawTransform.h"

namespace {
// out = a x b through a temporary, so out may be a or b.
void Multiply(float* out, const float* a, const float* b) {
    float t[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t[4 * r + c] = a[4 * r] * b[c] + a[4 * r + 1] * b[4 + c] + a[4 * r + 2] * b[8 + c] +
                           a[4 * r + 3] * b[12 + c];
    std::memcpy(out, t, sizeof t);
}
}  // namespace

clMatrix44f* D3DXMatrixIdentity(clMatrix44f* m) {
    m->identity();
    return m;
}

// Compares exactly, with no tolerance. Indexes divisible by 5 (0, 5, 10, 15) are the diagonal. The
// negated test also turns down a matrix holding a NaN.
bool D3DXMatrixIsIdentity(const clMatrix44f* m) {
    for (int i = 0; i < 16; ++i) {
        const float want = (i % 5 == 0) ? 1.0f : 0.0f;
        if (!(m->m[i] == want)) return false;
    }
    return true;
}

// Replaces the diagonal rather than multiplying, so the result is a pure scaling only if m was the
// identity. On a rotated matrix it would overwrite the cosines and leave the sines.
clMatrix44f* D3DXMatrixScaling(clMatrix44f* m, float x, float y, float z) {
    m->m[0] = x;
    m->m[5] = y;
    m->m[10] = z;
    return m;
}

clMatrix44f* D3DXMatrixTranslation(clMatrix44f* m, float x, float y, float z) {
    m->m[12] = x;
    m->m[13] = y;
    m->m[14] = z;
    return m;
}

// A positive angle turns +Y towards -Z: at a quarter turn (0, 1, 0) becomes (0, 0, -1).
// D3DXMatrixRotationAxis about (1, 0, 0) turns the other way for the same angle, so the two can't
// be swapped freely.
clMatrix44f* D3DXMatrixRotationX(clMatrix44f* m, float a) {
    const float s = std::sin(a), c = std::cos(a);
    const float r[16] = {1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1};
    Multiply(m->m, m->m, r);
    return m;
}

clMatrix44f* D3DXMatrixRotationY(clMatrix44f* m, float a) {
    const float s = std::sin(a), c = std::cos(a);
    const float r[16] = {c, 0, s, 0, 0, 1, 0, 0, -s, 0, c, 0, 0, 0, 0, 1};
    Multiply(m->m, m->m, r);
    return m;
}

clMatrix44f* D3DXMatrixRotationZ(clMatrix44f* m, float a) {
    const float s = std::sin(a), c = std::cos(a);
    const float r[16] = {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Multiply(m->m, m->m, r);
    return m;
}

// Discards what m held. Each rotation multiplies on the right, so a point is turned by yaw first,
// then pitch, then roll.
clMatrix44f* D3DXMatrixRotationYawPitchRoll(clMatrix44f* m, float yaw, float pitch, float roll) {
    D3DXMatrixIdentity(m);
    D3DXMatrixRotationY(m, yaw);
    D3DXMatrixRotationX(m, pitch);
    D3DXMatrixRotationZ(m, roll);
    return m;
}

// Works in double and narrows at the end. Only a unit axis gives a pure rotation: with axis (2, 0,
// 0) and a half turn, c is -1 and k is 2, so element 0 becomes -1 + 2 * 4 = 7.
clMatrix44f* D3DXMatrixRotationAxis(clMatrix44f* m, const clVector3f* axis, float a) {
    const double x = axis->x, y = axis->y, z = axis->z;
    const double s = std::sin(static_cast<double>(a)), c = std::cos(static_cast<double>(a)), k = 1.0 - c;
    const double e[16] = {c + k * x * x, k * x * y + z * s, k * z * x - y * s, 0,
                          k * x * y - z * s, c + k * y * y, k * y * z + x * s, 0,
                          k * z * x + y * s, k * y * z - x * s, c + k * z * z, 0,
                          0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) m->m[i] = static_cast<float>(e[i]);
    return m;
}

clMatrix44f* D3DXMatrixTranspose(clMatrix44f* out, const clMatrix44f* m) {
    float t[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t[4 * c + r] = m->m[4 * r + c];
    std::memcpy(out->m, t, sizeof t);
    return out;
}

// Divides the adjugate by the determinant. The cutoff also catches small but regular scalings: a
// uniform scale of 0.02 has determinant 0.000008, so its inverse is all zeros.
clMatrix44f* D3DXMatrixInverse(clMatrix44f* out, float*, const clMatrix44f* mat) {
    clMatrix44f adjugate;
    const float det = nsDrawTransform::Adjugate(*mat, &adjugate);
    // A near-singular matrix gives zero rather than a huge inverse.
    const float scale = std::fabs(det) < 0.00001f ? 0.0f : 1.0f / det;
    for (int i = 0; i < 16; ++i) out->m[i] = adjugate.m[i] * scale;
    return out;
}

void D3DXMatrixMultiply(clMatrix44f* out, const clMatrix44f* a, const clMatrix44f* b) {
    Multiply(out->m, a->m, b->m);
}

float D3DXVec3Length(const clVector3f* v) { return std::sqrt(D3DXVec3LengthSq(v)); }
float D3DXVec3LengthSq(const clVector3f* v) { return v->x * v->x + v->y * v->y + v->z * v->z; }

clVector3f* D3DXVec3Normalize(clVector3f* out, const clVector3f* v) {
    const float len = D3DXVec3Length(v);
    // A zero vector is returned unchanged, which avoids dividing by zero; callers then get length
    // 0, not 1.
    if (len == 0.0f) {
        *out = *v;
        return out;
    }
    const clVector3f t(v->x / len, v->y / len, v->z / len);
    *out = t;
    return out;
}

float D3DXVec3Dot(const clVector3f* a, const clVector3f* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

void D3DXVec3Cross(clVector3f* out, const clVector3f* a, const clVector3f* b) {
    const clVector3f t(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    *out = t;
}

void D3DXVec3Add(clVector3f* out, const clVector3f* a, const clVector3f* b) {
    *out = clVector3f(a->x + b->x, a->y + b->y, a->z + b->z);
}
void D3DXVec3Subtract(clVector3f* out, const clVector3f* a, const clVector3f* b) {
    *out = clVector3f(a->x - b->x, a->y - b->y, a->z - b->z);
}
void D3DXVec3Scale(clVector3f* out, const clVector3f* v, float s) { *out = clVector3f(v->x * s, v->y * s, v->z * s); }

// t is not clamped, so values outside 0 to 1 run past the end points.
clVector3f* D3DXVec3Lerp(clVector3f* out, const clVector3f* a, const clVector3f* b, float t) {
    *out = clVector3f(a->x + (b->x - a->x) * t, a->y + (b->y - a->y) * t, a->z + (b->z - a->z) * t);
    return out;
}

// Scales all 16 elements, including the translation and element 15, unlike scale().
// transformVector does not divide by a fourth coordinate, so a matrix times 2 sends points twice
// as far from the origin.
xclMatrix xclMatrix::operator*(float s) const {
    xclMatrix r(*this);
    for (float& e : r.m.m) e *= s;
    return r;
}
xclMatrix xclMatrix::operator+(const xclMatrix& o) const {
    xclMatrix r(*this);
    for (int i = 0; i < 16; ++i) r.m.m[i] += o.m.m[i];
    return r;
}
xclMatrix xclMatrix::operator-(const xclMatrix& o) const {
    xclMatrix r(*this);
    for (int i = 0; i < 16; ++i) r.m.m[i] -= o.m.m[i];
    return r;
}
