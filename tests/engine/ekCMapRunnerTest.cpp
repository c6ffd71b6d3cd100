/*
 * Drives one map runner through scripted pad input and checks its odometer, the road limit, the
 * lane selection and the camera and display records it reports. The steps share one runner, so the
 * expected values build on the position and selection that earlier steps left.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/area/ekStageData.h"
#include "engine/ekCMapRunner.h"

TEST(ekCMapRunner, StickMovesLanesAndCamera) {
    ek::Init_AllArea();
    ek::CAreaProcessorLoop proc;
    proc.Init(ek::Loop_London);
    ek::CMapRunner m;
    m.Init(proc);
    m.SetFirst(ek::Loop_London[0], 100000, 0);
    ek::SMapRunnerInput full;
    full.fAxis1 = -1;
    m.Drive(full);
    EXPECT_FLOAT_EQ(m.fOdo, 103500);
    ek::SMapRunnerInput half;
    half.fAxis1 = -0.5f;
    m.Drive(half);
    // Half deflection adds 437.5, an eighth of the 3500 at full deflection: the response is cubic,
    // 3500 * 0.5^3.
    EXPECT_FLOAT_EQ(m.fOdo, 103937.5f);
    // Holding button 128 freezes the runner and turns the view.
    ek::SMapRunnerInput hold;
    hold.nHeld = 128;
    hold.fAxis0 = 1;
    hold.fAxis1 = -1;
    m.Drive(hold);
    EXPECT_FLOAT_EQ(m.fOdo, 103937.5f);
    // Far to the side: the runner stays on the road.
    ek::SMapRunnerInput side;
    side.fAxis0 = 1;
    for (int i = 0; i < 500; ++i) m.Drive(side);
    EXPECT_LE(m.fPX, m.Slit.fRightPX + 1);

    ek::SMapRunnerInput sel;
    for (int i = 0; i < 6; ++i) {
        sel.nTriggered = 4;
        m.Drive(sel);
    }
    EXPECT_EQ(m.nLaneSel, 3);
    sel.nTriggered = 0;
    sel.nHeld = 2;
    for (int i = 0; i < 1000; ++i) m.Drive(sel);
    EXPECT_FLOAT_EQ(m.fLaneOfsAry[3], 30000);

    ek::SInfoCarCamera c{};
    m.GetInfoCarCamera(&c);
    for (float v : c.mCamera.m) EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(c.fFov, 73 * 0.017453292f, 1e-6f);
    ek::SInfoCarDisp d{};
    m.GetInfoCarDisp(&d);
    EXPECT_EQ(d.bVisible, 1);
}
