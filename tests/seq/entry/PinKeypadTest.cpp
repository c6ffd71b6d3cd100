// The ten-key rules shared by the PIN entry and the registration, driven frame
// by frame without widgets: digits, correction, enter, errors, the countdown
// and its one-time extension.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SNDCallLog.h"
#include "seq/entry/PinKeypad.h"

namespace {

// Drives clPinKeypad one frame at a time and checks its digits, its confirm state, its countdown
// and what it reports. Press hands one frame's key word to the keypad, and Type makes one such
// frame per digit. The keypad answers through the sink, recorded by clRecorder, and through sound
// calls, which the fixture records in a log cleared around each test. Tests that loop over cases
// with exact expectations on the sink give each keypad a fresh one.
constexpr float kFrame = 0.016667f;
// Bits 0 to 9 of the key word are the digits, bit 10 is the correction and bit 11 is enter, so
// several keys can be pressed in one frame.
constexpr uint32_t kEnter = 0x800, kStar = 0x400;
uint32_t D(int d) { return 1u << d; }

struct clRecorder : clPinKeypad::clSink {
    // Replays need their own range because a plain -1 is also shown, at the run-out. A replayed 0
    // is stored as -100 and a replayed 9 as -109.
    void ShowCount(int count, bool appear) override { counts.push_back(appear ? -count - 100 : count); }
    void ShowDigits(int digits) override { shown = digits; }
    void ShowError(int widgets, int message) override {
        errorWidgets = widgets;
        messages.push_back(message);
    }
    std::vector<int> counts;  // appear replays as -(count + 100)
    std::vector<int> messages;
    int shown = 0;
    int errorWidgets = 0;
};

class PinKeypadTest : public ::testing::Test {
protected:
    void SetUp() override {
        nsAudio::nsSNDCallLog::SetRecording(true);
        nsAudio::nsSNDCallLog::Clear();
    }
    void TearDown() override {
        nsAudio::nsSNDCallLog::Clear();
        nsAudio::nsSNDCallLog::SetRecording(false);
    }
    static void Press(clPinKeypad& k, uint32_t pin, bool skip = false) {
        clPinKeypad::stKeys keys;
        keys.pin = pin;
        keys.skip = skip;
        k.Frame(keys, kFrame);
    }
    // No empty frame lies between the digits, so a test can count one frame per character.
    static void Type(clPinKeypad& k, const std::string& digits) {
        for (char c : digits) Press(k, D(c - '0'));
    }
    // Checks as well that the slots behind the typed digits hold -1, so each comparison also
    // covers the clearing of removed digits.
    static std::string Digits(const clPinKeypad& k) {
        std::string s;
        for (int i = 0; i < k.DigitCount(); ++i) s += char('0' + k.Digits()[i]);
        for (int i = k.DigitCount(); i < clPinKeypad::DIGIT_MAX; ++i) EXPECT_EQ(k.Digits()[i], -1) << i;
        return s;
    }
    static int Played(int id) { return nsAudio::nsSNDCallLog::Count("SNDOneshotPlay(" + std::to_string(id) + ")"); }
    clRecorder m_sink;
};

// Within a frame the correction comes first, then the digit, and enter is judged on what remains.
// From "12", correction and 9 drop the 2 and give "19"; enter with 5 confirms all of "12345".
// Enter with a correction that leaves three digits neither confirms nor clears them.
TEST_F(PinKeypadTest, KeysOfOneFrame) {
    const struct {
        const char* name;
        const char* typed;  // before the frame
        uint32_t keys;
        const char* digits;  // after it
        bool confirm;
    } cases[] = {
        {"highest digit wins", "", D(3) | D(7), "7", false},
        {"enter with four", "1234", kEnter, "1234", true},
        {"enter and a digit", "1234", kEnter | D(5), "12345", true},
        // Enter and correction leave three digits: nothing is confirmed.
        {"enter and correction", "1234", kEnter | kStar, "123", false},
        {"correction and digit", "12", kStar | D(9), "19", false},
        {"correction on nothing", "", kStar, "", false},
    };
    for (const auto& c : cases) {
        clRecorder sink;
        clPinKeypad k(clPinKeypad::MODE_ENTRY, 10, &sink);
        Type(k, c.typed);
        Press(k, c.keys);
        EXPECT_EQ(Digits(k), c.digits) << c.name;
        EXPECT_EQ(k.Confirm(), c.confirm) << c.name;
        EXPECT_EQ(sink.shown, k.DigitCount()) << c.name;
    }
}

TEST_F(PinKeypadTest, AConfirmLeftOverNeverFiresOnALaterDigit) {
    clPinKeypad k(clPinKeypad::MODE_ENTRY, 10, &m_sink);
    Type(k, "1234");
    // Leaves "123" with an enter that confirmed nothing. The 4 that follows completes four digits,
    // but a new enter is needed to confirm them.
    Press(k, kEnter | kStar);
    Press(k, D(4));
    EXPECT_EQ(Digits(k), "1234");
    EXPECT_FALSE(k.Confirm());
    Press(k, kEnter);
    EXPECT_TRUE(k.Confirm());
}

TEST_F(PinKeypadTest, HandedOverDigitSwallowsTheNextKey) {
    clPinKeypad k(clPinKeypad::MODE_ENTRY, 10, &m_sink);
    k.PreEnter(1);
    EXPECT_EQ(Digits(k), "1");
    Press(k, D(2));  // swallowed, even though it is another digit
    EXPECT_EQ(Digits(k), "1");
    // Neither the handed-over digit nor the swallowed key makes the input sound.
    EXPECT_EQ(Played(nsPinSound::SE_INPUT), 0);
    Type(k, "23");
    EXPECT_EQ(Digits(k), "123");
}

TEST_F(PinKeypadTest, ErrorsClearTheDigitsAndOnlyTheFirstExtends) {
    const struct {
        clPinKeypad::enMode mode;
        int extension;
        int tooManyMessage;
    } modes[] = {{clPinKeypad::MODE_ENTRY, 5, 5}, {clPinKeypad::MODE_REGISTER, 10, 6}};
    for (const auto& m : modes) {
        // SetUp clears the log once per test, so without this the second mode would also count the
        // first mode's sounds.
        nsAudio::nsSNDCallLog::Clear();
        clRecorder sink;
        clPinKeypad k(m.mode, 10, &sink);
        Type(k, "123");
        Press(k, kEnter);
        EXPECT_EQ(Digits(k), "");
        EXPECT_EQ(sink.messages, std::vector<int>{4});
        EXPECT_EQ(sink.errorWidgets, -1);
        EXPECT_EQ(k.Count(), 10 + m.extension);
        EXPECT_EQ(Played(nsPinSound::SE_WARNING), 1);
        EXPECT_EQ(Played(nsPinSound::VOICE_TOO_FEW), 1);
        EXPECT_EQ(nsAudio::nsSNDCallLog::Count("SNDOneshotStop(159)"), 1);  // restarted from its start
        // A 13th digit clears the input; no second extension.
        Type(k, "123456789012");
        EXPECT_EQ(k.DigitCount(), 12);
        Press(k, D(3));
        EXPECT_EQ(Digits(k), "");
        EXPECT_EQ(sink.messages, (std::vector<int>{4, m.tooManyMessage}));
        EXPECT_EQ(sink.errorWidgets, 13);
        // Only 17 frames have run, about 0.28 seconds, so the countdown has not ticked by itself:
        // 15 on the entry and 20 on the registration are the start value plus one extension.
        EXPECT_EQ(k.Count(), 10 + m.extension);
        EXPECT_EQ(Played(nsPinSound::VOICE_TOO_MANY), 1);
    }
}

TEST_F(PinKeypadTest, CountdownTicksAndRunsOut) {
    clPinKeypad k(clPinKeypad::MODE_ENTRY, 10, &m_sink);
    int frames = 0;
    // Sixty frames of 0.016667 add up to 1.00002, just past a whole second, so each count takes 60
    // frames. The limit ends the loop if the time-out never comes.
    while (!k.TimedOut() && frames < 2000) {
        Press(k, 0);
        ++frames;
    }
    // Eleven whole seconds: 10 down to 0, then the run-out.
    EXPECT_EQ(frames, 11 * 60);
    EXPECT_EQ(m_sink.counts, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1}));
    EXPECT_EQ(Played(nsPinSound::SE_TICK), 6);  // 5 to 0
    // The run-out is shown as -1, but Count stays at 0.
    EXPECT_EQ(k.Count(), 0);
    EXPECT_FALSE(k.Confirm());  // nothing typed
}

