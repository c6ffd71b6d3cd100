/*
 * Checks how the application picks its next sequence: entering and leaving the test mode through
 * SeqMoveTestMode, and starting a game through TitleLoopSeqMove. Both report the choice in
 * m_next_seq, where 0 means no move, so a test sets it back to 0 before looking for another.
 * Entering the test mode kills the running fiber at once, while a title loop move arms
 * m_delay_move, whose 30-frame countdown has to expire first. The last test runs a whole sequence
 * to join the press, the countdown and the coins.
 */
#include <gtest/gtest.h>

#include "system/ApplicationTestSupport.h"

using nsTest::ApplicationFixture;

namespace {
constexpr int PAD_TEST[] = {6, 9};  // the joypad's TEST: buttons 6 and 9 together

// Presses start in its first step (after that frame's menu input).
class clSeqPressStartThread : public clFiber {
public:
    void Run(void*) {
        clMenuInput::getInstance()->m_button_trigger = clMenuInput::BUTTON_DECIDE;
        // Never returns, so the sequence can end only through the move the press arms.
        for (;;) Yield();
    }
};
}  // namespace

TEST_F(ApplicationFixture, CabinetTestSwitchMustBeHeldFiveFrames) {
    clFiber* f = RunningFiber();
    for (int i = 0; i < 4; ++i) {
        Input(true);
        app->SeqMoveTestMode();
    }
    // One released frame throws the four held ones away; otherwise the loop below would already
    // move at i = 1.
    Input(false);
    app->SeqMoveTestMode();
    EXPECT_EQ(app->m_next_seq, 0);
    EXPECT_FALSE(f->IsKilled());

    for (int i = 1; i <= 5; ++i) {
        Input(true);
        app->SeqMoveTestMode();
        EXPECT_EQ(app->m_next_seq, i == 5 ? 5 : 0) << i;
    }
    EXPECT_TRUE(f->IsKilled());
    // Released or not, the move repeats until the test mode is on.
    app->m_next_seq = 0;
    Input(false);
    app->SeqMoveTestMode();
    EXPECT_EQ(app->m_next_seq, 5);
    EXPECT_FALSE(app->m_test_mode);
}

TEST_F(ApplicationFixture, JoypadTestEntersAtOnceAndTheCabinetSwitchLeaves) {
    clFiber* f = RunningFiber();
    app->m_coin_flag = true;
    Input(false, {PAD_TEST[0], PAD_TEST[1]});
    app->SeqMoveTestMode();
    // Unlike the cabinet switch, which only asks for sequence 5, the joypad turns m_test_mode on
    // in the same call.
    EXPECT_TRUE(app->m_test_mode);
    EXPECT_EQ(app->m_next_seq, 5);
    EXPECT_TRUE(f->IsKilled());
    EXPECT_FALSE(app->m_coin_flag);

    // Press and release the cabinet switch: the exit comes on the first frame
    // after the release that is more than 5 frames into the test mode.
    app->m_next_seq = 0;
    Input(true);
    app->SeqMoveTestMode();  // frame 2
    Input(false);
    app->SeqMoveTestMode();  // released: exit requested
    EXPECT_TRUE(peers.getExitRequest());
    int frame = 3;
    // The release was frame 3, so this runs frames 4, 5 and 6, and 6 is the first above 5; the
    // bound of 20 stops the loop if no exit comes.
    while (app->m_next_seq != 25 && frame < 20) {
        Input(false);
        app->SeqMoveTestMode();
        ++frame;
    }
    EXPECT_EQ(app->m_next_seq, 25);
    EXPECT_EQ(frame, 6);
}

TEST_F(ApplicationFixture, TestSwitchIgnoredWhileErrorChecksAreOff) {
    app->m_no_error_check = true;
    for (int i = 0; i < 10; ++i) {
        Input(true, {PAD_TEST[0], PAD_TEST[1]});
        app->SeqMoveTestMode();
    }
    EXPECT_EQ(app->m_next_seq, 0);
    EXPECT_FALSE(app->m_test_mode);
}

