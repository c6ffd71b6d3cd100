// The attract loop over scripted screens: which screens run in which loop,
// how each code is handled, and the two background fibers on every way out.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "seq/AttractFixture.h"
#include "seq/SeqFlowAttract.h"
#include "seq/SeqGhostMergeThread.h"
#include "system/Coin.h"

namespace {

// Each scripted screen logs its name, steps the background fibers once (as a
// real screen's frame would) and returns the next code of its queue (0 when
// empty). A screen may raise the coin-check flag while it runs.
struct stScript {
    std::vector<std::string> log;
    std::map<std::string, std::deque<int>> codes;
    std::string coinDuring;  // screen during which a coin is counted
    clApplication* app = nullptr;
    int aliveMerge = 0, aliveCommon = 0;  // background fibers seen by the screens
};
stScript s;

int Screen(const char* name) {
    s.log.emplace_back(name);
    for (const stFiberControl& c : s.app->m_fiber) {
        if (!nsFiber::IsLive(c.state)) continue;
        const clFiber* f = reinterpret_cast<const clFiber*>(c.storage);
        if (dynamic_cast<const clSeqGhostMergeThread*>(f)) ++s.aliveMerge;
        if (dynamic_cast<const clSeqAttractCommonThread*>(f)) ++s.aliveCommon;
    }
    s.app->Run();
    if (s.coinDuring == name)
        if (clCoin* coin = teSingleton<clCoin>::getInstance()) coin->setcheckCoinFlag(true);
    std::deque<int>& q = s.codes[name];
    if (q.empty()) return 0;
    const int code = q.front();
    q.pop_front();
    return code;
}

class SeqFlowAttractTest : public nsTest::clAttractTest {
protected:
    void SetUp() override {
        SetUpBed(false);
        s = stScript();
        s.app = m_app.get();
        nsSeqFlowAttract::stScreens& run = nsSeqFlowAttract::Screens();
        run.gameOver = [] { return Screen("gameover"); };
        run.notice = [] {
            clGame::getInstance()->m_noticeShown = true;
            return Screen("notice");
        };
        run.logo = [] { return Screen("logo"); };
        run.makerLogo = [] { return Screen("maker"); };
        run.demo = [] { return Screen("demo"); };
        run.title = [] { return Screen("title"); };
        run.explanation3d = [] { return Screen("3d"); };
        run.waitingChallengers = [] { return Screen("waiting"); };
    }
    void TearDown() override {
        nsSeqFlowAttract::ResetScreens();
        delete m_coin;
        nsTest::clAttractTest::TearDown();
    }
    // After the attract: no background fiber left once the slots are reaped,
    // and no pointer to one in the game.
    void ExpectFibersEnded(const char* what) {
        EXPECT_EQ(m_game->m_attractCommon, nullptr) << what;
        Step(3);
        EXPECT_EQ(LiveFibers(), 0) << what;
    }
    clCoin* m_coin = nullptr;
};

TEST_F(SeqFlowAttractTest, ThreeLoopsRunTheirScreensByTheCodes) {
    // Loop 1: everything (notice and logo only here); the 3D explanation
    // returns 22, so loop 2 skips logos and demo; loop 2's title returns 53,
    // loop 3 starts with the maker logo and its demo ends the attract with 24.
    s.codes["3d"] = {22};
    s.codes["title"] = {0, 53};
    s.codes["demo"] = {0, 24};
    EXPECT_EQ(SeqFlowAttract(), 0);
    const std::vector<std::string> want = {"notice", "logo",  "maker", "demo", "title",
                                           "3d",     "title", "maker", "demo"};
    EXPECT_EQ(s.log, want);
    EXPECT_EQ(m_app->m_attract_state, 1);
    EXPECT_FALSE(m_game->m_logoFlag);
    EXPECT_FALSE(m_game->m_attractLoop);
    EXPECT_FALSE(m_attract->m_attractRun);
    EXPECT_EQ(s.aliveMerge, int(want.size()));
    EXPECT_EQ(s.aliveCommon, int(want.size()));
    ExpectFibersEnded("game start");
}

TEST_F(SeqFlowAttractTest, ACoinCountedDuringAScreenStartsTheGame) {
    m_coin = new clCoin;
    s.coinDuring = "title";
    s.codes["title"] = {53};  // whatever the screen returned
    EXPECT_EQ(SeqFlowAttract(), 0);
    const std::vector<std::string> want = {"notice", "logo", "maker", "demo", "title"};
    EXPECT_EQ(s.log, want);
    ExpectFibersEnded("coin");
}

TEST_F(SeqFlowAttractTest, EveryWayOutEndsTheBackgroundFibers) {
    const struct {
        const char* what;
        const char* screen;
        int code;
        int result;
    } cases[] = {
        {"test mode from a screen", "maker", 5, 5},
        {"other code from a screen", "title", 99, 99},
        {"test mode from the notice", "notice", 5, 5},
        {"game over code", "gameover", 7, 7},
    };
    for (const auto& c : cases) {
        s.log.clear();
        s.codes.clear();
        s.codes[c.screen] = {c.code};
        m_game->m_noticeShown = std::string(c.screen) != "notice";
        m_game->m_gameOverPending = std::string(c.screen) == "gameover";
        EXPECT_EQ(SeqFlowAttract(), c.result) << c.what;
        EXPECT_EQ(s.log.back(), c.screen) << c.what;
        ExpectFibersEnded(c.what);
    }
}

TEST_F(SeqFlowAttractTest, WaitingChallengersPathHandlesItsCodes) {
    // 23 from the title; the waiting screen's 53 goes to the loop top, its 5
    // leaves through the game-start exit with 5.
    s.codes["title"] = {23, 23};
    s.codes["waiting"] = {53, 5};
    EXPECT_EQ(SeqFlowAttract(), 5);
    const std::vector<std::string> want = {"notice",  "logo",  "maker", "demo",  "title",
                                           "waiting", "maker", "demo",  "title", "waiting"};
    EXPECT_EQ(s.log, want);
    EXPECT_EQ(static_cast<int>(m_game->m_scene), 7);
    ExpectFibersEnded("waiting");
}

TEST_F(SeqFlowAttractTest, GameOverComesFirstAfterAPlay) {
    m_game->m_gameOverPending = true;
    m_app->m_attract_state = 3;
    s.codes["demo"] = {24};
    EXPECT_EQ(SeqFlowAttract(), 0);
    EXPECT_EQ(s.log.front(), "gameover");
    EXPECT_FALSE(m_game->m_gameOverPending);
    EXPECT_EQ(m_app->m_attract_state, 0);
}

}  // namespace

