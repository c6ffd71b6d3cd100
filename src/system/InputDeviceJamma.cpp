#include "system/InputDeviceJamma.h"

#include <algorithm>
#include <cmath>

#include "common/Config.h"
#include "system/InputCabinetSource.h"

long clInputDeviceJamma::sm_handle_center = 28600;
long clInputDeviceJamma::sm_handle_left_max = 4000;
long clInputDeviceJamma::sm_handle_right_max = 55000;
long clInputDeviceJamma::sm_accel_center = 5900;
long clInputDeviceJamma::sm_accel_max = 60000;
long clInputDeviceJamma::m_left_pedal_std = 29000;
long clInputDeviceJamma::m_left_pedal_w = 20480;

namespace {

constexpr uint32_t kTestBit = 0x100000;  // TEST, from bit 0x80 of the system byte

float Clamp(float v, float lo, float hi) {
    if (!std::isfinite(v)) return 0.0f;
    return std::min(hi, std::max(lo, v));
}

}  // namespace

clInputDeviceJamma::clInputDeviceJamma() {
    if (const clConfig* cfg = clConfig::getInstance()) {
        m_steering_margin = cfg->STR_STEERING_MARGIN;
        m_accel_margin = cfg->STR_ACCEL_MARGIN;
    }
    if (clInputCabinetSource::get().isCabinet()) {
        m_active = true;
        m_axis_num = 1;
        m_axis = new float[1]{0.0f};
        m_button_num = 11;
    }
}

// An uncalibrated side (span zero or below, as the operator store's start
// values give) reads 0 instead of full lock.
float clInputDeviceJamma::NormaliseHandle(unsigned raw, float margin) {
    const float d = static_cast<float>(static_cast<long>(raw) - sm_handle_center);
    float span = 0.0f;
    if (d < 0) span = static_cast<float>(sm_handle_center - sm_handle_left_max) * (1.0f - margin);
    if (d > 0) span = static_cast<float>(sm_handle_right_max - sm_handle_center) * (1.0f - margin);
    if (d == 0 || !(span > 0.0f)) return 0.0f;
    return Clamp(d / span, -1.0f, 1.0f);
}

float clInputDeviceJamma::NormaliseAccel(unsigned raw, float margin) {
    const float top = static_cast<float>(sm_accel_center) +
                      static_cast<float>(sm_accel_max - sm_accel_center) * (1.0f - margin);
    long span = 1;
    // A non-finite or huge product (a bad margin) cannot be converted.
    if (std::isfinite(top) && std::fabs(top) < 1e15f) span = static_cast<long>(top) - sm_accel_center;
    if (span <= 0) span = 1;
    return Clamp(static_cast<float>(static_cast<long>(raw) - sm_accel_center) / static_cast<float>(span),
                 0.0f, 1.0f);
}

// A brake width of zero or below (uncalibrated) reads 0 instead of full brake.
float clInputDeviceJamma::NormaliseBrake(unsigned raw) {
    if (m_left_pedal_w <= 0) return 0.0f;
    return Clamp(
        static_cast<float>(static_cast<long>(raw) - m_left_pedal_std) / static_cast<float>(m_left_pedal_w),
        0.0f, 1.0f);
}

void clInputDeviceJamma::update() {
    if (!m_active) return;
    const clInputCabinetSource& link = clInputCabinetSource::get();
    const uint32_t previous = m_button;
    if (!link.isReady() || link.isError()) {
        // The state freezes; held bits go on repeating.
        InputStepRepeat(m_button, m_button, m_repeat_counter, &m_trigger, &m_repeat);
        return;
    }
    const stCabinetRawInput raw = link.read();
    if (!raw.fresh) {
        // No answer with input data: wheel centred, pedals and buttons released,
        // rather than the last values held for as long as the board is sick.
        // The TEST switch is a toggle, not a control: it keeps its last
        // reading, or one lost answer would read as the operator turning it
        // off and end the test mode.
        m_axis[0] = 0.0f;
        m_accel = m_brake = 0.0f;
        m_button = m_reported_button & kTestBit;
        InputStepRepeat(m_button, previous, m_repeat_counter, &m_trigger, &m_repeat);
        return;
    }
    m_axis[0] = NormaliseHandle(raw.steering, m_steering_margin);
    m_accel = NormaliseAccel(raw.accel, m_accel_margin);
    const clConfig* cfg = clConfig::getInstance();
    if (cfg && cfg->STR_BRAKE_DIGITAL) {
        m_brake = (raw.switches & 0x80) ? 1.0f : 0.0f;
    } else {
        m_brake = NormaliseBrake(raw.brake);
    }

    static const struct {
        uint16_t sw;
        uint32_t bit;
    } kMap[] = {
        {0x10, 0x1000},    {0x8, 0x2000},     {0x4, 0x4000},     {0x2, 0x8000},
        {0x40, 0x400000},  {0x20, 0x200000},  {0x4000, 0x20000}, {0x200, 0x10000},
        {0x2000, 0x40000}, {0x1000, 0x80000}, {0x1, 0x800000},
    };
    uint32_t held = 0;
    for (const auto& m : kMap) {
        if (raw.switches & m.sw) held |= m.bit;
    }
    if (raw.system & 0x80) held |= kTestBit;
    if (m_axis[0] < -0.6f) held |= 0x40000000u;
    if (m_axis[0] > 0.6f) held |= 0x80000000u;
    if (m_accel > 0.6f) held |= 0x2;
    if (m_brake > 0.6f) held |= 0x4;
    m_button = held;
    // A press is a switch the board reports down after reporting it up: one
    // answer lost on the line while it is held (read as released above) is
    // no second press.
    InputStepRepeat(held, m_reported_button, m_repeat_counter, &m_trigger, &m_repeat);
    m_reported_button = held;
}
