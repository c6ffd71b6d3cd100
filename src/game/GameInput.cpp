/*
 * Turns one frame of wheel, pedal and button input into the values the race engine reads, then
 * passes the engine's steering reaction on to the steering drive. The outer update() gathers the
 * device state into a frame struct; the inner one works on that struct and its own state alone,
 * without touching a device. Gears come from the paddles or from an H-pattern shifter, and
 * m_sequential remembers between frames which of the two was used last.
 */
#include "game/GameInput.h"

#include <initializer_list>

#include "engine/ekSeq.h"
#include "game/Game.h"
#include "system/InputDevice.h"
#include "system/Kickback.h"

namespace nsGameInput {

struct stShiftPattern {
    uint16_t m_pattern;
    int8_t m_gear;
    int8_t m_position;
};

// The row with all four bits set gives neutral, as does a pattern that matches no row, such as
// 0x3000.
const stShiftPattern l_sw_as_shift_list[5] = {
    {0x1000, 1, 0}, {0x2000, 2, 1}, {0x4000, 3, 2}, {0x8000, 4, 3}, {0xF000, 0, -1}};

}  // namespace nsGameInput

void clGameInput::update() {
    stDriveInputFrame f;
    if (const clInputDevice* dev = clInputDevice::getInstance()) {
        const unsigned char all = 0xFF;
        f.m_handle = dev->getHandle();
        f.m_accel = dev->getAccel();
        f.m_brake = dev->getBrake();
        // A hit sets the whole mask, so m_held tells that the shifter is in use but not which
        // gear; m_raw carries that.
        for (uint32_t bits : {kPaddleUp, kPaddleDown, kShifterMask})
            if (dev->getButton(static_cast<int>(bits), all)) f.m_held |= bits;
        for (uint32_t bits : {kPaddleUp, kPaddleDown, kViewButton, kNitroButton})
            if (dev->getTrigger(static_cast<int>(bits), all)) f.m_triggered |= bits;
        f.m_raw = dev->getButtonRaw(all);
    }
    const clGame* game = clGame::getInstance();
    update(f, game && game->m_raceFinished);

    ek::SReactiveParam r;
    if (ek::CSeq::GetReactiveParam(r)) SendKickback(r);
}

void clGameInput::update(const stDriveInputFrame& in, bool raceFinished) {
    m_handle = in.m_handle;
    m_accel = in.m_accel;
    m_brake = in.m_brake;

    // The shifter wins over the paddles in the same frame.
    if (in.m_held & (kPaddleUp | kPaddleDown)) m_sequential = true;
    if (in.m_held & kShifterMask) m_sequential = false;

    m_viewTrigger = (in.m_triggered & kViewButton) != 0;
    m_nitroTrigger = (in.m_triggered & kNitroButton) != 0;
    if (raceFinished) m_viewTrigger = false;

    // Paddles step from the position the last frame left, held within -1..3: an up press at 3
    // stays at 3, gear 4. Up wins when both are pressed.
    if (m_sequential) {
        int step = (in.m_triggered & kPaddleUp) ? 1 : ((in.m_triggered & kPaddleDown) ? -1 : 0);
        int pos = m_shiftPos + step;
        m_shiftPos = pos < -1 ? -1 : (pos > 3 ? 3 : pos);
        m_gear = m_shiftPos + 1;
    } else {
        uint32_t sw = in.m_raw & kShifterMask;
        m_gear = 0;
        m_shiftPos = -1;
        for (const auto& row : nsGameInput::l_sw_as_shift_list) {
            if (row.m_pattern == sw) {
                m_gear = row.m_gear;
                m_shiftPos = row.m_position;
                break;
            }
        }
    }
}

bool clGameInput::MakeKickback(const ek::SReactiveParam& r, stKickbackCommand& out) {
    // The casts cut toward zero, so weak values vanish: a spring of 0.5 gives 63, one of 0.005
    // gives 0.
    out.m_centerOffset = static_cast<int>(r.fCenterOffset * 511);
    out.m_spring = static_cast<uint8_t>(r.fSpring * 127);
    out.m_viscosity = static_cast<uint8_t>(r.fViscosity * 127);
    out.m_reflect = static_cast<int8_t>(r.fReflect * 127);
    return out.m_centerOffset != 0 || out.m_spring != 0 || out.m_viscosity != 0 || out.m_reflect != 0;
}

bool clGameInput::SendKickback(const ek::SReactiveParam& r) {
    clKickback* drive = clKickback::getInstance();
    stKickbackCommand c;
    if (!drive || !MakeKickback(r, c)) return false;
    drive->setCenterOffset(c.m_centerOffset);
    drive->setSpring(c.m_spring);
    drive->setViosity(c.m_viscosity);
    drive->setReflect(static_cast<char>(c.m_reflect));
    return true;
}