namespace {

TEST_F(SeqFlowAttractTest, LinkMarkerShowsWhileAMergeFlagIsSet) {
    clSeqAttractCommonThread* common = m_app->CreateFiber<clSeqAttractCommonThread>();
    ASSERT_NE(common, nullptr);
    m_game->m_attractCommon = common;
    const struct {
        const char* what;
        bool running, receiving;
        int busy, queued;
        bool shown;
    } cases[] = {
        {"idle", false, false, 0, 0, false},          {"merge running", true, false, 0, 0, true},
        {"receiving", false, true, 0, 0, true},       {"slots busy", false, false, 2, 0, true},
        {"records queued", false, false, 0, 1, true}, {"all clear again", false, false, 0, 0, false},
    };
    for (const auto& c : cases) {
        m_game->m_mergeRunning = c.running;
        m_game->m_mergeReceiving = c.receiving;
        m_game->m_mergeSlotsBusy = c.busy;
        m_game->m_mergeQueued = c.queued;
        Step();
        EXPECT_EQ(common->IsMarkerShown(), c.shown) << c.what;
        EXPECT_TRUE(m_game->m_linkGroupAgree) << c.what;
    }
    KillAll();
    // The fiber's destructor cleared the game's pointer to it.
    EXPECT_EQ(m_game->m_attractCommon, nullptr);
}

}  // namespace
