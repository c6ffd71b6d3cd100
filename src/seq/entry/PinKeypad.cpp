/*
 * Collects the typed PIN digits, runs the countdown, and raises the confirm and time-out flags for
 * the screen that owns it. Frame is called once per frame and handles time first, then enter,
 * correction and digits, so the last check sees the final digit count. What changes is reported to
 * an optional sink, and sounds are played directly. A mistake in entry clears the digits and can
 * lengthen the countdown once.
 */
#include "seq/entry/PinKeypad.h"

#include <cstring>

#include "audio/SNDApi.h"
#include "system/InputDevicePinKey.h"

namespace nsPinSound {
void Play(int id) { nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(id)); }
void Restart(int id) {
    nsAudio::SNDOneshotStop(nsAudio::emOneshotType(id));
    Play(id);
}
bool IsPlaying(int id) { return nsAudio::SNDOneshotIsPlaying(nsAudio::emOneshotType(id)); }
void Stop(int id) { nsAudio::SNDOneshotStop(nsAudio::emOneshotType(id)); }
}  // namespace nsPinSound

using namespace nsPinSound;

clPinKeypad::clPinKeypad(enMode mode, int startCount, clSink* sink)
    : m_mode(mode), m_sink(sink), m_count(startCount) {
    std::memset(m_digits, -1, sizeof m_digits);
}

// Starts the entry with a digit already pressed. The flag makes Frame swallow the next digit key,
// whichever digit it is.
void clPinKeypad::PreEnter(int digit) {
    if (digit < 0 || digit > 9) return;
    ClearDigits();
    m_digits[0] = int8_t(digit);
    m_digitCount = 1;
    m_preEntered = true;
    if (m_sink) m_sink->ShowDigits(1);
}

void clPinKeypad::ClearDigits() {
    std::memset(m_digits, -1, sizeof m_digits);
    m_digitCount = 0;
}

void clPinKeypad::Tick(bool appear) {
    // The tick sounds for the last counts, 5 down to 0.
    if (m_count >= 0 && m_count <= 5) Play(SE_TICK);
    if (m_sink) m_sink->ShowCount(m_count, appear);
}

void clPinKeypad::Extend() {
    // Time is added once: while m_extended is set, later mistakes add nothing, and RestartCount
    // does not clear it.
    if (m_extended) return;
    m_extended = true;
    m_count += m_mode == MODE_ENTRY ? 5 : 10;
    m_seconds = 0;
    if (m_sink) m_sink->ShowCount(m_count, true);
}

void clPinKeypad::RestartCount(int count) {
    m_count = count;
    m_seconds = 0;
    if (m_sink) m_sink->ShowCount(m_count, true);
}

void clPinKeypad::Fail(int widgets, int message) {
    if (m_sink) m_sink->ShowError(widgets, message);
    ClearDigits();
    Play(SE_WARNING);
}

void clPinKeypad::Digit(int d) {
    // One digit too many discards the whole entry, and the extra digit is not stored either.
    if (m_digitCount >= DIGIT_MAX) {
        Fail(13, m_mode == MODE_ENTRY ? 5 : 6);
        Restart(VOICE_TOO_MANY);
        Extend();
    } else {
        Play(SE_INPUT);
        m_digits[m_digitCount++] = int8_t(d);
        if (m_sink) m_sink->ShowDigits(m_digitCount);
    }
    m_idle = 0;
    m_idleArmed = true;
}

void clPinKeypad::Frame(const stKeys& keys, float seconds) {
    m_timedOut = false;
    m_seconds += seconds;
    if (m_seconds >= 1.0f) {
        --m_count;
        // The remainder is dropped, so a long frame of 2.5 seconds still takes a single count.
        m_seconds = 0;
        Tick(false);
    }
    if (m_mode == MODE_ENTRY && keys.skip) {
        --m_count;
        m_seconds = 0;
        if (m_count >= 0) Tick(true);
    }
    // Count 0 still lasts a full second; the time-out comes on the step to -1. The count is then
    // held at 0 for the display, and m_timedOut stays true for this one frame.
    if (m_count < 0) {
        m_timedOut = true;
        // The entry confirms what is typed when the time runs out; the
        // registration does so through its own time-out rule.
        if (m_mode == MODE_ENTRY) m_confirm = true;
        m_count = 0;
    }
    if ((keys.pin & clInputDevicePinKey::PIN_SHARP) || keys.accel) {
        if (m_digitCount < DIGIT_MIN) {
            Fail(-1, 4);
            Restart(VOICE_TOO_FEW);
            Extend();
        } else {
            m_confirm = true;
        }
    }
    if ((keys.pin & clInputDevicePinKey::PIN_STAR) && m_digitCount > 0) {
        Play(SE_CANCEL);
        // Correction runs after enter: with four digits and both keys in one frame, the count
        // falls to three and the last check withdraws the confirmation.
        m_digits[--m_digitCount] = -1;
        if (m_sink) m_sink->ShowDigits(m_digitCount);
    }
    int digit = -1;
    // One digit is taken per frame, and the highest wins: 3 and 7 together give 7.
    for (int d = 9; d >= 0; --d)
        if (keys.pin & clInputDevicePinKey::PinDigit(d)) {
            digit = d;
            break;
        }
    if (digit >= 0) {
        if (m_preEntered)
            m_preEntered = false;
        else
            Digit(digit);
    } else if (m_digitCount >= DIGIT_MIN) {
        // Idle time grows in frames without a digit key once enough digits are typed. The voice
        // plays once, until another digit arms it again.
        m_idle += seconds;
        if (m_idleArmed && m_idle >= kIdleVoiceSeconds) {
            Play(VOICE_IDLE);
            m_idleArmed = false;
        }
    }
    // Only a PIN of 4 or more digits is ever confirmed: enter and correction in
    // one frame, or an error after enter, leave nothing to confirm later.
    if (m_digitCount < DIGIT_MIN) m_confirm = false;
}
