#include <gtest/gtest.h>

#include <vector>

#include "engine/ekCElapse.h"
#include "engine/ekCTire.h"
#include "engine/ekCTrans.h"
#include "engine/ekCTurbo.h"

namespace {

ek::CTransmission MakeBox(bool automatic) {
    ek::CTransmission t;
    t.Init(ek::EngineData, ek::normalWheel, ek::GearBox_Ary[0], automatic, 1.0f / 60);
    return t;
}

struct stShift {
    int from, to;
    float speed, speedBefore;
};

}  // namespace

TEST(ekCTrans, ShiftSpeedsAndTopSpeedOfTheFourGearBox) {
    ek::CTransmission t = MakeBox(true);
    EXPECT_NEAR(t.GetTopSpeed(), 47972.9f, 0.5f);
    const float up[] = {13432.4f, 29586.8f, 40704.3f};
    const float down[] = {10376.9f, 27364.6f, 38482.0f};
    for (int g = 1; g <= 3; ++g) {
        EXPECT_NEAR(t.fUpSpeed[g], up[g - 1], 0.5f) << g;
        EXPECT_NEAR(t.fDownSpeed[g + 1], down[g - 1], 0.5f) << g;
    }
    EXPECT_EQ(t.fUpSpeed[4], ek::CTransmission::kNever);
    EXPECT_LT(t.fDownSpeed[1], 0);
}

