#include <gtest/gtest.h>

#include "drivesim/DriveSim.h"
#include "jvssim/JvsBoardSim.h"
#include "system/Kickback.h"
#include "system/KickbackSetting.h"
#include "system/SystemR5.h"
#include "system/SystemR5Setting.h"

namespace {

double g_fakeSeconds = 0;
double FakeClock() { return g_fakeSeconds += 0.001; }

// The whole path: the drive's power bit and the lamps go out through the JVS
// tick to the board, and the drive follows the board's power output.
TEST(KickbackJvsTest, PowerWaitsAndLampsRideTheBoardOutputs) {
    clJvsBoardSim board;
    clDriveSim drive;
    ASSERT_TRUE(board.start());
    ASSERT_TRUE(drive.start());
    drive.setPowerSource([&board] {
        const auto g = board.generalOutputs();
        return !g.empty() && (g[0] & 0x80) != 0;
    });
    nsSystemR5Setting::Set(stSystemR5Setting{board.devicePath()});
    nsKickbackSetting::Set(stKickbackSetting{drive.devicePath()});
    ASSERT_TRUE(clSystemR5::init(true, false));
    clKickback::setClock(FakeClock);
    clKickback::create();
    clKickback::setClock(nullptr);
    clKickback* kb = clKickback::getInstance();
    ASSERT_NE(kb, nullptr);

    kb->setLamp(clKickback::LAMP_NITRO | clKickback::LAMP_RING_TOP, false);
    EXPECT_EQ(kb->waitOnPower(), 1);
    EXPECT_EQ(kb->getStatus(), 0);
    EXPECT_TRUE(drive.running());
    const auto outputs = board.generalOutputs();
    ASSERT_GE(outputs.size(), 2u);
    EXPECT_EQ(outputs[0] & 0x84, 0x84);
    EXPECT_EQ(outputs[1] & 0x10, 0x10);
    EXPECT_EQ(board.analogOutputs()[0], 0xFFFF);

    EXPECT_EQ(kb->waitOffPower(), 1);
    EXPECT_EQ(kb->powerLevel, 0.0f);
    EXPECT_FALSE(kb->getErrorLatched());

    // Off and on again at once, as after a race: the drive's "C06" for the
    // power it lost meets the new power-on request, which must stand. Against
    // a drive that answers commands while stopped and one that does not.
    for (bool answersWhileStopped : {true, false}) {
        SCOPED_TRACE(answersWhileStopped);
        drive.setAnswerWhileStopped(answersWhileStopped);
        for (int cycle = 0; cycle < 2; ++cycle) {
            SCOPED_TRACE(cycle);
            EXPECT_EQ(kb->waitOnPower(), 1);
            EXPECT_EQ(kb->getStatus(), 0);
            EXPECT_NE(board.generalOutputs()[0] & 0x80, 0);
            EXPECT_EQ(kb->waitOffPower(), 1);
        }
    }
    EXPECT_FALSE(kb->getErrorLatched());
    clKickback::destroy();
    EXPECT_EQ(clKickback::getInstance(), nullptr);
    clSystemR5::final();
}

}  // namespace
