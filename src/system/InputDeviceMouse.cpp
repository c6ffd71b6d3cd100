/*
 * Button and trigger reads both go through the range-checked lookup, and a null record from it
 * reads as 0, meaning not pressed.
 */
#include "system/InputDeviceMouse.h"

uint8_t clInputDeviceMouse::getButtonMouse(emMouseID id) const {
    const stMouseData* d = getMouseData(id);
    return d ? d->button : 0;
}

uint8_t clInputDeviceMouse::getTriggerMouse(emMouseID id) const {
    const stMouseData* d = getMouseData(id);
    return d ? d->trigger : 0;
}

const clInputDeviceMouse::stMouseData* clInputDeviceMouse::getMouseData(emMouseID id) const {
    if (id < 0 || id >= MOUSE_MAX) return nullptr;
    return &m_data[id];
}
