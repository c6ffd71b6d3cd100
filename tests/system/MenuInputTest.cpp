#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/Config.h"
#include "support/TestSupport.h"
#include "system/InputDevice.h"
#include "system/InputDeviceJamma.h"
#include "system/InputTestSupport.h"
#include "system/MenuInput.h"

namespace {

constexpr uint16_t CENTRE = 28600;
constexpr uint16_t RIGHT_SPAN = 55000 - 28600;  // margin 0
constexpr uint16_t LEFT_SPAN = 28600 - 4000;

// Menu input over the cabinet wheel (no steering margin) and a logging drive.
class MenuInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_cwd = std::make_unique<nsTest::clScopedCwd>(m_dir.path());
        m_config = std::make_unique<clConfig>();
        m_config->STR_STEERING_MARGIN = 0.0f;
        m_config->STR_ACCEL_MARGIN = 0.0f;
        m_config->STR_BRAKE_DIGITAL = true;
        m_cabinet.raw.steering = CENTRE;
        clInputDevice::create();
        clInputDevice::getInstance()->addDevice(clInputDevice::DEVICE_JAMMA);
        clMenuInput::create();
        menu = clMenuInput::getInstance();
    }
    void TearDown() override {
        delete clMenuInput::getInstance();
        delete clInputDevice::getInstance();
    }
    // One frame: the hub reads the wheel, then the menu input runs.
    void Frame(int steering, uint16_t switches = 0) {
        m_cabinet.raw.steering = static_cast<uint16_t>(steering);
        m_cabinet.raw.switches = switches;
        clInputDevice::getInstance()->update();
        menu->exec();
    }
    int Count(const char* call) const {
        return static_cast<int>(std::count(m_drive.log.begin(), m_drive.log.end(), call));
    }

    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    std::unique_ptr<clConfig> m_config;
    nsTest::clFakeCabinet m_cabinet;
    nsTest::clFakeSteeringDrive m_drive;
    clMenuInput* menu = nullptr;
};

TEST_F(MenuInputTest, HeldWheelStepsWithItsRepeatAndClicksTheFirstTwo) {
    menu->setEnable(true);
    const int half = CENTRE + RIGHT_SPAN / 2;  // zone 1
    std::vector<int> moves, clicks;
    for (int f = 0; f < 90; ++f) {
        const int offs = Count("offTrq");
        Frame(half);
        if (menu->getMoveCursor() != 0) {
            EXPECT_EQ(menu->getMoveCursor(), 1);
            moves.push_back(f);
        }
        if (Count("offTrq") != offs) clicks.push_back(f);
    }
    EXPECT_EQ(moves, (std::vector<int>{1, 23, 45, 65, 85}));
    EXPECT_EQ(clicks, (std::vector<int>{1, 23}));

    // Back to the centre resets the sequence: the next turn steps a frame later.
    Frame(CENTRE);
    moves.clear();
    for (int f = 0; f < 3; ++f) {
        Frame(CENTRE - LEFT_SPAN / 2);
        if (menu->getMoveCursor() == -1) moves.push_back(f);
    }
    EXPECT_EQ(moves, (std::vector<int>{1}));
}

TEST_F(MenuInputTest, ZonesFromHowFarTheWheelIsTurned) {
    menu->setEnable(true);
    const struct {
        int raw;
        int zone;
    } cases[] = {
        {CENTRE, 0},
        {CENTRE + RIGHT_SPAN / 3, 1},  // exactly a third of the travel
        {CENTRE + RIGHT_SPAN / 3 - 10, 0},
        {CENTRE + RIGHT_SPAN * 2 / 3 + 10, 2},
        {65535, 2},
        {CENTRE - LEFT_SPAN / 2, -1},
        {0, -2},
    };
    for (const auto& c : cases) {
        Frame(CENTRE);
        Frame(c.raw);
        Frame(c.raw);  // the zone walks one step per pass, all in one frame
        EXPECT_EQ(menu->m_zone, c.zone) << c.raw;
    }
}

