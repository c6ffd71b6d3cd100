/*
 * Writes counter values into the board record and checks what the coin unit makes of them:
 * credits, totals, sounds, bookkeeping and saves. Coins count as the difference from a reference
 * reading, so many tests run one frame to settle it before they raise the counter. Frames() drives
 * update() while the recorder notes the calls that come out through the peers. The record, the
 * link flag and the peers are global, so the fixture sets them up before each test and takes the
 * flag and the peers back afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/Game.h"
#include "system/Coin.h"
#include "system/CoinPeers.h"
#include "system/SystemR5.h"
#include "system/r5Jvio.h"

namespace {

// Stands in for the sound, scene and bookkeeping side of the coin unit. Tests set zeroVolume and
// scene to steer its answers and read the counters to see what was called.
struct stRecorder : clCoinPeers {
    std::vector<std::pair<int, int>> sounds;  // frame, id
    int frame = 0;
    bool zeroVolume = false;
    int scene = 33;
    int attractFlags = 0;
    int bookCoin = 0, bookService = 0, saves = 0;

    void SNDOneshotPlay(int id) override { sounds.emplace_back(frame, id); }
    bool SNDIsPlayCoinZeroVolume() override { return zeroVolume; }
    void SetCoinInAttract() override { ++attractFlags; }
    int GetSceneNumber() override { return scene; }
    void AddBookKeepingCoin(int n) override { bookCoin += n; }
    void AddBookKeepingService(int n) override { bookService += n; }
    void SaveCoin() override { ++saves; }
};

// The board's counters are written straight into the game record, as the
// JVS tick would copy them.
class CoinTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&r5jvio[1], 0, sizeof r5jvio[1]);
        r5jvio[1].status = 2;  // the link has filled the record
        clSystemR5::sm_jamma_flag = true;
        clCoinPeers::set(&rec);
    }
    void TearDown() override {
        // The recorder is a member of the fixture, so the global pointer must be dropped before it
        // is destroyed.
        clCoinPeers::set(nullptr);
        clSystemR5::sm_jamma_flag = false;
    }
    // The frame number rises after each update(), so a sound is stamped with the frame of the
    // update that played it, counted from 0.
    void Frames(clCoin& coin, int n) {
        for (int i = 0; i < n; ++i) {
            coin.update();
            ++rec.frame;
        }
    }
    // A reading two answers agreed on.
    static void SetCoins(int n) {
        r5jvio[1].coin[0].coin = static_cast<uint16_t>(n);
        r5jvio[1].coin[0].confirmed = 1;
    }
    static void SetService(int n) { r5jvio[1].service[0].service = static_cast<uint16_t>(n); }
    stRecorder rec;
};

// Frame 0 settles the reference at 10. Frame 1 sees 13 and credits all 3 coins at once with a
// single save, while the sounds queue up and play at frames 1, 21 and 41.
TEST_F(CoinTest, CoinsBecomeCreditsWithOneSoundEach20FramesApart) {
    SetCoins(10);
    clCoin coin;
    Frames(coin, 1);
    EXPECT_EQ(coin.getCoin(0), 0);
    SetCoins(13);
    Frames(coin, 80);
    EXPECT_EQ(coin.getCoin(0), 3);
    EXPECT_EQ(coin.getTotalCoin(0), 3);
    EXPECT_EQ(coin.getCoinOnly(0), 3);
    EXPECT_EQ(rec.bookCoin, 3);
    EXPECT_EQ(rec.saves, 1);
    EXPECT_EQ(rec.sounds, (std::vector<std::pair<int, int>>{{1, 1}, {21, 1}, {41, 1}}));
}

// Construction already takes 10 as the reference, so the first update() credits 13 - 10 = 3, yet
// with one sound instead of three.
TEST_F(CoinTest, AnIncreaseSeenByTheFirstUpdateSoundsOnce) {
    SetCoins(10);
    clCoin coin;
    SetCoins(13);
    Frames(coin, 80);
    EXPECT_EQ(coin.getCoin(0), 3);
    EXPECT_EQ(rec.sounds.size(), 1u);
}

// Each case spoils the reading of 10 during construction and the first frame. The good 14 that
// follows then only becomes the reference, and 15 gives the one credit. Had 10 been accepted, 14
// would have credited 4 coins.
TEST_F(CoinTest, UncertainReadingsAreOnlyAReference) {
    const struct {
        const char* what;
        void (*spoil)();
    } cases[] = {
        {"pending increment", [] { r5jvio[1].coin[0].inc = 1; }},
        {"pending decrement", [] { r5jvio[1].coin[0].dec = 1; }},
        {"coin condition 3", [] { r5jvio[1].coin[0].status = 3; }},
        {"link not in use", [] { clSystemR5::sm_jamma_flag = false; }},
        {"record not filled yet", [] { r5jvio[1].status = 0; }},
        {"last request unanswered", [] { r5jvio[1].ct = 1; }},
        {"reading not yet confirmed", [] { r5jvio[1].coin[0].confirmed = 0; }},
    };
    for (const auto& c : cases) {
        std::memset(&r5jvio[1], 0, sizeof r5jvio[1]);
        r5jvio[1].status = 2;
        clSystemR5::sm_jamma_flag = true;
        SetCoins(10);
        c.spoil();
        clCoin coin;
        Frames(coin, 1);
        // Undoes whatever the case spoiled, in the coin entry as well as in the status, the
        // request counter and the link flag.
        std::memset(&r5jvio[1].coin[0], 0, sizeof r5jvio[1].coin[0]);
        r5jvio[1].status = 2;
        r5jvio[1].ct = 0;
        clSystemR5::sm_jamma_flag = true;
        SetCoins(14);
        Frames(coin, 1);
        EXPECT_EQ(coin.getCoin(0), 0) << c.what;
        SetCoins(15);
        Frames(coin, 1);
        EXPECT_EQ(coin.getCoin(0), 1) << c.what;
    }
}

// Credits and service credits stop at 255, at 1000 in the switch test,
// whether they come from the board's counters or are added by the game.
TEST_F(CoinTest, CreditCaps) {
    for (bool switchTest : {false, true}) {
        SCOPED_TRACE(switchTest);
        const int cap = switchTest ? 1000 : 255;
        SetCoins(0);
        SetService(0);
        clCoin coin;
        coin.SetTestModeSwitchTest(switchTest);
        Frames(coin, 1);
        // Without the switch test this starts at 254 coins and 253 service credits. Three more of
        // each would pass 255, so both stop there, and getCoin() gives their sum, 510.
        ASSERT_TRUE(coin.addCoin(0, cap - 1));
        ASSERT_TRUE(coin.addService(0, cap - 2));
        SetCoins(3);
        SetService(3);
        Frames(coin, 1);
        EXPECT_EQ(coin.getServiceOnly(0), cap);
        EXPECT_EQ(coin.getCoin(0), 2 * cap);
        EXPECT_EQ(coin.getTotalCoin(0), 3) << "the totals count every coin";
        EXPECT_EQ(coin.getTotalService(0), 3);

        const struct {
            int start, add, want;
        } adds[] = {{0, cap + 50, cap}, {cap - 2, 5, cap}, {cap, 1, cap}, {cap - 1, 1, cap}, {10, 7, 17}};
        for (const auto& a : adds) {
            clCoin added;
            added.SetTestModeSwitchTest(switchTest);
            ASSERT_TRUE(added.addCoin(0, a.start));
            ASSERT_TRUE(added.addService(0, a.start));
            // Adding succeeds even when the cap cuts the result: 253 + 5 returns true and leaves
            // 255.
            EXPECT_TRUE(added.addCoin(0, a.add));
            EXPECT_TRUE(added.addService(0, a.add));
            EXPECT_EQ(added.getServiceOnly(0), a.want) << a.start << " + " << a.add;
            // getCoin() includes the service credits; taking them off leaves the coins alone.
            EXPECT_EQ(added.getCoin(0) - added.getServiceOnly(0), a.want) << a.start << " + " << a.add;
        }
    }
}

TEST_F(CoinTest, PaymentTakesServiceCreditsFirst) {
    clCoin coin;
    // The amount comes first and the index second, the reverse of addCoin().
    coin.setServiceOnly(1, 0);
    coin.addCoin(0, 3);
    // The game costs 2 here: the service credit and one of the 3 coins pay for it, which leaves 2
    // coins.
    EXPECT_TRUE(coin.enoughCoin(0, COIN_COST_GAME));
    EXPECT_EQ(coin.getServiceOnly(0), 0);
    EXPECT_EQ(coin.getCoin(0), 2);
    EXPECT_EQ(coin.getUseCoin(0), 2);

    coin.addCoin(0, -1);
    EXPECT_FALSE(coin.checkCoin(0, COIN_COST_CONTINUE));
    EXPECT_FALSE(coin.enoughCoin(0, COIN_COST_CONTINUE));
    EXPECT_EQ(coin.getCoin(0), 1);
    // Taking 2 from 1 is refused as a whole, not cut to zero.
    EXPECT_FALSE(coin.addCoin(0, -2)) << "never below zero";
    EXPECT_EQ(coin.getCoin(0), 1);

    coin.setFreePlay(true);
    EXPECT_TRUE(coin.enoughCoin(0, COIN_COST_CONTINUE));
    EXPECT_EQ(coin.getCoin(0), 1);
}

TEST_F(CoinTest, JamBootModeAndAFallingCounterCountNothing) {
    SetCoins(5);
    clCoin coin;
    Frames(coin, 1);

    r5jvio[1].coin[0].status = 1;  // jam
    Frames(coin, 1);
    // The reference follows the counter through the jam, so 7 is old news once the jam clears.
    SetCoins(7);
    Frames(coin, 1);
    EXPECT_EQ(coin.getError(0), 1);
    EXPECT_EQ(coin.getCoin(0), 0);
    r5jvio[1].coin[0].status = 0;
    Frames(coin, 1);
    EXPECT_EQ(coin.getError(0), 0);
    EXPECT_EQ(coin.getCoin(0), 0) << "coins during the jam are not taken afterwards";

    coin.setBootMode(true);
    SetCoins(9);
    // 30 frames are more than the 20-frame gap between sounds, so a delayed sound would show up
    // too.
    Frames(coin, 30);
    coin.setBootMode(false);
    Frames(coin, 30);
    EXPECT_EQ(coin.getCoin(0), 0);
    EXPECT_TRUE(rec.sounds.empty());

    // A falling counter gives no credit but becomes the new reference, so 3 after 2 counts as one
    // coin.
    SetCoins(2);  // the board was reset
    Frames(coin, 1);
    SetCoins(3);
    Frames(coin, 1);
    EXPECT_EQ(coin.getCoin(0), 1);
    EXPECT_EQ(coin.getTotalCoin(0), 1);
}

TEST_F(CoinTest, ARestartNeverCountsACoinTwiceAndCreditsAreNotKept) {
    SetCoins(20);
    {
        clCoin coin;
        Frames(coin, 1);
        SetCoins(22);
        Frames(coin, 1);
        EXPECT_EQ(coin.getCoin(0), 2);
    }
    EXPECT_EQ(rec.bookCoin, 2);
    // The counter still reads 22, which the second unit takes as its own reference.
    clCoin again;
    Frames(again, 10);
    EXPECT_EQ(again.getCoin(0), 0);
    EXPECT_EQ(rec.bookCoin, 2);
    EXPECT_EQ(rec.saves, 1);
}

TEST_F(CoinTest, ServicePressesAndTheirSounds) {
    SetCoins(0);
    clCoin coin;
    Frames(coin, 1);
    rec.zeroVolume = true;
    rec.scene = 3;  // attract
    SetService(1);
    SetCoins(1);
    Frames(coin, 1);
    EXPECT_EQ(coin.getServiceOnly(0), 1);
    EXPECT_EQ(coin.getCoin(0), 2);
    EXPECT_EQ(coin.getTotalService(0), 1);
    EXPECT_EQ(rec.bookService, 1);
    EXPECT_EQ(rec.sounds, (std::vector<std::pair<int, int>>{{1, 0}, {1, 30}}))
        << "both at once, zero-volume ids";
    EXPECT_EQ(rec.attractFlags, 2);

    // Scene 22 counts without saving; the sound test credits without bookkeeping.
    rec.scene = 22;
    SetCoins(2);
    Frames(coin, 1);
    // Both saves date from the frame with the coin and the service press; scene 22 adds none.
    EXPECT_EQ(rec.saves, 2);
    coin.setSoundTestMode(true);
    SetCoins(3);
    SetService(2);
    Frames(coin, 1);
    // 3 coins and 1 service credit. Bookkeeping stays at 2 because the third coin came during the
    // sound test.
    EXPECT_EQ(coin.getCoin(0), 4);
    EXPECT_EQ(rec.bookCoin, 2);
    EXPECT_EQ(coin.getServiceOnly(0), 1) << "service presses are ignored in the sound test";
}

TEST_F(CoinTest, TestModeAndClearRequests) {
    clCoin coin;
    coin.addCoin(0, 4);
    coin.setServiceOnly(2, 0);
    coin.setTestMode(true, 0, true);
    coin.clear();
    Frames(coin, 1);
    EXPECT_EQ(coin.getCoin(0), 6) << "credits stay in test mode";
    SetCoins(5);
    Frames(coin, 1);
    EXPECT_EQ(coin.getCoin(0), 6);
    EXPECT_TRUE(coin.addCoin(0, 7)) << "no change in test mode";
    EXPECT_EQ(coin.setTestMode(false, 0, true), 0);
    coin.setServiceOnly(0, 0);
    coin.setClearCoinFlag(false);
    // With the service credits set to 0 this sum is coins alone, so the 4 added at the start are
    // gone as well.
    EXPECT_EQ(coin.getCoin(0), 0);
    Frames(coin, 1);
    EXPECT_EQ(coin.getCoin(0), 0) << "coins of the test mode are never credited";

    // A clear stays pending while service credits are held.
    coin.addCoin(0, 2);
    coin.setServiceOnly(1, 0);
    coin.clear();
    Frames(coin, 3);
    EXPECT_EQ(coin.getCoin(0), 3);
    // Once the last service credit is gone, the clear requested earlier takes the 2 coins on the
    // next frame.
    coin.setServiceOnly(0, 0);
    Frames(coin, 1);
    EXPECT_EQ(coin.getCoin(0), 0);
}

TEST(CoinPeersTest, TheDefaultReadsTheGameScene) {
    EXPECT_EQ(clCoinPeers::get().GetSceneNumber(), 0);
    // Constructing the game is enough for the default peers to find its scene; before that they
    // answer 0.
    clGame game;
    game.m_scene = static_cast<enGameScene>(5);
    EXPECT_EQ(clCoinPeers::get().GetSceneNumber(), 5);
}

}  // namespace
