/*
 * Drives the road frames CSlit and CSlitAdv along areas and checks the mapping between odometer
 * plus lateral offset and world point in both directions. A frame takes its course from an area
 * processor: Init binds the processor, SetFirst places the frame, and Consist then moves it. The
 * ekProcessors tests use the processors without a frame and check how each one picks neighbouring
 * areas through an SAreaProcessorInfo cursor. Lengths are in millimetres, and a CVector2 holds
 * world z first, then world x.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/AreaFixture.h"
#include "engine/area/ekStageData.h"
#include "engine/ekCElapse.h"
#include "engine/ekCSlit.h"

using nsAreaFixture::Link;
using nsAreaFixture::stArea;

namespace {

float Dist(const geo::CVector2& a, const geo::CVector2& b) { return (a - b).Length(); }

// S -> F -> {L, R} -> M -> S along +z; R runs beside L.
struct stForkNetwork {
    stArea s{1, 0, 0, 0, 300000, 12};
    stArea f{2, 300000, 0, 0, 300000, 12};
    stArea l{3, 600000, 0, 0, 200000, 8};
    stArea r{4, 600000, 30000, 0, 200000, 8};
    stArea m{5, 800000, 0, 0, 300000, 12};
    stForkNetwork() {
        Link(s, 0, f, 0);
        Link(f, 0, l, 0);
        Link(f, 1, r, 0);
        Link(l, 0, m, 0);
        Link(r, 0, m, 1);
        Link(m, 0, s, 0);
        l.a.eBranchBlockId = 11;
        r.a.eBranchBlockId = 12;
        l.a.eMergeBlockId = 21;
        r.a.eMergeBlockId = 22;
        for (stArea* a : {&s, &f, &l, &r, &m}) a->Finish();
    }
};

}  // namespace

// Twice round every city in 1 m steps, then back past the start: the odometer
// runs on across the area boundary and the world point follows smoothly.
TEST(ekCSlit, WalksEveryCourseTwiceForwardAndBack) {
    ek::Init_AllArea();
    ek::SAreaData* const* lists[] = {ek::Loop_Chicago, ek::Loop_London, ek::Loop_SanFrancisco,
                                     ek::Loop_NewYork};
    for (ek::SAreaData* const* list : lists) {
        ek::SAreaData* area = list[0];
        SCOPED_TRACE(area->pName);
        ek::CAreaProcessorLoop proc;
        proc.Init(list);
        // Both frames start at the same place. One is driven by odometer and offset; the other
        // gets just the resulting world point and has to recover the same pair.
        ek::CSlit frame, inverse;
        frame.Init(&proc);
        inverse.Init(&proc);
        frame.SetFirst(area, 0, 0, 0);
        inverse.SetFirst(area, 0, 0, 0);
        const float L = area->fLength;
        const int lap = static_cast<int>(L / 1000);
        std::vector<geo::CVector2> firstLap(lap + 1);
        geo::CVector2 prev = frame.vPos;
        float prevY = frame.fY;
        geo::CAngle prevHeading = frame.aHeading;
        float worstInverse = 0;
        auto step = [&](double odo, bool check) {
            // The offset sways by up to 2500 mm. Its steepest change is 2500 / 90,000, about 28 mm
            // per 1000 mm step, so the 700 to 1300 window below is mainly room for bends, where an
            // offset path is shorter or longer than the centre line.
            float px = 2500.0f * std::sin(static_cast<float>(odo) / 90000.0f);
            frame.Consist(static_cast<float>(odo), px);
            ASSERT_EQ(frame.fOdo, static_cast<float>(odo));
            ASSERT_NEAR(frame.fPX, px, 1e-3f);
            if (check) {
                float d = Dist(frame.vPos, prev);
                ASSERT_GT(d, 700) << odo;
                ASSERT_LT(d, 1300) << odo;
                ASSERT_LT(std::fabs(frame.fY - prevY), 250) << odo;
                ASSERT_LT(std::abs((frame.aHeading - prevHeading).nAng), 1200) << odo;
            }
            ASSERT_LT(frame.fLeftPX, px);
            ASSERT_GT(frame.fRightPX, px);
            ASSERT_GT(frame.fRightSX - frame.fLeftSX, 15000) << odo;
            inverse.Consist(frame.vPos);
            worstInverse = std::max(worstInverse, std::fabs(inverse.fOdo - frame.fOdo));
            ASSERT_NEAR(inverse.fOdo, frame.fOdo, 300) << odo;
            ASSERT_NEAR(inverse.fPX, px, 300) << odo;
            geo::CVector3 n = frame.GetN();
            ASSERT_GT(n.y, 0.9f);
            prev = frame.vPos;
            prevY = frame.fY;
            prevHeading = frame.aHeading;
        };
        for (int i = 0; i <= 2 * lap; ++i) {
            // Step 0 lands on the point set by SetFirst, so its distance of 0 would fail the lower
            // bound of 700; the smoothness checks start with step 1.
            step(i * 1000.0, i > 0);
            // A failed ASSERT inside the lambda returns from the lambda alone, so the loop has to
            // look for the failure and leave the test itself.
            if (::testing::Test::HasFatalFailure()) return;
            if (i <= lap) {
                firstLap[i] = frame.vPos;
            } else if (i - lap <= lap) {
                // The second lap passes the same places (odo counts on: base + length).
                double back = i * 1000.0 - L;
                int k = static_cast<int>(std::floor(back / 1000.0));
                if (k >= 0 && k < lap && std::fabs(back - k * 1000.0) < 1) {
                    ASSERT_LT(Dist(frame.vPos, firstLap[k]), 5);
                }
            }
        }
        EXPECT_NEAR(frame.fOdoBase, L, 1);
        for (int i = 2 * lap - 1; i >= -10000; --i) {
            step(i * 1000.0, true);
            if (::testing::Test::HasFatalFailure()) return;
        }
        // The floor makes the base correct for negative odometers too. With a length of 3,000,000,
        // -10,000,000 / 3,000,000 floors to -4, so the base is -12,000,000 and the position within
        // the area is 2,000,000.
        EXPECT_NEAR(frame.fOdoBase, L * std::floor(-1e7 / L), 1);
        EXPECT_LT(worstInverse, 300);
    }
}

TEST(ekCSlit, PlacedAtTheStartOfALoopTheWindowReachesBackIntoTheSameArea) {
    ek::Init_AllArea();
    ek::SAreaData& a = ek::Area_London;
    ek::CAreaProcessorLoop proc;
    proc.Init(ek::Loop_London);
    ek::CSlit f, ref;
    f.Init(&proc);
    ref.Init(&proc);
    f.SetFirst(&a, 0, 0, 0);
    EXPECT_EQ(f.nB, 0);
    // Sec[1] is the section the frame stands in and Sec[0] the one before it, both in running
    // odometer values. At odometer 0 the one before is the area's last section, shifted back by a
    // whole length and therefore negative.
    EXPECT_FLOAT_EQ(f.Sec[0].fOdo, a.pSection[a.nSection - 1].fOdo - a.fLength);
    EXPECT_FLOAT_EQ(f.Sec[1].fOdo, 0);
    f.Consist(-500, 300);
    // Base plus position in the area gives the odometer: -L + (L - 500) = -500.
    EXPECT_FLOAT_EQ(f.fOdoBase, -a.fLength);
    EXPECT_FLOAT_EQ(f.fOdo, -500);
    EXPECT_EQ(f.nB, a.nSection - 1);
    ref.SetFirst(&a, a.fLength - 500, 0, 300);
    EXPECT_LT(Dist(f.vPos, ref.vPos), 1);  // the same place as AZ length - 0.5 m
}

TEST(ekCSlit, ForwardAndInverseMappingAgreeOnAStraightRoad) {
    stArea a(1, 1000, 2000, 0.3f, 200000, 16);
    a.Finish();
    ek::CAreaProcessorLoop proc;
    ek::SAreaData* list[] = {&a.a, nullptr};
    proc.Init(list);
    ek::CSlit f, g;
    f.Init(&proc);
    g.Init(&proc);
    f.SetFirst(&a.a, 60000, 0, 0);
    g.SetFirst(&a.a, 60000, 0, 0);
    // Sections are 200,000 / 16 = 12,500 long, so 75,000 is exactly the start of section 6 and
    // 74,999 lies just before it. The offset 7900 is just inside the edge at 8000.
    const float cases[][2] = {{60000, 0}, {61234, 3000}, {74999, -7000}, {75000, 1}, {99000, 7900}};
    for (const auto& c : cases) {
        f.Consist(c[0], c[1]);
        g.Consist(f.vPos);
        // Near a section's end the float distances round to a millimetre or so.
        EXPECT_NEAR(g.fOdo, c[0], 3);
        EXPECT_NEAR(g.fPX, c[1], 3);
        EXPECT_NEAR(f.fSplineOfs, 0, 1e-2);
        EXPECT_NEAR(f.fLeftSX, -8000, 0.1f);
        EXPECT_NEAR(f.fRightSX, 8000, 0.1f);
        // The fixture road starts at height 100, climbs 1% along its length and 2% toward positive
        // offset: 61,234 and 3000 give 100 + 612.34 + 60 = 772.34.
        EXPECT_NEAR(f.fY, 100 + c[0] * 0.01f + c[1] * 0.02f, 0.05f);
        EXPECT_FLOAT_EQ(f.GetInvR(), 0);
        EXPECT_NEAR(f.GetApproxInvR_Sporadically(5000, 10000), 0, 1e-9);
        EXPECT_NEAR(f.GetPXCompensationRate(3000), 1, 1e-3);
    }
    // Heading: the road runs 0.3 rad from +z toward +x.
    EXPECT_NEAR(f.aHeading.Rad(), 0.3f, 2e-4);
    geo::CMatrix m = f.GetMatrix();
    EXPECT_NEAR(m.At(2, 0), -std::sin(0.3f), 1e-3);  // the frame's Z points backward
    EXPECT_NEAR(m.At(1, 1), 1, 1e-3);
    f.MoveSX(-2000);
    // MoveSX takes an offset measured from the spline, while fPX differs from it by fSplineOfs.
    // The frame still stands at 99,000 from the last case, which gives the 990 in the height
    // below.
    EXPECT_FLOAT_EQ(f.fPX, -2000 - f.fSplineOfs);
    EXPECT_NEAR(f.fY, 100 + 990 - 40, 0.1f);
    geo::CVector3 w = f.OdoSX2World(150000, 1000);
    EXPECT_NEAR(w.z, 1000 + std::cos(0.3f) * 150000 + std::sin(0.3f) * 1000, 0.5f);
    EXPECT_NEAR(w.x, 2000 + std::sin(0.3f) * 150000 - std::cos(0.3f) * 1000, 0.5f);
}

TEST(ekCSlit, SplineOffsetIsContinuousWhereItSwitchesSections) {
    ek::Init_AllArea();
    ek::CAreaProcessorLoop proc;
    proc.Init(ek::Loop_NewYork);
    ek::CSlit f;
    f.Init(&proc);
    f.SetFirst(&ek::Area_NewYork, 0, 0, 0);
    for (int k = 40; k < 400; k += 7) {
        // This call is needed first: it moves the window so that Sec[1] and Sec[2] are the two
        // ends of section k. The next two calls then stand half a millimetre on either side of the
        // middle, where the offset changes from one section to the other.
        f.Consist(ek::Area_NewYork.pSection[k].fOdo + 1, 0);
        float mid = 0.5f * (f.Sec[1].fOdo + f.Sec[2].fOdo);
        f.Consist(mid - 0.5f, 0);
        float before = f.fSplineOfs;
        f.Consist(mid + 0.5f, 0);
        EXPECT_NEAR(f.fSplineOfs, before, 5) << k;
    }
}

TEST(ekCSlit, EdgesPushBackAndReverseLimit) {
    stArea a(1, 0, 0, 0, 200000, 20);
    a.Finish();
    ek::CAreaProcessorLoop proc;
    ek::SAreaData* list[] = {&a.a, nullptr};
    proc.Init(list);
    ek::CSlitAdv f;
    f.Init(&proc);
    f.SetFirst(&a.a, 50000, 0, 0);
    f.Consist(50000, 0);
    // Heading +z: lateral (right) is -x; the left edge is at x = +8000.
    geo::CVector2 push{7, 7}, normal{5, 5};
    // A point exactly on the edge is no hit. The push is still cleared to zero, so a caller may
    // add it without looking at the result, but the normal is valid after a hit only.
    EXPECT_EQ(f.GetHit_OfNeighbor(&push, &normal, geo::CVector2(50000, 8000)), 0);
    EXPECT_EQ(push.x, 0);
    EXPECT_EQ(normal.x, 5);  // untouched without a hit
    EXPECT_EQ(f.GetHit_OfNeighbor(&push, &normal, geo::CVector2(51000, 8500)), 1);
    EXPECT_NEAR(push.y, -500, 1e-2);
    EXPECT_NEAR(normal.y, -1, 1e-5);
    // 49,000 lies in the section behind the frame's own, so the edge test covers neighbouring
    // sections as well. The point is 9000 - 8000 = 1000 outside, and push and normal both lead
    // back toward the road.
    EXPECT_EQ(f.GetHit_OfNeighbor(&push, &normal, geo::CVector2(49000, -9000)), 1);
    EXPECT_NEAR(push.y, 1000, 1e-2);
    EXPECT_NEAR(normal.y, 1, 1e-5);
    ek::STouchInfo t = f.GetTouchInfo_OfNeighbor(geo::CVector2(52000, -1000));
    // World x of -1000 is an offset of +1000 to the right, which adds 20 to the height; 52,000
    // along the road adds 520.
    EXPECT_NEAR(t.fY, 100 + 520 + 20, 0.05f);
    // Sections are 10,000 long and the frame stands in the one from 50,000 to 60,000. The results
    // 0, 1 and 2 mean the section before, the same one and the one after.
    EXPECT_EQ(f.GetPrevCur_OfNeighbor(geo::CVector2(40000, 0)), 0);
    EXPECT_EQ(f.GetPrevCur_OfNeighbor(geo::CVector2(55000, 0)), 1);
    EXPECT_EQ(f.GetPrevCur_OfNeighbor(geo::CVector2(65000, 0)), 2);

    // The time step turns speeds into distances per frame: 1000 allows 100 mm and 20,000 allows
    // 2000 mm.
    ek::CElapse::fdT = 0.1f;
    f.fOdoMax = 60000;
    // The limit is 60,000 - 5000 = 55,000, so 1 mm ahead of it the frame is still free and the
    // output is cleared.
    f.Consist(55001, 300);
    geo::CVector3 out{1, 1, 1};
    EXPECT_EQ(f.LimitReverse(&out, {0, 0, 0}, 5000, 1000), 0);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.z, 0);
    f.Consist(55000, 300);  // exactly the allowed distance behind
    geo::CVector3 car = f.OdoSX2World(55000, 300);
    EXPECT_EQ(f.LimitReverse(&out, car, 5000, 1000), 0);
    EXPECT_NEAR(out.z, 20, 0.05f);  // toward 20 mm ahead of the limit at the car's PX
    EXPECT_NEAR(out.x, 0, 0.05f);
    f.Consist(54000, 300);
    EXPECT_EQ(f.LimitReverse(&out, car, 5000, 1000), 1);  // further behind than one step (100 mm)
    // The frame is 1000 short of the limit. That is more than the 100 mm step above but within the
    // 2000 mm step here.
    EXPECT_EQ(f.LimitReverse(&out, car, 5000, 20000), 0);
    f.fOdoPrev = 53000;
    f.fPXPrev = 100;
    // Rates are differences per time step: (54,000 - 53,000) / 0.1 = 10,000 and (300 - 100) / 0.1
    // = 2000.
    EXPECT_FLOAT_EQ(f.GetdOdo(), 10000);
    EXPECT_FLOAT_EQ(f.GetdPX(), 2000);
    // The time step is static and outlives this test, so it is put back for the tests that run
    // later in the same process.
    ek::CElapse::fdT = 1.0f / 60;
}

TEST(ekCSlit, NeighborPolygonsAndRivalLine) {
    stArea a(1, 0, 0, 0, 100000, 10);
    a.Finish();
    ek::CAreaProcessorLoop proc;
    ek::SAreaData* list[] = {&a.a, nullptr};
    proc.Init(list);
    ek::CSlit f;
    f.Init(&proc);
    f.SetFirst(&a.a, 35000, 0, 0);
    ek::SRoadPoly poly[16];
    // Even with no reach either way, one polygon comes back.
    ASSERT_EQ(f.GetNeighborPolygon(poly, 16, 0, 0), 1);
    EXPECT_FLOAT_EQ(poly[0].v[0].z, 20000);  // the section behind the car
    EXPECT_FLOAT_EQ(poly[0].v[2].z, 30000);
    EXPECT_FLOAT_EQ(poly[0].v[0].x, 8000);
    EXPECT_FLOAT_EQ(poly[0].v[1].x, -8000);
    // The polygons run from z 0 to 60,000: three before the sample at 30,000 and three from there
    // on, the first of which holds the car at 35,000.
    int n = f.GetNeighborPolygon(poly, 16, 25000, 15000);
    EXPECT_EQ(n, 3 + 3);
    EXPECT_FLOAT_EQ(poly[n - 1].v[2].z, 60000);
    EXPECT_FLOAT_EQ(poly[0].v[0].z, 0);
    EXPECT_EQ(f.GetNeighborPolygon(poly, 2, 25000, 15000), 2);
    EXPECT_FLOAT_EQ(poly[1].v[2].z, 60000);  // the capacity keeps the sections ahead
    // The window wraps round the loop's end.
    f.SetFirst(&a.a, 95000, 0, 0);
    // The three polygons start at 80,000, 90,000 and, past the loop's end, at 0.
    n = f.GetNeighborPolygon(poly, 16, 20000, 0);
    EXPECT_EQ(n, 3);
    EXPECT_FLOAT_EQ(poly[n - 1].v[2].z, 10000);  // sample 1 again, after the wrap
    geo::CVector3 l, r;
    f.GetTenRivalLine(&l, &r, 10000);
    // 95,000 + 10,000 = 105,000, which is 5000 into the next lap.
    EXPECT_FLOAT_EQ(l.z, 5000);
    EXPECT_FLOAT_EQ(r.x, -8000);
    EXPECT_EQ(f.GetAreaId_Next(), 1);
    EXPECT_EQ(f.GetJctState(), ek::EJctState_Left);
}

TEST(ekProcessors, JunctionPathGrowsAtForksAndShowsTheBlocks) {
    stForkNetwork n;
    ek::CAreaProcessorJunction j;
    j.Init(&n.s.a);
    ASSERT_EQ(j.GetPathNum(), 3);
    // Entry 0 is the predecessor of the start area, so the start itself sits at index 1 and the
    // path ends at the first fork, F.
    EXPECT_EQ(j.GetPath(0), &n.m.a);
    EXPECT_EQ(j.GetPath(2), &n.f.a);
    ek::SAreaProcessorInfo info;
    // A start beyond the area is not carried into the next one; it is held 10 mm before the area's
    // end.
    EXPECT_FLOAT_EQ(j.GetFirstInfo(info, &n.s.a, 500000), 300000 - 10);
    EXPECT_EQ(info.nIndex, 1);
    // The second argument is the odometer at the start of the cursor's area. The length of S is
    // added to reach F, and the decision falls 200,000 into F.
    EXPECT_FLOAT_EQ(j.GetDecideOdo(info, 1000), 1000 + 300000 + 200000);
    EXPECT_FLOAT_EQ(j.GetDecidePrepOdo(info, 0), 300000 + 120000);
    j.MoveToNext(info);
    EXPECT_EQ(info.pArea, &n.f.a);
    EXPECT_EQ(j.ReferAreaNext(info), nullptr);
    EXPECT_EQ(j.GetAreaNext(info), &n.l.a);
    j.MoveToNext(info);  // the fork is not decided yet: nothing moves
    EXPECT_EQ(info.nIndex, 2);
    EXPECT_FLOAT_EQ(j.GetDecideOdo(info, 5), 5 + 200000);

    // The position must reach 200,000 inside the fork area, so 199,999 changes nothing and 200,000
    // decides. A positive side value takes the second successor.
    j.JudgeBranch(2, 199999, 0.5f);
    EXPECT_EQ(j.GetPathNum(), 3);
    j.JudgeBranch(1, 250000, 0.5f);  // only the last entry decides
    EXPECT_EQ(j.GetPathNum(), 3);
    j.JudgeBranch(2, 200000, 0.5f);
    ASSERT_EQ(j.GetPathNum(), 7);  // R, M, S and the next fork
    EXPECT_EQ(j.GetPath(3), &n.r.a);
    EXPECT_EQ(j.GetPath(6), &n.f.a);
    geo::CVector3 l, r, p;
    j.GetDecideLine(&l, &r, &p);
    EXPECT_FLOAT_EQ(l.z, 300000 + 200000);
    EXPECT_FLOAT_EQ(p.x, 0);

    ek::SJctBlockDisp d = j.GetInfoJctBlockDisp(info);  // at F, R ahead
    EXPECT_EQ(d.eBehind, 0);
    // L carries branch id 11 and merge id 21. With R chosen, the blocks shown are those of L,
    // first at the fork and then at the merge.
    EXPECT_EQ(d.eAhead, 11);  // the branch not taken
    j.MoveToNext(info);
    d = j.GetInfoJctBlockDisp(info);  // on R
    EXPECT_EQ(d.eBehind, 11);
    EXPECT_EQ(d.eAhead, 21);  // L merges into the same area
    j.MoveToNext(info);
    d = j.GetInfoJctBlockDisp(info);  // on M, come from R
    EXPECT_EQ(d.eBehind, 21);
    EXPECT_EQ(d.eAhead, 0);

    j.DecideBranch(0.0f);  // the threshold itself takes the first successor
    // Each decision appends four entries, the branch, M, S and F. The path of 7 therefore
    // continues with L at index 7 and, after the next decision, R at index 11.
    EXPECT_EQ(j.GetPath(7), &n.l.a);
    j.DecideBranch(true);
    EXPECT_EQ(j.GetPath(11), &n.r.a);
    EXPECT_EQ(j.GetJctOperation(), 3);
    EXPECT_EQ(j.GetMaxLZ(), FLT_MAX);
}

TEST(ekProcessors, JunctionOnAChainWithoutForkStopsAtItsCapacity) {
    stArea a(1, 0, 0, 0, 100000, 4), b(2, 100000, 0, 0, 100000, 4);
    Link(a, 0, b, 0);
    Link(b, 0, a, 0);
    a.Finish();
    b.Finish();
    ek::CAreaProcessorJunction j;
    j.Init(&a.a);
    // With no fork to stop at, the path goes round A and B until the array is full. Further growth
    // and decisions must leave it at that size.
    EXPECT_EQ(j.GetPathNum(), ek::CAreaProcessorJunction::kPathMax);
    j.ForwardToNextBranchArea();
    j.DecideBranch(true);
    EXPECT_EQ(j.GetPathNum(), ek::CAreaProcessorJunction::kPathMax);
    ek::SAreaProcessorInfo info{j.GetPath(95), 95};
    // At either end of the stored path the cursor stays where it is instead of stepping outside
    // the array.
    j.MoveToNext(info);
    EXPECT_EQ(info.nIndex, 95);
    info = {j.GetPath(0), 0};
    j.MoveToPrev(info);
    EXPECT_EQ(info.nIndex, 0);
}

TEST(ekProcessors, FreeRunChoosesByTheCarsSide) {
    stForkNetwork n;
    ek::CAreaProcessorFreeRun fr;
    fr.Init(&n.f.a);
    ek::SAreaProcessorInfo info;
    // The start is kept at least 30,000 from both ends: 10 becomes 30,000, and 299,000 becomes
    // 300,000 - 30,000 = 270,000.
    EXPECT_FLOAT_EQ(fr.GetFirstInfo(info, &n.f.a, 10), 30000);
    EXPECT_FLOAT_EQ(fr.GetFirstInfo(info, &n.f.a, 299000), 270000);
    EXPECT_EQ(fr.ReferAreaNext(info), nullptr);
    EXPECT_EQ(fr.GetAreaNext(info), &n.l.a);
    // Near the end of the area the sign of the offset picks the successor, positive for slot 1.
    fr.BranchFreely(290000, 100);
    EXPECT_EQ(fr.pNext, &n.r.a);
    fr.BranchFreely(290000, -100);
    EXPECT_EQ(fr.pNext, &n.r.a);  // kept once chosen
    // Away from the end the earlier choice is dropped, which lets the next approach choose again.
    // The predecessor is chosen only below 15,000, so 15,000 itself leaves both empty.
    fr.BranchFreely(15000, 0);
    EXPECT_EQ(fr.pNext, nullptr);
    EXPECT_EQ(fr.pPrev, nullptr);
    fr.BranchFreely(14999, 0);
    EXPECT_EQ(fr.pPrev, &n.s.a);
    fr.BranchFreely(290000, -5);
    EXPECT_EQ(fr.pNext, &n.l.a);
    fr.MoveToNext(info);
    EXPECT_EQ(info.pArea, &n.l.a);
    // Moving on makes the area just left the new predecessor, so that turning back leads along the
    // road the car came by.
    EXPECT_EQ(fr.pPrev, &n.f.a);
    EXPECT_EQ(fr.pNext, nullptr);
    fr.MoveToNext(info);  // nothing chosen: the first successor
    EXPECT_EQ(info.pArea, &n.m.a);
    // The predecessor is cleared by hand so that BranchFreely has to choose one from the car's
    // side.
    fr.pPrev = nullptr;
    fr.BranchFreely(100, 3);
    EXPECT_EQ(fr.pPrev, &n.r.a);  // two predecessors: the car's side
    fr.MoveToPrev(info);
    EXPECT_EQ(info.pArea, &n.r.a);
    EXPECT_EQ(fr.pNext, &n.m.a);
}

TEST(ekProcessors, OneWayLoopAndStraight) {
    stForkNetwork n;
    ek::CAreaProcessorUniDirectional right(1), left(0);
    ek::SAreaProcessorInfo info{&n.f.a, 0};
    // The constructor argument is the slot taken at every fork and merge: 1 leads through R, 0
    // through L.
    EXPECT_EQ(right.GetAreaNext(info), &n.r.a);
    EXPECT_EQ(left.GetAreaNext(info), &n.l.a);
    EXPECT_EQ(right.GetJctOperation(), 6);
    EXPECT_EQ(left.GetJctOperation(), 5);
    // Positions outside the area carry over to its neighbours: 350,000 - 300,000 = 50,000 on R,
    // and -1000 from M becomes 200,000 - 1000 = 199,000 on R.
    EXPECT_FLOAT_EQ(right.GetFirstInfo(info, &n.f.a, 350000), 50000);
    EXPECT_EQ(info.pArea, &n.r.a);
    EXPECT_FLOAT_EQ(right.GetFirstInfo(info, &n.m.a, -1000), 199000);
    EXPECT_EQ(info.pArea, &n.r.a);
    right.MoveToNext(info);
    EXPECT_EQ(info.pArea, &n.m.a);
    right.MoveToPrev(info);
    EXPECT_EQ(info.pArea, &n.r.a);

    ek::CAreaProcessorLoop loop;
    loop.Init(ek::Loop_London);
    ek::Init_AllArea();
    const float L = ek::Area_London.fLength;
    // Whole laps are removed, so 2.5 lengths leave half a length.
    EXPECT_FLOAT_EQ(loop.GetFirstInfo(info, &ek::Area_London, 2.5f * L), 2.5f * L - 2 * L);
    EXPECT_EQ(info.nIndex, 0);
    EXPECT_EQ(loop.GetAreaPrev(info), &ek::Area_London);
    loop.MoveToNext(info);
    EXPECT_EQ(info.nIndex, 0);
    EXPECT_EQ(loop.GetMaxLZ(), L);
    EXPECT_FLOAT_EQ(loop.GetLZ({&ek::Area_London, 500}), 500);

    ek::SAreaData* list[] = {&n.s.a, &n.f.a, &n.l.a, &n.m.a, nullptr};
    ek::CAreaProcessorStraight st;
    st.Init(list);
    // The index is also an input here: the search for the area starts at it, so it has to be set
    // before each call.
    info.nIndex = 0;
    // S and F take up 600,000, which leaves 10 on the third entry.
    EXPECT_FLOAT_EQ(st.GetFirstInfo(info, &n.s.a, 600010), 10);
    EXPECT_EQ(info.pArea, &n.l.a);
    EXPECT_EQ(info.nIndex, 2);
    info.nIndex = 0;
    // Beyond the total of 1,100,000 the result is the start of the last area.
    EXPECT_FLOAT_EQ(st.GetFirstInfo(info, &n.s.a, 5e7f), 0);
    EXPECT_EQ(info.pArea, &n.m.a);
    EXPECT_EQ(st.GetAreaNext(info), &n.s.a);  // past the list: the first successor
    info.nIndex = 2;
    EXPECT_FLOAT_EQ(st.GetFirstInfo(info, &n.f.a, 1000), 0);  // hint past the area: not found
    EXPECT_EQ(info.pArea, &n.s.a);
    EXPECT_EQ(info.nIndex, 0);
    EXPECT_FLOAT_EQ(st.GetLZ({&n.l.a, 7}), 600007);
    // R is not in the list, so its position along the course is 0, the same value as the very
    // start.
    EXPECT_FLOAT_EQ(st.GetLZ({&n.r.a, 7}), 0);
    EXPECT_FLOAT_EQ(st.GetMaxLZ(), 1100000);
}

TEST(ekCSlit, JunctionFrameFollowsTheDecidedBranchAndStopsAtTheUndecidedEnd) {
    stForkNetwork n;
    ek::CAreaProcessorJunction j;
    j.Init(&n.s.a);
    ek::CSlit f;
    f.Init(&j);
    f.SetFirst(&n.s.a, 100000, 0, 0);
    geo::CVector2 prev = f.vPos;
    auto drive = [&](int from, int to) {
        for (int odo = from; odo <= to; odo += 1000) {
            f.Consist(static_cast<float>(odo), 0);
            // L begins exactly where F ends, at z 600,000 and x 0, so each step stays 1000 long
            // across the boundary too.
            ASSERT_NEAR(Dist(f.vPos, prev), 1000, 1) << odo;
            prev = f.vPos;
        }
    };
    // The drive stops 10,000 short of F's end, since nothing follows F until a branch is decided.
    drive(101000, 590000);
    // Before the decision the course ends at F's end: approximations collapse there.
    EXPECT_EQ(f.Info.pArea, &n.f.a);
    EXPECT_EQ(f.GetAreaId_Next(), 0);
    EXPECT_NEAR(f.GetApproxInvR_Sporadically(50000, 20000), 0, 1e-9);
    // Looking past the undecided end gives the end itself: position 300,000 and, for sections,
    // index 12, which is F's section count.
    ek::SPathInfo p = f.GetPathInfo_InterArea(700000);
    EXPECT_EQ(p.pArea, &n.f.a);
    EXPECT_FLOAT_EQ(p.fAZ, 300000);
    ek::SSectInfo si = f.GetSectInfo_InterArea(50);
    EXPECT_EQ(si.pArea, &n.f.a);
    EXPECT_EQ(si.nSection, 12);

    // The position passed is relative to the area, 590,000 - 300,000 = 290,000, and so past the
    // decision point at 200,000.
    j.JudgeBranch(f.Info.nIndex, f.fOdo - f.fOdoBase, -0.5f);  // left
    EXPECT_EQ(f.GetAreaId_Next(), 3);
    drive(591000, 1000000);
    EXPECT_EQ(f.Info.pArea, &n.m.a);
    EXPECT_FLOAT_EQ(f.fOdoBase, 800000);
    EXPECT_EQ(f.GetJctState(), ek::EJctState_Left);
    // Eight sections lead back to the start of M and eight more through L. The remaining four
    // count back from F's 12 and end at 8.
    ek::SSectInfo back = f.GetSectInfo_InterArea(-20);  // section 8 of M, back through L's 8
    EXPECT_EQ(back.pArea, &n.f.a);
    EXPECT_EQ(back.nSection, 8);
    // 650,000 lies before M's base of 800,000, so the lookup has to go back to L, whose base is
    // 600,000.
    ek::SFirstPoint fp = f.GetFirstPoint(650000, 5);
    EXPECT_EQ(fp.pArea, &n.l.a);
    EXPECT_FLOAT_EQ(fp.fAZ, 50000);
    EXPECT_FLOAT_EQ(fp.fOdoBase, 600000);
}

TEST(ekProcessors, KindsReportTheirOperationDecisionAndLength) {
    stForkNetwork n;
    ek::SAreaData* list[] = {&n.s.a, &n.f.a, nullptr};
    ek::CAreaProcessorLoop loop;
    loop.Init(list);
    ek::CAreaProcessorStraight straight;
    straight.Init(list);
    ek::CAreaProcessorJunction junction;
    junction.Init(&n.s.a);
    ek::CAreaProcessorFreeRun free;
    free.Init(&n.s.a);
    ek::CAreaProcessorUniDirectional left(0), right(1);
    struct {
        ek::CAreaProcessorBase* p;
        int op;
        bool decides;
        float maxLZ, lz;
    } kinds[] = {
        {&loop, 1, false, 600000, 300100}, {&straight, 2, false, 600000, 300100},
        {&junction, 3, true, FLT_MAX, 0},  {&free, 4, false, FLT_MAX, 0},
        {&left, 5, false, FLT_MAX, 0},     {&right, 6, false, FLT_MAX, 0},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.op);
        ek::SAreaProcessorInfo info{&n.s.a, 1};
        // The junction path keeps the predecessor at entry 0, so S is at index 1 there and at 0
        // for the others.
        info.nIndex = k.op == 3 ? 1 : 0;
        EXPECT_EQ(k.p->GetJctOperation(), k.op);
        // FLT_MAX as the decision point means that this kind never asks for a decision.
        EXPECT_EQ(k.p->GetDecideOdo(info, 0) == FLT_MAX, !k.decides);
        EXPECT_EQ(k.p->GetDecidePrepOdo(info, 0) == FLT_MAX, !k.decides);
        EXPECT_EQ(k.p->GetMaxLZ(), k.maxLZ);
        // Loop and straight add the 300,000 of S to the 100 inside F; the kinds without a fixed
        // list report 0.
        EXPECT_EQ(k.p->GetLZ({&n.f.a, 100}), k.lz);
        EXPECT_NE(k.p->GetAreaNext(info), nullptr);
    }
    // A one-area loop: both neighbours are the area itself.
    ek::SAreaData* one[] = {&n.s.a, nullptr};
    loop.Init(one);
    ek::SAreaProcessorInfo info{&n.s.a, 0};
    EXPECT_EQ(loop.GetAreaPrev(info), &n.s.a);
    EXPECT_EQ(loop.ReferAreaNext(info), &n.s.a);
    loop.MoveToPrev(info);
    EXPECT_EQ(info.nIndex, 0);
    EXPECT_EQ(info.pArea, &n.s.a);
    // Block ids need a fork or a merge next to the cursor.
    EXPECT_EQ(loop.GetInfoJctBlockDisp(info).eAhead, 0);
    EXPECT_EQ(loop.GetInfoJctBlockDisp(info).eBehind, 0);
}
