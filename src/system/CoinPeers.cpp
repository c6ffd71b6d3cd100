#include "system/CoinPeers.h"

#include "game/Game.h"

namespace {
clCoinPeers l_default;
clCoinPeers* l_peers = &l_default;
}  // namespace

int clCoinPeers::GetSceneNumber() {
    const clGame* game = clGame::getInstance();
    return game ? static_cast<int>(game->m_scene) : 0;
}

clCoinPeers& clCoinPeers::get() { return *l_peers; }
void clCoinPeers::set(clCoinPeers* peers) { l_peers = peers ? peers : &l_default; }
