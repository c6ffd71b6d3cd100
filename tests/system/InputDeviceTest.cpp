#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/Config.h"
#include "support/TestSupport.h"
#include "system/DebugJoyStick.h"
#include "system/InputDevice.h"
#include "system/InputDeviceJamma.h"
#include "system/InputDeviceJoypad.h"
#include "system/InputDeviceMouse.h"
#include "system/InputDevicePinKey.h"
#include "system/InputTestSupport.h"
#include "system/SystemR5.h"
#include "system/r5Jvio.h"

namespace {

using nsTest::clFakeCabinet;
using nsTest::stFakeJoyState;

constexpr uint16_t SW_ENTER = 0x200;

// A hub over a fake cabinet link and a fake joypad, with a configuration read
// from an empty directory (the missing-file defaults) and analog braking.
class InputDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_cwd = std::make_unique<nsTest::clScopedCwd>(m_dir.path());
        m_config = std::make_unique<clConfig>();
        m_config->STR_BRAKE_DIGITAL = false;
        m_config->STR_STEERING_MARGIN = 0.0f;
        m_config->STR_ACCEL_MARGIN = 0.0f;
        m_cabinet.raw.steering = static_cast<uint16_t>(clInputDeviceJamma::sm_handle_center);
        m_cabinet.raw.accel = static_cast<uint16_t>(clInputDeviceJamma::sm_accel_center);
        m_cabinet.raw.brake = static_cast<uint16_t>(clInputDeviceJamma::m_left_pedal_std);
        new clDebugJoyStick(std::make_unique<nsTest::clFakeJoyStickPort>(&m_joy));
        clInputDevice::create();
        hub = clInputDevice::getInstance();
    }
    void TearDown() override {
        delete clInputDevice::getInstance();
        delete clDebugJoyStick::getInstance();
        clInputDeviceJamma::sm_handle_center = 28600;
        clInputDeviceJamma::sm_handle_left_max = 4000;
        clInputDeviceJamma::sm_handle_right_max = 55000;
        clInputDeviceJamma::sm_accel_center = 5900;
        clInputDeviceJamma::sm_accel_max = 60000;
        clInputDeviceJamma::m_left_pedal_std = 29000;
        clInputDeviceJamma::m_left_pedal_w = 20480;
    }

    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    std::unique_ptr<clConfig> m_config;
    clFakeCabinet m_cabinet;
    stFakeJoyState m_joy;
    clInputDevice* hub = nullptr;
};

TEST_F(InputDeviceTest, HeldButtonTriggersOnceAndRepeatsAfter30ThenEvery8) {
    hub->addDevice(clInputDevice::DEVICE_JAMMA);
    std::vector<int> triggers, repeats;
    for (int frame = 0; frame < 60; ++frame) {
        m_cabinet.raw.switches = frame < 50 ? SW_ENTER : 0;
        hub->update();
        if (hub->getTrigger(0x10000, 1)) triggers.push_back(frame);
        if (hub->getRepeat(0x10000, 1)) repeats.push_back(frame);
    }
    EXPECT_EQ(triggers, (std::vector<int>{0}));
    EXPECT_EQ(repeats, (std::vector<int>{0, 30, 38, 46}));

    // A new press restarts the 30-update wait.
    repeats.clear();
    for (int frame = 0; frame < 40; ++frame) {
        m_cabinet.raw.switches = SW_ENTER;
        hub->update();
        if (hub->getRepeat(0x10000, 1)) repeats.push_back(frame);
    }
    EXPECT_EQ(repeats, (std::vector<int>{0, 30, 38}));
}

