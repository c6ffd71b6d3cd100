// One credit over scripted screens: the order of a play's screens, the
// bookkeeping it counts and saves, the dummy ghost ids, continues, the play
// after a lost link, the play-time totals and the cache keys of every way out.
#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include "FlowFixture.h"
#include "game/ghost/GhostId.h"
#include "seq/SeqFlowShared.h"
#include "system/PlatformSetting.h"
#include "testmode/TestModeFile.h"

namespace {

using nsFlowTest::clFlowTest;

// Runs whole credits through SeqFlowApp with scripted screens in place of the real ones, then
// checks the store, the game state and the order of the screens. A test queues return codes by
// screen name in m_script.codes, and hooks m_script.action to change state or take a sample while
// that screen runs. Since the flow calls the screens in turn, a sample taken in a hook shows what
// was already charged or counted by that point. The tests after the fixture's own call the flow's
// rules directly with tables of inputs: dummy ghost numbers, the cabinet number, the battle entry
// and the continue.
class SeqFlowAppTest : public clFlowTest {
protected:
    void SetUp() override {
        clFlowTest::SetUp();
        m_app = new clApplication;
        stPlatformSetting platform;
        // The separators make the flow pick out the digits: 01234567890 keeps its last nine, which
        // gives the 234567890 expected in the dummy ghost id.
        platform.serial_number = "01234-567 890";
        nsPlatformSetting::Set(platform);
    }
    void TearDown() override {
        // The setting is global, so this cabinet's serial must not carry over into other tests.
        nsPlatformSetting::Set(stPlatformSetting());
        clFlowTest::TearDown();
    }
    int playCount() const { return m_store->m_bookKeeping2[clTestMode::BK2_PLAY_COUNT]; }
    clApplication* m_app = nullptr;
};

TEST_F(SeqFlowAppTest, ACreditRunsThePlayAndSavesItsBookkeeping) {
    m_store->m_usedCredits = 0;
    const int single = m_store->m_bookKeeping2[clTestMode::BK2_SINGLE];
    m_script.action["select"] = [&] { m_game->m_course = static_cast<enGameCourseId>(1); };
    EXPECT_EQ(SeqFlowApp(), 0);
    EXPECT_EQ(m_script.log, (std::vector<std::string>{"attract", "select", "photo", "single", "continue"}));
    EXPECT_EQ(playCount(), 1);
    EXPECT_EQ(m_store->m_bookKeeping2[clTestMode::BK2_SINGLE], single + 1);
    // Course 1 is counted in entry 17; course 2, used in the lost-link test, is counted in entry
    // 19.
    EXPECT_EQ(m_store->m_bookKeeping3[17], 1) << "CHICAGO";
    EXPECT_EQ(m_store->m_usedCredits, 0) << "the play-cost sum is reset at the end of the credit";
    EXPECT_EQ(m_game->m_carProgress, 1) << "a guest's step 0 becomes step 1";
    EXPECT_TRUE(m_game->m_gameOverPending) << "the next attract starts with the game-over screen";
    EXPECT_EQ(clGame::GetDummyGhostId(&m_game->m_player[0]), clGhostId(clGhostId::DMY, 430000, 234567890));
    // The store holds the next number to try, one past the 430000 just given out.
    EXPECT_EQ(m_store->m_dummyGhostId, 430001u);
    // The credit's saves are written beside the next screen: the disk is read after them.
    EXPECT_TRUE(nsTestModeFile::WaitSaves());
    for (const char* f : {"save0/testmode/bookkeeping2.bin", "save0/testmode/bookkeeping3.bin"})
        EXPECT_TRUE(boost::filesystem::exists(m_dir.file(f))) << f;
}

TEST_F(SeqFlowAppTest, ScreenCodesEndTheCreditWithoutItsSaves) {
    struct stCase {
        const char* what;
        std::map<std::string, std::deque<int>> codes;
        int result;
        std::vector<std::string> order;
    } cases[] = {
        {"the attract's test-mode code", {{"attract", {5}}}, 5, {"attract"}},
        {"a select menu code", {{"select", {5}}}, 5, {"attract", "select"}},
        {"a photo code", {{"photo", {24}}}, 24, {"attract", "select", "photo"}},
        {"the race fiber missing", {{"single", {1}}}, 1, {"attract", "select", "photo", "single"}},
        {"a continue screen code", {{"continue", {5}}}, 5, {"attract", "select", "photo", "single", "continue"}},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_script.log.clear();
        m_script.codes = c.codes;
        // The two hooks enter keys 7 and 5 in the middle of the credit, so a way out that forgets
        // to leave them fails the isEntered checks below. They stay set for every case, while log
        // and codes are replaced.
        m_script.action["select"] = [&] { enter(7); };
        m_script.action["single"] = [&] { enter(5); };
        const int before = playCount();
        EXPECT_EQ(SeqFlowApp(), c.result);
        EXPECT_EQ(m_script.log, c.order);
        EXPECT_EQ(playCount(), before);
        EXPECT_FALSE(isEntered(5));
        EXPECT_FALSE(isEntered(7));
    }
}

TEST_F(SeqFlowAppTest, AContinueRunsTheNextPlayKeepingTheDummyId) {
    int continues = 0;
    // True on the first continue screen and false on the second, so the credit has two plays and
    // then ends. That is why the screen runs twice but only one continue is counted.
    m_script.action["continue"] = [&] { m_game->m_continuePlay = continues++ == 0; };
    std::vector<bool> impossible;
    m_script.action["single"] = [&] { impossible.push_back(m_game->m_continueOption); };
    m_store->m_usedCredits = 0;
    std::vector<int> charged;
    // Sampled in the select screen, which shows that each play is charged before its select menu
    // opens.
    m_script.action["select"] = [&] { charged.push_back(m_store->m_usedCredits); };
    const int cost = m_store->m_gameCost;
    EXPECT_EQ(SeqFlowApp(), 0);
    EXPECT_EQ(continues, 2);
    EXPECT_EQ(m_store->m_bookKeeping1[clTestMode::BK1_CONTINUE_COUNT], 1);
    EXPECT_EQ(playCount(), 2);
    EXPECT_EQ(m_store->m_dummyGhostId, 430001u) << "one number for the credit";
    EXPECT_EQ(m_game->m_carProgress, 2) << "the step moves on with each play";
    EXPECT_EQ(charged, (std::vector<int>{cost, cost + m_store->m_continueCost}))
        << "a continue is charged the continue cost, not the game cost again";
}

TEST_F(SeqFlowAppTest, APinPlayerTakesNoDummyNumber) {
    // The flag is raised only in the select screen, so the flow has to decide on a dummy number
    // after that screen. The stored 0 means none was taken.
    m_script.action["select"] = [&] { m_game->m_pinPlayer = true; };
    SeqFlowApp();
    EXPECT_EQ(m_store->m_dummyGhostId, 0u);
}

TEST_F(SeqFlowAppTest, TheDressUpStepRunsOneToThirtySix) {
    // The select menu leaves the chosen car's stored step; the flow moves it on.
    for (const auto& c : {std::pair<int, int>{0, 1}, {1, 2}, {35, 36}, {36, 1}, {-4, 1}}) {
        m_script.action["select"] = [&] { m_game->m_carProgress = c.first; };
        SeqFlowApp();
        EXPECT_EQ(m_game->m_carProgress, c.second) << c.first;
    }
}

TEST_F(SeqFlowAppTest, ThePlayAfterALostLinkIsNotChargedAndRestoresTheCounters) {
    // The link drops while the continue screen waits: the credit plays again.
    int plays = 0;
    // Only the first continue screen loses the link, so the flow runs one replay and then ends
    // normally.
    m_script.action["continue"] = [&] { m_app->m_link_ended = plays++ == 0; };
    m_store->m_usedCredits = 0;
    m_script.action["select"] = [&] { m_game->m_course = static_cast<enGameCourseId>(2); };
    std::vector<int> london, charged;
    std::vector<bool> connectError;
    // Sampled in the photo screen, by which time the play has been charged and its course counted.
    // A replay that kept the lost play's count would show 2 here the second time.
    m_script.action["photo"] = [&] {
        london.push_back(m_store->m_bookKeeping3[19]);
        charged.push_back(m_store->m_usedCredits);
        connectError.push_back(m_app->m_link_force_error);
    };
    EXPECT_EQ(SeqFlowApp(), 0);
    EXPECT_EQ(plays, 2);
    EXPECT_EQ(london, (std::vector<int>{1, 1})) << "counted once: the lost play's count was restored";
    EXPECT_EQ(charged, (std::vector<int>{m_store->m_gameCost, m_store->m_gameCost}));
    EXPECT_EQ(connectError, (std::vector<bool>{false, true})) << "no battle rules after a lost link";
    EXPECT_EQ(m_store->m_bookKeeping3[19], 1);
}

TEST_F(SeqFlowAppTest, PlayTimeTotals) {
    struct stCase {
        const char* what;
        unsigned long long start;
        long long playSeconds;  // game clock
        // Moving the stored start back by 95 s makes the wall-clock play 95 s long without
        // waiting; moving it 1e6 s ahead makes the elapsed time negative.
        double wallShift;       // added to the stored wall-clock start
        int daySeconds;
        bool totalGrows;
    } cases[] = {
        {"a plain play", nsFlowTest::Epoch(2026, 6, 15, 12, 0, 0), 95, -95.0, 95, true},
        {"a play across midnight", nsFlowTest::Epoch(2026, 6, 15, 23, 59, 50), 20, 0.0, 20, false},
        {"a clock stepped back", nsFlowTest::Epoch(2026, 6, 15, 12, 0, 0), 30, 1e6, 30, false},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.what);
        nsFlowTest::g_clock = c.start;
        m_store->m_bookKeeping2[clTestMode::BK2_PLAY_SECONDS] = 0;
        m_store->m_totalPlaySeconds = 1000;
        // Two clocks are at work: the day's seconds come from the game clock and the total from
        // the wall clock. Across midnight, 23:59:50 plus 20 s must still give 20, while the total
        // hardly moves because the stored start wasn't shifted. The total is checked against
        // bounds, since the test's own running time adds to it: 1000 + 95 gives at least 1095, and
        // no growth stays under 1002.
        m_script.action["continue"] = [&] {
            nsFlowTest::g_clock += c.playSeconds;
            m_store->m_playStartWallSeconds += c.wallShift;
        };
        SeqFlowApp();
        EXPECT_EQ(m_store->m_bookKeeping2[clTestMode::BK2_PLAY_SECONDS], c.daySeconds);
        if (c.totalGrows)
            EXPECT_GE(m_store->m_totalPlaySeconds, 1095u);
        else
            EXPECT_LT(m_store->m_totalPlaySeconds, 1002u);
    }
}

