// The coin unit with the real operator store: the bookkeeping's totals and
// the coin file, across restarts and a process killed while it counts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cstring>
#include <memory>

#include "common/Locale.h"
#include "support/TestSupport.h"
#include "system/Coin.h"
#include "system/CoinPeers.h"
#include "system/SystemR5.h"
#include "system/r5Jvio.h"
#include "testmode/TestMode.h"
#include "testmode/TestModePeers.h"

namespace {

// Each test runs inside its own temporary directory with both save folders made beforehand, so
// relative save paths land there and no test sees another's files. The zeroed record, status 2 and
// the raised flag stand for a link that is up and has answered, which the coin unit needs before
// it counts.
class CoinBookKeepingTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* d : {"save0/testmode", "save1/testmode"})
            boost::filesystem::create_directories(m_dir.file(d));
        m_cwd.reset(new nsTest::clScopedCwd(m_dir.path()));
        std::memset(&r5jvio[1], 0, sizeof r5jvio[1]);
        r5jvio[1].status = 2;
        clSystemR5::sm_jamma_flag = true;
    }
    void TearDown() override {
        // The store is destroyed while its directory is still the working one. m_dir is declared
        // first and so destroyed last, after everything that may use the files.
        m_store.reset();
        clSystemR5::sm_jamma_flag = false;
        m_cwd.reset();
    }
    // The returned reference lives only until the next Start() or TearDown(), so a test that
    // restarts must use the new one.
    clTestMode& Start() {
        // A lone reset(new clTestMode) would construct the second store while the first is still
        // alive; a restart needs the old one gone first.
        m_store.reset();
        m_store.reset(new clTestMode);
        return *m_store;
    }
    static void SetCoins(int n) {
        r5jvio[1].coin[0].coin = static_cast<uint16_t>(n);
        // An unconfirmed reading would only serve as a reference and credit nothing.
        r5jvio[1].coin[0].confirmed = 1;
    }

    nsTest::clTempDir m_dir;
    std::unique_ptr<nsTest::clScopedCwd> m_cwd;
    clLocale m_locale;
    std::unique_ptr<clTestMode> m_store;
};

TEST_F(CoinBookKeepingTest, CoinsRaiseTheBookKeepingAndTheCoinFileAndOptionsReachTheCoinUnit) {
    clTestMode& t = Start();
    // 100 is in place before the coin unit exists, so it becomes the reference and 103 later
    // counts as 3 coins.
    SetCoins(100);
    {
        // The inner scope ends the coin unit before the second Start() replaces the store.
        clCoin coin;
        coin.update();
        SetCoins(103);
        r5jvio[1].service[0].service = 1;
        coin.update();
        EXPECT_EQ(t.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN], 3);
        EXPECT_EQ(t.m_bookKeeping1[clTestMode::BK1_TOTAL_SERVICE], 1);
        r5jvio[1].service[0].service = 2;
        coin.update();
        EXPECT_EQ(t.m_bookKeeping1[clTestMode::BK1_TOTAL_SERVICE], 2);

        // The store's coin options and its reading of the credits go to the coin unit.
        clTestModePeers::get().setCost(1, 4);
        clTestModePeers::get().setFreePlay(true);
        EXPECT_EQ(coin.getCost(COIN_COST_CONTINUE), 4);
        EXPECT_TRUE(coin.isFreePlay());
        // 3 coins plus 2 service presses make 5; the service share alone is 2.
        EXPECT_EQ(clTestModePeers::get().getCoin(0), 5);
        EXPECT_EQ(clTestModePeers::get().getServiceOnly(0), 2);
    }
    // A restart: the totals come back from the coin file, the credits do not,
    // and the board's unchanged counter adds nothing.
    clTestMode& u = Start();
    u.LoadCoin();
    EXPECT_EQ(u.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN], 3);
    EXPECT_EQ(u.m_bookKeeping1[clTestMode::BK1_TOTAL_SERVICE], 2);
    // The record still reads 103 coins and 2 presses. The new unit takes them as its reference, so
    // five updates add nothing.
    clCoin again;
    for (int i = 0; i < 5; ++i) again.update();
    EXPECT_EQ(again.getCoin(0), 0);
    EXPECT_EQ(u.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN], 3);
}

// The store is up before the coin unit: a restart keeps the operator's prices.
TEST_F(CoinBookKeepingTest, TheCoinUnitStartsWithTheStoredCoinOptions) {
    clTestMode& t = Start();
    t.m_gameCost = 4;
    t.m_continueCost = 3;
    t.m_freePlay = 5;
    ASSERT_TRUE(t.SaveCoinParam());
    Start();
    // Neither setCost() nor update() is called here, so the prices must arrive during
    // construction.
    clCoin coin;
    EXPECT_EQ(coin.getCost(COIN_COST_GAME), 4);
    EXPECT_EQ(coin.getCost(COIN_COST_CONTINUE), 3);
    EXPECT_TRUE(coin.isFreePlay());
}

// The child reports n only after update() has returned, so each number the parent reads belongs to
// a coin already saved. If 57 is the last one reported, the file holds 57, or 58 when the kill
// fell between that save and its report.
TEST_F(CoinBookKeepingTest, AProcessKilledWhileCountingLosesAtMostTheLastCoin) {
    Start();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        SetCoins(0);
        clCoin coin;
        coin.update();
        for (int32_t n = 1;; ++n) {
            SetCoins(n);
            coin.update();  // counts and saves
            if (write(fds[1], &n, sizeof n) != sizeof n) _exit(3);
        }
    }
    // With the parent's write end left open, the draining loop below would never see the end of
    // the pipe.
    close(fds[1]);
    int32_t last = 0, n;
    while (last < 30 && read(fds[0], &n, sizeof n) == sizeof n) last = n;
    // The child may have run past 30 by now. What is left in the pipe is read after the kill, so
    // that last is the newest report.
    kill(child, SIGKILL);
    while (read(fds[0], &n, sizeof n) == sizeof n) last = n;
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Death by signal rules out the child's own _exit(3) after a failed write.
    ASSERT_TRUE(WIFSIGNALED(status));

    clTestMode& t = Start();
    t.LoadCoin();
    EXPECT_GE(t.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN], last);
    EXPECT_LE(t.m_bookKeeping1[clTestMode::BK1_TOTAL_COIN], last + 1);
}

}  // namespace