TEST_F(InputDeviceTest, CabinetSwitchesMapToSharedBits) {
    hub->addDevice(clInputDevice::DEVICE_JAMMA);
    const struct {
        uint16_t sw;
        uint8_t system;
        uint32_t bit;
    } cases[] = {
        {0x10, 0, 0x1000},    {0x8, 0, 0x2000},     {0x4, 0, 0x4000},     {0x2, 0, 0x8000},
        {0x40, 0, 0x400000},  {0x20, 0, 0x200000},  {0x4000, 0, 0x20000}, {0x200, 0, 0x10000},
        {0x2000, 0, 0x40000}, {0x1000, 0, 0x80000}, {0x1, 0, 0x800000},   {0, 0x80, 0x100000},
    };
    for (const auto& c : cases) {
        m_cabinet.raw.switches = c.sw;
        m_cabinet.raw.system = c.system;
        hub->update();
        EXPECT_EQ(hub->getButtonRaw(1), c.bit) << std::hex << c.sw << " " << int(c.system);
    }
    // The digital brake switch bit alone sets nothing while the pedal is analog.
    m_cabinet.raw.switches = 0x80;
    m_cabinet.raw.system = 0;
    hub->update();
    EXPECT_EQ(hub->getButtonRaw(1), 0u);
}

TEST_F(InputDeviceTest, SteeringAcceleratorAndBrakeAreNormalised) {
    m_config->STR_STEERING_MARGIN = 0.1f;
    hub->addDevice(clInputDevice::DEVICE_JAMMA);
    struct stCase {
        unsigned steering;
        float handle;
    };
    // Centre 28600, left 4000, right 55000; a margin of 0.1 reaches full lock
    // at 90 % of the travel.
    const stCase steer[] = {
        {28600, 0.0f}, {28600 + 11880, 0.5f}, {28600 - 11070, -0.5f}, {55000, 1.0f}, {65535, 1.0f},
        {0, -1.0f},    {4000, -1.0f},
    };
    for (const stCase& c : steer) {
        m_cabinet.raw.steering = static_cast<uint16_t>(c.steering);
        hub->update();
        EXPECT_NEAR(hub->getHandle(), c.handle, 1e-4) << c.steering;
    }
    m_cabinet.raw.steering = 28600 + 23760 * 7 / 10 + 100;  // past 0.7 of the travel
    hub->update();
    EXPECT_TRUE(hub->getButton(0x80000000u, 1));
    EXPECT_FALSE(hub->getButton(0x40000000u, 1));

    struct stPedal {
        unsigned accel, brake;
        float a, b;
        uint32_t bits;
    };
    const stPedal pedals[] = {
        {5900, 29000, 0.0f, 0.0f, 0},    {0, 0, 0.0f, 0.0f, 0},
        {32950, 39240, 0.5f, 0.5f, 0},   {60000, 49480, 1.0f, 1.0f, 0x6},
        {65535, 65535, 1.0f, 1.0f, 0x6}, {40000, 29000, 34100.0f / 54100.0f, 0.0f, 0x2},
    };
    for (const stPedal& p : pedals) {
        m_cabinet.raw.steering = 28600;
        m_cabinet.raw.accel = static_cast<uint16_t>(p.accel);
        m_cabinet.raw.brake = static_cast<uint16_t>(p.brake);
        hub->update();
        EXPECT_NEAR(hub->getAccel(), p.a, 1e-4) << p.accel;
        EXPECT_NEAR(hub->getBrake(), p.b, 1e-4) << p.brake;
        EXPECT_EQ(hub->getButtonRaw(1), p.bits) << p.accel << " " << p.brake;
    }
}

TEST_F(InputDeviceTest, UncalibratedCabinetReadsCentredAndReleased) {
    // The operator store's start values give an all-zero calibration.
    clInputDevice::setJammaHandleCenter(0);
    clInputDevice::setJammaHandleLeftMax(0);
    clInputDevice::setJammaHandleRightMax(0);
    clInputDevice::setJammaAccelCenter(0);
    clInputDevice::setJammaAccelMax(0);
    clInputDeviceJamma::m_left_pedal_std = 0;
    clInputDeviceJamma::m_left_pedal_w = 0;
    hub->addDevice(clInputDevice::DEVICE_JAMMA);
    for (unsigned raw : {0u, 1u, 30000u, 65535u}) {
        m_cabinet.raw = {};
        m_cabinet.raw.steering = m_cabinet.raw.brake = static_cast<uint16_t>(raw);
        m_cabinet.raw.accel = static_cast<uint16_t>(raw);
        hub->update();
        EXPECT_EQ(hub->getHandle(), 0.0f) << raw;
        EXPECT_EQ(hub->getBrake(), 0.0f) << raw;
        // The accelerator keeps its rule: a span of 0 counts as 1.
        EXPECT_EQ(hub->getAccel(), raw > 0 ? 1.0f : 0.0f) << raw;
    }
    // A reversed wheel (left lock above the centre) has no usable left side.
    clInputDevice::setJammaHandleCenter(28600);
    clInputDevice::setJammaHandleLeftMax(40000);
    clInputDevice::setJammaHandleRightMax(55000);
    m_cabinet.raw.steering = 10000;
    hub->update();
    EXPECT_EQ(hub->getHandle(), 0.0f);
}

