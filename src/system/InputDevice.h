// clInputDevice: the one input hub every screen reads. It owns the cabinet,
// joypad, keyboard, mouse and ten-key devices, brings them up to date once
// per frame and merges their button bits by a device mask, so a screen asks
// for ENTER without knowing whether it runs on the cabinet or a desk.
#pragma once

#include <cstdint>

#include "common/Singleton.h"

class clInputDeviceJamma;
class clInputDeviceJoypad;
class clInputDeviceKey;
class clInputDeviceMouse;
class clInputDevicePinKey;

class clInputDevice : public teSingleton<clInputDevice> {
public:
    enum emDeviceID {
        DEVICE_JAMMA = 1,
        DEVICE_JOYPAD = 2,
        DEVICE_KEY = 4,
        DEVICE_MOUSE = 8,
        DEVICE_PINKEY = 16,
    };

    static void create();  // no devices yet
    ~clInputDevice();

    // Creates each device of the mask that does not exist yet.
    void addDevice(int mask);
    void update();

    // Any selected device (1 cabinet, 2 joypad, 4 keyboard, 8 mouse) shares a
    // bit with `bits`; the ten-key is never included.
    bool getButton(int bits, unsigned char devmask) const;
    bool getTrigger(int bits, unsigned char devmask) const;
    bool getRepeat(int bits, unsigned char devmask) const;
    uint32_t getButtonRaw(unsigned char devmask) const;
    uint32_t getTriggerRaw(unsigned char devmask) const;
    uint32_t getRepeatRaw(unsigned char devmask) const;
    float getAxis(int index, unsigned char devmask) const;  // summed, clamped to [-1, 1]
    float getHandle() const;                                // summed over the devices, not clamped
    float getAccel() const;
    float getBrake() const;

    bool isDevice(int id) const;
    bool isJoypad() const { return isDevice(DEVICE_JOYPAD); }
    bool isExit() const { return m_exit; }

    void setLamp(unsigned char bits);
    void clrLamp(unsigned char bits);

    static void setJammaHandleCenter(long v);
    static void setJammaHandleLeftMax(long v);
    static void setJammaHandleRightMax(long v);
    static void setJammaAccelCenter(long v);
    static void setJammaAccelMax(long v);

    bool m_exit = false;
    bool m_joypad_clear = false;  // set by the frame loop when a sequence ends
    clInputDeviceJamma* m_jamma = nullptr;
    clInputDeviceJoypad* m_joypad = nullptr;
    clInputDeviceKey* m_key = nullptr;
    clInputDeviceMouse* m_mouse = nullptr;
    clInputDevicePinKey* m_pinkey = nullptr;

private:
    clInputDevice() = default;
};
