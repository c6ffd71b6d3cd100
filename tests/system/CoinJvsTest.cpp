#include <gtest/gtest.h>

#include <unistd.h>

#include "jvssim/JvsBoardSim.h"
#include "system/Coin.h"
#include "system/CoinPeers.h"
#include "system/InputCabinetSource.h"
#include "system/SignalService.h"
#include "system/SignalSystemR5.h"
#include "system/SystemR5.h"
#include "system/SystemR5Setting.h"

namespace {

struct stSounds : clCoinPeers {
    int played = 0, saves = 0, book = 0;
    void SNDOneshotPlay(int) override { ++played; }
    void AddBookKeepingCoin(int n) override { book += n; }
    void SaveCoin() override { ++saves; }
};

// Coins dropped into the simulated board reach the credits through the link.
TEST(CoinJvsTest, CoinsFromTheBoardBecomeCreditsAndAJamStopsCounting) {
    clJvsBoardSim board;
    ASSERT_TRUE(board.start());
    board.setCoinCounter(0, 40);
    nsSystemR5Setting::Set(stSystemR5Setting{board.devicePath()});
    ASSERT_TRUE(clSystemR5::init(true, false));
    stSounds peers;
    clCoinPeers::set(&peers);
    auto frames = [&board](clCoin& coin, int n) {
        for (int i = 0; i < n; ++i) {
            const long before = board.answers();
            clSystemR5::execSystemR5Step2(true);
            board.waitAnswers(before + 1, 1000);
            coin.update();
        }
    };
    {
        // Made before the first tick has copied the board's answer: the
        // counter's 40 coins from before are not credited.
        clCoin coin;
        frames(coin, 5);
        EXPECT_EQ(coin.getCoin(0), 0);
        board.insertCoins(0, 3);
        frames(coin, 70);
        EXPECT_EQ(coin.getCoin(0), 3);
        EXPECT_EQ(coin.getTotalCoin(0), 3);
        EXPECT_EQ(peers.played, 3);
        EXPECT_EQ(peers.book, 3);
        EXPECT_GE(peers.saves, 1);

        board.setCoinCondition(0, 1);
        frames(coin, 5);
        EXPECT_EQ(coin.getError(0), 1);
        board.insertCoins(0, 2);
        frames(coin, 5);
        EXPECT_EQ(coin.getCoin(0), 3);
        board.setCoinCondition(0, 0);
        frames(coin, 5);
        EXPECT_EQ(coin.getError(0), 0);
        EXPECT_EQ(coin.getCoin(0), 3);
    }
    // A restart of the program reads the board's counter afresh.
    clCoin again;
    frames(again, 10);
    EXPECT_EQ(again.getCoin(0), 0);
    EXPECT_EQ(peers.book, 3);
    clCoinPeers::set(nullptr);
    clSystemR5::final();
}

// Answers shifted by a byte that line noise inserted, with a sum that still
// holds, one in five: no credit comes from them, and coins really inserted
// are counted once each.
TEST(CoinJvsTest, InsertedByteNoiseMakesNoCredits) {
    clJvsBoardSim board;
    ASSERT_TRUE(board.start());
    board.setCoinCounter(0, 5);
    // Bytes of 1 before the reports, so that many shifted answers walk through.
    board.setCoinCounter(1, 1);
    board.setAnalog(7, 0x0001);
    board.setGeneralSwitch(7, 0x01);
    nsSystemR5Setting::Set(stSystemR5Setting{board.devicePath()});
    ASSERT_TRUE(clSystemR5::init(true, false));
    stSounds peers;
    clCoinPeers::set(&peers);
    clCoin coin;
    auto frames = [&board, &coin](int n) {
        for (int i = 0; i < n; ++i) {
            const long before = board.answers();
            clSystemR5::execSystemR5Step2(true);
            board.waitAnswers(before + 1, 1000);
            coin.update();
        }
    };
    frames(5);
    clJvsBoardSim::stNoise noise;
    noise.seed = 5;
    noise.inserted_percent = 20;
    board.setNoise(noise);
    frames(1800);
    EXPECT_EQ(coin.getCoin(0), 0);
    EXPECT_EQ(coin.getTotalCoin(0), 0);
    EXPECT_GT(board.shiftedAnswers(), 200);
    board.insertCoins(0, 3);
    frames(120);
    EXPECT_EQ(coin.getCoin(0), 3);
    EXPECT_EQ(coin.getTotalCoin(0), 3);
    clCoinPeers::set(nullptr);
    clSystemR5::final();
}

// The 60 Hz tick on the service thread, the coin unit and the cabinet input
// on this one, as in the game: every read of the board's record is one copy
// of a tick (a thread-sanitizer build reports any field read while written).
TEST(CoinJvsTest, TheMainThreadReadsTheBoardWhileTheServiceThreadTicks) {
    clJvsBoardSim board;
    ASSERT_TRUE(board.start());
    board.setCoinCounter(0, 7);
    board.setAnalog(1, 0x1234);
    nsSystemR5Setting::Set(stSystemR5Setting{board.devicePath()});
    ASSERT_TRUE(clSystemR5::init(true, false));
    stSounds peers;
    clCoinPeers::set(&peers);
    ASSERT_TRUE(clSignalService::create());
    clSignalService* service = clSignalService::getInstance();
    auto* tick = new clSignalSystemR5;
    clSystemR5::execFirstStep();
    service->add(clSignalSystemR5::signalFunction, tick->getPimpl(), &tick->getPimpl()->key);
    {
        clCoin coin;
        const clInputCabinetSource& link = clInputCabinetSource::get();
        int accel = 0;
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                coin.update();
                const stCabinetRawInput raw = link.read();
                if (raw.fresh) accel = raw.accel;
                for (int row = 0; row < 3; ++row) (void)clSystemR5::getTenKeySW(row);
                usleep(2000);
            }
        };
        frames(150);
        EXPECT_EQ(accel, 0x1234);
        board.insertCoins(0, 2);
        frames(150);
        EXPECT_EQ(coin.getCoin(0), 2);
    }
    const int key = tick->getPimpl()->key;
    service->lockFromKey(key);
    clSystemR5::final();
    service->unlockFromKey(key);
    service->del(key);
    delete tick;
    delete service;
    clCoinPeers::set(nullptr);
}

}  // namespace
