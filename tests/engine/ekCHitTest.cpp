#include <gtest/gtest.h>

#include <cmath>

#include "engine/AreaFixture.h"
#include "engine/ekCHit.h"
#include "engine/ekCHitLogger.h"
#include "engine/ekCSlit.h"

namespace {

geo::CMatrix Yaw(float deg) {
    geo::CMatrix m;
    m.Set(geo::CAngle(static_cast<int>(deg * geo::CAngle::DEG2ANG)), 1, geo::CVector3());
    return m;
}

void Place(ek::CHit& h, int vid, const geo::CMatrix& m, const geo::CVector3& pos, const geo::CVector3& vel) {
    h.Init(ek::HitBoxGRB, vid, vid + 100);
    h.SetFirstPos(m, pos);
    h.Prep(m, pos, vel);
}

}  // namespace

// Two cars meet nose to tail 100 mm deep at 10000 mm/s closing speed.
TEST(ekCHit, HeadOnPushBackAndImpulse) {
    ek::CHit a, b;
    Place(a, 0, geo::CMatrix(), {0, 0, 0}, {0, 0, -5000});
    Place(b, 5, geo::CMatrix(), {0, 0, -4300}, {0, 0, 5000});
    ek::CHitDriver d;
    ASSERT_TRUE(d.Regist(&a));
    ASSERT_TRUE(d.Regist(&b));
    d.Drive();
    EXPECT_EQ(a.Car.bHit, 1);
    EXPECT_EQ(b.Car.bHit, 1);
    EXPECT_EQ(a.Car.nPartner, 5);
    EXPECT_EQ(a.Car.nPartnerNum, 105);
    EXPECT_EQ(b.Car.nPartner, 0);
    EXPECT_NEAR(a.Car.vPushBack.z, 50.05f, 1e-2f);
    EXPECT_NEAR(b.Car.vPushBack.z, -50.05f, 1e-2f);
    EXPECT_NEAR(a.vPos.z, 50.05f, 1e-2f);
    // Restitution 0.02: each car gets 0.51 of the closing speed back.
    EXPECT_NEAR(a.Car.vImpulse.z, 5100, 0.5f);
    EXPECT_NEAR(b.Car.vImpulse.z, -5100, 0.5f);
    const float closing = (-5000 + a.Car.vImpulse.z) - (5000 + b.Car.vImpulse.z);
    EXPECT_NEAR(closing, 200, 0.5f);
    EXPECT_NEAR(a.Car.fStrength, 5100, 0.5f);
    EXPECT_NEAR(a.Car.vDir.z, 1, 1e-6f);
    EXPECT_NEAR(a.Car.vPoint.z, -2200, 1e-3f);
}

TEST(ekCHit, SeparatingCarsArePushedWithoutImpulse) {
    ek::CHit a, b;
    Place(a, 0, geo::CMatrix(), {0, 0, 0}, {0, 0, 3000});
    Place(b, 1, geo::CMatrix(), {0, 0, -4300}, {0, 0, -3000});
    ek::CHitDriver d;
    d.Regist(&a);
    d.Regist(&b);
    d.Drive();
    EXPECT_NEAR(a.Car.vPushBack.z, 50.05f, 1e-2f);
    EXPECT_EQ(a.Car.vImpulse.Length(), 0);
    EXPECT_EQ(a.Car.fStrength, 0);
}

// A corner of a car turned by 40 degrees runs into the side of another: the two
// are pushed apart by equal halves and no longer overlap.
TEST(ekCHit, OverlappingCornersSeparate) {
    ek::CHit a, b;
    Place(a, 2, geo::CMatrix(), {0, 0, 0}, {0, 0, 0});
    Place(b, 1, Yaw(40), {2300, 0, 0}, {-4000, 0, 0});
    ek::CHitDriver d;
    d.Regist(&a);
    d.Regist(&b);
    d.Drive();
    ASSERT_EQ(a.Car.bHit, 1);
    EXPECT_NEAR((a.Car.vPushBack + b.Car.vPushBack).Length(), 0, 1e-3f);
    EXPECT_GT(a.Car.vPushBack.Length(), 0);
    EXPECT_LT(a.Car.vPushBack.x, 0);  // a goes away from b, to -x
    EXPECT_EQ(a.Car.nPartner, 1);
    EXPECT_EQ(b.Car.nPartner, 2);
    ek::CHitPair again;
    for (int i = 0; i < 8; ++i) {
        a.vDirF[i] = (a.vVrt[i + 1] - a.vVrt[i]).Normal();
        b.vDirF[i] = (b.vVrt[i + 1] - b.vVrt[i]).Normal();
    }
    float best = 10000;
    bool inside = false;
    for (int i = 0; i < 8; ++i) inside |= ek::CHitDriver::CheckVrtInside(again, best, a, i, b);
    for (int i = 0; i < 8; ++i) inside |= ek::CHitDriver::CheckVrtInside(again, best, b, i, a);
    EXPECT_TRUE(!inside || best < 1) << best;
}