TEST_F(InputDeviceTest, DigitalBrakeReadsTheSwitch) {
    m_config->STR_BRAKE_DIGITAL = true;
    hub->addDevice(clInputDevice::DEVICE_JAMMA);
    m_cabinet.raw.brake = 65535;
    hub->update();
    EXPECT_EQ(hub->getBrake(), 0.0f);
    m_cabinet.raw.switches = 0x80;
    hub->update();
    EXPECT_EQ(hub->getBrake(), 1.0f);
    EXPECT_TRUE(hub->getButton(0x4, 1));
}

TEST_F(InputDeviceTest, LinkDownFreezesStateAndKeepsRepeating) {
    hub->addDevice(clInputDevice::DEVICE_JAMMA);
    m_cabinet.raw.switches = SW_ENTER;
    m_cabinet.raw.steering = 55000;
    hub->update();
    ASSERT_TRUE(hub->getTrigger(0x10000, 1));
    m_cabinet.error = true;
    m_cabinet.raw = {};
    std::vector<int> repeats;
    for (int frame = 1; frame < 40; ++frame) {
        hub->update();
        EXPECT_FALSE(hub->getTrigger(~0, 1));
        EXPECT_TRUE(hub->getButton(0x10000, 1));
        if (hub->getRepeat(0x10000, 1)) repeats.push_back(frame);
    }
    EXPECT_EQ(repeats, (std::vector<int>{30, 38}));
    EXPECT_EQ(hub->getHandle(), 1.0f);

    m_cabinet.error = false;
    m_cabinet.ready = false;
    hub->update();
    EXPECT_TRUE(hub->getButton(0x10000, 1));
    m_cabinet.ready = true;
    hub->update();
    EXPECT_FALSE(hub->getButton(0x10000, 1));
    EXPECT_EQ(hub->getHandle(), -1.0f);  // raw 0 is past the left lock
}

// A missing answer while a switch is held reads as released for that update,
// but the switch still held at the next answer is the same press: one
// trigger, whatever the line lost in between. A switch first seen down after
// the gap is a press.
TEST_F(InputDeviceTest, MissedAnswerDuringAHoldIsNoSecondPress) {
    hub->addDevice(clInputDevice::DEVICE_JAMMA);
    const struct {
        uint16_t switches;
        bool fresh, trigger, held;
    } kUpdates[] = {
        {SW_ENTER, true, true, true},  {SW_ENTER, true, false, true},   {SW_ENTER, false, false, false},
        {SW_ENTER, true, false, true}, {SW_ENTER, false, false, false}, {SW_ENTER, false, false, false},
        {SW_ENTER, true, false, true}, {0, true, false, false},         {0, false, false, false},
        {SW_ENTER, true, true, true},
    };
    int i = 0;
    for (const auto& u : kUpdates) {
        m_cabinet.raw.switches = u.switches;
        m_cabinet.raw.fresh = u.fresh;
        hub->update();
        EXPECT_EQ(hub->getTrigger(0x10000, 1), u.trigger) << "update " << i;
        EXPECT_EQ(hub->getButton(0x10000, 1), u.held) << "update " << i;
        ++i;
    }
}

