// clCoin: turns the I/O board's coin and service counters into credits, holds
// the prices of a game and a continue, takes the price when a play starts,
// plays the coin sounds, reports the coin mechanism's error and keeps the
// coin totals of the bookkeeping. One coin slot (0). Main thread only: the
// frame loop calls update() once per frame; each look at the board is one
// copy of its record (clSystemR5::getBoardRecord).
#pragma once

#include <memory>

#include "common/Singleton.h"

enum COIN_COST { COIN_COST_GAME = 0, COIN_COST_CONTINUE = 1 };

constexpr int COIN_MAX = 255;
constexpr int COIN_MAX_TEST_MODE = 1000;

class clCoin : public teSingleton<clCoin> {
public:
    clCoin();
    ~clCoin();
    // The singleton, created on first use.
    static clCoin* getInstance();

    bool isFreePlay() const;
    void setFreePlay(bool on);
    void setCost(COIN_COST kind, int cost);
    int getCost(COIN_COST kind) const;
    void setCoinChute(int credits);
    int getCoinChute() const;

    int getCoin(int slot) const;  // coin and service credits
    int getTotalCoin(int slot) const;
    int getTotalService(int slot) const;
    int getCoinOnly(int slot) const;
    int getServiceOnly(int slot) const;
    int getUseCoin(int slot) const;
    int getError(int slot) const;  // 0 none, 1 jam, 2 counter disconnected, 3 busy, 4 other
    void setServiceOnly(int value, int slot);
    void clearTotal(int slot);

    bool checkCoin(int slot, COIN_COST kind) const;
    bool enoughCoin(int slot, COIN_COST kind);
    bool addCoin(int slot, int amount);
    bool addService(int slot, int amount);
    void clear();

    int setTestMode(bool on, int slot, bool clear);
    bool getTestMode() const;
    void setBootMode(bool on);
    bool getBootMode() const;
    void setSoundTestMode(bool on);
    void SetTestModeSwitchTest(bool on);
    void setcheckCoinFlag(bool on);
    bool getcheckCoinFlag() const;
    void setClearCoinFlag(bool on);

    static int getDeviceCoin(int slot);
    static int getDeviceService(int slot);

    void update();
    void updateDevice(int slot);

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_p;
};
