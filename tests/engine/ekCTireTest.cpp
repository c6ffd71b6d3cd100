/*
 * Checks the tyre model through its numbers: the slip and slip angle built from speeds and load,
 * the force that follows from them, the wheel speed after a step of Drive, and the bounds at which
 * a car's tyre dimensions are refused. GetTireInput's result is passed on to GetForce, so a wrong
 * slip also shows in the forces.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ekCTire.h"
#include "engine/ekSTireDimension.h"

TEST(ekCTire, InputsForcesAndWheel) {
    ek::CTire tire;
    tire.Init(ek::TireAry);
    // A forward-spinning wheel on a standing car.
    ek::STireInput spin = tire.GetTireInput(geo::CAngle(0), 0, 3000, 0, 1000);
    EXPECT_FLOAT_EQ(spin.fSlip, -1);
    EXPECT_NEAR(tire.GetForce(spin).z, -0.9897f * 0.9897f * 1000, 0.01f);
    // A locked wheel at 1000 mm/s: slip scaled to 2/3.
    ek::STireInput lock = tire.GetTireInput(geo::CAngle(0), 1000, 0, 1000, 1000);
    EXPECT_NEAR(lock.fSlip, 2.0f / 3, 1e-6f);
    // 100 degrees count as 80; at 750 mm/s the angle halves.
    const geo::CAngle a100(static_cast<int>(100 * geo::CAngle::DEG2ANG));
    EXPECT_NEAR(tire.GetTireInput(a100, 5000, 5000, 5000, 1).aSlip, 80 * geo::CAngle::DEG2ANG, 2);
    EXPECT_NEAR(tire.GetTireInput(geo::CAngle(4000), 750, 750, 750, 1).aSlip, 2000, 1);
    // Zero slip angle: lateral -0.
    ek::STireInput zero = tire.GetTireInput(geo::CAngle(0), 5000, 5000, 5000, 1000);
    // EXPECT_EQ takes -0 and 0 as equal, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(tire.GetForce(zero).x));
    EXPECT_EQ(tire.GetForce(zero).x, 0);
    EXPECT_EQ(tire.GetSoundAngle(geo::CAngle(static_cast<int>(5 * geo::CAngle::DEG2ANG))), 0);

    float data[2] = {300, 3000};
    ek::CWheel w;
    w.pData = data;
    EXPECT_EQ(w.Drive(10, 100, 1000, 0).Get(), 0);
    EXPECT_EQ(w.fW, 0);
    w.fWPrev = 0;
    w.Drive(10, 1000, 0, 0);
    EXPECT_GT(w.fW, 0);
}

TEST(ekSTireDimension, ValidityBounds) {
    ek::SConfigCarType t = ek::SConfigPlay::DefaultCarType();
    EXPECT_FALSE(ek::STireDimension(t).IsInvalid());
    // Each bad car is a copy of the valid default with one field changed, so the refusal can come
    // from that field alone.
    ek::SConfigCarType low = t;
    low.vFrontWheel.y = 1.0f;  // 100 mm: the bound is exclusive
    EXPECT_TRUE(ek::STireDimension(low).IsInvalid());
    ek::SConfigCarType type0 = t;
    type0.nSpork = 0;
    EXPECT_TRUE(ek::STireDimension(type0).IsInvalid());
}
