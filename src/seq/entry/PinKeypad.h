// clPinKeypad: the ten-key typing rules shared by the PIN entry and the PIN
// registration: the countdown, the digits, the errors that clear them and the
// one-time extension of the countdown. The screen owns the widgets; the
// keypad tells it what to show through its sink and plays the key sounds.
#pragma once

#include <cstdint>

class clPinKeypad {
public:
    enum { DIGIT_MAX = 12, DIGIT_MIN = 4 };
    enum enMode { MODE_ENTRY, MODE_REGISTER };

    // One frame's presses.
    struct stKeys {
        uint32_t pin = 0;      // ten-key trigger word: bits 0..9 digits, 0x400 correction, 0x800 enter
        bool accel = false;    // the accelerator, a second enter
        bool skip = false;     // VIEW CHANGE: one second less (the entry only)
    };

    class clSink {
    public:
        virtual ~clSink() = default;
        // The countdown shows `count`; `appear` replays its appear animation.
        virtual void ShowCount(int count, bool appear) = 0;
        // The widgets and the guide show `digits` places.
        virtual void ShowDigits(int digits) = 0;
        // An error: the PIN widgets' code (-1 or 13) and the balloon's message.
        virtual void ShowError(int widgets, int message) = 0;
    };

    clPinKeypad(enMode mode, int startCount, clSink* sink);

    // The digit the select screen handed over becomes the first one; the next
    // digit key is then swallowed once.
    void PreEnter(int digit);
    // The frame's countdown and keys. Afterwards TimedOut() and Confirm() tell
    // the screen what to do this frame.
    void Frame(const stKeys& keys, float seconds);

    // An error that clears the digits and plays sound 14 (the voice is the screen's).
    void Fail(int widgets, int message);
    // The first error of the screen adds 5 (entry) or 10 (registration) seconds.
    void Extend();
    void ClearDigits();
    void ClearConfirm() { m_confirm = false; }
    // The registration's second chance on a time-out with a taken PIN.
    void RestartCount(int count);
    void MarkExtended() { m_extended = true; }

    bool TimedOut() const { return m_timedOut; }
    bool Confirm() const { return m_confirm; }
    bool ExtensionUsed() const { return m_extended; }
    int Count() const { return m_count; }
    int DigitCount() const { return m_digitCount; }
    const int8_t* Digits() const { return m_digits; }
    bool PreEntered() const { return m_preEntered; }

    static constexpr float kIdleVoiceSeconds = 2.0f;

private:
    void Tick(bool appear);
    void Digit(int d);

    enMode m_mode;
    clSink* m_sink;
    float m_seconds = 0;
    int m_count;
    int m_digitCount = 0;
    int8_t m_digits[DIGIT_MAX];
    bool m_preEntered = false;
    bool m_timedOut = false;
    bool m_confirm = false;
    bool m_extended = false;
    float m_idle = 0;
    bool m_idleArmed = true;
};

namespace nsPinSound {
// Sound and voice ids of the PIN screens.
enum : int {
    SE_INPUT = 11,
    SE_CANCEL = 12,
    SE_DECISION = 13,
    SE_WARNING = 14,
    SE_TICK = 37,
    VOICE_REGISTER_START = 155,
    VOICE_ENTRY_START = 156,
    VOICE_NOT_REGISTERED = 158,
    VOICE_TOO_FEW = 159,
    VOICE_TOO_MANY = 160,
    VOICE_IN_USE = 161,
    VOICE_IDLE = 163,
    VOICE_TIME_UP = 238,
};
void Play(int id);
// Stops the one-shot when it plays and starts it from its beginning.
void Restart(int id);
bool IsPlaying(int id);
void Stop(int id);
}  // namespace nsPinSound
