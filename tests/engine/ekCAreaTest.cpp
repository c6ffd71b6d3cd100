/*
 * Checks the compiled course data and the lookups that read it, in millimetres along the course
 * and millimetres across it, negative to the left. The ekCourseData tests call Init_AllArea before
 * reading the counts of the real city tables, and compare them with expected figures and with the
 * course generator's own corners. Most ekAreaQuery tests run on small hand-built areas instead,
 * where each answer can be worked out from a few rows. The last test covers the name, stage and
 * ramp tables that lead from a menu choice to an area.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "coursegen/CourseGen.h"
#include "engine/AreaFixture.h"
#include "engine/area/ekJctData.h"
#include "engine/area/ekRampData.h"
#include "engine/area/ekStageData.h"
#include "engine/ekCArea.h"

using nsAreaFixture::stArea;

TEST(ekCourseData, CitiesHaveTheirLengthsSectionsAndRowCounts) {
    ek::Init_AllArea();
    struct {
        ek::SAreaData* a;
        const char* name;
        float length;
        int sections, bankL, bankR, zebraL, zebraR, gap, speed, sign;
    } rows[] = {
        {&ek::Area_Chicago, "Chicago", 22147288.f, 1429, 115, 42, 217, 27, 8, 102, 15},
        {&ek::Area_London, "London", 5570777.5f, 553, 76, 9, 67, 3, 18, 72, 9},
        {&ek::Area_SanFrancisco, "SanFrancisco", 19045942.f, 1173, 105, 54, 158, 36, 17, 139, 11},
        {&ek::Area_NewYork, "NewYork", 5567380.f, 542, 119, 85, 242, 50, 18, 79, 9},
    };
    int id = 1;
    for (const auto& r : rows) {
        const ek::SAreaData& a = *r.a;
        SCOPED_TRACE(r.name);
        // The rows above must stay in area id order, because the expected id only counts up from
        // 1: Chicago 1, London 2, SanFrancisco 3, NewYork 4.
        EXPECT_EQ(a.eAreaId, id++);
        EXPECT_STREQ(a.pName, r.name);
        EXPECT_EQ(a.fLength, r.length);
        EXPECT_EQ(a.nSection, r.sections);
        EXPECT_EQ(a.BankL.n, r.bankL);
        EXPECT_EQ(a.BankR.n, r.bankR);
        EXPECT_EQ(a.ZebraL.n, r.zebraL);
        EXPECT_EQ(a.ZebraR.n, r.zebraR);
        EXPECT_EQ(a.Gap.n, r.gap);
        EXPECT_EQ(a.Speed.n, r.speed);
        EXPECT_EQ(a.Sign.n, r.sign);
        EXPECT_EQ(a.Other.n, 0);
        EXPECT_GE(a.Lane.n, 1);
        EXPECT_GE(a.OnComer.n, 1);
        EXPECT_GE(a.SurfaceL.n, 1);
        EXPECT_GE(a.SurfaceR.n, 1);
        // A city is a closed loop with no fork: it is its own first neighbour both ways, the
        // second neighbour is null and both junction blocks are 0.
        EXPECT_EQ(a.pPrev[0], r.a);
        EXPECT_EQ(a.pNext[0], r.a);
        EXPECT_EQ(a.pPrev[1], nullptr);
        EXPECT_EQ(a.pNext[1], nullptr);
        EXPECT_EQ(a.eBranchBlockId, 0);
        EXPECT_EQ(a.eMergeBlockId, 0);
        // The two decision points lie 100 m and 180 m before the end of the lap. For London,
        // 5570777.5 long, that is 5470777.5 and 5390777.5.
        EXPECT_EQ(a.fDecideAZ, a.fLength - 100000);
        EXPECT_EQ(a.fDecidePrepAZ, a.fLength - 180000);
        EXPECT_EQ(a.fBranchThreshold, 0);
        EXPECT_EQ(a.pPillar[0].pPolygon, nullptr);

        // Samples: increasing, 1.9 m to 50 m apart, curvature in the positions only, closed.
        const ek::SSectionData* s = a.pSection;
        EXPECT_EQ(s[0].fOdo, 0);
        // The table holds one row more than nSection. This closing row repeats the first position
        // at the full length, which is what lets the loop below read s[i + 1] for the last
        // section.
        EXPECT_EQ(s[a.nSection].fOdo, a.fLength);
        EXPECT_EQ(s[a.nSection].fX, s[0].fX);
        EXPECT_EQ(s[a.nSection].fZ, s[0].fZ);
        float maxTurn = 0;
        for (int i = 0; i < a.nSection; ++i) {
            float d = s[i + 1].fOdo - s[i].fOdo;
            ASSERT_GT(d, 1500) << i;
            ASSERT_LT(d, 50000) << i;
            float chord = std::hypot(s[i + 1].fX - s[i].fX, s[i + 1].fZ - s[i].fZ);
            // Only x and z enter the chord, so the odometer is compared with distance in plan,
            // without the climb. The slack covers the arc being longer than its chord: for a 10 m
            // section it is 20 + 2 = 22 mm.
            EXPECT_NEAR(chord, d, d * 0.002f + 2) << i;
            EXPECT_EQ(s[i].fInvR, 0);
            EXPECT_NEAR(std::hypot(s[i].fLatX, s[i].fLatZ), 1, 1e-5);
            EXPECT_LT(s[i].fLeft, -8000);
            EXPECT_GT(s[i].fRight, 8000);
            EXPECT_LE(std::fabs(s[i].fSlope), 0.3f);
            // The extra millimetre moves the query inside section i, since a lookup exactly on a
            // row's key still selects the row before.
            maxTurn = std::max(maxTurn, a.GetInvRadiusApprox(s[i].fOdo + 1));
        }
        EXPECT_GT(maxTurn, 1.0f / 1000000) << "the course has corners tighter than 1 km";
        // The speed table holds equal columns in the shipped range.
        for (int i = 0; i <= a.Speed.n; ++i) {
            // This loop runs to n inclusive on purpose: the terminating row takes part in
            // interpolation past the last counted row, so its speeds must be valid too. Speeds are
            // in mm/s, so the range is about 196 to 304 km/h.
            const ek::SSpeedCell& c = a.Speed.p[i];
            EXPECT_GE(c.fSpeed[0], 54444);
            EXPECT_LE(c.fSpeed[0], 84444.5f);
            for (int k = 1; k < 6; ++k) EXPECT_EQ(c.fSpeed[k], c.fSpeed[0]);
        }
        for (int i = 0; i < a.Lane.n; ++i) {
            EXPECT_EQ(a.Lane.p[i].nLane, 2);
            EXPECT_EQ(a.Lane.p[i].fLine[0], -4400);
            EXPECT_EQ(a.Lane.p[i].fLine[3], 7000);
        }
        for (int i = 0; i < a.BankL.n; ++i) {
            const ek::SBankCell& b = a.BankL.p[i];
            EXPECT_TRUE(b.nKind == 0 || b.nKind == 5);
            if (b.nKind) {
                // The height is only checked where a strip exists; kind 0 means none, and its
                // height is left open.
                EXPECT_TRUE(b.fHeight >= 80 && b.fHeight <= 90);
            }
        }
        for (int i = 0; i < a.NonGuardL.n; ++i)
            EXPECT_TRUE(a.NonGuardL.p[i].nValue == 1 || a.NonGuardL.p[i].nValue == 2);
    }
    // Counting again gives the same counts.
    int before = ek::Area_London.ZebraL.n;
    // A recount that went on from the old count instead of from zero would give 134 here rather
    // than London's 67.
    ek::Area_London.InitAux();
    EXPECT_EQ(ek::Area_London.ZebraL.n, before);
}

// The speed table never asks more than the grip the generator assumes on any
// of its corners, and the corners it reports are the ones compiled in.
TEST(ekCourseData, SpeedTableStaysWithinTheGripOnEveryCorner) {
    ek::Init_AllArea();
    const std::vector<nsCourseGen::stCourse> courses = nsCourseGen::BuildAll();
    ASSERT_EQ(courses.size(), 4u);
    // The areas are paired with the generator's courses by index, so both must keep the same
    // order; the name check in the loop stops the test if they drift apart.
    const ek::SAreaData* areas[] = {&ek::Area_Chicago, &ek::Area_London, &ek::Area_SanFrancisco,
                                    &ek::Area_NewYork};
    for (int c = 0; c < 4; ++c) {
        const ek::SAreaData& a = *areas[c];
        const nsCourseGen::stCourse& gen = courses[c];
        SCOPED_TRACE(a.pName);
        ASSERT_EQ(gen.name, a.pName);
        ASSERT_GE(gen.corners.size(), 8u);
        for (const auto& k : gen.corners) {
            // The compiled centre line bends with the corner's radius (where the
            // corner spans enough samples for the three-point estimate).
            const float mid = static_cast<float>((k.from + k.to) / 2);
            if (k.to - k.from > 100000) {
                EXPECT_NEAR(1 / a.GetInvRadiusApprox(mid), k.radius, k.radius * 0.1) << mid;
            }
            // Stepping every 0.25 m also tests the interpolated speeds between table rows, which
            // in London start out 20 m apart, and not just the rows themselves.
            for (double az = k.from; az <= k.to; az += 250) {
                const float v = a.GetSpeedCell(static_cast<float>(az)).fSpeed[0];
                // Speed squared over radius is the sideways acceleration in mm/s². At 75833.3 mm/s
                // on a 1 km radius it would be about 5751. The square is taken in double, and the
                // factor 1.0001 leaves room for the table's float rounding.
                ASSERT_LE(double(v) * v / k.radius, nsCourseGen::kLateralGrip * 1.0001) << az;
            }
        }
    }
}

TEST(ekCourseData, LondonsTellingRows) {
    ek::Init_AllArea();
    const ek::SAreaData& a = ek::Area_London;
    // From one row to the next the first value grows by 9998.7 and the third falls by the same
    // amount, so London sets off in a straight line.
    const float s0[] = {0, 0, -20001.8f, -1, 0, -10008.0f, 10008.0f, 4238.8f, 0, 0};
    const float s1[] = {9998.7f, 0, -30000.5f, -1, 0, -10008.0f, 10008.0f, 3727.1f, 0, 0};
    // The ten values are read by walking on from fOdo, so the section record must keep ten floats
    // side by side from there, in the order of s0 and s1. Moving a field breaks this test.
    const float* got0 = &a.pSection[0].fOdo;
    const float* got1 = &a.pSection[1].fOdo;
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(got0[i], s0[i], 0.01f) << i;
        EXPECT_NEAR(got1[i], s1[i], 0.01f) << i;
    }
    EXPECT_EQ(a.Speed.p[0].fAZ, 0);
    EXPECT_FLOAT_EQ(a.Speed.p[0].fSpeed[0], 75833.3f);
    EXPECT_EQ(a.Speed.p[1].fAZ, 20000);
    EXPECT_FLOAT_EQ(a.Speed.p[1].fSpeed[3], 76111.1f);
    EXPECT_EQ(a.Speed.p[2].fAZ, 40000);
    EXPECT_FLOAT_EQ(a.Speed.p[2].fSpeed[5], 76944.4f);
    EXPECT_EQ(a.NonGuardL.p[0].fFrom, 0);
    EXPECT_EQ(a.NonGuardL.p[0].fTo, 163000);
    EXPECT_EQ(a.NonGuardL.p[0].nValue, 2);
    EXPECT_EQ(a.NonGuardL.p[1].fFrom, 163000);
    EXPECT_EQ(a.NonGuardL.p[1].fTo, 184000);
    EXPECT_EQ(a.NonGuardL.p[1].nValue, 1);
    EXPECT_EQ(a.Gap.p[0], 888000);
    EXPECT_EQ(a.Gap.p[1], 1547000);
    EXPECT_EQ(a.Sign.p[0].fFrom, 40000);
    EXPECT_EQ(a.Sign.p[0].fTo, 315000);
    EXPECT_EQ(a.Sign.p[0].nSign, 10);
    EXPECT_EQ(a.Sign.p[0].eJctState, 0);
    EXPECT_EQ(a.GetSign(100000, ek::EJctState_Right), 10);
    // 170000 lies in the second zone, 163000 to 184000, whose value is 1; the first zone would
    // have answered 2.
    EXPECT_EQ(a.CheckGuardRail(170000, -1), 1);
    // 10000 is halfway between the rows at 0 and 20000, so the answer is their plain mean.
    EXPECT_EQ(a.GetSpeedCell(10000).fSpeed[0], (75833.3f + 76111.1f) / 2);
}

namespace {

// One area 100 m long in 10 sections with tables the query cases need.
struct stQueryFixture : stArea {
    // The sections are 10000 long, so section numbers and distances convert easily. No table lists
    // a terminating row, yet the speed queries below meet one at 100000 with speed 60000. Finish
    // comes last, once the tables are filled.
    stQueryFixture() : stArea(1, 0, 0, 0, 100000, 10) {
        zebL = {{0, 0, 0, 1}, {20000, -8000, -7000, 0}, {40000, -8000, -7000, 1}};
        zebR = {{0, 7000, 8000, 0}, {99000, 7000, 8000, 0}};
        surfL = {{0, -8000, 0, 0}, {50000, -8000, -2000, 3}, {60000, -8000, -2000, 0}};
        surfR = {{0, 0, 8000, 0}, {55000, 2000, 8000, 5}};
        gap = {10000};
        ngL = {{0, 30000, 2}};
        ngR = {{10000, 20000, 1}};
        speed = {{0, 0, {60000, 60000, 60000, 60000, 60000, 60000}},
                 {50000, 0, {70000, 70000, 70000, 70000, 70000, 70000}}};
        lane = {{0, 1, 3, 0, {-1000, 0, 1000, 2000}}, {50000, 0, 2, 0, {-3000, 0, 3000, 4000}}};
        // The zone values act as bits: 1 forbids changing lane, 2 forbids the ten start, and 3
        // carries both.
        nlc = {{10000, 20000, 1}, {30000, 40000, 2}, {50000, 60000, 3}};
        sign = {{0, 50000, 7, 3}, {10000, 30000, 8, 0}, {20000, 40000, 9, 0}};
        notice = {{5000, 6000, 4}};
        watch = {{70000, 80000, 6}};
        onComer = {{0, 0, 0}, {40000, 5, 2.0f}, {60000, 0, 4.0f}};
        // Bank rows are keyed by section number, not by distance: the strip runs from section 3 to
        // section 6.
        bankL = {{0, 0, 0, 0, 0}, {3, -8000, -6000, 80, 5}, {6, -8000, -6000, 90, 0}};
        Finish();
    }
};

}  // namespace

TEST(ekAreaQuery, RowLookupIsStrictAndNeverReadsPastTheTable) {
    stQueryFixture f;
    ek::SAreaData& a = f.a;
    EXPECT_EQ(a.SearchSectionCur(10000), 0);  // at row 1's key: row 0
    EXPECT_EQ(a.SearchSectionCur(10000.5f), 1);
    EXPECT_EQ(a.SearchSectionCur(20000), 1);  // exactly a key selects the previous row
    EXPECT_EQ(a.SearchSectionCur(-5), 0);
    EXPECT_EQ(a.SearchSectionCur(1e9f), 9);
    EXPECT_EQ(a.GetSpeedCellCur(50000), 0);
    EXPECT_EQ(a.GetSpeedCellKeyAZ(60000), 50000);
    // Beyond the last counted row the terminating row is the partner, clamped.
    EXPECT_FLOAT_EQ(a.GetSpeedCell(75000).fSpeed[2], 65000);
    EXPECT_FLOAT_EQ(a.GetSpeedCell(1e7f).fSpeed[2], 60000);
    EXPECT_FLOAT_EQ(a.GetSpeedCell(1e7f).fAZ, 100000);
    // Halfway between the two lane rows the lines are blended, -1000 and -3000 giving -2000, while
    // the flags stay those of the row behind.
    ek::SLaneData l = a.GetLaneData(25000);
    EXPECT_FLOAT_EQ(l.fLine[0], -2000);
    EXPECT_EQ(l.nFlags, 1);
    EXPECT_EQ(l.nLane, 2);
}

TEST(ekAreaQuery, EmptyTablesAnswerTheirDefaults) {
    stArea e(1, 0, 0, 0, 50000, 4);
    e.Finish();
    const ek::SAreaData& a = e.a;
    EXPECT_EQ(a.Other.n, 0);
    EXPECT_EQ(a.pOtherSeed(0), nullptr);
    EXPECT_EQ(a.pOtherSeed(-1), nullptr);
    EXPECT_EQ(a.GetOtherSeedCur(100), 0);
    EXPECT_EQ(a.GetNoticeFlag(100), 0);
    EXPECT_EQ(a.GetWatchFlag(49999), 0);
    // With no zones these two answer 1, not 0, because their table lists where the action is
    // forbidden.
    EXPECT_EQ(a.CheckLaneChangeEnable(100), 1);
    EXPECT_EQ(a.CheckTenStartEnable(100), 1);
    EXPECT_EQ(a.GetSign(100, 0), 0);
    ek::SOnComerOrigin o = a.GetOnComerOrigin(100);
    EXPECT_EQ(o.nOrigin, 0);
    EXPECT_EQ(o.fValue, 0);
    EXPECT_EQ(a.CheckZebra(100, 0, 0), 0);
    EXPECT_EQ(a.CheckSurface(100, 0), 0);
    EXPECT_EQ(a.CheckGuardRail(100, 0), 0);
    EXPECT_EQ(a.GetBankInfo(100.0f, 0.0f).nKind, 0);
    // The terminating row interpolates with itself: weight 0.
    EXPECT_FLOAT_EQ(a.GetSpeedCell(100).fSpeed[0], 60000);
    EXPECT_FLOAT_EQ(a.GetLaneData(100).fLine[1], 1300);
}

// A pulse needs two things: the step from prev to az passes a multiple of 4300, and the car is on
// a zebra. 8601 follows 2 * 4300 and 25801 follows 6 * 4300. The zebra's bounds are widened by 950
// on each side, so the right one, from 7000, already counts at 6050.
TEST(ekAreaQuery, ZebraPulsesOnceEveryFourPointThreeMetres) {
    stQueryFixture f;
    const ek::SAreaData& a = f.a;
    struct {
        float az, prev, lat;
        int want;
    } cases[] = {
        {4301, 4299, 7500, 1},     // right zebra covers the whole area
        {4300, 4300, 7500, 0},     // no movement, no pulse
        {4301, 4299, 6050, 1},     // 950 outside the bound still counts
        {4301, 4299, 6049, 0},     // 951 does not
        {4301, 4299, 0, 0},        // off both zebras
        {8601, 8599, -7500, 0},    // left zebra starts at 20 m
        {25801, 25799, -8900, 1},  // on the left zebra
        {45151, 45149, -7500, 0},  // left zebra ended at 40 m
        {4299, 4301, 7500, 1},     // backwards counts too
    };
    for (const auto& c : cases) EXPECT_EQ(a.CheckZebra(c.az, c.prev, c.lat), c.want) << c.az << " " << c.lat;
    // The _Sub form only tests the position, with no pulse, so it answers at 30000 although that
    // is no multiple of 4300.
    EXPECT_EQ(a.CheckZebra_Sub(a.ZebraL.p, a.ZebraL.n, 30000, -7100), 1);
    EXPECT_EQ(a.CheckZebra_Sub(a.ZebraL.p, a.ZebraL.n, 10000, -7100), 0);
}

TEST(ekAreaQuery, SurfaceGapGuardRailAndZones) {
    stQueryFixture f;
    const ek::SAreaData& a = f.a;
    EXPECT_EQ(a.CheckSurface(55000, -3000), 3);
    // The strip ends at -2000 and is widened by 950, so -1050 is the last lateral that counts.
    EXPECT_EQ(a.CheckSurface(55000, -1050), 3);  // 950 beyond the bound
    EXPECT_EQ(a.CheckSurface(55000, -1049), 0);
    EXPECT_EQ(a.CheckSurface(58000, 5000), 5);
    EXPECT_EQ(a.CheckSurface(65000, -3000), 0);
    EXPECT_EQ(a.CheckSurface_Sub(a.SurfaceR.p, a.SurfaceR.n, 99000, 1050), 5);

    // A gap at 10000 answers twice, once between 8500 and 8700 and once between 11300 and 11500,
    // that is 1.3 to 1.5 m either side of it. Passing the gap's own distance, as in the third
    // case, gives nothing.
    EXPECT_EQ(a.CheckGap(8700, 8500), 1);
    EXPECT_EQ(a.CheckGap(11500, 11300), 1);
    EXPECT_EQ(a.CheckGap(10100, 10000), 0);
    EXPECT_EQ(a.CheckGap(8500, 8700), 1);

    EXPECT_EQ(a.CheckGuardRail(15000, 0), 1);  // lateral 0 reads the right side
    EXPECT_EQ(a.CheckGuardRail(15000, -1), 2);
    EXPECT_EQ(a.CheckGuardRail(30000, -1), 0);  // zones end before their to
    EXPECT_EQ(a.CheckGuardRail(5000, 10), 0);

    EXPECT_EQ(a.CheckLaneChangeEnable(15000), 0);
    EXPECT_EQ(a.CheckTenStartEnable(15000), 1);
    EXPECT_EQ(a.CheckLaneChangeEnable(35000), 1);
    EXPECT_EQ(a.CheckTenStartEnable(35000), 0);
    EXPECT_EQ(a.CheckTenStartEnable(55000), 0);
    EXPECT_EQ(a.CheckAZZone(a.NonLaneChange.p, a.NonLaneChange.n, 55000), 3);
    EXPECT_EQ(a.GetNoticeFlag(5500), 4);
    EXPECT_EQ(a.GetWatchFlag(79999), 6);
    EXPECT_EQ(a.GetWatchFlag(80000), 0);

    // Signs: the first matching row in table order, by junction state.
    EXPECT_EQ(a.GetSign(25000, ek::EJctState_Right), 7);
    EXPECT_EQ(a.GetSign(25000, ek::EJctState_Left), 8);
    EXPECT_EQ(a.GetSign(35000, ek::EJctState_Left), 9);
    EXPECT_EQ(a.GetSign(45000, ek::EJctState_Left), 0);

    ek::SOnComerOrigin o = a.GetOnComerOrigin(50000);
    EXPECT_EQ(o.nOrigin, 5);
    // Halfway from 2.0 at 40000 to 4.0 at 60000.
    EXPECT_FLOAT_EQ(o.fValue, 3.0f);
    EXPECT_EQ(a.GetOnComerOrigin(70000).nOrigin, 0);
    // Plain interpolation from 0 to 2.0 would give 1 here; a row with origin 0 answers 0 instead.
    EXPECT_EQ(a.GetOnComerOrigin(20000).fValue, 0);
}

TEST(ekAreaQuery, BanksEdgesAndCurvature) {
    stQueryFixture f;
    const ek::SAreaData& a = f.a;
    ek::SBankInfo b = a.GetBankInfo(4, 0.5f, -7000);
    EXPECT_EQ(b.nKind, 5);
    EXPECT_FLOAT_EQ(b.fHeight, 85);                     // between the row and the next by the rate
    // Unlike zebras and surfaces, banks get no 950 margin, and even the bound itself is outside.
    EXPECT_EQ(a.GetBankInfo(4, 0.5f, -6000).nKind, 0);  // ends excluded
    EXPECT_EQ(a.GetBankInfo(2, 0.5f, -7000).nKind, 0);  // before the strip
    EXPECT_EQ(a.GetBankInfo(7, 0.5f, -7000).nKind, 0);  // after it
    EXPECT_EQ(a.GetBankInfo(45000.0f, -7000.0f).nKind, 5);
    EXPECT_EQ(a.GetBankInfo(9, 0.9f, -7000).nKind, 0);  // last section: samples held at the end

    geo::CVector3 l, r, p;
    // The last argument is a share of the way from the centre to the right edge, not from left to
    // right: 0.5 of 8000 is lateral +4000, hence x = -4000. The height is then 100 + 250 + 80 =
    // 430.
    a.GetCPLineApprox(&l, &r, &p, 25000, 0.5f);
    EXPECT_FLOAT_EQ(l.z, 25000);
    EXPECT_FLOAT_EQ(l.x, 8000);  // heading +z, so the right side lies toward -x
    EXPECT_FLOAT_EQ(r.x, -8000);
    EXPECT_FLOAT_EQ(p.x, -4000);
    EXPECT_FLOAT_EQ(p.y, 100 + 25000 * 0.01f + 4000 * 0.02f);  // height plus the cross fall at +4000
    EXPECT_FLOAT_EQ(a.GetInvRadiusApprox(50000), 0);
    EXPECT_FLOAT_EQ(a.GetInvRadiusApprox(99999), 0);
    EXPECT_NEAR(ek::Area_London.GetInvRadiusApprox(5000), 0, 1e-9);  // London starts on a straight
}

TEST(ekAreaQuery, PathPulseAndRecordBridges) {
    ek::SPathInfo2 p;
    p.fAZ = 4301;
    p.fAZPrev = 4299;
    EXPECT_EQ(p.CheckIntervalPulse(4300), 1);
    p.fAZPrev = 4300;
    // A step that starts exactly on the multiple still counts. Comparing quotients rounded down
    // would miss it, as 4300 and 4301 both give 1.
    EXPECT_EQ(p.CheckIntervalPulse(4300), 1);
    p.fAZ = 4300;
    EXPECT_EQ(p.CheckIntervalPulse(4300), 0);
    ek::SOnComerOrigin a{0, 1}, b{3, 5};
    // The origin is taken whole, not blended to 1.5. Bridge does not limit the weight either: at 2
    // the value runs on to 1 + 2 * 4 = 9.
    EXPECT_EQ(a.Bridge(b, 0.5f).nOrigin, 3);
    EXPECT_FLOAT_EQ(a.Bridge(b, 2).fValue, 9);
}

TEST(ekStageTables, NamesStagesAndRamps) {
    EXPECT_EQ(ek::Stage_FromStageName("TEST"), 8);
    EXPECT_STREQ(ek::Course_To_CourseName(8), "Test");
    EXPECT_EQ(ek::StageName_FromStage(0), nullptr);
    EXPECT_EQ(ek::Stage_FromStageName("NONE"), 0);
    // Name lookups are case sensitive, and an unknown name gives 0, the same answer as NONE.
    EXPECT_EQ(ek::Stage_FromStageName("london"), 0);
    EXPECT_STREQ(ek::StageName_FromStage(3), "SanFrancisco");
    EXPECT_EQ(ek::StageAry[4].eCourse, 4);
    EXPECT_EQ(ek::StageAry[2].eJctOperation, ek::EJctOperation_Loop);
    EXPECT_EQ(ek::GetStageLength(2), 5570777.5f);
    EXPECT_EQ(ek::GetStageLength(8), 0);
    // The answer is the area's id, or 0 when it is not in the stage. Stage 0 sets no restriction,
    // but the id must still be a real area, so 8 fails.
    EXPECT_EQ(ek::AreaIsInStage(1, 0), 1);
    EXPECT_EQ(ek::AreaIsInStage(2, 2), 2);
    EXPECT_EQ(ek::AreaIsInStage(2, 3), 0);
    EXPECT_EQ(ek::AreaIsInStage(8, 0), 0);
    EXPECT_EQ(ek::AreaId_FromAreaName("NewYork"), 4);
    EXPECT_EQ(ek::AreaId_FromAreaName("New York"), 0);
    EXPECT_STREQ(ek::AreaName_FromAreaId(1), "Chicago");
    EXPECT_EQ(ek::AreaName_FromAreaId(5), nullptr);
    EXPECT_EQ(ek::Loop_London[0], &ek::Area_London);
    // A loop list ends with a null pointer, so a one-area city has its end mark at index 1.
    EXPECT_EQ(ek::Loop_London[1], nullptr);
    EXPECT_EQ(ek::pAreaAry[3], &ek::Area_SanFrancisco);

    EXPECT_EQ(ek::GetStage_FromRamp(2, 0.3f), ek::EStage_London);
    EXPECT_EQ(ek::GetStage_FromRamp(2, 1.0f), ek::EStage_London);  // at or above the total: the last stage
    EXPECT_EQ(ek::GetStage_FromRamp(6, 0.3f), 0);
    EXPECT_EQ(ek::GetRamp_FromStage(ek::EStage_NewYork), 4);
    EXPECT_EQ(ek::GetRamp_FromStage(ek::EStage_TEST), 0);
    EXPECT_EQ(ek::GetStartAreaId_FromRamp(3), 3);
    EXPECT_EQ(ek::GetStartAZ_FromRamp(1), 75000);
    EXPECT_EQ(ek::GetStartAZ_FromRamp(0), 0);
    EXPECT_EQ(ek::Ramp_FromRampName("Chicago"), 1);
    EXPECT_STREQ(ek::RampName_FromRamp(4), "NewYork");
    EXPECT_EQ(ek::RampName_FromRamp(0), nullptr);
    EXPECT_EQ(ek::RampSt_FromRampStName("London").eAreaId, 2);
    // An unknown start name yields an entry called NONE rather than null, so its fields can be
    // read without a check.
    EXPECT_STREQ(ek::RampSt_FromRampStName("Paris").pName, "NONE");
    int info = 0;
    while (ek::RampInfoAry[info].pName) ++info;
    // The table has no stored size; it ends at the entry with a null name, which is not counted.
    EXPECT_EQ(info, 8);
    EXPECT_EQ(ek::RampInfoAry[5].eAreaId, 2);
    EXPECT_EQ(ek::RampInfoAry[7].fDistance, 22000000);
    EXPECT_STREQ(ek::JctStateName_FromJctState(2), "Left");
    EXPECT_EQ(ek::JctStateName_FromJctState(4), nullptr);
    // Block 0 has a printable name, while stage 0 and ramp 0 give null, so callers cannot treat
    // the name functions alike.
    EXPECT_STREQ(ek::JctBlockName_FromJctBlockId(0), "NONE");
    EXPECT_EQ(ek::JctBlockName_FromJctBlockId(1), nullptr);
}
