// The float vector and matrix types the GL layer passes around, and the
// two helpers it needs from them: the raw 16 floats of a matrix for GL and
// the column-major product.
#pragma once

namespace nsGLMath {

struct clMatrix44f {
    float m[16];
    clMatrix44f() { identity(); }
    void identity() {
        for (float& e : m) e = 0.0f;
        m[0] = m[5] = m[10] = m[15] = 1.0f;
    }
    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
};

struct clVector2 {
    float x, y;
};
struct clVector3 {
    float x, y, z;
};
struct clVector4 {
    float x, y, z, w;
};
struct clColorRGBA {
    float r, g, b, a;
};

inline void CreateOrtho2DMatrix(clMatrix44f* out, float left, float right, float bottom, float top) {
    for (float& e : out->m) e = 0.0f;
    out->m[0] = 2.0f / (right - left);
    out->m[5] = 2.0f / (top - bottom);
    out->m[10] = -1.0f;
    out->m[12] = -(left + right) / (right - left);
    out->m[13] = -(bottom + top) / (top - bottom);
    out->m[14] = -0.0f;
    out->m[15] = 1.0f;
}

}  // namespace nsGLMath

using nsGLMath::clColorRGBA;
using nsGLMath::clMatrix44f;
using nsGLMath::clVector2;
using nsGLMath::clVector3;
using nsGLMath::clVector4;
using nsGLMath::CreateOrtho2DMatrix;

namespace nsGLMath {
inline const float* MatrixData(const clMatrix44f& a) { return a.m; }
inline float* MatrixData(clMatrix44f& a) { return a.m; }

// a x b in the column-major reading: b applies first, then a.
inline clMatrix44f ColumnProduct(const clMatrix44f& a, const clMatrix44f& b) {
    const float* A = MatrixData(a);
    const float* B = MatrixData(b);
    clMatrix44f p;
    float* P = MatrixData(p);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += A[k * 4 + r] * B[c * 4 + k];
            P[c * 4 + r] = s;
        }
    return p;
}
}  // namespace nsGLMath
