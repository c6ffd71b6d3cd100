// Conversions between the engine's geometry and the game's vector and matrix
// types. No scaling and no change of axes: both lay their elements out alike,
// so a conversion is a copy. Callers scale positions to game units first.
// Inline, so that the engine itself needs no game-side code.
#pragma once

#include "common/Matrix.h"
#include "common/Vector.h"
#include "engine/ekDebug.h"
#include "engine/geo/geoGeometry.h"

namespace ek {

inline void ConvMat(clMatrix44f* out, const geo::CMatrix& m) {
    static const int kCopied[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    for (int i : kCopied) out->m[i] = m.m[i];
    out->m[3] = out->m[7] = out->m[11] = 0;
    out->m[15] = 1;
}

inline clMatrix44f ConvMat(const geo::CMatrix& m) {
    clMatrix44f r;
    ConvMat(&r, m);
    return r;
}

inline geo::CMatrix ConvMat(const clMatrix44f& m) {
    geo::CMatrix r;
    static const int kCopied[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    for (int i : kCopied) r.m[i] = m.m[i];
    return r;
}

inline void ConvVec(clVector3f* out, const geo::CVector3& v) { *out = clVector3f(v.x, v.y, v.z); }
inline clVector3f ConvVec(const geo::CVector3& v) { return clVector3f(v.x, v.y, v.z); }
inline geo::CVector3 ConvVec(const clVector3f& v) { return geo::CVector3(v.x, v.y, v.z); }

inline void PrintCLMat(const clMatrix44f& m) {
    for (int r = 0; r < 4; ++r)
        MesPrint("%f %f %f %f\n", m.m[4 * r], m.m[4 * r + 1], m.m[4 * r + 2], m.m[4 * r + 3]);
}

}  // namespace ek