// Search callback: context points to the vector of held numbers. Only the number is compared, not
// the id's type or cabinet.
bool Used(const clGhostId& id, void* context) {
    const auto* taken = static_cast<const std::vector<uint32_t>*>(context);
    for (uint32_t n : *taken)
        if (id.m_number == n) return true;
    return false;
}

// Numbers run from 430000 to 439999 and wrap. With 439999 stored and both 439999 and 430000 held,
// the search passes over the two, returns 430001 and stores 430002 as next. When all 10000 are
// held it stops after one round and returns the last one tried, rather than looping for ever.
TEST(SeqFlowDummyIdTest, SearchFromTheStoredNumber) {
    std::vector<uint32_t> all;
    for (uint32_t n = 430000; n < 440000; ++n) all.push_back(n);
    struct stCase {
        const char* what;
        uint32_t stored;
        std::vector<uint32_t> taken;
        uint32_t number, next;
    } cases[] = {
        {"a fresh store starts at the base", 0, {}, 430000, 430001},
        {"the next number", 430123, {}, 430123, 430124},
        {"the last number wraps to the base", 439999, {}, 439999, 430000},
        {"a stored value above the range starts at the base", 440000, {}, 430000, 430001},
        {"a stored value far above the range", 999999, {}, 430000, 430001},
        {"numbers stored players hold are passed over", 430000, {430000, 430001}, 430002, 430003},
        {"the wrap passes over held numbers too", 439999, {439999, 430000}, 430001, 430002},
        {"every number held: the last one tried", 430000, all, 439999, 430000},
    };
    for (const stCase& c : cases) {
        // Starts at 0, outside the range, so a call that doesn't write the next number fails.
        uint32_t next = 0;
        const clGhostId id = nsSeqFlow::NextDummyGhostId(c.stored, 430000, 77, &Used,
                                                         const_cast<std::vector<uint32_t>*>(&c.taken), &next);
        EXPECT_EQ(id, clGhostId(clGhostId::DMY, static_cast<int>(c.number), 77)) << c.what;
        EXPECT_EQ(next, c.next) << c.what;
    }
}