TEST_F(MenuInputTest, JumpsAndSwingsStepOnceInTheFrame) {
    menu->setEnable(true);
    Frame(55000);  // centre to full lock: walks 0, 1, 2 and steps on reaching 2
    EXPECT_EQ(menu->getMoveCursor(), 1);
    EXPECT_EQ(Count("offTrq"), 1);
    for (int f = 0; f < 5; ++f) Frame(55000);
    Frame(4000);  // full right to full left passes the centre and resets there
    EXPECT_EQ(menu->getMoveCursor(), -1);
    EXPECT_EQ(menu->m_zone, -2);
    EXPECT_EQ(menu->m_step_count, 1);
}

TEST_F(MenuInputTest, ClickRestoresTheCentringForceAfterFourFrames) {
    menu->setEnable(true);
    Frame(55000);
    ASSERT_EQ(m_drive.log.back(), "offTrq");
    m_drive.log.clear();
    for (int f = 1; f <= 5; ++f) {
        Frame(55000);
        EXPECT_EQ(Count("onTrq"), f >= 4 ? f - 3 : 0) << f;
    }
    // While the torque ramps the counter waits and no click is made.
    m_drive.ramp = 0.5f;
    m_drive.log.clear();
    menu->m_click_counter = 2;
    Frame(CENTRE);
    Frame(55000);
    EXPECT_TRUE(m_drive.log.empty());
    EXPECT_EQ(menu->m_click_counter, 0);  // the step set it to 0 without the drive's click
}

TEST_F(MenuInputTest, WithoutCabinetOrDriveNoForceCallsAreMade) {
    m_cabinet.cabinet = false;  // the link flag is clear: the drive is never called
    menu->setEnable(true);
    menu->offFFB();
    EXPECT_EQ(menu->m_click_counter, 4);
    menu->onTrq();
    menu->offTrq();
    for (int i = 0; i < 3; ++i) Frame(CENTRE);
    EXPECT_EQ(menu->m_click_counter, 1);
    Frame(55000);  // a step still starts a click
    EXPECT_EQ(menu->m_click_counter, 4);
    EXPECT_TRUE(m_drive.log.empty());

    // Without a drive object the counter is neither set nor counted down.
    clInputSteeringDrive::set(nullptr);
    menu->offFFB();
    Frame(55000);
    EXPECT_EQ(menu->m_click_counter, 4);
    Frame(CENTRE);
    Frame(55000);
    EXPECT_EQ(menu->getMoveCursor(), 1);
    EXPECT_EQ(menu->m_click_counter, 0);
}

TEST_F(MenuInputTest, ButtonsTriggerOnlyWhenPressedAfterEnabling) {
    // On the cabinet decide is the accelerator.
    m_cabinet.raw.accel = 60000;
    clInputDevice::getInstance()->update();
    menu->setEnable(true);
    Frame(CENTRE);
    EXPECT_EQ(menu->getButton(), 0);
    m_cabinet.raw.accel = 5900;
    Frame(CENTRE);
    m_cabinet.raw.accel = 60000;
    Frame(CENTRE);
    EXPECT_EQ(menu->getButton(), clMenuInput::BUTTON_DECIDE);
    EXPECT_TRUE(menu->chkSW(0x2));
    EXPECT_FALSE(menu->chkSW(0x2 | 0x10000000));
    Frame(CENTRE);
    EXPECT_EQ(menu->getButton(), 0);
    menu->setEnable(false);
    Frame(55000);
    EXPECT_EQ(menu->getMoveCursor(), 0);
}

TEST_F(MenuInputTest, ChkSWNeedsEveryBitInTheSameFrame) {
    menu->m_move = -1;
    menu->m_button_trigger = clMenuInput::BUTTON_DECIDE | clMenuInput::BUTTON_UP;
    EXPECT_TRUE(menu->chkSW(0x2 | 0x10000000));
    EXPECT_TRUE(menu->chkSW(0x40000000));
    EXPECT_FALSE(menu->chkSW(0x80000000));
    EXPECT_FALSE(menu->chkSW(0x20000000 | 0x2));
    EXPECT_TRUE(menu->chkSW(0));
}

}  // namespace
