/*
 * Sets faults and scene numbers in the fixture's fake peers, then checks how the coin error
 * handler and the application react. A fault seen by one update() raises the error, and a later
 * update() without it clears it; the scene decides whether the running fiber is kept or killed for
 * a return to the title.
 */
#include <gtest/gtest.h>

#include "system/ApplicationTestSupport.h"
#include "system/CoinErrorProc.h"

using nsTest::ApplicationFixture;

TEST_F(ApplicationFixture, CoinFaultOutsideTheScopeRaisesNothing) {
    clCoinErrorProc* coin = clCoinErrorProc::getInstance();
    peers.scene = 9;  // a race
    peers.coinError = 1;
    coin->update(nullptr);
    EXPECT_FALSE(coin->m_error);
    EXPECT_FALSE(clDrawError::getInstance()->m_disp_coin);
}

TEST_F(ApplicationFixture, CoinFaultThatClearsInScene28KeepsTheFiber) {
    clCoinErrorProc* coin = clCoinErrorProc::getInstance();
    clFiber* f = RunningFiber();
    peers.scene = 28;
    peers.serviceError = true;
    coin->update(f);
    EXPECT_TRUE(coin->m_error);
    EXPECT_EQ(coin->m_error_no, 17);
    EXPECT_TRUE(clDrawError::getInstance()->m_disp_coin);
    EXPECT_TRUE(app->m_error_pending);
    EXPECT_EQ(peers.oneshotStops, 12);
    peers.serviceError = false;
    coin->update(f);
    EXPECT_FALSE(coin->m_error);
    // In this scene the game goes on: the fiber lives and no next sequence is requested.
    EXPECT_FALSE(f->IsKilled());
    EXPECT_EQ(app->m_next_seq, 0);
    EXPECT_EQ(peers.titleCreditClears, 1);
}

TEST_F(ApplicationFixture, CoinFaultThatClearsInTheAttractLoopGoesBackToTheTitle) {
    clCoinErrorProc* coin = clCoinErrorProc::getInstance();
    clFiber* f = RunningFiber();
    peers.scene = 3;
    peers.coinError = 2;
    peers.serviceError = true;
    coin->update(f);
    // A service fault alone gives 17 in scene 28, so 18 belongs to the coin fault.
    EXPECT_EQ(coin->m_error_no, 18);      // each present fault in turn, the last stays
    EXPECT_EQ(peers.volumes.front(), 0);  // attract sound muted
    peers.coinError = 0;
    peers.serviceError = false;
    // A non-zero state makes the reset to 0 visible below.
    app->m_attract_state = 4;
    coin->update(f);
    EXPECT_TRUE(f->IsKilled());
    EXPECT_EQ(app->m_next_seq, 22);
    EXPECT_EQ(app->m_attract_state, 0);
    EXPECT_FALSE(clDrawError::getInstance()->m_disp_coin);
}

TEST_F(ApplicationFixture, CoinErrorHoldsTheFibersOutsideTheCreditScenes) {
    clFiber* f = RunningFiber();
    clCoinErrorProc::getInstance()->m_error = true;
    peers.scene = 2;
    app->Update();
    EXPECT_EQ(nsTest::clSeqCountThread::sm_frames, 1);
    peers.scene = 28;
    app->Update();
    // The count rises with the move to scene 28, although m_error was set by hand before.
    EXPECT_EQ(nsTest::clSeqCountThread::sm_frames, 2);
    f->Kill();
}
