/*
 * Exercises the car body model, from single wheel heights up to a whole body set down on generated
 * roads. For a CBody, Init and SetFirst come first; then each step hands the pose to PreDrive, and
 * PostDrive measures the wheels against a contact plane and returns a lift for the caller to add
 * to the position. The basic layer is also stepped alone through its _Basic calls, and the bump
 * and wrap layers are driven without a CBody around them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/area/ekStageData.h"
#include "engine/ekCArea.h"
#include "engine/ekCAreaProcessor.h"
#include "engine/ekCBody.h"
#include "engine/ekCBody_Sub.h"
#include "engine/ekCSlit.h"
#include "engine/ekCTouch.h"

namespace {

constexpr float kDt = 1.0f / 60;

ek::SSwayData Sway() { return {4.0816325e-05f, 0.0785f, &ek::normalBodyAttTable, 25.0f, 6.0f, 1.57f}; }

}  // namespace

TEST(ekCBody, LevelCarAtRestOnAFlatPlane) {
    const ek::SSwayData sway = Sway();
    ek::CBody b;
    b.Init(ek::normalBody, 0, 120, 300, sway, sway, kDt, 1, 1);
    const geo::CVector3 pos{0, 890, 0};
    b.SetFirst(geo::CMatrix(), pos);
    ek::CPlain plane;
    // At a height of 890 the wheels just reach the plane, so every step must return zero lift and
    // pos can stay constant.
    for (int i = 0; i < 10; ++i) {
        b.PreDrive(geo::CMatrix(), pos, plane, {0, 0}, 0, 0);
        geo::CVector3 lift = b.PostDrive(plane);
        EXPECT_EQ(lift.Length(), 0);
    }
    EXPECT_EQ(b.Roll.fLean, 0);
    EXPECT_EQ(b.Pitch.fLean, 0);
    for (int w = 0; w < 4; ++w) {
        EXPECT_EQ(b.bGround[w], 1);
        EXPECT_NEAR(b.fHeight[w], 890, 1e-3f);
        EXPECT_NEAR(b.vContact[w].y, 0, 1e-3f);
        EXPECT_NEAR(b.mWheel[w].Row(0).x, 1, 1e-6f);  // camber 0
    }
    EXPECT_EQ(b.bOffGround, 0);
}

TEST(ekCBody, LiftHangAndLanding) {
    const ek::SSwayData sway = Sway();
    ek::CBody b;
    b.Init(ek::normalBody, 0, 120, 300, sway, sway, kDt, 1, 1);
    b.SetFirst(geo::CMatrix(), {0, 890, 0});
    // The plane tilted up under the front left wheel: the body rises by the
    // shortfall of the lowest wheel, along the plane normal.
    ek::CPlain plane;
    plane.vN = geo::CVector3(0.05f, 1, 0).Normal();
    b.PreDrive_Basic(geo::CMatrix(), {0, 890, 0});
    const geo::CVector3 lift = b.PostDrive_Basic(plane);
    // The heights read here already include the lift, which is why the lowest wheel is back at 890
    // and not short of it.
    float lowest = 1e9f;
    for (float h : b.fHeight) lowest = std::fmin(lowest, h);
    EXPECT_NEAR(lowest, 890, 1e-2f);
    EXPECT_GT(lift.Length(), 0);
    EXPECT_NEAR(lift.Normal().Dot(plane.vN), 1, 1e-5f);

    // All wheels beyond the hang limit: off the ground; touching again lands.
    b.PreDrive_Basic(geo::CMatrix(), {0, 3000, 0});
    b.PostDrive_Basic(ek::CPlain());
    EXPECT_EQ(b.bOffGround, 1);
    // The height is capped at the ride height plus the hang limit, 890 + 120 = 1010, although the
    // body is at 3000.
    EXPECT_NEAR(b.fHeight[0], 890 + 120, 1e-3f);
    b.PreDrive_Basic(geo::CMatrix(), {0, 890 + 120, 0});
    b.PostDrive_Basic(ek::CPlain());
    EXPECT_EQ(b.bOffGround, 0);
    EXPECT_EQ(b.bGround[0], 1);  // exactly at the hang limit still touches
    EXPECT_EQ(b.bLanding, 1);    // the step after the flight
    b.PreDrive_Basic(geo::CMatrix(), {0, 890, 0});
    b.PostDrive_Basic(ek::CPlain());
    EXPECT_EQ(b.bLanding, 0);  // all four touch
}

TEST(ekCBody, WheelAlignmentAndSpokes) {
    float shift;
    geo::CAngle camber;
    struct {
        float stroke, shift;
        int camber;
    } cases[] = {{0, 0, 0}, {150, -30, 1852}, {-100, 60.6f, -1414}};
    for (const auto& c : cases) {
        ek::Stroke2WheelAlignment(&shift, &camber, c.stroke);
        EXPECT_NEAR(shift, c.shift, 0.1f) << c.stroke;
        EXPECT_NEAR(camber.Get(), c.camber, 2) << c.stroke;
    }

    ek::SBodyData d = ek::normalBody;  // 3 spokes
    ek::CBodyBasic b;
    b.Init(d, 0, 120, 300);
    b.SetFirst(geo::CMatrix(), {});
    // Three spokes look alike every 2.094 rad. A step of 0.5 is shown as it is; 2.1 is just past
    // one spoke pitch and shows as forward spin, while 1.9 is just short of it and shows as
    // backward spin. Both of these appear as 0.785 in size, not as the true remainders of 0.006
    // and -0.194.
    struct {
        float step, shown;
    } spins[] = {{0.5f, 0.5f}, {2.1f, 0.785f}, {1.9f, -0.785f}};
    for (const auto& s : spins) {
        const geo::CAngle before = b.aSpin[0];
        // DriveWheel takes absolute turn angles, so the step is added to aTurn[0], and passing
        // aTurn[2] back gives that wheel no step.
        b.DriveWheel(0, b.aTurn[0] + geo::CAngle::FromRad(s.step), b.aTurn[2]);
        EXPECT_NEAR((b.aSpin[0] - before).Rad(), s.shown, 2e-3f) << s.step;
        EXPECT_EQ(b.aSpin[1], b.aSpin[0]);
    }
}

TEST(ekCBody, UpperLayers) {
    const ek::SSwayData sway = Sway();
    ek::CBodyBump bump;
    bump.Init(ek::normalBody, sway, sway, ek::normalSus, 9800, 1, kDt, 1, 1);
    const float big[4] = {500, -500, 0, 0};
    bump.PreDrive();
    // Requests are limited to 350 either way, so 500 and -500 are stored as 350 and -350.
    bump.RequestBump(big);
    EXPECT_EQ(bump.fBump[0], 350);
    EXPECT_EQ(bump.fBump[1], -350);

    ek::CBump pulse;
    pulse.Init(ek::normalSus, 9800, 1, kDt, 1, 1);
    pulse.Drive(0, true);
    // The value rises by 10.5 here and the pulse is set; it rises by 10 in the next call and the
    // pulse is gone, so GetSEPulse has to be read after each Drive.
    pulse.Drive(10.5f, true);
    EXPECT_TRUE(pulse.GetSEPulse());
    pulse.Drive(20.5f, true);
    EXPECT_FALSE(pulse.GetSEPulse());

    ek::CBodyWrap wrap;
    wrap.Init(ek::normalBody, sway, sway, kDt, 1, 1);
    for (int i = 0; i < 30; ++i) {
        wrap.PreDrive();
        // The same push is repeated on all 30 steps so that any build-up would show as a roll
        // angle beyond 3276.
        wrap.RequestPulse(20, 0);
        wrap.PostDrive();
        EXPECT_LE(std::abs(wrap.Roll.Angle().Get()), 3276);
    }
}

// A body set down on each generated city course settles on its road: the
// contact plane follows the road heights and the body the plane.
TEST(ekCBody, SettlesOnAGeneratedRoad) {
    ek::Init_AllArea();
    const ek::SSwayData sway = Sway();
    ek::SBodyData data = ek::normalBody;
    ek::SAreaData* const* lists[] = {ek::Loop_Chicago, ek::Loop_London, ek::Loop_SanFrancisco,
                                     ek::Loop_NewYork};
    for (ek::SAreaData* const* list : lists) {
        SCOPED_TRACE(list[0]->pName);
        ek::CAreaProcessorLoop proc;
        proc.Init(list);
        ek::CSlit f;
        f.Init(&proc);
        f.SetFirst(list[0], 40000, 0, 0);
        f.Consist(40000, 0);
        const geo::CMatrix road = f.GetMatrix();
        geo::CMatrix m = road;
        // Clearing row 3 leaves a pure rotation; the position is handed over separately as ground
        // or pos.
        m.SetRow(3, {0, 0, 0});
        const geo::CVector3 ground = f.GetWorld();
        ek::CTouch touch;
        touch.SetFirst(m, ground);
        touch.SetPlain(m, ground, data, f);
        for (int w = 0; w < 4; ++w) {
            // The road lookup takes the distance along z first and the offset along x second,
            // hence the swapped order.
            const ek::STouchInfo t =
                f.GetTouchInfo_OfNeighbor(geo::CVector2(touch.vPoint[w].z, touch.vPoint[w].x));
            EXPECT_FLOAT_EQ(touch.vPoint[w].y, t.fY);
        }
        EXPECT_GT(touch.vN.y, 0.9f);
        ek::CPlain plane{touch.vN, touch.vCenter};
        ek::CBody b;
        b.Init(data, 0, 120, 300, sway, sway, kDt, 1, 1);
        // Starting 40 above the ride height is within the hang limit of 120, so all wheels touch
        // from the start and the body has no need to drop.
        geo::CVector3 pos = ground + geo::CVector3(0, data.fRide + 40, 0);
        b.SetFirst(m, pos);
        for (int i = 0; i < 120; ++i) {
            b.PreDrive(m, pos, plane, {0, 0}, 0, 0);
            // The lift is fed back into pos, otherwise each step would start again from the
            // uncorrected height.
            pos += b.PostDrive(plane);
        }
        for (int w = 0; w < 4; ++w) {
            EXPECT_EQ(b.bGround[w], 1) << w;
            EXPECT_NEAR(b.fHeight[w], data.fRide + 40, 60) << w;
            EXPECT_GE(b.fHeight[w], data.fRide - 1) << w;
        }
        EXPECT_TRUE(std::isfinite(b.vPos.y));
    }
}