namespace {

struct stTitleCase {
    const char* name;
    int scene;
    // coin is the count the application last saw and credit the count now: 1 then 2 at cost 2 is
    // the coin that completes a game.
    int cost, coin, credit;
    bool coinChanged, start, freePlay, coinError;
    int next;  // expected m_next_seq
    // Stays -1 unless a paid game starts: 1 when a coin completes the price, 2 when start is
    // pressed with credit.
    int coinMode;
    float fade;
};

}  // namespace

TEST_F(ApplicationFixture, TitleLoopRules) {
    const stTitleCase cases[] = {
        {"last coin in scene 2", 2, 2, 1, 2, false, false, false, false, 24, 1, 1.0f},
        {"last coin in scene 4", 4, 2, 1, 2, false, false, false, false, 24, 1, 0.0f},
        {"coin during a credit change", 2, 2, 1, 2, true, false, false, false, 22, -1, 0.0f},
        {"start with credit", 3, 1, 1, 1, false, true, false, false, 24, 2, 0.0f},
        {"start without credit", 3, 2, 0, 0, false, true, false, false, 0, -1, 0.0f},
        {"coin short of a game in scene 7", 7, 3, 0, 1, false, false, false, false, 0, -1, 0.0f},
        {"free play start", 5, 1, 0, 0, false, true, true, false, 24, -1, 0.0f},
        {"free play start on a coin error", 8, 1, 0, 0, false, true, true, true, 24, -1, 0.0f},
        {"no start in a race", 9, 1, 5, 5, false, true, false, false, 0, -1, 0.0f},
        {"nothing in scene 34", 34, 1, 5, 5, false, true, true, false, 0, -1, 0.0f},
    };
    clMenuInput* menu = clMenuInput::getInstance();
    for (const stTitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        *app->m_delay_move = clApplication::stDelaySequenceMove();
        // Clears what the row before left, since a move still armed would not be restarted by this
        // one.
        app->m_next_seq = 0;
        app->m_coin_flag = false;
        app->m_coin_inserted = false;
        peers.scene = c.scene;
        peers.cost = c.cost;
        peers.credit = c.credit;
        peers.freePlay = c.freePlay;
        app->m_coin = c.coin;
        app->m_coin_changed = c.coinChanged;
        clCoinErrorProc::getInstance()->m_error = c.coinError;
        menu->m_button_trigger = c.start ? clMenuInput::BUTTON_DECIDE : 0;
        app->TitleLoopSeqMove(nullptr);
        EXPECT_EQ(app->m_next_seq, c.next);
        EXPECT_EQ(app->m_delay_move->active, c.next == 24 || c.next == 22);
        EXPECT_EQ(app->m_delay_move->coin_mode, c.coinMode);
        if (app->m_delay_move->active) {
            EXPECT_EQ(app->m_delay_move->countdown, 30);
            EXPECT_FLOAT_EQ(app->m_delay_move->fade, c.fade);
        }
    }
    clCoinErrorProc::getInstance()->m_error = false;
}

TEST_F(ApplicationFixture, SecondStartDuringTheFadeDoesNotRestartIt) {
    clMenuInput* menu = clMenuInput::getInstance();
    peers.scene = 3;
    peers.credit = app->m_coin = 1;
    menu->m_button_trigger = clMenuInput::BUTTON_DECIDE;
    app->TitleLoopSeqMove(nullptr);
    ASSERT_TRUE(app->IsAttractGameStart());
    // 12 differs from the starting 30, so a restart would show; the trigger is still set and acts
    // as a second press.
    app->m_delay_move->countdown = 12;
    app->TitleLoopSeqMove(nullptr);
    EXPECT_EQ(app->m_delay_move->countdown, 12);
}

TEST_F(ApplicationFixture, StartInTheTitleLoopEndsTheSequenceAfterThirtyFramesWithOneGamesCost) {
    peers.scene = 3;
    // Credit and last seen count agree, so no coin arrives and the press alone arms the move.
    peers.credit = app->m_coin = 1;
    EXPECT_EQ(app->RunSequence<clSeqPressStartThread>(), 24);
    // Armed in frame 2, expired 30 frames later.
    EXPECT_EQ(app->m_frame_count, 31);
    EXPECT_EQ(peers.enoughCoins, 1);
    EXPECT_FALSE(app->IsAttractGameStart());
    EXPECT_FLOAT_EQ(peers.getFade(), 0.0f);
}
