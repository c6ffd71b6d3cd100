// clInputDeviceJoypad: the development joypad in the shared button bits, with
// its stick as axes (dead zone of 3200 counts) and button 6 as a modifier
// that turns buttons 9 and 8 into TEST and SERVICE.
#pragma once

#include <cstdint>

#include "system/InputInterface.h"

class clInputDeviceJoypad : public clInputInterface {
public:
    enum { DEAD_ZONE = 3200 };

    clInputDeviceJoypad();  // creates the development joystick when there is none
    void update() override;
    float getHandle() const override { return getAxis(0); }
    float getAccel() const override { return (m_button & 0x2) ? 1.0f : 0.0f; }
    float getBrake() const override { return (m_button & 0x1) ? 1.0f : 0.0f; }

    uint32_t m_raw_button = 0;
};