TEST(ekCHit, PreTestsAndRegistration) {
    ek::CHit a, b;
    Place(a, 0, geo::CMatrix(), {0, 0, 0}, {});
    Place(b, 1, geo::CMatrix(), {6000, 0, 0}, {});
    EXPECT_FALSE(ek::CHitDriver::CheckCircleAndH(a, b));  // exactly the radius sum
    b.vPos = {5999, 0, 0};
    EXPECT_TRUE(ek::CHitDriver::CheckCircleAndH(a, b));
    b.vPos = {0, 6001, 0};
    EXPECT_FALSE(ek::CHitDriver::CheckCircleAndH(a, b));

    // A point on an edge is outside for the pair test.
    ek::CHitPair pair;
    float best = 10000;
    ek::CHit c;
    Place(c, 2, geo::CMatrix(), {0, 0, 0}, {});
    c.vVrt[0] = {2200, 0};  // on a's front edge
    EXPECT_FALSE(ek::CHitDriver::CheckVrtInside(pair, best, c, 0, a));

    ek::CHit many[9];
    ek::CHitDriver d;
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(d.Regist(&many[i]));
    EXPECT_FALSE(d.Regist(&many[8]));
    EXPECT_EQ(d.nNum, 8);
}

// A car driving into the left road edge is pushed back onto the road.
TEST(ekCHit, RoadEdgePushBackAndWallLogger) {
    nsAreaFixture::stArea area(1, 0, 0, 0, 200000, 20);
    area.Finish();
    ek::CAreaProcessorLoop proc;
    ek::SAreaData* list[] = {&area.a, nullptr};
    proc.Init(list);
    ek::CSlit f;
    f.Init(&proc);
    f.SetFirst(&area.a, 50000, 0, 0);
    f.Consist(geo::CVector2(50000, 7500));

    ek::CHit h;
    h.Init(ek::HitBoxGRB, 0, 0);
    const geo::CVector3 pos{7500, 0, 50000};
    h.SetFirstPos(geo::CMatrix(), pos);
    ek::CWallLogger wall;
    for (int frame = 0; frame < 5; ++frame) {
        h.Prep(geo::CMatrix(), pos, {3000, 0, 0});
        h.CourseHit(pos, f);
        wall.Drive(h.Course);
        ASSERT_EQ(h.Course.bHit, 1);
        EXPECT_EQ(h.Course.bHitPrev, frame > 0);
        EXPECT_EQ(h.Course.nPartner, 0);
        EXPECT_NEAR(h.Course.vPushBack.x, -400, 1);
        EXPECT_NEAR(h.Course.vDir.x, -1, 1e-4f);
        EXPECT_NEAR(h.Course.fStrength, 3000, 1);
        EXPECT_NEAR(h.Course.vImpulse.x, -3000, 1);
        EXPECT_LE(h.vPos.x, 7100.5f);
    }
    EXPECT_EQ(wall.nCount, 1);  // one contact held for several frames
    EXPECT_NEAR(wall.fSum, 3000, 1);
    EXPECT_EQ(wall.GetPlayStyle(), -1);

    // In the middle of the road nothing is touched.
    const geo::CVector3 mid{0, 0, 50000};
    f.Consist(geo::CVector2(50000, 0));
    h.SetFirstPos(geo::CMatrix(), mid);
    h.Prep(geo::CMatrix(), mid, {});
    h.CourseHit(mid, f);
    EXPECT_EQ(h.Course.bHit, 0);
    EXPECT_EQ(h.Course.nPartner, ek::kHitNone);
}

TEST(ekCHitLogger, RammingVerdict) {
    ek::CHitLogger log;
    EXPECT_EQ(log.GetPlayStyle(), -1);
    ek::SHitPushBack r{};
    r.Clear();
    r.bHit = 1;
    r.nPartner = 1;
    r.vImpulse = {0, 0, 20000};
    r.fStrength = 20000;
    // Four hard side-on hits of 10 frames each, 2500 counted per encounter.
    for (int hit = 0; hit < 4; ++hit) {
        log.Drive(r, {0, 0, -20000}, {0, 0, 1}, 0);
        ek::SHitPushBack none{};
        none.Clear();
        for (int i = 0; i < 10; ++i) log.Drive(none, {0, 0, -20000}, {0, 0, 1}, 0);
    }
    EXPECT_FLOAT_EQ(log.fTotal, 10000);
    EXPECT_EQ(log.GetPlayStyle(), 1);
    // Slow hits and hits of computer-driven cars do not count.
    ek::CHitLogger slow;
    slow.Drive(r, {0, 0, -5000}, {0, 0, 1}, 0);
    r.nPartner = 5;
    slow.Drive(r, {0, 0, -20000}, {0, 0, 1}, 0);
    EXPECT_EQ(slow.fSum, 0);
}
