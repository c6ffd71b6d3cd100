#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "seq/util/menu/common/CreditConsole.h"
#include "system/Coin.h"

namespace {

class AnimeBaseTest : public nsTest::clMenuTest {};

// The credit display overrides only Update and Draw: every other slot of the
// base leaves its clip, selection and flags as they were.
TEST_F(AnimeBaseTest, UpdateDrawOnlyWidgetIgnoresTheOtherSlots) {
    clCoin coin;
    coin.setFreePlay(false);
    coin.setCost(COIN_COST_GAME, 3);
    clCredit2D w(0);
    cl2DAnimeBase& base = w;
    w.Update();
    const int frame = w.anime->getFrame();
    const unsigned flags = w.anime->getFlags();
    base.Restart();
    base.AppearFirst();
    base.LoopAnime();
    base.Init();
    base.Decide();
    base.Decide(true);
    base.Decide(false);
    base.Change(5);
    EXPECT_EQ(w.anime->getFrame(), frame);
    EXPECT_EQ(w.anime->getFlags(), flags);
    EXPECT_EQ(w.index, 1);
    EXPECT_FALSE(w.changePending);
    EXPECT_FALSE(w.decided);
    EXPECT_EQ(w.spriteManager->getDrawCount(), 0) << "it draws into the default manager only";
}

}  // namespace
