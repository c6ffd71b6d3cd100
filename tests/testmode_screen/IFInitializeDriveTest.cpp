// I/F INITIALIZE against the steering drive simulated on a pseudo-terminal:
// the centre step asks the running drive for its position and saves what it
// reports.
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "ScreenFixture.h"
#include "drivesim/DriveSim.h"
#include "system/Kickback.h"
#include "system/KickbackSetting.h"
#include "system/r5Jvio.h"
#include "testmode_screen/SeqTestModeIFInitialize.h"

namespace {

using namespace nsScreenTest;

class IFInitializeDriveTest : public clScreenTest {
protected:
    void SetUp() override {
        clScreenTest::SetUp();
        std::memset(&r5jvio[1], 0, sizeof r5jvio[1]);
        ASSERT_TRUE(m_sim.start());
        // The drive's motor power is the board's power output, as in the cabinet.
        // The simulator's thread reads the power output the main thread
        // wrote after its last tick, not the board record the tick writes.
        m_sim.setPowerSource([this] { return m_power.load(); });
        nsKickbackSetting::Set(stKickbackSetting{m_sim.devicePath()});
        clKickback::create();
        m_drive = clKickback::getInstance();
        ASSERT_NE(m_drive, nullptr);
        m_drive->setTRQPowerType(1);
        m_drive->onPower();
    }
    void TearDown() override {
        clKickback::destroy();
        m_sim.stop();
        clScreenTest::TearDown();
    }
    // A frame with the drive's 60 Hz tick beside it.
    void DriveFrame(uint16_t held, clFiber* f) {
        m_drive->exec();
        m_power = (r5jvio[1].gout[0] & 0x80) != 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(4));  // the answer's way back
        Frame(held, f);
    }
    void DrivePress(uint16_t sw, clFiber* f) {
        DriveFrame(sw, f);
        DriveFrame(0, f);
    }
    clDriveSim m_sim;
    std::atomic<bool> m_power{false};
    clKickback* m_drive = nullptr;
};

TEST_F(IFInitializeDriveTest, CentreStepSavesThePositionTheDriveReports) {
    m_store->m_calibration[4] = 1234;
    auto* f = Start<clSeqTestModeIFInitializeThread>();
    for (int i = 0; i < 300 && m_drive->getStatus() != 0; ++i) DriveFrame(0, f);
    ASSERT_EQ(m_drive->getStatus(), 0) << "the drive runs";
    DrivePress(SW_VIEW, f);
    DrivePress(SW_VIEW, f);
    const long before = m_sim.commands();
    DriveFrame(SW_VIEW, f);  // step 3: the centre, asked of the drive
    int frames = 0;
    while (TextAt(150, 280) != "[STEP4]" && frames < 200) {
        DriveFrame(0, f);
        ++frames;
    }
    EXPECT_LT(frames, 59) << "the drive answered before the timeout";
    EXPECT_GT(m_sim.commands(), before);
    EXPECT_FALSE(m_drive->positionRequest.load());
    const int reported = m_drive->getVolume();
    EXPECT_EQ(reported, m_sim.history().back().position);
    DrivePress(SW_VIEW, f);
    DrivePress(SW_VIEW, f);
    EXPECT_EQ(TextAt(150, 280), "[STEP6]");
    DrivePress(SW_DOWN, f);
    DrivePress(SW_ENTER, f);
    for (int i = 0; i < 100 && Live(f); ++i) DriveFrame(0, f);
    RunOut(f);
    EXPECT_EQ(Reload().m_calibration[4], static_cast<float>(reported));
}

}  // namespace
