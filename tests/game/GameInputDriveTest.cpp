#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "drivesim/DriveSim.h"
#include "engine/ekSPlay.h"
#include "game/GameInput.h"
#include "system/Kickback.h"
#include "system/KickbackSetting.h"
#include "system/r5Jvio.h"

namespace {

double g_fakeSeconds = 0;
double FakeClock() { return g_fakeSeconds += 0.001; }

// The steering drive on the drive simulator's pseudo-terminal, powered up at
// full torque; the test steps the 60 Hz exchange itself.
class GameInputDriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&r5jvio[1], 0, sizeof r5jvio[1]);
        ASSERT_TRUE(sim.start());
        sim.setPowerSource([this] { return power.load(); });
        nsKickbackSetting::Set(stKickbackSetting{sim.devicePath()});
        clKickback::setClock(FakeClock);
        clKickback::create();
        kb = clKickback::getInstance();
        ASSERT_NE(kb, nullptr);
        kb->setTRQPowerType(2);  // full torque scale
        kb->onPower();
        ASSERT_TRUE(TickUntil([&] { return kb->getStatus() == 0 && kb->powerLevel >= 1.0f; }));
    }
    void TearDown() override {
        clKickback::destroy();
        clKickback::setClock(nullptr);
        sim.stop();
    }
    template <class F>
    bool TickUntil(F cond, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (cond()) return true;
            kb->exec();
            power = (r5jvio[1].gout[0] & 0x80) != 0;
            std::this_thread::sleep_for(std::chrono::microseconds(2000));
        }
        return cond();
    }
    bool DriveShows(int position, int spring, int damper, int kick) {
        return TickUntil([&] {
            const clDriveSim::stCommand c = sim.lastCommand();
            return c.position == position && c.spring == spring && c.damper == damper && c.kick == kick;
        });
    }

    clDriveSim sim;
    std::atomic<bool> power{false};
    clKickback* kb = nullptr;
};

ek::SReactiveParam Reaction(float centre, float spring, float viscosity, float reflect) {
    ek::SReactiveParam r;
    r.fCenterOffset = centre;
    r.fSpring = spring;
    r.fViscosity = viscosity;
    r.fReflect = reflect;
    return r;
}

}  // namespace

TEST_F(GameInputDriveTest, ReactionValuesReachTheDrive) {
    const clDriveSim::stCommand held = sim.lastCommand();
    EXPECT_GT(held.spring, 0);  // the power-up's centring torque

    // Values that all round to 0 send nothing: the drive keeps what it had.
    EXPECT_FALSE(clGameInput::SendKickback(Reaction(1.0f / 600, 1.0f / 200, 0.005f, -0.007f)));
    EXPECT_TRUE(DriveShows(held.position, held.spring, held.damper, held.kick));

    // A centre offset of 0.5 alone: (255, 0, 0, 0), the centre moving to 511 + 255.
    EXPECT_TRUE(clGameInput::SendKickback(Reaction(0.5f, 0, 0, 0)));
    EXPECT_TRUE(DriveShows(511 + 255, 0, 0, 0));

    EXPECT_TRUE(clGameInput::SendKickback(Reaction(0, 1.0f, 0.5f, -0.5f)));
    EXPECT_TRUE(DriveShows(511, 127, 63, -63));
}

TEST(GameInputDrive, WithoutADriveNothingIsSent) {
    ASSERT_EQ(clKickback::getInstance(), nullptr);
    EXPECT_FALSE(clGameInput::SendKickback(Reaction(0.5f, 0.5f, 0.5f, 0.5f)));
    clGameInput in;
    in.update();  // no race and no drive: the steering step does nothing
    EXPECT_EQ(in.m_gear, 0);
}
