// The effect system's own 3D maths, with the element layout, product order
// and rotation senses its effect files were authored against. Element 4r + c
// is row r, column c; points are row vectors (v x M), so the translation is
// row 3 (elements 12-14) and A x B applies A first. That is the memory layout
// of clMatrix44f, whose 16 floats go to GL unchanged.
//
// Rotations X, Y and Z multiply the matrix already there (M = M x R); scaling
// and translation write only their own elements. The inverse turns to zeros
// below a determinant of 1e-5, which the effects rely on for a degenerate view.
// Nothing here allocates: the per-particle drawing calls these every frame.
#pragma once

#include "common/Matrix.h"
#include "common/Vector.h"

clMatrix44f* D3DXMatrixIdentity(clMatrix44f* m);
bool D3DXMatrixIsIdentity(const clMatrix44f* m);
clMatrix44f* D3DXMatrixScaling(clMatrix44f* m, float x, float y, float z);
clMatrix44f* D3DXMatrixTranslation(clMatrix44f* m, float x, float y, float z);
clMatrix44f* D3DXMatrixRotationX(clMatrix44f* m, float a);
clMatrix44f* D3DXMatrixRotationY(clMatrix44f* m, float a);
clMatrix44f* D3DXMatrixRotationZ(clMatrix44f* m, float a);
clMatrix44f* D3DXMatrixRotationYawPitchRoll(clMatrix44f* m, float yaw, float pitch, float roll);
// Overwrites all 16 elements; the axis is taken as given, not normalised.
clMatrix44f* D3DXMatrixRotationAxis(clMatrix44f* m, const clVector3f* axis, float a);
clMatrix44f* D3DXMatrixTranspose(clMatrix44f* out, const clMatrix44f* m);
// det is accepted and never written.
clMatrix44f* D3DXMatrixInverse(clMatrix44f* out, float* det, const clMatrix44f* m);
void D3DXMatrixMultiply(clMatrix44f* out, const clMatrix44f* a, const clMatrix44f* b);

float D3DXVec3Length(const clVector3f* v);
float D3DXVec3LengthSq(const clVector3f* v);
clVector3f* D3DXVec3Normalize(clVector3f* out, const clVector3f* v);
float D3DXVec3Dot(const clVector3f* a, const clVector3f* b);
void D3DXVec3Cross(clVector3f* out, const clVector3f* a, const clVector3f* b);
void D3DXVec3Add(clVector3f* out, const clVector3f* a, const clVector3f* b);
void D3DXVec3Subtract(clVector3f* out, const clVector3f* a, const clVector3f* b);
void D3DXVec3Scale(clVector3f* out, const clVector3f* v, float s);
// a + (b - a) t.
clVector3f* D3DXVec3Lerp(clVector3f* out, const clVector3f* a, const clVector3f* b, float t);

// A 4x4 matrix of the effects: exactly one clMatrix44f, no virtual operations.
class xclMatrix {
public:
    xclMatrix() = default;  // clMatrix44f starts as the identity
    xclMatrix(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8, float m9,
              float m10, float m11, float m12, float m13, float m14, float m15)
        : m(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15) {}
    xclMatrix(const clMatrix44f& o) : m(o) {}  // NOLINT: the effects pass both freely
    xclMatrix(const xclMatrix&) = default;
    xclMatrix& operator=(const xclMatrix&) = default;

    bool isIdentity() const { return D3DXMatrixIsIdentity(&m); }
    xclMatrix& identity() {
        D3DXMatrixIdentity(&m);
        return *this;
    }
    xclMatrix& scale(const clVector3f& v) {
        D3DXMatrixScaling(&m, v.x, v.y, v.z);
        return *this;
    }
    xclMatrix& translate(const clVector3f& v) {
        D3DXMatrixTranslation(&m, v.x, v.y, v.z);
        return *this;
    }
    xclMatrix& rotateX(float a) {
        D3DXMatrixRotationX(&m, a);
        return *this;
    }
    xclMatrix& rotateY(float a) {
        D3DXMatrixRotationY(&m, a);
        return *this;
    }
    xclMatrix& rotateZ(float a) {
        D3DXMatrixRotationZ(&m, a);
        return *this;
    }
    xclMatrix& rotateYawPitchRoll(float yaw, float pitch, float roll) {
        D3DXMatrixRotationYawPitchRoll(&m, yaw, pitch, roll);
        return *this;
    }
    xclMatrix& rotateAxis(const clVector3f& axis, float a) {
        D3DXMatrixRotationAxis(&m, &axis, a);
        return *this;
    }
    xclMatrix& transpose() {
        D3DXMatrixTranspose(&m, &m);
        return *this;
    }
    xclMatrix& inverse() {
        D3DXMatrixInverse(&m, nullptr, &m);
        return *this;
    }
    static xclMatrix inverse(const xclMatrix& o) {
        xclMatrix r;
        D3DXMatrixInverse(&r.m, nullptr, &o.m);
        return r;
    }
    xclMatrix operator*(const xclMatrix& o) const {
        xclMatrix r;
        D3DXMatrixMultiply(&r.m, &m, &o.m);
        return r;
    }
    xclMatrix& operator*=(const xclMatrix& o) {
        D3DXMatrixMultiply(&m, &m, &o.m);
        return *this;
    }
    xclMatrix operator*(float s) const;
    xclMatrix operator+(const xclMatrix& o) const;
    xclMatrix operator-(const xclMatrix& o) const;
    clVector3f transformVector(const clVector3f& v) const {
        return clVector3f(v.x * m.m[0] + v.y * m.m[4] + v.z * m.m[8] + m.m[12],
                          v.x * m.m[1] + v.y * m.m[5] + v.z * m.m[9] + m.m[13],
                          v.x * m.m[2] + v.y * m.m[6] + v.z * m.m[10] + m.m[14]);
    }
    clVector3f transformRotation(const clVector3f& v) const {
        return clVector3f(v.x * m.m[0] + v.y * m.m[4] + v.z * m.m[8], v.x * m.m[1] + v.y * m.m[5] + v.z * m.m[9],
                          v.x * m.m[2] + v.y * m.m[6] + v.z * m.m[10]);
    }

    float& operator[](int i) { return m.m[i]; }
    float operator[](int i) const { return m.m[i]; }

    clMatrix44f m;
};
static_assert(sizeof(xclMatrix) == 16 * sizeof(float), "xclMatrix is exactly its 16 floats");
