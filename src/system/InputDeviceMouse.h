// clInputDeviceMouse: the developer screens' mouse. Nothing fills it, so it
// always reads as idle.
#pragma once

#include <cstdint>

#include "system/InputInterface.h"

class clInputDeviceMouse : public clInputInterface {
public:
    enum emMouseID { MOUSE_LEFT = 0, MOUSE_MIDDLE = 1, MOUSE_RIGHT = 2, MOUSE_MAX = 3 };
    struct stMouseData {
        uint8_t button = 0;
        uint8_t trigger = 0;
        int data[6] = {};
    };

    clInputDeviceMouse() { m_active = true; }
    void update() override {}

    uint8_t getButtonMouse(emMouseID id) const;
    uint8_t getTriggerMouse(emMouseID id) const;
    const stMouseData* getMouseData(emMouseID id) const;  // null for an unknown id

private:
    stMouseData m_data[MOUSE_MAX];
};