TEST_F(PinKeypadTest, TimeOutConfirmsATypedPinOnlyOnTheEntry) {
    // A start value of 0 still leaves one second, enough to type four digits before the time runs
    // out.
    for (auto mode : {clPinKeypad::MODE_ENTRY, clPinKeypad::MODE_REGISTER}) {
        clPinKeypad k(mode, 0, &m_sink);
        Type(k, "1234");
        while (!k.TimedOut()) Press(k, 0);
        EXPECT_EQ(k.Confirm(), mode == clPinKeypad::MODE_ENTRY);
    }
}

TEST_F(PinKeypadTest, ViewChangeSkipsASecondOnTheEntryOnly) {
    clPinKeypad entry(clPinKeypad::MODE_ENTRY, 10, &m_sink);
    // Each skip takes one off the count: ten lead from 10 to 0, which is not yet a time-out, and
    // the eleventh runs it out.
    for (int i = 0; i < 10; ++i) Press(entry, 0, true);
    EXPECT_FALSE(entry.TimedOut());
    EXPECT_EQ(entry.Count(), 0);
    EXPECT_EQ(m_sink.counts.back(), -100);  // 0 shown with its appear replayed
    Press(entry, 0, true);
    EXPECT_TRUE(entry.TimedOut());

    clPinKeypad reg(clPinKeypad::MODE_REGISTER, 10, &m_sink);
    for (int i = 0; i < 11; ++i) Press(reg, 0, true);
    EXPECT_EQ(reg.Count(), 10);
}

TEST_F(PinKeypadTest, IdleVoiceOnceUntilTheNextDigit) {
    // Starts at 99 so that the countdown cannot end during the roughly 330 frames of this test.
    clPinKeypad k(clPinKeypad::MODE_ENTRY, 99, &m_sink);
    Type(k, "1234");
    for (int i = 0; i < 200; ++i) Press(k, 0);
    EXPECT_EQ(Played(nsPinSound::VOICE_IDLE), 1);
    Type(k, "5");
    // The new digit restarts the wait of about two seconds: 119 frames stay just below it, and the
    // three frames after them pass it with room for rounding.
    for (int i = 0; i < 119; ++i) Press(k, 0);
    EXPECT_EQ(Played(nsPinSound::VOICE_IDLE), 1);
    for (int i = 0; i < 3; ++i) Press(k, 0);
    EXPECT_EQ(Played(nsPinSound::VOICE_IDLE), 2);
}

}  // namespace