// The TEST switch is a toggle: a missing answer keeps its last reading (a
// one-update release would end the test mode), while ENTER beside it reads
// released as above; only a fresh answer turns it off.
TEST_F(InputDeviceTest, MissedAnswerKeepsTheTestSwitchAsLastRead) {
    hub->addDevice(clInputDevice::DEVICE_JAMMA);
    constexpr int kTest = 0x100000;
    const struct {
        uint8_t system;
        bool fresh, test, testTrigger, enter;
    } kUpdates[] = {
        {0x80, false, false, false, false},  // nothing read yet: off
        {0x80, true, true, true, true},      {0x80, false, true, false, false},
        {0x80, false, true, false, false},   {0x80, true, true, false, true},
        {0x00, false, true, false, false},   // off on the board, not yet read
        {0x00, true, false, false, true},    {0x80, false, false, false, false},
    };
    int i = 0;
    for (const auto& u : kUpdates) {
        m_cabinet.raw.system = u.system;
        m_cabinet.raw.switches = SW_ENTER;
        m_cabinet.raw.fresh = u.fresh;
        hub->update();
        EXPECT_EQ(hub->getButton(kTest, 1), u.test) << "update " << i;
        EXPECT_EQ(hub->getTrigger(kTest, 1), u.testTrigger) << "update " << i;
        EXPECT_EQ(hub->getButton(0x10000, 1), u.enter) << "update " << i;
        ++i;
    }
}

TEST_F(InputDeviceTest, CabinetDeviceIsInactiveWithoutTheLink) {
    m_cabinet.cabinet = false;
    hub->addDevice(clInputDevice::DEVICE_JAMMA);
    EXPECT_FALSE(hub->isDevice(clInputDevice::DEVICE_JAMMA));
    m_cabinet.raw.switches = SW_ENTER;
    hub->update();
    EXPECT_EQ(hub->getButtonRaw(255), 0u);
    EXPECT_EQ(hub->getAxis(0, 255), 0.0f);
}

TEST_F(InputDeviceTest, JoypadStickDeadZoneAndMappedButtons) {
    hub->addDevice(clInputDevice::DEVICE_JOYPAD);
    ASSERT_TRUE(hub->isJoypad());
    const struct {
        int value;
        float axis;
    } dead[] = {{3200, 0.0f}, {-3200, 0.0f}, {3201, 3201.0f / 32767.0f}, {-32767, -1.0f}, {0, 0.0f}};
    for (const auto& c : dead) {
        m_joy.Push(JS_EVENT_AXIS, 0, c.value);
        hub->update();
        EXPECT_NEAR(hub->getAxis(0, 2), c.axis, 1e-6) << c.value;
    }

    auto pressOnly = [&](std::initializer_list<int> buttons) {
        for (int b = 0; b < 12; ++b) m_joy.Push(JS_EVENT_BUTTON, b, 0);
        for (int b : buttons) m_joy.Push(JS_EVENT_BUTTON, b, 1);
        hub->update();
        return hub->getButtonRaw(2);
    };
    EXPECT_EQ(pressOnly({9}), 0x200u);
    EXPECT_EQ(pressOnly({6, 9}), 0x40u | 0x100000u);
    EXPECT_EQ(pressOnly({6, 8}), 0x40u | 0x20000u);
    EXPECT_EQ(pressOnly({1}), 0x2u | 0x10000u);
    EXPECT_EQ(pressOnly({2, 3, 10, 11}),
              0x4u | 0x8u | 0x400u | 0x800u | 0x200000u | 0x400000u | 0x800000u | 0x1000000u);
    EXPECT_EQ(pressOnly({}), 0u);

    m_joy.Push(JS_EVENT_AXIS, 0, -30000);
    m_joy.Push(JS_EVENT_AXIS, 1, -30000);
    hub->update();
    EXPECT_EQ(hub->getButtonRaw(2), 0x40000000u | 0x10000000u | 0x40000u);
    m_joy.Push(JS_EVENT_AXIS, 1, 30000);
    hub->update();
    EXPECT_TRUE(hub->getButton(0x20000000, 2));
    EXPECT_TRUE(hub->getTrigger(0x80000, 2));

    // Accelerator and brake of the pad are its buttons 1 and 0.
    m_joy.Push(JS_EVENT_AXIS, 0, 0);
    pressOnly({0, 1});
    EXPECT_EQ(hub->getAccel(), 1.0f);
    EXPECT_EQ(hub->getBrake(), 1.0f);
}

