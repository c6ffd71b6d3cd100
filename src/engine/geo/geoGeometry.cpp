/*
 * Builds rotation matrices from axis angles, Euler angles, foreign records or a view direction,
 * and turns them back into Euler angles. Vectors are rows multiplied from the left, so both Euler
 * conversions and GetMul must keep the same element order and signs. The rotation builders rewrite
 * the translation row as well, while Transpose and Orthogonize clear it.
 */
#include "engine/geo/geoGeometry.h"

namespace geo {

// Even rows are cyclic axis orders and odd rows are not; IsOdd relies on this alternation.
const int CEuler::eul_order[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};

void CMatrix::SetRotIdentity() {
    SetRow(0, {1, 0, 0});
    SetRow(1, {0, 1, 0});
    SetRow(2, {0, 0, 1});
}

void CMatrix::Set(CAngle a, int axis, const CVector3& trans) {
    SetRotIdentity();
    // The two axes that turn, in cyclic order: for axis 2 they are 0 and 1, so a positive angle
    // swings X towards Y.
    int b = (axis + 1) % 3;
    int f = (b + 1) % 3;
    float c = a.Cos(), s = a.Sin();
    At(b, b) = c;
    At(b, f) = s;
    At(f, b) = -s;
    At(f, f) = c;
    SetRow(3, trans);
}

void CMatrix::Set(const CEuler& e, const CVector3& trans) {
    const int* ord = CEuler::eul_order[e.eOrder >= 0 && e.eOrder < 6 ? e.eOrder : 0];
    int i = ord[0], j = ord[1], k = ord[2];
    CAngle ai = e.a[i], aj = e.a[j], ak = e.a[k];
    // An odd order mirrors the axis frame, so negated angles let one formula serve all six orders.
    // The turn about i applies first, then j, then k.
    if (CEuler::IsOdd(e.eOrder)) {
        ai = -ai;
        aj = -aj;
        ak = -ak;
    }
    float ci = ai.Cos(), si = ai.Sin(), cj = aj.Cos(), sj = aj.Sin(), ch = ak.Cos(), sh = ak.Sin();
    float cc = ci * ch, cs = ci * sh, sc = si * ch, ss = si * sh;
    At(i, i) = cj * ch;
    At(j, i) = sj * sc - cs;
    At(k, i) = sj * cc + ss;
    At(i, j) = cj * sh;
    At(j, j) = sj * ss + cc;
    At(k, j) = sj * cs - sc;
    At(i, k) = -sj;
    At(j, k) = cj * si;
    At(k, k) = cj * ci;
    SetRow(3, trans);
}

void CMatrix::Set(const CVector3& axis, CAngle a, const CVector3& trans) {
    float len = axis.Length();
    if (!(len > 0)) {
        SetRotIdentity();
    } else {
        CAngle half(static_cast<int>(a.nAng * 0.5f));
        float w = half.Cos();
        // Dividing by the length here lets callers pass an axis that is not normalised.
        float sh = half.Sin() / len;
        float x = axis.x * sh, y = axis.y * sh, z = axis.z * sh;
        SetRow(0, {w * w + x * x - y * y - z * z, 2 * (x * y + w * z), 2 * (x * z - w * y)});
        SetRow(1, {2 * (x * y - w * z), w * w - x * x + y * y - z * z, 2 * (y * z + w * x)});
        SetRow(2, {2 * (x * z + w * y), 2 * (y * z - w * x), w * w - x * x - y * y + z * z});
    }
    SetRow(3, trans);
}

void CMatrix::Set(const RwMatrix* rw) {
    SetRow(0, {rw->right.x, rw->right.y, rw->right.z});
    SetRow(1, {rw->up.x, rw->up.y, rw->up.z});
    SetRow(2, {rw->at.x, rw->at.y, rw->at.z});
    SetRow(3, {rw->pos.x, rw->pos.y, rw->pos.z});
}

void CMatrix::LookAt(const CVector3& eye, const CVector3& target, const CVector3& up) {
    // Z points from target back to eye, so the view runs along -Z. Eye and target must differ and
    // up must not be parallel to Z, since Normal divides by the length.
    CVector3 z = (eye - target).Normal();
    CVector3 x = up.Cross(z).Normal();
    CVector3 y = z.Cross(x);
    SetRow(0, x);
    SetRow(1, y);
    SetRow(2, z);
    SetRow(3, eye);
}

void CMatrix::Transpose() {
    float t = m[1];
    m[1] = m[4];
    m[4] = t;
    t = m[2];
    m[2] = m[8];
    m[8] = t;
    t = m[6];
    m[6] = m[9];
    m[9] = t;
    SetRow(3, {0, 0, 0});
}

void CMatrix::Orthogonize() {
    // Row 2 keeps its direction; rows 1 and 0 are rebuilt around it.
    CVector3 z = Row(2).Normal();
    CVector3 y = z.Cross(Row(0)).Normal();
    CVector3 x = y.Cross(z);
    SetRow(0, x);
    SetRow(1, y);
    SetRow(2, z);
    SetRow(3, {0, 0, 0});
}

CMatrix CMatrix::GetMul(const CMatrix& b) const {
    CMatrix r;
    for (int row = 0; row < 3; ++row) {
        CVector3 v = b.Row(row);
        r.SetRow(row, {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                       m[2] * v.x + m[6] * v.y + m[10] * v.z});
    }
    // The product applies b first, then this matrix, so b's translation is itself transformed.
    r.SetRow(3, GetMul(b.Row(3)));
    return r;
}

void CEuler::Set(const CMatrix& mat, Eorder order) {
    const int* ord = eul_order[order >= 0 && order < 6 ? order : 0];
    int i = ord[0], j = ord[1], k = ord[2];
    float cy = sqrtf(mat.At(i, i) * mat.At(i, i) + mat.At(i, j) * mat.At(i, j));
    float ri, rj, rk;
    if (cy > 1.6e-5f) {
        ri = atan2f(mat.At(j, k), mat.At(k, k));
        rj = atan2f(-mat.At(i, k), cy);
        rk = atan2f(mat.At(i, j), mat.At(i, i));
    } else {
        // With the middle angle near a quarter turn the outer two act about one axis, so rk is
        // fixed at 0 and ri takes the whole turn.
        ri = atan2f(-mat.At(k, j), mat.At(j, j));
        rj = atan2f(-mat.At(i, k), cy);
        rk = 0;
    }
    CAngle vi = CAngle::FromRad(ri), vj = CAngle::FromRad(rj), vk = CAngle::FromRad(rk);
    // Undoes the negation that CMatrix::Set applies for odd orders.
    if (IsOdd(order)) {
        vi = -vi;
        vj = -vj;
        vk = -vk;
    }
    a[i] = vi;
    a[j] = vj;
    a[k] = vk;
    eOrder = order;
}

}  // namespace geo
