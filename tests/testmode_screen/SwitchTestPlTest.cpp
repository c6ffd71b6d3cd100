// SWITCH TEST's power set-up against the simulated board and drive on
// pseudo-terminals: the board's PL command goes on the line when the screen
// opens after the drive lost its power, and not otherwise.
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "ScreenFixture.h"
#include "drivesim/DriveSim.h"
#include "system/JvsTestSupport.h"
#include "system/Kickback.h"
#include "system/KickbackSetting.h"
#include "system/SystemR5.h"
#include "system/r5Jvio.h"
#include "testmode_screen/SeqTestModeSwitchTest.h"

namespace {

using namespace nsScreenTest;

class SwitchTestPlTest : public clScreenTest {
protected:
    void SetUp() override {
        clScreenTest::SetUp();
        m_jamma = clSystemR5::sm_jamma_flag;
        clSystemR5::sm_jamma_flag = true;
        m_board.setId("drelo ltd.;KX-JV;Ver1.0");  // a board that takes PL
        ASSERT_TRUE(nsJvsTest::OpenAndConnect(m_board));
        nsJvsTest::SelectDriverChannels();
        ASSERT_TRUE(m_drive.start());
        // The simulator's thread reads the power output the main thread
        // wrote after its last tick, not the board record the tick writes.
        m_drive.setPowerSource([this] { return m_power.load(); });
        nsKickbackSetting::Set(stKickbackSetting{m_drive.devicePath()});
        clKickback::create();
        m_kb = clKickback::getInstance();
        ASSERT_NE(m_kb, nullptr);
        m_kb->onPower();
        ASSERT_TRUE(TickUntil([&] { return m_kb->getStatus() == 0; })) << "the drive runs";
    }
    void TearDown() override {
        clKickback::destroy();
        m_drive.stop();
        r5JvioEnd();
        m_board.stop();
        clSystemR5::sm_jamma_flag = m_jamma;
        clScreenTest::TearDown();
    }
    template <class F>
    bool TickUntil(F cond) {
        for (int i = 0; i < 500 && !cond(); ++i) {
            m_kb->exec();
            m_power = (r5jvio[1].gout[0] & 0x80) != 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return cond();
    }
    // The requests the board took while the switch test opened; `expect`:
    // waits for the first one (the board reads the line on its own thread).
    long OpenSwitchTest(bool expect) {
        const long before = m_board.requests();
        auto* f = Start<clSeqTestModeSwitchTestThread>();
        Frame(0, f);
        for (int i = 0; expect && i < 500 && m_board.requests() == before; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const long taken = m_board.requests() - before;
        KillAll();
        return taken;
    }
    bool m_jamma = false;
    clJvsBoardSim m_board;
    clDriveSim m_drive;
    std::atomic<bool> m_power{false};
    clKickback* m_kb = nullptr;
};

TEST_F(SwitchTestPlTest, PowerSetupIsSentOnlyAfterAPowerError) {
    EXPECT_FALSE(m_kb->getPowerError());
    std::memset(r5jvio_info.txbuf, 0, 16);
    EXPECT_EQ(OpenSwitchTest(false), 0) << "a drive with power: nothing on the line";

    m_drive.losePower();
    ASSERT_TRUE(TickUntil([&] { return m_kb->getPowerError(); }));
    EXPECT_GE(OpenSwitchTest(true), 1);
    const uint8_t pl[] = {0xE0, 0x01, 0x07, 0x70, 0x18, 0x50, 0x4C, 0x14, 0xFE};  // node 1, "PL", 20, 254
    EXPECT_EQ(std::memcmp(r5jvio_info.txbuf, pl, sizeof pl), 0);
}

}  // namespace
