/*
 * Sets switches, analog values and a key on a simulated board and checks that they come out of the
 * cabinet link and then the input hub. The device path is set before clSystemR5::init, which takes
 * no path itself. Board changes reach the link through exchange ticks and the hub through update,
 * so each check needs both in that order.
 */
#include <gtest/gtest.h>

#include "jvssim/JvsBoardSim.h"
#include "system/InputDevice.h"
#include "system/InputDevicePinKey.h"
#include "system/SystemR5.h"
#include "system/SystemR5CabinetSource.h"
#include "system/SystemR5Setting.h"
#include "system/r5Jvio.h"

namespace {

// The input hub reads the cabinet through the link: buttons, pedals, wheel and
// the ten-key matrix of the simulated board.
TEST(SystemR5CabinetSource, InputHubReadsTheBoardThroughTheLink) {
    clJvsBoardSim sim;
    ASSERT_TRUE(sim.start());
    stSystemR5Setting s;
    s.device_path = sim.devicePath();
    nsSystemR5Setting::Set(s);
    ASSERT_TRUE(clSystemR5::init(true, false));
    const clInputCabinetSource& link = clInputCabinetSource::get();
    EXPECT_TRUE(link.isCabinet());
    EXPECT_TRUE(link.isReady());
    EXPECT_FALSE(link.isError());

    sim.setSwitchBytes(0, {0x02, 0x00, 0x00});  // ENTER
    sim.setAnalog(0, 0x7000);
    sim.setAnalog(1, 0x1234);
    sim.setAnalog(2, 0x2345);
    sim.setTestSwitch(true);
    sim.setTenKey('5', true);
    auto tick = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the step, so an answer that arrives at once still ends the wait
            // below.
            const long before = sim.answers();
            clSystemR5::execSystemR5Step2(true);
            r5JvioClearTestSwitch();
            sim.waitAnswers(before + 1, 100);
        }
    };
    // Each tick selects one of three key rows and a step reads the answer to the previous request,
    // so five ticks cover a whole scan plus the delay.
    tick(5);
    const stCabinetRawInput raw = link.read();
    // The first switch byte is the high one: 0x02, 0x00 reads as 0x0200.
    EXPECT_EQ(raw.switches, 0x0200);
    EXPECT_EQ(raw.steering, 0x7000);
    EXPECT_EQ(raw.accel, 0x1234);
    EXPECT_EQ(raw.brake, 0x2345);
    EXPECT_EQ(raw.system & 0x80, 0x80);

    clInputDevice::create();
    clInputDevice* hub = clInputDevice::getInstance();
    ASSERT_NE(hub, nullptr);
    hub->addDevice(clInputDevice::DEVICE_JAMMA | clInputDevice::DEVICE_PINKEY);
    EXPECT_TRUE(hub->isDevice(clInputDevice::DEVICE_JAMMA));
    hub->update();
    EXPECT_NE(hub->getButtonRaw(clInputDevice::DEVICE_JAMMA), 0u);
    ASSERT_NE(hub->m_pinkey, nullptr);
    EXPECT_EQ(hub->m_pinkey->m_button & clInputDevicePinKey::PinDigit(5), clInputDevicePinKey::PinDigit(5));

    sim.setSwitchBytes(0, {0x00, 0x00, 0x00});
    sim.setTenKey('5', false);
    tick(5);
    hub->update();
    EXPECT_EQ(hub->m_pinkey->m_button, 0u);
    delete hub;
    clSystemR5::final();
    EXPECT_FALSE(link.isReady());
}

}  // namespace
