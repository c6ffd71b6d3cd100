/*
 * Forwards the operator store's coin settings and queries to clCoin; without one, settings are
 * dropped and queries return 0.
 */
#include "system/CoinTestModePeers.h"

#include "system/Coin.h"

namespace {
// Asks the base class because clCoin::getInstance() would create the object.
clCoin* Coin() { return teSingleton<clCoin>::getInstance(); }
}  // namespace

void clCoinTestModePeers::setCost(int kind, int credits) {
    if (clCoin* c = Coin()) c->setCost(kind == 1 ? COIN_COST_CONTINUE : COIN_COST_GAME, credits);
}

void clCoinTestModePeers::setFreePlay(bool on) {
    if (clCoin* c = Coin()) c->setFreePlay(on);
}

int clCoinTestModePeers::getCoin(int slot) {
    clCoin* c = Coin();
    return c ? c->getCoin(slot) : 0;
}

int clCoinTestModePeers::getServiceOnly(int slot) {
    clCoin* c = Coin();
    return c ? c->getServiceOnly(slot) : 0;
}

void clCoinTestModePeers::clearTotal(int slot) {
    if (clCoin* c = Coin()) c->clearTotal(slot);
}
