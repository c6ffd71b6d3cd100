// clInputInterface: the base of every input device of the hub. Each device
// turns its hardware into the shared button bits and keeps three sets per
// frame: held, trigger (new this frame) and repeat (trigger plus key repeat).
#pragma once

#include <cstdint>

class clInputInterface {
public:
    enum { REPEAT_FIRST = 30, REPEAT_NEXT = 8 };

    clInputInterface() = default;
    virtual ~clInputInterface();
    clInputInterface(const clInputInterface&) = delete;
    clInputInterface& operator=(const clInputInterface&) = delete;

    virtual void update() = 0;
    virtual float getHandle() const { return 0.0f; }
    virtual float getAccel() const { return 0.0f; }
    virtual float getBrake() const { return 0.0f; }

    // Axis i, 0.0 outside the device's axes.
    float getAxis(int i) const;

    bool m_active = false;
    int m_axis_num = 0;
    float* m_axis = nullptr;  // owned, m_axis_num entries
    int8_t m_repeat_counter[32] = {};
    int m_button_num = 0;
    uint32_t m_button = 0;
    uint32_t m_trigger = 0;
    uint32_t m_repeat = 0;
    uint8_t m_lamp = 0;
};

// The shared trigger and repeat step: trigger = held & ~previous, then each
// held bit repeats 30 steps after its press and every 8 steps after that.
void InputStepRepeat(uint32_t held, uint32_t previous, int8_t counters[32], uint32_t* trigger,
                     uint32_t* repeat);