// A moving car's gear from its speed: the lowest gear whose up-shift speed lies
// above it (13432.4, 29586.8 and 40704.3 millimetres per second), the top gear
// beyond the last; starting at speed puts the engine at that gear's revs.
TEST(ekCTrans, GearOfAMovingCarFollowsTheShiftSpeeds) {
    const ek::CTransmission t = MakeBox(true);
    const struct {
        float speed;
        int gear;
    } cases[] = {
        {500, 1},   {8000, 1},  {13432, 1}, {t.fUpSpeed[1], 2}, {13433, 2}, {22000, 2},    {29586, 2},
        {29587, 3}, {35000, 3}, {40704, 3}, {40705, 4},         {45000, 4}, {47972.9f, 4}, {70000, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(t.SearchGearPos(c.speed), c.gear) << c.speed;

    for (const auto& c : cases) {
        ek::CTransmission s = MakeBox(true);
        s.SetFirst(c.speed);
        EXPECT_EQ(s.nGear, c.gear) << c.speed;
        EXPECT_NEAR(s.fEngW, c.speed / s.pWheel->fRadius * s.pGear->fFinal * s.pGear->fRatio[c.gear - 1],
                    s.fEngW * 1e-5f)
            << c.speed;
    }
}

// A car on a roller: engine, gearbox and rear tyre at full throttle up through
// the automatic's gears, then braking down through them again. Every shift
// happens in the first frame beyond its shift speed.
TEST(ekCTrans, DynoRunShiftsAtTheShiftSpeeds) {
    ek::CElapse::fdT = 1.0f / 60;
    ek::CTransmission t = MakeBox(true);
    t.SetFirst(0);
    t.TransOn();
    ek::CTire tire;
    tire.Init(ek::TireAry);
    const float mass = 1.2f, load = 4909.8f, dt = 1.0f / 60;
    float v = 0, road = 0, last = 0;
    std::vector<stShift> shifts;
    auto step = [&](float throttle, float brake) {
        const int g = t.nGear;
        t.Drive(road, brake, throttle, 0, v, false);
        if (t.nGear != g) shifts.push_back({g, t.nGear, v, last});
        last = v;
        ek::STireInput in = tire.GetTireInput(geo::CAngle(0), v, t.fWheelW * t.pWheel->fRadius, v, load);
        // The car faces minus z: a negative longitudinal force drives it on.
        road = -tire.GetForce(in).z;
        const float drag = 281.0f + 0.01246f * v + 4.61e-7f * v * v;
        v += (road - drag) / mass * dt;
        if (v < 0) v = 0;
    };
    for (int i = 0; i < 60 * 120 && v < 44000; ++i) step(1, 0);
    ASSERT_GE(v, 44000) << "the car does not reach the top gear";
    ASSERT_EQ(shifts.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const stShift& s = shifts[k];
        EXPECT_EQ(s.from, k + 1);
        EXPECT_EQ(s.to, k + 2);
        EXPECT_GT(s.speed, t.fUpSpeed[s.from]);
        EXPECT_LE(s.speedBefore, t.fUpSpeed[s.from]);
    }
    shifts.clear();
    for (int i = 0; i < 60 * 120 && v > 5000; ++i) step(0, 4000);
    ASSERT_EQ(shifts.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const stShift& s = shifts[k];
        EXPECT_EQ(s.from, 4 - k);
        EXPECT_EQ(s.to, 3 - k);
        EXPECT_LT(s.speed, t.fDownSpeed[s.from]);
        EXPECT_GE(s.speedBefore, t.fDownSpeed[s.from]);
    }
}

TEST(ekCTrans, RevLimiterHysteresisAndEngineBraking) {
    const ek::SEngineData& e = ek::EngineData;
    uint8_t lim = 0;
    const float w9900 = 9901 / ek::kRadPerSecToRpm;
    const float b = e.fFrictionBase + e.fFrictionSlope * w9900;
    EXPECT_FLOAT_EQ(ek::EngineTorque(e, lim, w9900, 1), -b);
    EXPECT_EQ(lim, 1);
    EXPECT_FLOAT_EQ(ek::EngineTorque(e, lim, 9700 / ek::kRadPerSecToRpm, 1),
                    -(e.fFrictionBase + e.fFrictionSlope * 9700 / ek::kRadPerSecToRpm));
    EXPECT_EQ(lim, 1);
    ek::EngineTorque(e, lim, 9600 / ek::kRadPerSecToRpm, 1);
    EXPECT_EQ(lim, 0);
    // A negative engine speed reads the curve at 0 rpm and brakes the other way.
    lim = 0;
    const float w = -10;
    const float bn = -(e.fFrictionBase + e.fFrictionSlope * 10);
    EXPECT_FLOAT_EQ(ek::EngineTorque(e, lim, w, 0.5f), (0.7f * e.fTorqueMax + bn) * 0.5f - bn);
}

TEST(ekCTrans, GearChoiceClutchAndBrakeHold) {
    ek::CTransmission mt = MakeBox(false);
    mt.SetFirst(0);
    mt.Drive(0, 0, 0, 7, 0, false);
    EXPECT_EQ(mt.nGear, 4);

    ek::CTransmission at = MakeBox(true);
    at.SetFirst(0);
    at.Drive(0, 0, 0, 0, 30000, false);
    EXPECT_EQ(at.nGear, 2);
    at.Drive(0, 0, 0, 0, 30000, false);
    EXPECT_EQ(at.nGear, 3);

    // Locked clutch, brake holding a standing wheel: nothing turns.
    ek::CTransmission held = MakeBox(true);
    held.SetFirst(0);
    for (int i = 0; i < 30; ++i) held.Drive(0, 1e6f, 1, 0, 0, false);
    EXPECT_EQ(held.fWheelW, 0);
    EXPECT_EQ(held.fEngW, 0);

    // With the drive train off a gear change leaves it off.
    ek::CTransmission off = MakeBox(false);
    off.SetFirst(0);
    off.TransOff();
    off.Drive(0, 0, 0, 2, 0, false);
    EXPECT_EQ(off.nGear, 2);
    EXPECT_EQ(off.eClutch, ek::CTransmission::Clutch_Off);
}

TEST(ekCTurbo, BoostBlowOffAndBackFire) {
    ek::CTurbo turbo;
    turbo.Init(ek::CTurbo::TypeFromLevel(9));
    EXPECT_EQ(turbo.pRow, ek::CTurbo::fBoostTbl[3]);
    for (int i = 0; i < 60; ++i) turbo.Drive(1, 1, false);
    EXPECT_NEAR(turbo.fBoost, 1.5f, 1e-3f);
    EXPECT_EQ(turbo.bBlowOff, 0);
    // Lifting off at full boost blows off in the first frames of the fall.
    int first = -1;
    for (int i = 0; i < 30 && first < 0; ++i) {
        turbo.Drive(1, 0, false);
        if (turbo.GetBlowOffTrig()) first = i;
    }
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 5);

    ek::CFire fire;
    fire.Init();
    for (int i = 0; i < 10; ++i) fire.Drive(0.9f, 1, false);
    int fires = 0, at = -1;
    for (int i = 0; i < 60; ++i) {
        fire.Drive(0.9f, i < 3 ? 0.0f : (i < 6 ? 1.0f : 0.0f), false);
        if (fire.GetFire()) {
            ++fires;
            at = i;
        }
    }
    // One pop for the lift and none for the second lift inside the countdown.
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(at, 12);  // the lift is seen at once; the pop comes 12 frames on
}
