#include <gtest/gtest.h>

#include "engine/area/ekStageData.h"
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
