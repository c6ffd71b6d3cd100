/*
 * Routes the coin unit's outside calls to the installed clCoinPeers object, which is the built-in
 * default until set() replaces it. The default's bookkeeping calls do nothing while there is no
 * clTestMode.
 */
#include "system/CoinPeers.h"

#include "audio/SNDApi.h"
#include "system/GameHooks.h"
#include "testmode/TestMode.h"

namespace {
clCoinPeers l_default;
clCoinPeers* l_peers = &l_default;
}  // namespace

void clCoinPeers::SNDOneshotPlay(int id) { nsAudio::SNDOneshotPlay(nsAudio::emOneshotType(id)); }
bool clCoinPeers::SNDIsPlayCoinZeroVolume() { return nsAudio::SNDIsPlayCoinZeroVolume(); }

int clCoinPeers::GetSceneNumber() { return nsGameHooks::pGameScene ? nsGameHooks::pGameScene() : 0; }

void clCoinPeers::AddBookKeepingCoin(int count) {
    if (clTestMode* t = clTestMode::getInstance())
        clTestMode::AddCount(t->m_bookKeeping1[clTestMode::BK1_TOTAL_COIN], count);
}

void clCoinPeers::AddBookKeepingService(int count) {
    if (clTestMode* t = clTestMode::getInstance())
        clTestMode::AddCount(t->m_bookKeeping1[clTestMode::BK1_TOTAL_SERVICE], count);
}

void clCoinPeers::SaveCoin() {
    if (clTestMode* t = clTestMode::getInstance()) t->SaveCoin();
}

clCoinPeers& clCoinPeers::get() { return *l_peers; }
// The pointer is only borrowed, so an installed object must stay alive until another call to set()
// replaces it.
void clCoinPeers::set(clCoinPeers* peers) { l_peers = peers ? peers : &l_default; }
