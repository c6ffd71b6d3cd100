/*
 * Runs the main menu and the coin, game, sound and data clear screens in fiber slots and checks
 * cursor moves, key repeat, value limits and what is saved. A test starts a screen, feeds it
 * switches one frame at a time, and reads the result from the text trace, the screen's own getters
 * or the store. Reload builds the store again from the files, which tells a saved value from one
 * held only in memory. The last test needs no fixture and checks the link wait's counting alone.
 */
#include <functional>
#include <vector>

#include "ScreenFixture.h"
#include "SaveFault.h"
#include "testmode_screen/SeqTestMode.h"
#include "testmode_screen/SeqTestModeCoinOption.h"
#include "testmode_screen/SeqTestModeDataClear.h"
#include "testmode_screen/SeqTestModeGameOptions.h"
#include "testmode_screen/SeqTestModeSoundTest.h"

using namespace nsScreenTest;

namespace {

// Frames (from 1) of a 100-frame hold on which `probe` changed to a new
// non-empty value.
std::vector<int> HoldSteps(clScreenTest& t, void (clScreenTest::*frame)(uint16_t, clFiber*), clFiber* f,
                           uint16_t sw, const std::function<std::string()>& probe) {
    // The baseline is taken before the hold, so a change on the very first frame is counted as
    // step 1.
    std::vector<int> steps;
    std::string last = probe();
    for (int i = 1; i <= 100; ++i) {
        (t.*frame)(sw, f);
        const std::string now = probe();
        // An empty probe leaves the last value as it was, so a text that vanishes for a while and
        // returns unchanged is not a step.
        if (!now.empty() && now != last) {
            steps.push_back(i);
            last = now;
        }
    }
    return steps;
}

}  // namespace

// Frame is protected in the base. Making it public here lets the tests take its address, and
// HoldSteps, a free function, calls it through that pointer.
class TestModeScreens : public clScreenTest {
public:
    using clScreenTest::Frame;
};

TEST_F(TestModeScreens, KeyRepeatStepsOverAHundredFrameHold) {
    // The first step comes on the press, the second on frame 40, and then one every 21 frames: 61,
    // 82, with 103 past the end of the hold. The coin editor and the data clear list repeat at the
    // same 21 but start on frames 50 and 30.
    const std::vector<int> list = {1, 40, 61, 82};
    {
        clSeqTestModeThread* menu = Start<clSeqTestModeThread>();
        Frame(0, menu);
        EXPECT_EQ(HoldSteps(*this, &TestModeScreens::Frame, menu, SW_DOWN,
                            [] {
                                return RedOf({"COIN OPTIONS", "GAME OPTIONS", "I/O TEST", "MONITOR TEST",
                                              "SOUND TEST", "BOOKKEEPING", "DATA CLEAR", "OTHERS"});
                            }),
                  list);
        KillAll();
    }
    {
        auto* coin = Start<clSeqTestModeCoinOptionThread>();
        Frame(0, coin);
        Press(SW_UP, coin, 3);  // EXIT -> GAME COST
        Press(SW_ENTER, coin);
        EXPECT_EQ(HoldSteps(*this, &TestModeScreens::Frame, coin, SW_UP, [] { return TextAt(570, 130); }),
                  (std::vector<int>{1, 50, 71, 92}));
        KillAll();
    }
    {
        auto* clear = Start<clSeqTestModeDataClearThread>();
        Frame(0, clear);
        EXPECT_EQ(HoldSteps(*this, &TestModeScreens::Frame, clear, SW_DOWN,
                            [] {
                                return RedOf({"BOOKKEEPING INITIALIZE", "MENU SETTING INITIALIZE",
                                              "PHOTO DATA INITIALIZE", "PROFILE DATA INITIALIZE", "EXIT"});
                            }),
                  (std::vector<int>{1, 30, 51, 72, 93}));
        KillAll();
    }
}

TEST_F(TestModeScreens, MainMenuWrapsAndReportsTheChosenItem) {
    m_store->m_mainMenuCursor = 0;
    auto* menu = Start<clSeqTestModeThread>();
    Frame(0, menu);
    EXPECT_EQ(RedOf({"COIN OPTIONS", "OTHERS"}), "COIN OPTIONS");
    EXPECT_EQ(m_store->m_errorOverlay, 1);
    EXPECT_TRUE(m_app->m_test_mode);
    Press(SW_UP, menu);
    EXPECT_EQ(RedOf({"COIN OPTIONS", "OTHERS"}), "OTHERS");
    Press(SW_DOWN, menu, 2);
    EXPECT_EQ(RedOf({"COIN OPTIONS", "GAME OPTIONS", "OTHERS"}), "GAME OPTIONS");
    Frame(SW_ENTER, menu);
    RunOut(menu);
    // The cursor is stored as an index from COIN OPTIONS at 0, so GAME OPTIONS is 1.
    EXPECT_EQ(m_store->m_mainMenuCursor, 1);
    EXPECT_EQ(m_app->m_next_seq, 0);
}

