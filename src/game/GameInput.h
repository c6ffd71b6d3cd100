// One frame of driving input as the race engine reads it, and the turn of the
// engine's steering-reaction values into steering-drive commands.
#pragma once

#include <cstdint>

#include "engine/ekSPlay.h"

// What update() takes from the input hub in one frame.
struct stDriveInputFrame {
    float m_handle = 0;
    float m_accel = 0;
    float m_brake = 0;
    uint32_t m_held = 0;       // button bits held this frame
    uint32_t m_triggered = 0;  // button bits newly pressed this frame
    uint32_t m_raw = 0;        // raw switch bits (the H-pattern shifter)
};

// The four steering-drive values; all zero means nothing is sent.
struct stKickbackCommand {
    int m_centerOffset = 0;
    uint8_t m_spring = 0;
    uint8_t m_viscosity = 0;
    int8_t m_reflect = 0;
};

class clGameInput {
public:
    static constexpr uint32_t kPaddleUp = 0x80;
    static constexpr uint32_t kPaddleDown = 0x40;
    static constexpr uint32_t kShifterMask = 0xF000;
    static constexpr uint32_t kViewButton = 0x200000;
    static constexpr uint32_t kNitroButton = 0x400000;

    // Reads the input hub (all devices) for the next engine step; without a
    // hub the pedals and wheel read 0 and no button is down. Then hands the
    // engine's steering reaction to the steering drive.
    void update();
    // Fills the record from one frame's input; the view trigger is dropped
    // once the own race is over.
    void update(const stDriveInputFrame& in, bool raceFinished);

    // False when all four values come out 0 (nothing to send).
    static bool MakeKickback(const ek::SReactiveParam& r, stKickbackCommand& out);
    // Sets the four values on the steering drive; false when nothing was sent
    // (no drive, or all four values 0).
    static bool SendKickback(const ek::SReactiveParam& r);

    float m_handle = 0;
    float m_accel = 0;
    float m_brake = 0;
    bool m_viewTrigger = false;
    bool m_nitroTrigger = false;
    int32_t m_gear = 0;       // 0..4, 0 = neutral
    int32_t m_shiftPos = -1;  // -1..3, -1 = neutral; the engine reads this one
    bool m_sequential = false;
};
