// The PIN registration fiber without a link: database checks, the time-out
// rules and what a registration leaves in the game object and bookkeeping.
#include <gtest/gtest.h>

#include "seq/entry/PinPadScreen.h"
#include "seq/entry/PinScreenFixture.h"
#include "seq/entry/SeqPinRegister.h"

namespace {

// Drives the PIN registration screen and checks its decision through the message, the keypad and
// the game object, then tests the rule that judges other cabinets' answers on its own. Start steps
// past the opening, so tests can type at once. Enter or the time-out sends the typed PIN to the
// database check: a free PIN is registered and counted, a taken one clears the keypad and extends
// the time once. The judging tests need no fiber, since Judge works only on the array it is given.
class SeqPinRegisterTest : public nsTest::clPinScreenTest {
protected:
    void SetUp() override {
        clPinScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        AddPlayer(1, "1234");
    }
    clSeqPinRegisterThread* Start() {
        auto* f = static_cast<clSeqPinRegisterThread*>(CreateSeqPinRegister());
        EXPECT_NE(f, nullptr);
        if (f) f->Resume();
        EXPECT_EQ(m_game->m_scene, enGameScene(26));
        // Past the panel's opening.
        for (int i = 0; i < 40; ++i) Frame();
        return f;
    }
    int Registrations() const { return m_store->m_bookKeeping2[clTestMode::BK2_PIN_ID_COUNT]; }
};

TEST_F(SeqPinRegisterTest, AFreePinIsRegistered) {
    clSeqPinRegisterThread* f = Start();
    ASSERT_NE(f, nullptr);
    Type("12345");
    Frame(kEnter);
    // The result of Enter is read one frame later, here and in the refusal test.
    Frame();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(OwnPin(), "12345");
    EXPECT_TRUE(m_game->m_pinRegistered);
    EXPECT_TRUE(m_game->m_pinPlayer);
    EXPECT_EQ(Registrations(), 1);
    EXPECT_EQ(m_game->m_newPinCounter, 1);
    // The digits are stored as numbers from index 0, so index 4 holds the fifth digit of "12345".
    EXPECT_EQ(int(m_game->m_newPin[4]), 5);
    EXPECT_EQ(Played(13), 1);
}

TEST_F(SeqPinRegisterTest, APinInTheDatabaseIsRefusedAndTheFirstRefusalExtends) {
    clSeqPinRegisterThread* f = Start();
    ASSERT_NE(f, nullptr);
    Type("1234");
    Frame(kEnter);
    Frame();
    EXPECT_EQ(f->Screen().LastMessage(), 3);
    EXPECT_EQ(f->Keypad().DigitCount(), 0);
    EXPECT_EQ(f->Keypad().Count(), 20);
    EXPECT_EQ(Played(161), 1);
    EXPECT_EQ(m_game->m_newPinCounter, 0);  // refused without an offer
    Type("1234");
    Frame(kEnter);
    Frame();
    // The second refusal does not extend again; the extension is granted once for each run of the
    // screen.
    EXPECT_EQ(f->Keypad().Count(), 20);
    EXPECT_FALSE(m_game->m_pinRegistered);
}

TEST_F(SeqPinRegisterTest, TimeOutRules) {
    const struct {
        const char* name;
        const char* typed;
        bool registered;
    } cases[] = {{"free PIN", "5678", true}, {"too few digits", "56", false}};
    for (const auto& c : cases) {
        // Both rounds share one game object. The flag and the PIN left by the registered case
        // would otherwise be read as the result of the case with too few digits.
        m_game->m_pinRegistered = false;
        clGame::SetStGamePlayerPinCode(&m_game->m_player[0], nullptr);
        clSeqPinRegisterThread* f = Start();
        ASSERT_NE(f, nullptr);
        Type(c.typed);
        // The message that marks the end of the wait: 0 when the PIN is registered, 11 when the
        // time runs out without one.
        const int ending = c.registered ? 0 : 11;
        for (int i = 0; i < 2000 && f->Screen().LastMessage() != ending; ++i) Frame();
        EXPECT_EQ(f->Screen().LastMessage(), ending) << c.name;
        ASSERT_TRUE(RunToEnd()) << c.name;
        EXPECT_EQ(m_game->m_pinRegistered, c.registered) << c.name;
        EXPECT_EQ(OwnPin(), c.registered ? c.typed : "") << c.name;
    }
}

TEST_F(SeqPinRegisterTest, ATakenPinAtTheTimeOutGetsOneMoreRound) {
    clSeqPinRegisterThread* f = Start();
    ASSERT_NE(f, nullptr);
    Type("1234");
    for (int i = 0; i < 2000 && f->Screen().LastMessage() != 3; ++i) Frame();
    EXPECT_EQ(f->Screen().LastMessage(), 3);
    // A taken PIN at the time-out reopens the keypad with 10 seconds, not the 20 that follow a
    // refusal by Enter. This uses up the extension, so the same PIN at the next time-out ends the
    // screen with message 11.
    EXPECT_EQ(f->Keypad().Count(), 10);
    EXPECT_TRUE(f->Keypad().ExtensionUsed());
    Type("1234");
    for (int i = 0; i < 2000 && f->Screen().LastMessage() != 11; ++i) Frame();
    EXPECT_EQ(f->Screen().LastMessage(), 11);
    ASSERT_TRUE(RunToEnd());
    EXPECT_FALSE(m_game->m_pinRegistered);
    EXPECT_EQ(Registrations(), 0);
}

}  // namespace

namespace {

TEST(PinOfferJudge, EveryFoundCabinetMustAnswerFree) {
    using namespace nsPinOffer;
    // The fields are whether the cabinet was found, the number of the offer it last answered, and
    // whether it reported the PIN in use.
    const stCabinet none, silent{true, 0, false}, stale{true, 6, false}, freeAnswer{true, 7, false},
        inUse{true, 7, true};
    const struct {
        const char* name;
        stCabinet c[4];
        // True at the end of the wait, when a cabinet that is still silent turns the result from
        // waiting into taken.
        bool last;
        enAnswer want;
    } cases[] = {
        {"all answered free", {none, freeAnswer, freeAnswer, none}, false, ANSWER_FREE},
        {"one still silent", {none, freeAnswer, silent, none}, false, ANSWER_WAITING},
        {"an answer to an older offer", {none, stale, none, none}, false, ANSWER_WAITING},
        {"silent at the end of the wait", {none, freeAnswer, silent, none}, true, ANSWER_TAKEN},
        {"in use wins over a silent one", {none, silent, inUse, none}, false, ANSWER_TAKEN},
        {"the silent one dropped off", {none, freeAnswer, none, none}, true, ANSWER_FREE},
        {"the own slot is not asked", {silent, freeAnswer, none, none}, true, ANSWER_FREE},
    };
    // The own slot is 0 and the current offer is 7. An answer to offer 6 is stale and counts as
    // silence, so the result stays at waiting. A cabinet that is no longer found is left out,
    // which lets the remaining free answer decide.
    for (const auto& c : cases) EXPECT_EQ(Judge(c.c, 0, 7, c.last), c.want) << c.name;
}

}  // namespace
