#include <gtest/gtest.h>

#include <cmath>

#include "engine/area/ekStageData.h"
#include "engine/ekCElapse.h"
#include "engine/ekCMachine.h"
#include "engine/ekCMcPilot.h"

namespace {

struct stCar {
    ek::CSetting setting;
    ek::SSettingSet set;
    ek::CAreaProcessorLoop proc;
    ek::CMachine car;

    explicit stCar(float startSpeed = 0, float bandRate = 1) {
        ek::Init_AllArea();
        ek::CSetting::Init();
        set = *setting.GetSettingPt(0, 1, false, 9, 9, 1,
                                    ek::STireDimension(ek::SConfigPlay::DefaultCarType()), false);
        proc.Init(ek::Loop_Chicago);
        car.Init(0, set, &proc, 1, 1, 3, false);
        car.Band.fOut = bandRate;
        car.SetFirstPos(ek::Loop_Chicago[0], 10000, 0, startSpeed);
    }
};

}  // namespace

TEST(ekCMachine, ArrangedSteer) {
    EXPECT_FLOAT_EQ(ek::GetArrangedSteer(0.5f, 1, 1), 0.5f);
    EXPECT_FLOAT_EQ(ek::GetArrangedSteer(1, 2, 1), 1);
    EXPECT_FLOAT_EQ(ek::GetArrangedSteer(-0.1f, 2, 1), -0.2f);
}

TEST(ekCMachine, StartPlacement) {
    stCar still;
    EXPECT_EQ(still.car.fSpeed, 0);
    EXPECT_EQ(still.car.vVel.Length(), 0);
    EXPECT_EQ(still.car.fSteer, 0);
    EXPECT_EQ(still.car.fLoadRatio, 1);
    EXPECT_NEAR(still.car.fHeight, still.set.Body.fRide, 1);
    // The start speed is divided by speed scale times band rate.
    stCar one(20000, 1), two(20000, 2);
    EXPECT_NEAR(two.car.vLocalVel.z * 2, one.car.vLocalVel.z, 1e-2f);
    EXPECT_LT(one.car.vLocalVel.z, 0);  // forward is minus z
    EXPECT_EQ(ek::CTurbo::TypeFromLevel(9), 3);
}

// The rate multipliers, the spring step and the bump stop as operations of
// their own, each as the frame's first and second halves run them.
TEST(ekCMachine, BoostSpringAndBumpStop) {
    struct stCase {
        const char* what;
        float band, nitro;
        float above;   // height above the bump-stop limit, mm
        float vy;      // local vertical velocity before the stop
        float lift;    // expected lift along the up axis
        bool toRange;  // the vertical velocity ends at minus the damper's range
    };
    const stCase cases[] = {
        {"normal rate, standing above the stop", 1, 1, 40, -1e6f, 0, false},
        {"band rate 2, exactly on the stop", 2, 1, 0, -1e6f, 0, true},
        {"nitro speed factor, sunk and falling fast", 1, 1.25f, -25, -1e6f, 25, true},
        {"half band rate, sunk while rising", 0.5f, 1, -25, 100, 25, false},
    };
    for (const stCase& k : cases) {
        stCar c;
        ek::CMachine& m = c.car;
        m.Band.fOut = k.band;
        m.Nitro.fSpeedRate = k.nitro;
        m.SetBoost();
        const float e = k.band * ek::CElapse::fMul;
        EXPECT_FLOAT_EQ(m.Trans.fWheelRate, m.Multi.fWheelT * e) << k.what;
        EXPECT_FLOAT_EQ(m.Trans.fEngRate, m.Multi.fWheelT * e) << k.what;
        EXPECT_FLOAT_EQ(m.Planar.fRate, m.Multi.fPlanarT * e * k.nitro) << k.what;
        EXPECT_FLOAT_EQ(m.Yaw.fRate, m.Multi.fYawT * e) << k.what;
        EXPECT_FLOAT_EQ(m.Vert.fRate, m.Multi.fVertT * e) << k.what;
        for (const ek::CSway* s : {&m.Body.Roll, &m.Body2.Pitch, &m.Wrap.Roll, &m.Bump.Pitch})
            EXPECT_FLOAT_EQ(s->Follow.fRate, m.Multi.fBodyT * e) << k.what;

        // The spring force of the car's stroke, and the same vertical motion
        // as the first half of the frame gives.
        ek::CMachine inFrame = m;
        ek::CSus sus = m.Sus;
        const float F =
            sus.GetForce(m.fHeight - m.pBody->fRide, m.fPlaneDelta * ek::CElapse::fInvdT + m.vLocalVel.y);
        EXPECT_EQ(m.DriveBump(), F) << k.what;
        inFrame.PreDrive(ek::CIOBase{});
        EXPECT_EQ(m.Vert.fSpeed, inFrame.Vert.fSpeed) << k.what;
        EXPECT_EQ(m.Vert.fStep, inFrame.Vert.fStep) << k.what;

        const float limit = m.pBody->fRide + m.Sus.pSpring->fMin;
        m.fHeight = limit + k.above;
        m.vLocalVel.y = k.vy;
        const geo::CVector3 pos = m.vPos, up = m.mRot.Row(1);
        m.LimitBump();
        const geo::CVector3 moved = m.vPos - pos;
        EXPECT_NEAR(moved.x, up.x * k.lift, 1e-2f) << k.what;
        EXPECT_NEAR(moved.y, up.y * k.lift, 1e-2f) << k.what;
        EXPECT_NEAR(moved.z, up.z * k.lift, 1e-2f) << k.what;
        EXPECT_FLOAT_EQ(m.vLocalVel.y, k.toRange ? -m.Sus.pComp->fRange : k.vy) << k.what;
    }
}