TEST_F(InputDeviceTest, MissingJoystickLeavesAnIdleActivePad) {
    delete clDebugJoyStick::getInstance();
    new clDebugJoyStick(std::make_unique<clJoyStickPortLinux>("/nonexistent/js0"));
    hub->addDevice(clInputDevice::DEVICE_JOYPAD);
    EXPECT_TRUE(hub->isJoypad());
    hub->update();
    EXPECT_EQ(hub->getButtonRaw(2), 0u);
    EXPECT_EQ(hub->getAxis(0, 2), 0.0f);
    EXPECT_EQ(hub->getAxis(5, 2), 0.0f);
}

TEST_F(InputDeviceTest, JoypadClearDropsTheRawWordOnly) {
    hub->addDevice(clInputDevice::DEVICE_JOYPAD);
    m_joy.Push(JS_EVENT_BUTTON, 4, 1);
    hub->update();
    hub->m_joypad_clear = true;
    hub->update();
    EXPECT_FALSE(hub->m_joypad_clear);
    EXPECT_TRUE(hub->getButton(0x10, 2));  // the pad still holds it
}

TEST_F(InputDeviceTest, MergedAxesAreClampedButHandleSumsAreNot) {
    hub->addDevice(clInputDevice::DEVICE_JAMMA | clInputDevice::DEVICE_JOYPAD);
    m_cabinet.raw.steering = static_cast<uint16_t>(28600 + 26400 * 8 / 10);
    m_joy.Push(JS_EVENT_AXIS, 0, 16384);
    hub->update();
    EXPECT_EQ(hub->getAxis(0, 255), 1.0f);
    EXPECT_NEAR(hub->getHandle(), 0.8f + 16384.0f / 32767.0f, 1e-4);
    EXPECT_NEAR(hub->getAxis(0, 1), 0.8f, 1e-4);
    EXPECT_EQ(hub->getAxis(-1, 255), 0.0f);
    EXPECT_EQ(hub->getAxis(1, 1), 0.0f);  // the cabinet has only the steering axis
}

TEST_F(InputDeviceTest, DeviceIdsLampsAndOwnership) {
    EXPECT_FALSE(hub->isDevice(clInputDevice::DEVICE_KEY));
    hub->addDevice(clInputDevice::DEVICE_MOUSE | clInputDevice::DEVICE_PINKEY);
    clInputDeviceMouse* mouse = hub->m_mouse;
    hub->addDevice(clInputDevice::DEVICE_MOUSE);
    EXPECT_EQ(hub->m_mouse, mouse);  // an existing device stays
    EXPECT_TRUE(hub->isDevice(clInputDevice::DEVICE_MOUSE));
    EXPECT_TRUE(hub->isDevice(clInputDevice::DEVICE_PINKEY));
    for (int bad : {0, 3, 32, -1, 255}) EXPECT_FALSE(hub->isDevice(bad)) << bad;
    hub->setLamp(0x5);
    hub->clrLamp(0x1);
    EXPECT_EQ(hub->m_mouse->m_lamp, 0x4);
    EXPECT_EQ(hub->m_pinkey->m_lamp, 0);  // the ten-key has no lamps here
}

TEST_F(InputDeviceTest, TenKeyMatrixDecodesAllTwelveKeys) {
    hub->addDevice(clInputDevice::DEVICE_PINKEY);
    const struct {
        uint16_t word;
        uint32_t key;
    } keys[] = {
        {0x8800, 1 << 1}, {0x4800, 1 << 4}, {0x2800, 1 << 7}, {0x1800, 0x400},
        {0x8400, 1 << 2}, {0x4400, 1 << 5}, {0x2400, 1 << 8}, {0x1400, 1 << 0},
        {0x8200, 1 << 3}, {0x4200, 1 << 6}, {0x2200, 1 << 9}, {0x1200, 0x800},
    };
    for (const auto& k : keys) {
        for (int row = 0; row < 3; ++row) {
            m_cabinet.tenkey[0] = m_cabinet.tenkey[1] = m_cabinet.tenkey[2] = 0;
            hub->update();
            m_cabinet.tenkey[row] = k.word;
            hub->update();
            EXPECT_EQ(hub->m_pinkey->m_button, k.key) << std::hex << k.word << " row " << row;
            EXPECT_EQ(hub->m_pinkey->m_trigger, k.key);
        }
    }
    // A column or a row alone is no key; the ten-key is never in the merged bits.
    m_cabinet.tenkey[0] = 0x0800;
    m_cabinet.tenkey[1] = 0x8000;
    m_cabinet.tenkey[2] = 0;
    hub->update();
    EXPECT_EQ(hub->m_pinkey->m_button, 0u);
    m_cabinet.tenkey[0] = 0x8800;
    hub->update();
    EXPECT_EQ(hub->getButtonRaw(255), 0u);
}