// Start costs, one key press in one editor, and the costs expected after it. The continue cost
// must not end above the game cost. From 3/3, game DOWN gives 2 and pulls continue to 2; from 5/5,
// continue UP gives 6 and lifts game to 6. At the ends the values wrap: continue goes from 19 to
// 1, but from 1 down to the game cost, so 7/1 becomes 7/7. Game wraps from 19 to 1 and takes
// continue 5 down to 1.
struct stCostCase {
    int game, cont;
    int item;      // 0 game cost editor, 1 continue cost editor
    uint16_t key;  // SW_UP or SW_DOWN
    int wantGame, wantCont;
};

TEST_F(TestModeScreens, CoinCostsStayCoupled) {
    const stCostCase cases[] = {
        {3, 3, 0, SW_DOWN, 2, 2},   {5, 5, 1, SW_UP, 6, 6},  {19, 19, 1, SW_UP, 19, 1},
        {7, 1, 1, SW_DOWN, 7, 7},   {19, 5, 0, SW_UP, 1, 1}, {1, 1, 0, SW_DOWN, 19, 1},
    };
    for (const stCostCase& c : cases) {
        m_store->m_gameCost = c.game;
        m_store->m_continueCost = c.cont;
        auto* coin = Start<clSeqTestModeCoinOptionThread>();
        Frame(0, coin);
        // Starting on EXIT, three steps up reach the game cost and two the continue cost. The same
        // count down leads back to EXIT after the edit.
        Press(SW_UP, coin, 3 - c.item);
        Press(SW_ENTER, coin);
        Press(c.key, coin);
        EXPECT_EQ(coin->gameCost(), c.wantGame) << c.game << "/" << c.cont;
        EXPECT_EQ(coin->continueCost(), c.wantCont) << c.game << "/" << c.cont;
        Press(SW_ENTER, coin);  // confirm: saved and applied at once
        EXPECT_EQ(m_store->m_gameCost, c.wantGame);
        EXPECT_EQ(m_coin->getCost(COIN_COST_CONTINUE), c.wantCont);
        Press(SW_DOWN, coin, 3 - c.item);
        Frame(0, coin);
        EXPECT_EQ(TextAt(570, 130), std::to_string(c.wantGame));
        Frame(SW_ENTER, coin);
        RunOut(coin);
    }
    // Defaults in green, others in yellow; free play OFF is the default.
    m_store->m_gameCost = 2;
    m_store->m_continueCost = 3;
    auto* coin = Start<clSeqTestModeCoinOptionThread>();
    Frame(0, coin);
    unsigned game = 0, cont = 0, free = 0;
    TextAt(570, 130, &game);
    TextAt(570, 160, &cont);
    EXPECT_EQ(TextAt(570, 190, &free), "OFF");
    EXPECT_EQ(game, kGreen);
    EXPECT_EQ(cont, kYellow);
    EXPECT_EQ(free, kGreen);
    KillAll();
}

TEST_F(TestModeScreens, UnconfirmedValuesAreSavedWhenTheTestSwitchEndsTheScreen) {
    {
        auto* coin = Start<clSeqTestModeCoinOptionThread>();
        Frame(0, coin);
        Press(SW_UP, coin);  // FREE PLAY
        Press(SW_ENTER, coin);
        Press(SW_UP, coin);  // ON, not confirmed
        KillAll();
    }
    {
        auto* game = Start<clSeqTestModeGameOptionsThread>();
        Frame(0, game);
        Press(SW_DOWN, game);  // PCB ID
        Press(SW_ENTER, game);
        Press(SW_UP, game);  // 2, not confirmed
        KillAll();
    }
    {
        auto* sound = Start<clSeqTestModeSoundTestThread>();
        Frame(0, sound);
        Press(SW_DOWN, sound);  // GAME
        Press(SW_ENTER, sound);
        Press(SW_UP, sound, 2);  // 12
        KillAll();
    }
    // The three screens were killed with their editors still open, so these values show that
    // ending a screen writes the pending edit to the files.
    clTestMode& store = Reload();
    EXPECT_EQ(store.m_freePlay, 1);
    EXPECT_EQ(store.m_pcbId, 2);
    EXPECT_EQ(store.m_volume[clTestMode::VOLUME_GAME], 12);
}

