// clCreditConsole: the coin and credit corner of the attract and continue
// screens. The credit display shows coins against the price (or free play);
// the price display and the link count take turns in one place; after the
// first coin of an incomplete credit a prompt shows the coins still needed.
// It polls the coin unit and the link every frame and never changes them.
//
// A price of 0 or below counts as free play: the operator may set it, and the
// coin unit then starts a game without coins.
#pragma once

#include <memory>

#include "common/SpriteAnime.h"
#include "seq/util/menu/common/2DAnimeBase.h"

// Coin state the console and its displays read each frame.
struct stCreditCoinState {
    int cost = 0;   // price of the kind asked for
    int coins = 0;  // coin and service credits
    bool freePlay = true;
};
stCreditCoinState CreditCoinState(int costKind);

// Linked cabinets taking part: 1 when the link has one machine in all,
// otherwise the found ones; `count` is kept when none takes part.
// `byFound` tells whether a found cabinet set the count.
int CountLinkedCabinets(int count, bool* byFound = nullptr);

class clCredit2D : public cl2DAnimeBase {
public:
    explicit clCredit2D(int kind);
    ~clCredit2D() override;
    void Update() override;
    void Draw() override;

    int costKind = 0;  // 0 game price, 1 continue price

private:
    void WriteCoinDigits(int coins, int cost, bool all);
};

class clCoin2D : public cl2DAnimeBase {
public:
    clCoin2D();
    ~clCoin2D() override;
    void Update() override;
    void Draw() override;
};

class clLink2D : public cl2DAnimeBase {
public:
    clLink2D();
    ~clLink2D() override;
    void Update() override;
    void Draw() override;

    int linkedCount = 0;
};

class clCreditConsole {
public:
    explicit clCreditConsole(int costKind);
    ~clCreditConsole();
    clCreditConsole(const clCreditConsole&) = delete;
    clCreditConsole& operator=(const clCreditConsole&) = delete;

    void Update();
    void UpdateCoin();
    void Draw();

    int linkCount = 0;
    int linkCountShown = 0;
    int lastCoins = 0;
    bool showCoinAndLink = true;
    bool linkTurn = false;
    bool moreCoinsShown = false;
    std::unique_ptr<clCredit2D> credit;
    std::unique_ptr<clCoin2D> coin;
    std::unique_ptr<clLink2D> link;
    clSpriteAnime moreCoinsAnime;

private:
    void ShowMoreCoins(int needed);
    void StartPrice(const stCreditCoinState& st);
    void StartLink();
};
