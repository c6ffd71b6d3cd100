// clMatrix44f: the 4x4 float transform of every subsystem.
// Elements are stored in GL order (element 4c + r is column c, row r; the
// translation sits in 12-14), so the 16 floats go to GL unchanged. The free
// matrix-times-vector operators below read the elements by rows instead: their
// callers lay out their matrices for that reading.
#pragma once

#include "common/Vector.h"

class clMatrix44f {
public:
    float m[16];

    clMatrix44f() { identity(); }
    clMatrix44f(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                float m9, float m10, float m11, float m12, float m13, float m14, float m15);

    // Inline: the graphics layer's matrix stack builds on it without linking this library.
    void identity() {
        for (float& e : m) e = 0.0f;
        m[0] = m[5] = m[10] = m[15] = 1.0f;
    }

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
    const float* data() const { return m; }
    float* data() { return m; }

    // P[4i + j] = sum_k A[4i + k] * B[4k + j]: in the GL reading this is B·A,
    // a transform by this matrix first, then by b.
    clMatrix44f operator*(const clMatrix44f& b) const;
    clMatrix44f& operator*=(const clMatrix44f& b);

    // Adjugate over determinant. The zero matrix when the matrix is singular
    // (determinant 0 or not finite, or a reciprocal that is not finite).
    clMatrix44f inverse() const;

    bool operator==(const clMatrix44f& o) const;
    bool operator!=(const clMatrix44f& o) const { return !(*this == o); }
};

// Row reading: x' = m0·x + m1·y + m2·z + m3 and so on; w is taken as 1 and
// there is no division by it.
clVector3f operator*(const clMatrix44f& m, const clVector3f& v);
clVector4f operator*(const clMatrix44f& m, const clVector4f& v);

// n! with 32-bit wrap-around from 13! on; 1 for n <= 0.
int GetFactorial(int n);