// Full throttle on the straight after the Chicago start: the car runs forward
// along the road, stays on it and gears up.
TEST(ekCMachine, DrivesForwardOnTheRoad) {
    stCar c;
    ek::CIOBase in;
    in.fAccel = 1;
    in.nGear = 1;
    const float odo0 = c.car.Slit.fOdo;
    for (int i = 0; i < 600; ++i) {
        c.car.PreDrive(in);
        c.car.PrepHit();
        c.car.HitReaction();
        c.car.WallReaction();
        c.car.PostDrive();
    }
    EXPECT_GT(c.car.Slit.fOdo - odo0, 100000);
    EXPECT_GT(c.car.fSpeed, 30000);
    EXPECT_GE(c.car.Trans.nGear, 2);
    EXPECT_GT(c.car.Slit.fPX, c.car.Slit.fLeftPX);
    EXPECT_LT(c.car.Slit.fPX, c.car.Slit.fRightPX);
    ek::SInfoCarCamera cam{};
    c.car.GetInfoCarCamera(&cam, ek::EPlayView_Chase, true);
    EXPECT_GE(cam.fNear, 5.0f);
    ek::SInfoCarHit hit{};
    c.car.GetInfoCarHit(&hit);
    EXPECT_EQ(hit.nCount, 8);
}

TEST(ekCMcPilot, PedalsAroundTheTargetSpeed) {
    stCar c;
    ek::CMcPilot p;
    p.SetFirst(c.car);
    EXPECT_EQ(p.nGear, 2);
    struct {
        float target, accel, brake;
    } cases[] = {{0, 0.4f, 0}, {600, 1, 0}, {-400, 0, 0.4f}};
    for (const auto& k : cases) {
        p.fTargetSpeed = k.target;  // the car stands: speed 0
        p.Drive(c.car);
        EXPECT_NEAR(p.fAccel, k.accel, 1e-5f) << k.target;
        EXPECT_NEAR(p.fBrake, k.brake, 1e-5f) << k.target;
    }
}

// A standing car without shake, sway or slip: the chase eye sits 5000 behind and
// 1800 above the target point, and the view keeps the fixed near distance on
// the road; the in-car eye is the driver's head point.
TEST(ekCMachine, ChaseAndInCarCameraGeometry) {
    stCar c;
    ek::CIOBase in;
    c.car.PreDrive(in);
    c.car.PostDrive();
    ek::SInfoCarCamera cam{};
    c.car.GetInfoCarCamera(&cam, ek::EPlayView_Chase, true);
    const clMatrix44f place = cam.mCamera.inverse();
    const geo::CVector3 eye{place.m[12] * 100, place.m[13] * 100, place.m[14] * 100};
    geo::CVector3 G;
    for (const geo::CVector3& p : c.car.Body.vContact) G += p * 0.25f;
    const geo::CVector3 u = c.car.mRot.Row(1);
    const geo::CVector3 T = G + u * (0.75f * (u.Dot(c.car.Body.vPos - G) - c.set.Body.fRide));
    const geo::CVector3 d = eye - T;
    EXPECT_NEAR(d.Length(), std::sqrt(1800.0f * 1800 + 5000.0f * 5000), 2);
    EXPECT_NEAR(d.Dot(c.car.mRot.Row(2)), 5000, 60);  // behind: the rear axis
    EXPECT_NEAR(cam.fNear, 5.0f, 1e-6f);
    EXPECT_NEAR(cam.fFov, 57.5f * 0.017453292f, 1e-6f);

    c.car.GetInfoCarCamera(&cam, ek::EPlayView_InCar, true);
    const clMatrix44f head = cam.mCamera.inverse();
    const geo::CVector3 eye2{head.m[12] * 100, head.m[13] * 100, head.m[14] * 100};
    const geo::CVector3 H =
        ek::RotOnly(c.car.mDisp2).GetMul(geo::CVector3(0, c.car.fCamAim, 600)) + c.car.vDisp2;
    EXPECT_NEAR((eye2 - H).Length(), 0, 1);

    ek::SInfoCarCamera mirror{};
    c.car.GetInfoCarMirror(&mirror);
    for (float v : mirror.mCamera.m) EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(mirror.fFov, 1.0821041f, 1e-6f);
}
