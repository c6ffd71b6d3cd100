/*
 * Reads the shared development joystick once per update, scales its axes and adds shared button
 * bits to the raw ones. Stick directions and button combinations become held bits first; the
 * trigger and repeat step then compares them with the previous update.
 */
#include "system/InputDeviceJoypad.h"

#include "system/DebugJoyStick.h"

clInputDeviceJoypad::clInputDeviceJoypad() {
    if (!clDebugJoyStick::getInstance()) new clDebugJoyStick;
    const clDebugJoyStick* js = clDebugJoyStick::getInstance();
    m_active = true;
    m_axis_num = js->getAxisNum();
    m_button_num = js->getButtonNum();
    if (m_axis_num > 0) m_axis = new float[m_axis_num]();
}

void clInputDeviceJoypad::update() {
    if (!m_active) return;
    clDebugJoyStick* js = clDebugJoyStick::getInstance();
    if (!js) return;
    js->update();
    m_raw_button = js->getButtons();
    for (int i = 0; i < m_axis_num; ++i) {
        const int v = js->getAxis(i);
        // The factor is 1/32767, so 32767 gives 1. Values are not rescaled past the dead zone:
        // 3200 gives 0 and 3201 about 0.098.
        m_axis[i] = (v > DEAD_ZONE || v < -DEAD_ZONE) ? static_cast<float>(v) * 3.0518509e-5f : 0.0f;
    }
    const float x = getAxis(0);
    const float y = getAxis(1);
    const uint32_t raw = m_raw_button;
    uint32_t held = raw;
    if (x < -0.7f) held |= 0x40000000u;
    if (x > 0.7f) held |= 0x80000000u;
    if (y < -0.7f) held |= 0x10000000u;
    if (y > 0.7f) held |= 0x20000000u;

    auto button = [raw](int n) { return (raw >> n) & 1u; };
    if (button(2)) held |= 0x200000;
    if (button(3)) held |= 0x400000;
    if (button(10)) held |= 0x800000;
    if (button(11)) held |= 0x1000000;
    if (button(6)) {
        // The lambda tests the raw word, so buttons 8 and 9 can still be read after their own bits
        // are removed here.
        held &= ~0x300u;
        if (button(9)) held |= 0x100000;
        if (button(8)) held |= 0x20000;
    }
    if (button(1)) held |= 0x10000;
    if (held & 0x10000000u) held |= 0x40000;
    if (held & 0x20000000u) held |= 0x80000;

    // The old state must be saved before m_button is overwritten, or no press would be seen as
    // new.
    const uint32_t previous = m_button;
    m_button = held;
    InputStepRepeat(held, previous, m_repeat_counter, &m_trigger, &m_repeat);
}
