/*
 * Turns the wheel position and three buttons into menu input, once per frame. exec first lets
 * execFFB end a running force pulse, then walks m_zone to where the wheel stands and leaves its
 * results in m_move and m_button_trigger. chkSW tests those results, so it has to be called after
 * exec.
 */
#include "system/MenuInput.h"

#include <cmath>
#include <cstdlib>

#include "system/InputCabinetSource.h"
#include "system/InputDevice.h"
#include "system/InputSteeringDrive.h"

namespace {

constexpr int CLICK_FRAMES = 4;

bool IsCabinet() { return clInputCabinetSource::get().isCabinet(); }

}  // namespace

void clMenuInput::create() {
    if (!getInstance()) new clMenuInput;
}

clMenuInput::~clMenuInput() = default;

int clMenuInput::readButtons() const {
    const clInputDevice* in = clInputDevice::getInstance();
    if (!in) return 0;
    int held = 0;
    if (in->getButton(0x10000000, 255)) held |= BUTTON_UP;
    if (in->getButton(0x20000000, 255)) held |= BUTTON_DOWN;
    if (in->getButton(0x2, 255)) held |= BUTTON_DECIDE;
    return held;
}

// Clears the wheel state on enabling and disabling alike. A wheel already turned is walked out
// from the centre again and so does step, unlike a held button.
void clMenuInput::setEnable(bool on) {
    m_enable = on;
    m_button_trigger = m_button_held = 0;
    m_step_count = m_zone = m_click_counter = m_repeat_timer = m_move = 0;
    m_wait = true;
    // A button already held when the menu opens does not trigger.
    m_button_held = readButtons();
}

// Runs even while the menu input is off, so a pulse begun earlier still ends. A count of 4 goes 3,
// 2, 1, 0, and the force returns on the fourth counted call.
void clMenuInput::execFFB() {
    clInputSteeringDrive* drive = clInputSteeringDrive::get();
    if (!drive) return;
    const bool cabinet = IsCabinet();
    if (cabinet && drive->getTorqueRamp() < 1.0f) return;
    if (--m_click_counter <= 0 && cabinet) drive->onTrq(false);
}

void clMenuInput::exec() {
    execFFB();
    if (!m_enable) return;
    m_move = 0;

    const clInputDevice* in = clInputDevice::getInstance();
    const float handle = in ? in->getHandle() : 0.0f;
    const float scaled = handle * 3.0f;
    int target = 0;
    // A handle of 0.4 gives 1.2 and so zone 1, 0.3 gives zone 0. NaN or infinity counts as
    // centred.
    if (std::isfinite(scaled))
        target = static_cast<int>(std::fmax(-2.0f, std::fmin(2.0f, std::trunc(scaled))));

    bool stepped = false;
    bool click = false;
    int zone = m_zone;
    // Moves one zone per pass, so a swing from 2 to -2 in one frame still crosses 0 and clears the
    // repeat.
    for (;;) {
        const int before = zone;
        if (zone < target) ++zone;
        if (zone > target) --zone;
        const int o = std::abs(before);
        const int n = std::abs(zone);
        if (n == 0 || o == 0) {
            m_step_count = 0;
            m_repeat_timer = 0;
        } else if (m_repeat_timer <= 0) {
            if (m_step_count < 2) {
                ++m_step_count;
                // With an interval of 20 the first two steps are 22 frames apart and click; later
                // ones come every 20 without a click.
                m_repeat_timer = static_cast<int>(static_cast<float>(m_repeat_interval) * 1.1f);
                click = true;
            } else {
                m_repeat_timer = m_repeat_interval;
            }
            stepped = true;
        }
        if (zone == target) break;
    }
    m_zone = zone;
    if (m_repeat_timer > 0) --m_repeat_timer;

    if (click) {
        m_click_counter = 0;
        if (clInputSteeringDrive* drive = clInputSteeringDrive::get()) {
            if (!IsCabinet()) {
                m_click_counter = CLICK_FRAMES;
            } else if (drive->getTorqueRamp() >= 1.0f) {
                m_click_counter = CLICK_FRAMES;
                drive->offTrq(false);
            }
        }
    }
    if (stepped) {
        if (target > 0) m_move = 1;
        if (target < 0) m_move = -1;
    }

    const int held = readButtons();
    m_button_trigger = held & ~m_button_held;
    m_button_held = held;
}

// True only when all the asked bits are present in the same frame; bits of 0 give true.
bool clMenuInput::chkSW(unsigned long bits) const {
    unsigned long word = 0;
    if (m_move == -1) word |= 0x40000000ul;
    if (m_move == 1) word |= 0x80000000ul;
    if (m_button_trigger & BUTTON_DECIDE) word |= 0x2;
    if (m_button_trigger & BUTTON_UP) word |= 0x10000000ul;
    if (m_button_trigger & BUTTON_DOWN) word |= 0x20000000ul;
    return (bits & word) == bits;
}

void clMenuInput::onTrq() {
    clInputSteeringDrive* drive = clInputSteeringDrive::get();
    if (IsCabinet() && drive) drive->onPower();
}

void clMenuInput::offTrq() {
    clInputSteeringDrive* drive = clInputSteeringDrive::get();
    if (IsCabinet() && drive) drive->offTrq(true);
}

void clMenuInput::offFFB() {
    clInputSteeringDrive* drive = clInputSteeringDrive::get();
    if (!drive) return;
    if (!IsCabinet()) {
        m_click_counter = CLICK_FRAMES;
    } else if (drive->getTorqueRamp() >= 1.0f) {
        m_click_counter = CLICK_FRAMES;
        drive->offTrq(false);
    }
}
