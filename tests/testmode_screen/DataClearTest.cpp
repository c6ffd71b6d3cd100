/*
 * Drives the data clear screen by switch presses, as an operator would, and checks the message it
 * draws, the values left in the store and what Reload reads back from the files. Prepare first
 * fills both groups with values unlike their cleared state, then Answer picks an item and confirms
 * or declines. KillAll ends the screen before the files are read again. Further tests make saves
 * fail, or end the screen during the wait that precedes the last kind of clear.
 */
#include "ScreenFixture.h"
#include "SaveFault.h"
#include "testmode_screen/SeqTestModeDataClear.h"
#include "testmode_screen/SeqTestModeScreens.h"

using namespace nsScreenTest;

namespace {

class DataClear : public clScreenTest {
protected:
    // Opens the question on `item` and answers it; true: YES.
    void Answer(clFiber* f, int item, bool yes) {
        // The menu opens on EXIT and wraps to its top row, so item 0 takes one press and item 3
        // takes four.
        Press(SW_DOWN, f, item + 1);  // EXIT -> item
        Press(SW_ENTER, f);
        // The question starts on NO, so ENTER without this step declines.
        if (yes) Press(SW_DOWN, f);
        // A single held frame instead of Press: the caller runs the next one and so decides how
        // far the screen gets before it is looked at.
        Frame(SW_ENTER, f);
    }
    void Prepare() {
        m_store->m_bookKeeping1[clTestMode::BK1_TOTAL_COIN] = 7;
        m_store->m_bookKeeping2[clTestMode::BK2_PLAY_COUNT] = 9;
        ASSERT_TRUE(m_store->SaveParamBK1());
        ASSERT_TRUE(m_store->SaveParamBK2());
        m_coin->addCoin(0, 7);
        ASSERT_TRUE(m_store->SaveCoin());
        // 5 and 1 differ from the 2 and 0 that MenuCleared looks for, so a clear that did nothing
        // cannot pass for one that worked.
        m_store->m_gameCost = 5;
        m_store->m_freePlay = 1;
        ASSERT_TRUE(m_store->SaveCoinParam());
    }
    bool BookKeepingCleared(const clTestMode& s) const {
        return s.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN] == 0 && s.m_bookKeeping2[clTestMode::BK2_PLAY_COUNT] == 0;
    }
    bool MenuCleared(const clTestMode& s) const { return s.m_gameCost == 2 && s.m_freePlay == 0; }
};

}  // namespace

TEST_F(DataClear, NoClosesTheQuestionAndClearsNothing) {
    Prepare();
    auto* f = Start<clSeqTestModeDataClearThread>();
    Frame(0, f);
    Answer(f, 1, false);
    Frame(0, f);
    EXPECT_EQ(TextAt(160 + 330 + 60, 180), "");
    EXPECT_FALSE(MenuCleared(*m_store));
    KillAll();
    EXPECT_FALSE(MenuCleared(Reload()));
}

TEST_F(DataClear, YesClearsOneGroupInMemoryAndInItsFiles) {
    struct {
        int item;
        bool bookKeeping, menu;
    } cases[] = {{0, true, false}, {1, false, true}};
    for (const auto& c : cases) {
        Prepare();
        auto* f = Start<clSeqTestModeDataClearThread>();
        Frame(0, f);
        Answer(f, c.item, true);
        Frame(0, f);
        const float y = c.item == 0 ? 130 : 180;
        unsigned colour = 0;
        EXPECT_EQ(TextAt(160 + 330 + 60, y, &colour), "COMPLETE !") << c.item;
        EXPECT_EQ(colour, kGreen);
        EXPECT_EQ(BookKeepingCleared(*m_store), c.bookKeeping) << c.item;
        EXPECT_EQ(MenuCleared(*m_store), c.menu) << c.item;
        if (c.menu) {
            EXPECT_EQ(m_coin->getCost(COIN_COST_GAME), 2);
            EXPECT_FALSE(m_coin->isFreePlay());
        }
        KillAll();
        // After a power cycle: the totals come back from the coin file unless
        // it was rewritten with the clear.
        clTestMode& again = Reload();
        EXPECT_EQ(BookKeepingCleared(again), c.bookKeeping) << c.item;
        // BookKeepingCleared turns false as soon as one of its two values survives; this line asks
        // for the coin total by itself.
        EXPECT_EQ(again.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN] == 0, c.bookKeeping) << c.item;
        EXPECT_EQ(MenuCleared(again), c.menu) << c.item;
    }
}

TEST_F(DataClear, AFailedSaveShowsFailedAndKeepsTheLastGoodCopies) {
    Prepare();
    auto* f = Start<clSeqTestModeDataClearThread>();
    Frame(0, f);
    Press(SW_DOWN, f, 2);
    Press(SW_ENTER, f);
    Press(SW_DOWN, f);
    // Armed just for the confirming frame, in which the clear does its saves; Prepare has already
    // written good files by then.
    nsSaveFault::Arm(-1, nsSaveFault::ACTION_LIE);
    Frame(SW_ENTER, f);
    nsSaveFault::Disarm();
    Frame(0, f);
    unsigned colour = 0;
    EXPECT_EQ(TextAt(160 + 330 + 60, 180, &colour), "FAILED");
    EXPECT_EQ(colour, kRed);
    KillAll();
    EXPECT_EQ(Reload().m_gameCost, 5);
}

// One of the backup-memory clear's seven saves fails alone (a folder stands
// where its first copy goes): the screen must still show FAILED.
TEST_F(DataClear, EachBackupMemorySaveFailingAloneShowsFailed) {
    namespace fs = boost::filesystem;
    for (const char* file : {"coin_param.bin", "camset.bin", "testmode_game_options.bin", "sound_param.bin",
                             "camera_error.bin", "testmode_if_initialize.bin", "other_param.bin"}) {
        Prepare();
        const fs::path blocked = fs::path("save0/testmode") / file;
        fs::remove(blocked);
        // The folder gets content because a plain remove, or a rename over it, fails on a folder
        // that is not empty.
        fs::create_directories(blocked / "in_the_way");
        auto* f = Start<clSeqTestModeDataClearThread>();
        Frame(0, f);
        Answer(f, 1, true);
        Frame(0, f);
        unsigned colour = 0;
        EXPECT_EQ(TextAt(160 + 330 + 60, 180, &colour), "FAILED") << file;
        EXPECT_EQ(colour, kRed) << file;
        KillAll();
        // Frees the path again, so that the next pass has one blocked file and Prepare's saves go
        // through.
        fs::remove_all(blocked);
    }
}

TEST_F(DataClear, ACutDuringTheWaitDeletesNothing) {
    auto* f = Start<clSeqTestModeDataClearThread>();
    Frame(0, f);
    Answer(f, 3, true);
    for (int i = 0; i < 10; ++i) Frame(0, f);
    EXPECT_EQ(TextAt(160 + 330 + 60, 310), "INITIALIZING");
    // No player database here: a clear that ran would reach the merge hook.
    static int cleared = 0;
    nsTestMode::SetClearMergeSetting([] { ++cleared; });
    KillAll();
    EXPECT_EQ(cleared, 0);
    // The counter-check: left alone for 70 frames the clear reaches the hook exactly once, so the
    // 0 above is owed to the cut.
    auto* g = Start<clSeqTestModeDataClearThread>();
    Frame(0, g);
    Answer(g, 3, true);
    for (int i = 0; i < 70; ++i) Frame(0, g);
    EXPECT_EQ(cleared, 1);
    nsTestMode::SetClearMergeSetting(nullptr);
    KillAll();
}
