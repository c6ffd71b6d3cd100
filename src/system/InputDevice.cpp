/*
 * Merges several input devices into one answer per question. Devices are created on request by
 * addDevice and owned here until the destructor; update steps each existing one, and the queries
 * then combine the state it left behind. Buttons, triggers and repeats are ORed, axes and pedals
 * are summed, and a device that was never created adds nothing. The ten-key is created, updated
 * and deleted with the others but stays out of the merged queries and the lamps.
 */
#include "system/InputDevice.h"

#include <algorithm>

#include "system/InputDeviceJamma.h"
#include "system/InputDeviceJoypad.h"
#include "system/InputDeviceKey.h"
#include "system/InputDeviceMouse.h"
#include "system/InputDevicePinKey.h"

namespace {

// The first four devices in mask-bit order.
template <class F>
void ForEachSelected(const clInputDevice& hub, unsigned char devmask, F f) {
    // The array order must follow the DEVICE_ values, since entry i is selected by bit 1 << i. A
    // mask of 5 visits the cabinet and the keyboard; bit 16 has no entry and is ignored.
    const clInputInterface* devices[4] = {hub.m_jamma, hub.m_joypad, hub.m_key, hub.m_mouse};
    for (int i = 0; i < 4; ++i) {
        if (devices[i] && (devmask & (1u << i))) f(*devices[i]);
    }
}

}  // namespace

void clInputDevice::create() {
    if (!getInstance()) new clInputDevice;
}

clInputDevice::~clInputDevice() {
    delete m_jamma;
    delete m_joypad;
    delete m_key;
    delete m_mouse;
    delete m_pinkey;
}

// A device that already exists is kept with its state, so repeated calls with overlapping masks
// are harmless to it.
void clInputDevice::addDevice(int mask) {
    if ((mask & DEVICE_JAMMA) && !m_jamma) m_jamma = new clInputDeviceJamma;
    if ((mask & DEVICE_JOYPAD) && !m_joypad) m_joypad = new clInputDeviceJoypad;
    if ((mask & DEVICE_KEY) && !m_key) m_key = new clInputDeviceKey;
    if ((mask & DEVICE_MOUSE) && !m_mouse) m_mouse = new clInputDeviceMouse;
    if ((mask & DEVICE_PINKEY) && !m_pinkey) m_pinkey = new clInputDevicePinKey;
}

// Meant to run once per frame: a second call would find the keyboard's events already taken and
// read its keys as released.
void clInputDevice::update() {
    // Escape seen at the keyboard's previous update ends the program.
    if (m_key && m_key->isExit()) m_exit = true;
    if (m_joypad_clear) {
        m_joypad_clear = false;
        if (m_joypad) m_joypad->m_raw_button = 0;
    }
    clInputInterface* devices[5] = {m_jamma, m_joypad, m_key, m_mouse, m_pinkey};
    for (clInputInterface* d : devices) {
        if (d) d->update();
    }
}

uint32_t clInputDevice::getButtonRaw(unsigned char devmask) const {
    uint32_t bits = 0;
    ForEachSelected(*this, devmask, [&](const clInputInterface& d) { bits |= d.m_button; });
    return bits;
}

// Each device finds its own edges before they are merged, so a press on the joypad still triggers
// while the same bit is held on the keyboard.
uint32_t clInputDevice::getTriggerRaw(unsigned char devmask) const {
    uint32_t bits = 0;
    ForEachSelected(*this, devmask, [&](const clInputInterface& d) { bits |= d.m_trigger; });
    return bits;
}

uint32_t clInputDevice::getRepeatRaw(unsigned char devmask) const {
    uint32_t bits = 0;
    ForEachSelected(*this, devmask, [&](const clInputInterface& d) { bits |= d.m_repeat; });
    return bits;
}

bool clInputDevice::getButton(int bits, unsigned char devmask) const {
    // The cast keeps the bit pattern of a mask such as 0x80000000, which is negative as an int.
    // One shared bit is enough; the whole mask need not match.
    return (getButtonRaw(devmask) & static_cast<uint32_t>(bits)) != 0;
}

bool clInputDevice::getTrigger(int bits, unsigned char devmask) const {
    return (getTriggerRaw(devmask) & static_cast<uint32_t>(bits)) != 0;
}

bool clInputDevice::getRepeat(int bits, unsigned char devmask) const {
    return (getRepeatRaw(devmask) & static_cast<uint32_t>(bits)) != 0;
}

float clInputDevice::getAxis(int index, unsigned char devmask) const {
    float sum = 0.0f;
    ForEachSelected(*this, devmask, [&](const clInputInterface& d) { sum += d.getAxis(index); });
    // Two devices pushed the same way would pass full scale: 0.8 and 0.5 add up to 1.3 and return
    // 1.
    return std::min(1.0f, std::max(-1.0f, sum));
}

float clInputDevice::getHandle() const {
    float sum = 0.0f;
    // 0xF selects the four merged devices. With two of them at full lock the same way the result
    // is 2, so a caller that needs -1..1 must limit it.
    ForEachSelected(*this, 0xF, [&](const clInputInterface& d) { sum += d.getHandle(); });
    return sum;
}

float clInputDevice::getAccel() const {
    float sum = 0.0f;
    ForEachSelected(*this, 0xF, [&](const clInputInterface& d) { sum += d.getAccel(); });
    return sum;
}

float clInputDevice::getBrake() const {
    float sum = 0.0f;
    ForEachSelected(*this, 0xF, [&](const clInputInterface& d) { sum += d.getBrake(); });
    return sum;
}

// Takes a single device id, not a mask: 3 matches no case and returns false. A device that exists
// but is inactive, such as the cabinet without its I/O, also returns false.
bool clInputDevice::isDevice(int id) const {
    const clInputInterface* d = nullptr;
    switch (id) {
        case DEVICE_JAMMA:
            d = m_jamma;
            break;
        case DEVICE_JOYPAD:
            d = m_joypad;
            break;
        case DEVICE_KEY:
            d = m_key;
            break;
        case DEVICE_MOUSE:
            d = m_mouse;
            break;
        case DEVICE_PINKEY:
            d = m_pinkey;
            break;
        default:
            return false;
    }
    return d && d->m_active;
}

void clInputDevice::setLamp(unsigned char bits) {
    clInputInterface* devices[4] = {m_jamma, m_joypad, m_key, m_mouse};
    for (clInputInterface* d : devices) {
        // Lamp bits add to those already lit and stay until clrLamp removes them.
        if (d) d->m_lamp |= bits;
    }
}

void clInputDevice::clrLamp(unsigned char bits) {
    clInputInterface* devices[4] = {m_jamma, m_joypad, m_key, m_mouse};
    for (clInputInterface* d : devices) {
        // The complement is computed as an int, so it is cut back to eight bits. Clearing 0x01
        // from 0x05 leaves 0x04.
        if (d) d->m_lamp &= static_cast<unsigned char>(~bits);
    }
}

// These calibration values are static, so they can be set before the cabinet device exists, and
// its next normalisation uses them.
void clInputDevice::setJammaHandleCenter(long v) { clInputDeviceJamma::sm_handle_center = v; }
void clInputDevice::setJammaHandleLeftMax(long v) { clInputDeviceJamma::sm_handle_left_max = v; }
void clInputDevice::setJammaHandleRightMax(long v) { clInputDeviceJamma::sm_handle_right_max = v; }
void clInputDevice::setJammaAccelCenter(long v) { clInputDeviceJamma::sm_accel_center = v; }
void clInputDevice::setJammaAccelMax(long v) { clInputDeviceJamma::sm_accel_max = v; }