TEST_F(TestModeScreens, GameOptionsSkipsHiddenItemsWrapsValuesAndAlwaysReleasesTheLock) {
    auto* game = Start<clSeqTestModeGameOptionsThread>();
    Frame(0, game);
    // Positions 0, 1 and 4 are PCB ID, TOTAL MACHINES and EXIT. The cursor starts on EXIT, so the
    // first DOWN wraps to 0, and from 1 it jumps over the hidden 2 and 3 to 4.
    const std::vector<std::pair<uint16_t, int>> moves = {{SW_DOWN, 0}, {SW_DOWN, 1}, {SW_DOWN, 4},
                                                         {SW_UP, 1},   {SW_UP, 0},   {SW_UP, 4}};
    for (const auto& m : moves) {
        Press(m.first, game);
        EXPECT_EQ(game->cursor(), m.second);
    }
    // Held from TOTAL MACHINES: never PIN or NET GROUP.
    Press(SW_UP, game);
    // A hundred frames are long enough for the key repeat to set in, so the skipping is checked
    // for repeated steps as well as for single presses.
    for (int i = 0; i < 100; ++i) {
        Frame(SW_DOWN, game);
        EXPECT_NE(game->cursor(), 2);
        EXPECT_NE(game->cursor(), 3);
    }
    Frame(0, game);
    while (game->cursor() != 0) Press(SW_DOWN, game);
    Press(SW_ENTER, game);
    Press(SW_DOWN, game);  // 1 -> 4
    EXPECT_EQ(game->value(0), 4);
    Press(SW_UP, game);  // 4 -> 1
    EXPECT_EQ(game->value(0), 1);
    Press(SW_UP, game);
    Frame(SW_ENTER, game);  // confirm 2: the lock holds for 120 frames
    EXPECT_TRUE(m_app->m_no_error_check);
    EXPECT_EQ(Reload().m_pcbId, 2);
    for (int i = 0; i < 130; ++i) Frame(0, game);
    EXPECT_FALSE(m_app->m_no_error_check);

    // Killed during the wait: the destructor releases it.
    Press(SW_ENTER, game);  // the list is back on PCB ID
    // The press above opened the editor again; this one confirms the unchanged 2, which takes the
    // lock once more.
    Frame(SW_ENTER, game);
    EXPECT_TRUE(m_app->m_no_error_check);
    KillAll();
    EXPECT_FALSE(m_app->m_no_error_check);

    // Opened again, and after a restart: PCB 2 is on the screen.
    for (bool restart : {false, true}) {
        // The first pass opens the screen on the store already in memory, the second on one read
        // back from the files.
        if (restart) Reload();
        auto* again = Start<clSeqTestModeGameOptionsThread>();
        Frame(0, again);
        EXPECT_EQ(again->value(0), 2) << restart;
        KillAll();
    }
}

TEST(TestModeLinkWait, EndsWithinItsLimitAndCountsSeconds) {
    int frames = 0;
    std::vector<int> seconds;
    const int waited = nsTestMode::WaitLink(
        3600, 60, [] { return false; }, [&](int n) { seconds.push_back(n); }, [&] { ++frames; });
    // The wait stops one frame short of its limit, so 3600 gives 3599. At 60 frames to a second
    // that is 59 whole seconds, reported from 1 on.
    EXPECT_EQ(waited, 3599);
    EXPECT_EQ(frames, 3599);
    ASSERT_EQ(seconds.size(), 59u);
    EXPECT_EQ(seconds.front(), 1);
    EXPECT_EQ(nsTestMode::WaitLink(1200, 60, [] { return false; }, [](int) {}, [] {}), 1199);
    int polls = 0;
    // The condition turns true on the fourth poll, after three frames of waiting. It is polled
    // before the first wait too, which is why a link that is already done costs 0 frames.
    EXPECT_EQ(nsTestMode::WaitLink(1200, 60, [&] { return ++polls > 3; }, [](int) {}, [] {}), 3);
    EXPECT_EQ(nsTestMode::WaitLink(3600, 60, [] { return true; }, [](int) {}, [] {}), 0);
}
