// The math types the GL layer passes around, and the two helpers it needs of
// them: the raw 16 floats of a matrix for GL and the column-major product.
#pragma once

#include "common/Matrix.h"
#include "common/MatrixBuilder.h"
#include "common/Vector.h"

namespace nsGLMath {

inline const float* MatrixData(const clMatrix44f& a) { return a.data(); }
inline float* MatrixData(clMatrix44f& a) { return a.data(); }

// a x b in the column-major reading: b applies first, then a.
inline clMatrix44f ColumnProduct(const clMatrix44f& a, const clMatrix44f& b) {
    const float* A = a.data();
    const float* B = b.data();
    clMatrix44f p;
    float* P = p.data();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += A[k * 4 + r] * B[c * 4 + k];
            P[c * 4 + r] = s;
        }
    return p;
}

}  // namespace nsGLMath