// A ten-key row whose scan is lost on the line reads as no key down until it
// is scanned again, but the digit still held then is the same press: one
// digit typed. A digit first seen down after the gap is typed.
TEST_F(InputDeviceTest, LostTenKeyScanDuringAHoldTypesTheDigitOnce) {
    hub->addDevice(clInputDevice::DEVICE_PINKEY);
    const uint32_t one = clInputDevicePinKey::PinDigit(1);
    const struct {
        uint16_t word;
        bool fresh, typed;
    } kScans[] = {
        {0x8800, true, true},  {0x8800, true, false}, {0, false, false}, {0, false, false},
        {0x8800, true, false}, {0, true, false},      {0, false, false}, {0x8800, true, true},
    };
    int i = 0;
    for (const auto& s : kScans) {
        m_cabinet.tenkey[1] = s.word;
        m_cabinet.tenkeyFresh[1] = s.fresh;
        hub->update();
        EXPECT_EQ(hub->m_pinkey->m_trigger == one, s.typed) << "scan " << i;
        EXPECT_EQ(hub->m_pinkey->m_button, s.word ? one : 0u) << "scan " << i;
        ++i;
    }
}

}  // namespace

namespace {

// Without an installed source the cabinet reads the JVS driver's flags and
// the board's entry of the game record.
TEST(InputDeviceJvsTest, CabinetReadsTheBoardsGameRecord) {
    const bool jamma = clSystemR5::sm_jamma_flag, init = clSystemR5::sm_init_flag;
    const R5JVIO_IO kept = r5jvio[1];
    clSystemR5::sm_jamma_flag = true;
    clSystemR5::sm_init_flag = true;
    r5jvio[1].status = 2;  // the last request answered
    r5jvio[1].ct = 0;
    r5jvio[1].analog[0] = 55000;
    r5jvio[1].analog[1] = 60000;
    r5jvio[1].analog[2] = 29000 + 10240;
    r5jvio[1].sw[0][0] = 0x200;
    r5jvio[1].testsw = 0x80;
    clInputDevice::create();
    clInputDevice* hub = clInputDevice::getInstance();
    hub->addDevice(clInputDevice::DEVICE_JAMMA | clInputDevice::DEVICE_PINKEY);
    ASSERT_TRUE(hub->isDevice(clInputDevice::DEVICE_JAMMA));
    hub->update();
    EXPECT_EQ(hub->getHandle(), 1.0f);
    EXPECT_EQ(hub->getAccel(), 1.0f);
    EXPECT_NEAR(hub->getBrake(), 0.5f, 1e-5);  // no configuration: the analog pedal
    EXPECT_EQ(hub->getButtonRaw(1), 0x10000u | 0x100000u | 0x80000000u | 0x2u);
    EXPECT_EQ(hub->m_pinkey->m_button, 0u);

    // The last request brought no input data (no answer, or an error status):
    // the controls read as released instead of held at their last values;
    // the TEST switch, a toggle, keeps its last reading.
    r5jvio[1].ct = 1;
    hub->update();
    EXPECT_EQ(hub->getHandle(), 0.0f);
    EXPECT_EQ(hub->getAccel(), 0.0f);
    EXPECT_EQ(hub->getBrake(), 0.0f);
    EXPECT_EQ(hub->getButtonRaw(1), 0x100000u);
    r5jvio[1].ct = 0;
    hub->update();
    EXPECT_EQ(hub->getAccel(), 1.0f);
    delete hub;
    r5jvio[1] = kept;
    clSystemR5::sm_jamma_flag = jamma;
    clSystemR5::sm_init_flag = init;
}

}  // namespace
