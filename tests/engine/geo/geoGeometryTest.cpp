/*
 * Checks the angle, matrix, Euler, line and plane maths against values worked out by hand or
 * rebuilt from simpler calls. Angles are 16-bit with 65536 units to a turn, so 0x4000 is a quarter
 * turn. Matrices hold their axes in rows 0 to 2 and the translation in row 3, and points multiply
 * them as row vectors. The Euler and axis-angle tests take the single-axis rotation as their
 * reference, so read a failure of that one first.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ekAdvGeometry.h"
#include "engine/geo/geoGeometry.h"

using geo::CAngle;
using geo::CEuler;
using geo::CMatrix;
using geo::CVector2;
using geo::CVector3;

namespace {

void ExpectRow(const CMatrix& m, int r, CVector3 v, float eps = 1e-5f) {
    EXPECT_NEAR(m.At(r, 0), v.x, eps) << "row " << r;
    EXPECT_NEAR(m.At(r, 1), v.y, eps) << "row " << r;
    EXPECT_NEAR(m.At(r, 2), v.z, eps) << "row " << r;
}

}  // namespace

TEST(geoAngle, WrapsAndConvertsByTruncation) {
    EXPECT_EQ((CAngle(0x7FFF) + CAngle(1)).nAng, -32768);
    EXPECT_EQ((CAngle(0x4000) + CAngle(0x4000) + CAngle(0x8000)).nAng, 0);
    EXPECT_EQ(CAngle::FromRad(CAngle::PIF).nAng, -32768);
    // Half a unit below zero gives 0 and one and a half gives -1; rounding down would give -1 and
    // -2.
    EXPECT_EQ(CAngle::FromRad(-0.5f * CAngle::ANG2RAD).nAng, 0);
    EXPECT_EQ(CAngle::FromRad(-1.5f * CAngle::ANG2RAD).nAng, -1);
    EXPECT_EQ(CAngle::aPIF.nAng, -32768);
    EXPECT_EQ(CAngle::aPIF2.nAng, 0);
}

TEST(geoMatrix, SingleAxisRotationAndCarHeading) {
    CMatrix m;
    m.Set(CAngle(0x4000), 1, CVector3(1, 2, 3));
    ExpectRow(m, 0, {0, 0, -1});
    ExpectRow(m, 2, {1, 0, 0});
    ExpectRow(m, 3, {1, 2, 3});
    // A point 1 unit ahead of the car (-Z) lands at -sin a along X.
    CVector3 p = m.GetMul(CVector3(0, 0, -1));
    EXPECT_NEAR(p.x - 1, -1, 1e-5);  // faces (-sin a, 0, -cos a)
    EXPECT_NEAR(p.z, 3, 1e-5);
}

TEST(geoMatrix, EulerComposesFixedAxisRotationsAndRoundTrips) {
    const CAngle angles[][3] = {{1200, -3000, 9000}, {-15000, 8000, 300}, {30000, -12000, -25000}};
    for (int order = 0; order < 6; ++order) {
        for (const auto& a : angles) {
            CEuler e(a[0], a[1], a[2], CEuler::Eorder(order));
            CMatrix m;
            m.Set(e, CVector3());
            const int* ax = CEuler::eul_order[order];
            CMatrix ri, rj, rk;
            CAngle sgn[3] = {e.a[ax[0]], e.a[ax[1]], e.a[ax[2]]};
            ri.Set(sgn[0], ax[0], CVector3());
            rj.Set(sgn[1], ax[1], CVector3());
            rk.Set(sgn[2], ax[2], CVector3());
            CMatrix ref = rk.GetMul(rj.GetMul(ri));
            for (int r = 0; r < 3; ++r) ExpectRow(m, r, ref.Row(r), 1e-4f);

            // Beyond a quarter turn (16384) another triple describes the same rotation, so the
            // angles would not come back as given. The matrix comparison above still covers these
            // cases.
            if (std::abs(e.a[ax[1]].nAng) > 15000) continue;  // the middle angle must stay off a quarter turn
            CEuler back;
            back.Set(m, CEuler::Eorder(order));
            EXPECT_EQ(back.eOrder, order);
            // One unit of slack, since the conversion back to units truncates.
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(back.a[i].nAng, e.a[i].nAng, 1) << "order " << order;
        }
    }
}

TEST(geoMatrix, GimbalLockGivesZeroThirdAngle) {
    CMatrix m;
    m.SetRow(0, {1e-6f, 1e-6f, -1});
    m.SetRow(1, {0, 1, 0});
    m.SetRow(2, {1, 0, 0});
    CEuler e;
    e.Set(m, CEuler::XYZ);
    EXPECT_EQ(e.a[2].nAng, 0);
    // The middle angle is about 1.4e-6 rad short of a quarter turn, a small fraction of one unit,
    // so truncation gives 16383 and not 16384.
    EXPECT_EQ(e.a[1].nAng, 16383);
}

TEST(geoMatrix, AxisAngleTransposeLookAtAndProducts) {
    CMatrix a, b;
    // The axis has length 2 on purpose: the result must equal the plain Y rotation, so the length
    // may not scale it.
    a.Set(CVector3(0, 2, 0), CAngle(0x2000), CVector3(5, 0, 0));
    b.Set(CAngle(0x2000), 1, CVector3(5, 0, 0));
    for (int r = 0; r < 4; ++r) ExpectRow(a, r, b.Row(r), 1e-4f);
    // An axis of zero length has no direction; the X row must stay that of the identity.
    a.Set(CVector3(0, 0, 0), CAngle(0x2000), CVector3());
    ExpectRow(a, 0, {1, 0, 0});

    // Transposing also drops the translation (5, 0, 0), so the product below is a pure rotation
    // times its inverse.
    b.Transpose();
    ExpectRow(b, 3, {0, 0, 0});
    CMatrix r;
    r.Set(CAngle(0x2000), 1, CVector3());
    CMatrix prod = b.GetMul(r);
    for (int i = 0; i < 3; ++i) ExpectRow(prod, i, CMatrix().Row(i), 1e-5f);

    CMatrix cam;
    cam.LookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    ExpectRow(cam, 2, {0, 0, 1});
    ExpectRow(cam, 0, {1, 0, 0});
    ExpectRow(cam, 1, {0, 1, 0});

    CMatrix t;
    t.m[0] = 2, t.m[1] = 0, t.m[4] = 0, t.m[5] = 3, t.m[8] = 7, t.m[9] = 9;
    t.m[2] = t.m[6] = t.m[10] = t.m[12] = t.m[13] = 100;  // ignored by the 2D transform
    // x = 2*1 + 0*1 + 7 = 9 and y = 0*1 + 3*1 + 9 = 12.
    CVector2 v = t.GetMul(CVector2(1, 1));
    EXPECT_FLOAT_EQ(v.x, 9);
    EXPECT_FLOAT_EQ(v.y, 12);
}

TEST(ekAdvGeometry, LineIntersectionsAndPlaneFrame) {
    ek::CLine2D line(CVector2(1, 0), CVector2(0, 5));  // y = 5
    CVector2 dir = CVector2(1, 1).Normal();
    EXPECT_NEAR(line.GetIntersectLength(dir, CVector2(0, 0)), 5 * sqrtf(2), 1e-4);
    CVector2 p = line.GetIntersection(dir, CVector2(0, 0));
    EXPECT_NEAR(p.x, 5, 1e-4);
    EXPECT_NEAR(p.y, 5, 1e-4);
    // Slides the vector (3, 4) along (0, 1) until it is parallel to the line, giving (3, 0); the
    // line's offset of 5 plays no part.
    CVector2 w = line.GetVectorProjection(CVector2(0, 1), CVector2(3, 4));
    EXPECT_NEAR(w.x, 3, 1e-5);
    EXPECT_NEAR(w.y, 0, 1e-5);

    ek::CPlain pl;
    pl.vN = CVector3(0.6f, 0.8f, 0);
    pl.vP = CVector3(1, 2, 3);
    CMatrix m = pl.GetMatrix();
    CVector3 x = m.Row(0), y = m.Row(1), z = m.Row(2);
    // X cross Y must equal Z, which a mirrored frame would fail.
    CVector3 xy = x.Cross(y);
    EXPECT_NEAR(xy.x, z.x, 1e-5);
    EXPECT_NEAR(xy.y, z.y, 1e-5);
    EXPECT_NEAR(xy.z, z.z, 1e-5);
    ExpectRow(m, 3, {1, 2, 3});
}
