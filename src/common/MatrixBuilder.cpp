/*
 * Builds camera and projection matrices and takes points through them to window coordinates and
 * back. Matrices are filled in the column reading, and a product has the transform applied first
 * on its left, so modelView * projection leads from object to clip space. ProjectPosition applies
 * the two in turn; UnProjectPosition inverts their product.
 */
#include "common/MatrixBuilder.h"

#include <cmath>

namespace {

void zeroFill(clMatrix44f* out) {
    for (float& e : out->m) e = 0.0f;
}

// out = m · v in the GL (column) reading.
void transformColumn(const clMatrix44f& m, const float in[4], float out[4]) {
    for (int r = 0; r < 4; ++r) {
        out[r] = m.m[r] * in[0] + m.m[4 + r] * in[1] + m.m[8 + r] * in[2] + m.m[12 + r] * in[3];
    }
}

}  // namespace

void CreateLookAtMatrix(clMatrix44f* out, float eyeX, float eyeY, float eyeZ, float centerX, float centerY,
                        float centerZ, float upX, float upY, float upZ) {
    clVector3f f(centerX - eyeX, centerY - eyeY, centerZ - eyeZ);
    const float fl = f.calcLength();
    // Eye and center at the same point leave f at zero instead of dividing by zero; the resulting
    // matrix is then singular.
    if (fl != 0.0f) f *= 1.0f / fl;
    const clVector3f up(upX, upY, upZ);
    clVector3f s;
    s.cross(f, up);
    const float sl = s.calcLength();
    if (sl != 0.0f) s *= 1.0f / sl;
    clVector3f u;
    u.cross(s, f);

    clMatrix44f r;
    zeroFill(&r);
    r.m[0] = s.x;
    r.m[4] = s.y;
    r.m[8] = s.z;
    r.m[1] = u.x;
    r.m[5] = u.y;
    r.m[9] = u.z;
    r.m[2] = -f.x;
    r.m[6] = -f.y;
    r.m[10] = -f.z;
    r.m[15] = 1.0f;

    // The shift by the eye comes before the rotation: with the eye at (0, 0, 5), looking at the
    // origin with up along y, the origin lands at (0, 0, -5).
    clMatrix44f t;
    t.m[12] = -eyeX;
    t.m[13] = -eyeY;
    t.m[14] = -eyeZ;

    *out = t * r;
}

void CreatePerspectiveMatrix(clMatrix44f* out, float fovY, float aspect, float zNear, float zFar) {
    const float a = static_cast<float>((fovY / 2.0f) * (M_PI / 180.0));
    const float s = std::sin(a);
    const float c = std::cos(a);
    const float depth = zFar - zNear;
    if (depth == 0.0f || s == 0.0f || aspect == 0.0f) return;
    const float cot = c / s;
    zeroFill(out);
    out->m[0] = cot / aspect;
    out->m[5] = cot;
    out->m[10] = -(zNear + zFar) / depth;
    // Makes clip w equal to -z, so the later division shrinks distant points. With near 1 and far
    // 3, elements 10 and 14 are -2 and -3: z = -1 gives -1 / 1 = -1, z = -3 gives 3 / 3 = 1.
    out->m[11] = -1.0f;
    out->m[14] = -2.0f * zNear * zFar / depth;
    out->m[15] = 0.0f;
}

void CreateOrthoMatrix(clMatrix44f* out, float left, float right, float bottom, float top, float zNear,
                       float zFar) {
    // The two bounds of each pair must differ, as their difference is a divisor. Left 0 and right
    // 640 map x = 640 to 2 - 1 = 1.
    zeroFill(out);
    out->m[0] = 2.0f / (right - left);
    out->m[5] = 2.0f / (top - bottom);
    out->m[10] = -2.0f / (zFar - zNear);
    out->m[12] = -(left + right) / (right - left);
    out->m[13] = -(bottom + top) / (top - bottom);
    out->m[14] = -(zNear + zFar) / (zFar - zNear);
    out->m[15] = 1.0f;
}

void CreateOrtho2DMatrix(clMatrix44f* out, float left, float right, float bottom, float top) {
    // The general formula gives element 14 = -0.0 here; callers see that sign.
    CreateOrthoMatrix(out, left, right, bottom, top, -1.0f, 1.0f);
}

bool ProjectPosition(float objX, float objY, float objZ, const clMatrix44f& modelView,
                     const clMatrix44f& projection, const int* viewport, float* winX, float* winY,
                     float* winZ) {
    const float o[4] = {objX, objY, objZ, 1.0f};
    float e[4], c[4];
    transformColumn(modelView, o, e);
    transformColumn(projection, e, c);
    // Only an exact 0 is refused: behind a perspective camera w is negative and a position still
    // comes out.
    if (c[3] == 0.0f) return false;
    const float x = c[0] / c[3] * 0.5f + 0.5f;
    const float y = c[1] / c[3] * 0.5f + 0.5f;
    const float z = c[2] / c[3] * 0.5f + 0.5f;
    if (winX) *winX = viewport[0] + x * viewport[2];
    if (winY) *winY = viewport[1] + y * viewport[3];
    if (winZ) *winZ = z;
    return true;
}

bool UnProjectPosition(float winX, float winY, float winZ, const clMatrix44f& modelView,
                       const clMatrix44f& projection, const int* viewport, float* objX, float* objY,
                       float* objZ) {
    // A singular product inverts to the zero matrix, which makes w 0 below and so returns false.
    const clMatrix44f inv = (modelView * projection).inverse();
    // Undoes the viewport mapping: with x offset 0 and width 640, window x 480 becomes 0.75 * 2 -
    // 1 = 0.5. Width and height must not be 0.
    const float n[4] = {(winX - viewport[0]) / viewport[2] * 2.0f - 1.0f,
                        (winY - viewport[1]) / viewport[3] * 2.0f - 1.0f, 2.0f * winZ - 1.0f, 1.0f};
    float o[4];
    transformColumn(inv, n, o);
    if (o[3] == 0.0f) return false;
    if (objX) *objX = o[0] / o[3];
    if (objY) *objY = o[1] / o[3];
    if (objZ) *objZ = o[2] / o[3];
    return true;
}