// Non-digits are dropped and the last nine digits kept, which always fits in 32 bits: A1B2 gives
// 12, and thirteen nines give 999999999. No digits at all gives 0.
TEST(SeqFlowDummyIdTest, CabinetNumberFromTheSerial) {
    const std::pair<const char*, uint32_t> cases[] = {
        {"01234-567 890", 234567890u}, {"000000 000000", 0u}, {"", 0u},         {"AB-CD", 0u},
        {"A1B2", 12u},                 {"123456789", 123456789u}, {"9999999999999", 999999999u},
    };
    for (const auto& c : cases) EXPECT_EQ(nsSeqFlow::SerialCabinetNumber(c.first), c.second) << c.first;
}

// A lost link is decided first and leaves the miss count alone. Without agreement the count goes
// up before it is compared, so 49 becomes 50 and keeps the entry, while 50 becomes 51 and
// withdraws it. Agreement with two cabinets clears the count; agreement alone does not.
TEST(SeqFlowRulesTest, BattleEntryOffer) {
    using nsSeqFlow::emBattleOffer;
    struct stCase {
        const char* what;
        bool lost, agree;
        int found, miss;
        emBattleOffer offer;
        int missAfter;
    } cases[] = {
        {"a lost link withdraws the entry", true, true, 3, 7, nsSeqFlow::OFFER_OFF, 7},
        {"without agreement the entry stays at first", false, false, 2, 0, nsSeqFlow::OFFER_KEEP, 1},
        {"the 50th miss still keeps it", false, false, 2, 49, nsSeqFlow::OFFER_KEEP, 50},
        {"the 51st miss withdraws it", false, false, 2, 50, nsSeqFlow::OFFER_OFF, 51},
        {"two cabinets found offer a battle", false, true, 2, 30, nsSeqFlow::OFFER_ON, 0},
        {"alone: no battle", false, true, 1, 30, nsSeqFlow::OFFER_OFF, 30},
    };
    for (const stCase& c : cases) {
        // A copy, because the rule updates the count through the pointer and the table is const
        // here.
        int miss = c.miss;
        EXPECT_EQ(nsSeqFlow::BattleEntryOffer(c.lost, c.agree, c.found, &miss), c.offer) << c.what;
        EXPECT_EQ(miss, c.missAfter) << c.what;
    }
}

// A continue is blocked when the credits are below the cost and either the coin error is 1 or the
// service flag is set. Credits equal to the cost are enough, and neither coin error 2 nor 0 blocks
// by itself.
TEST(SeqFlowRulesTest, ContinueImpossible) {
    struct stCase {
        int coinError;
        bool service;
        int credits, cost;
        bool impossible;
    } cases[] = {
        {1, false, 1, 2, true},  {0, true, 0, 2, true},   {1, false, 2, 2, false},
        {0, false, 0, 2, false}, {2, false, 0, 2, false}, {1, true, 5, 2, false},
    };
    for (const stCase& c : cases)
        EXPECT_EQ(nsSeqFlow::ContinueImpossible(c.coinError, c.service, c.credits, c.cost), c.impossible)
            << c.coinError << " " << c.service << " " << c.credits;
}

}  // namespace
