// The PIN entry fiber against a player database: accepted, refused and timed
// out PINs, what it leaves in the game object and the join state it restores.
#include <gtest/gtest.h>

#include "seq/entry/PinScreenFixture.h"
#include "seq/entry/PinPadScreen.h"
#include "seq/entry/SeqPinInput.h"

namespace {

// Drives the PIN entry screen with key presses and checks three results: the message on screen,
// the keypad's state and what stays in the game object. Each test sets up the game object before
// Start, because the fiber remembers the join state it finds there and puts it back at the end.
// Enter or the time-out then leads to a lookup among the two stored players. A refusal by Enter
// keeps the screen open for another try, while an accepted PIN or the time-out ends it.
class SeqPinInputTest : public nsTest::clPinScreenTest {
protected:
    void SetUp() override {
        clPinScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        AddPlayer(1, "1234");
        AddPlayer(2, "987654321098");
        // No digit is handed over by default. A test that wants one sets it again before Start.
        setPinChar(-1);
    }
    clSeqPinInputThread* Start() {
        auto* f = static_cast<clSeqPinInputThread*>(CreateSeqPinInput());
        EXPECT_NE(f, nullptr);
        if (f) {
            Frame();  // created suspended: it does not run
            EXPECT_EQ(m_lights->getCurrent(), 0);
            f->Resume();
        }
        return f;
    }
};

TEST_F(SeqPinInputTest, HandedOverDigitThenTheRestIsAccepted) {
    m_game->m_scene = enGameScene(9);
    setPinChar(1);
    clSeqPinInputThread* f = Start();
    ASSERT_NE(f, nullptr);
    // The digit arrives twice, once handed over and once as a live trigger, and must count once,
    // hence the digit count of 1 below.
    Frame(D(1));  // the select menu's press, still a trigger in the first frame
    EXPECT_EQ(m_game->m_scene, enGameScene(13));
    EXPECT_EQ(m_lights->getCurrent(), 1);
    EXPECT_EQ(f->Keypad().DigitCount(), 1);
    Type("234");
    Frame(kEnter);
    for (int i = 0; i < clSeqPinInputThread::kPublishFrames; ++i) Frame();
    EXPECT_TRUE(f->Accepted());
    EXPECT_EQ(f->Screen().LastMessage(), 1);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(OwnPin(), "1234");
    EXPECT_TRUE(m_game->m_pinAccepted);
    EXPECT_TRUE(m_game->m_pinRegisteredEntered);
    EXPECT_TRUE(m_game->m_pinPlayer);
    EXPECT_TRUE(m_game->m_pinEntryDone);
    EXPECT_EQ(m_game->m_pinDigitCount, 4);
    EXPECT_EQ(m_game->m_scene, enGameScene(9));
    EXPECT_EQ(m_lights->getCurrent(), 0);
    EXPECT_EQ(Played(13), 1);
}

TEST_F(SeqPinInputTest, KilledMidEntryLeavesLightSet0Current) {
    clSeqPinInputThread* f = Start();
    ASSERT_NE(f, nullptr);
    Type("12");
    ASSERT_EQ(m_lights->getCurrent(), 1);
    m_app->KillAll();
    // KillAll alone does not remove the fiber. The light set is checked after these frames, when
    // its cleanup has run.
    for (int i = 0; i < 3; ++i) Frame();  // the slot is reaped
    EXPECT_EQ(LiveFibers(), 0);
    EXPECT_EQ(m_lights->getCurrent(), 0);
}

TEST_F(SeqPinInputTest, UnknownPinsAreRefusedAndTheFirstErrorExtends) {
    // "9876" is only the start of a stored 12-digit PIN.
    for (const char* pin : {"9999", "9876"}) {
        // Clears the sounds of the previous PIN, so that the count of voice 158 below covers this
        // round alone.
        nsAudio::nsSNDCallLog::Clear();
        clSeqPinInputThread* f = Start();
        ASSERT_NE(f, nullptr);
        Frame();
        Type(pin);
        Frame(kEnter);
        EXPECT_EQ(f->Screen().LastMessage(), 7) << pin;
        EXPECT_EQ(f->Keypad().DigitCount(), 0) << pin;
        EXPECT_EQ(f->Keypad().Count(), 15) << pin;
        EXPECT_EQ(Played(158), 1) << pin;
        Type(pin);
        Frame(kEnter);
        EXPECT_EQ(f->Keypad().Count(), 15) << pin;  // no second extension
        // A refused PIN leaves the screen running, so it is killed here before the next PIN starts
        // its own.
        m_app->KillAll();
        for (int i = 0; i < 3; ++i) m_app->Run();
        m_lights->setCurrent(0);
    }
    EXPECT_FALSE(m_game->m_pinAccepted);
}

TEST_F(SeqPinInputTest, TimeOutConfirmsAValidTypedPin) {
    clSeqPinInputThread* f = Start();
    ASSERT_NE(f, nullptr);
    Type("1234");
    // Enter is never pressed: the typed digits are taken when the countdown ends, and 2000 frames
    // bound the wait.
    for (int i = 0; i < 2000 && !f->Accepted(); ++i) Frame();
    EXPECT_TRUE(f->Accepted());
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(OwnPin(), "1234");
    EXPECT_TRUE(m_game->m_pinPlayer);
}

TEST_F(SeqPinInputTest, TimeOutWithAnInvalidPinEndsWithoutOne) {
    // With a join state of 9 the screen would put 9 back. 40 is out of range, so the 13 that the
    // screen sets for itself is still there at the end.
    m_game->m_scene = enGameScene(40);  // outside 1..34: not restored
    m_game->m_carChoiceActive = true;
    clSeqPinInputThread* f = Start();
    ASSERT_NE(f, nullptr);
    Type("5555");
    for (int i = 0; i < 2000 && f->Screen().LastMessage() != 2; ++i) Frame();
    EXPECT_EQ(f->Screen().LastMessage(), 2);
    EXPECT_EQ(Played(238), 1);
    EXPECT_EQ(Played(158), 0);  // the time-out's own message and voice only
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(OwnPin(), "");
    EXPECT_FALSE(m_game->m_pinAccepted);
    EXPECT_FALSE(m_game->m_pinRegisteredEntered);
    EXPECT_FALSE(m_game->m_pinPlayer);
    EXPECT_TRUE(m_game->m_pinEntryDone);
    EXPECT_TRUE(m_game->m_fadeInRequest);
    EXPECT_EQ(m_game->m_scene, enGameScene(13));
}

}  // namespace
