#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MenuTestSupport.h"
#include "seq/util/menu/common/CreditConsole.h"
#include "system/Coin.h"

namespace {

class CreditConsoleTest : public nsTest::clMenuTest {
protected:
    void Set(int cost, int coins, bool freePlay = false) {
        m_coin.setFreePlay(freePlay);
        m_coin.setCost(COIN_COST_GAME, cost);
        m_coin.setServiceOnly(coins, 0);
    }
    static bool Has(const std::vector<int>& ids, int image) {
        return std::find(ids.begin(), ids.end(), image) != ids.end();
    }
    // Images the console enters after one update.
    std::vector<int> Step(clCreditConsole& c) {
        c.Update();
        return Frame([&] { c.Draw(); });
    }
    clCoin m_coin;
};

constexpr int kCredit0 = 722, kPrice0 = 924, kPrompt0 = 1160, kFreePlay = 1065, kCreditClip = 509;

TEST_F(CreditConsoleTest, CoinsAgainstThePrice) {
    const struct {
        int cost, coins;
        std::vector<int> shown;   // digits and pictures that must be entered
        std::vector<int> absent;  // and that must not
        bool prompt;
    } cases[] = {
        // price 3, no coin: "0/3", the price "3", no prompt
        {3, 0, {kCredit0 + 0, kCredit0 + 3, kPrice0 + 3}, {kPrompt0 + 3, kFreePlay}, false},
        // price 12, 5 coins: "05/12" and "7 more"
        {12, 5, {kCredit0 + 0, kCredit0 + 5, kCredit0 + 1, kCredit0 + 2, kPrompt0 + 7}, {kFreePlay}, true},
        // 7 coins at price 9: the tens of the coin count stay empty
        {9, 7, {kCredit0 + 7, kCredit0 + 9, kPrompt0 + 2}, {kCredit0 + 0}, true},
        // 123 coins at a one-digit price read 99
        {5, 123, {kCredit0 + 9, kCredit0 + 5}, {kCredit0 + 1, kCredit0 + 2}, false},
    };
    for (const auto& c : cases) {
        Set(c.cost, c.coins);
        clCreditConsole console(0);
        const std::vector<int> ids = Step(console);
        for (int id : c.shown) EXPECT_TRUE(Has(ids, id)) << c.cost << "/" << c.coins << ": " << id;
        for (int id : c.absent) EXPECT_FALSE(Has(ids, id)) << c.cost << "/" << c.coins << ": " << id;
        EXPECT_EQ(console.moreCoinsShown, c.prompt) << c.cost << "/" << c.coins;
    }
}

TEST_F(CreditConsoleTest, CoinsOneByOneUpToACredit) {
    Set(3, 0);
    clCreditConsole console(0);
    EXPECT_FALSE(console.moreCoinsShown);
    m_coin.setServiceOnly(1, 0);
    EXPECT_TRUE(Has(Step(console), kPrompt0 + 2)) << "2 more";
    m_coin.setServiceOnly(3, 0);
    Step(console);
    EXPECT_FALSE(console.moreCoinsShown);
    // At the next change of turn the price display shows its credit clip.
    bool creditClip = false;
    for (int i = 0; i < 400 && !creditClip; ++i) creditClip = Has(Step(console), kCreditClip);
    EXPECT_TRUE(creditClip);
}

TEST_F(CreditConsoleTest, FreePlayAndAPriceOfZeroShowFreePlay) {
    for (const bool zeroPrice : {false, true}) {
        Set(zeroPrice ? 0 : 3, 1, !zeroPrice);
        clCreditConsole console(0);
        std::vector<int> ids = Step(console);
        EXPECT_TRUE(Has(ids, kFreePlay)) << zeroPrice;
        EXPECT_TRUE(Has(ids, kCreditClip)) << zeroPrice;
        for (int coins = 0; coins < 5; ++coins) {
            m_coin.setServiceOnly(coins, 0);
            Step(console);
            EXPECT_FALSE(console.moreCoinsShown) << zeroPrice << " " << coins;
        }
    }
}

TEST_F(CreditConsoleTest, WithoutCoinAndLinkOnlyTheCreditDisplayShows) {
    Set(12, 5);
    clCreditConsole console(0);
    console.showCoinAndLink = false;
    const std::vector<int> ids = Step(console);
    EXPECT_TRUE(Has(ids, kCredit0 + 5));
    EXPECT_FALSE(Has(ids, kPrompt0 + 7));
    EXPECT_FALSE(Has(ids, kPrice0 + 2));
    // The coin logic still runs: a completed credit hides the prompt.
    m_coin.setServiceOnly(12, 0);
    Step(console);
    EXPECT_FALSE(console.moreCoinsShown);
}

}  // namespace
