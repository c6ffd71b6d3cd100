#include "system/ApplicationPeers.h"

#include "network/Net.h"
#include "system/SystemR5.h"

namespace {
clApplicationPeers l_default;
clApplicationPeers* l_installed = nullptr;
}  // namespace

clApplicationPeers::~clApplicationPeers() = default;

clApplicationPeers& clApplicationPeers::get() { return l_installed ? *l_installed : l_default; }
void clApplicationPeers::set(clApplicationPeers* peers) { l_installed = peers; }

bool clApplicationPeers::isIOBoardError() const { return clSystemR5::isError(); }

bool clApplicationPeers::hasNet() const { return clNet::getInstance() != nullptr; }

void clApplicationPeers::netUpdate() {
    if (clNet* net = clNet::getInstance()) net->update();
}

#define RG_NET_QUERY(expr, fallback)         \
    const clNet* net = clNet::getInstance(); \
    return net ? (expr) : (fallback)

bool clApplicationPeers::CheckFound(int j) const { RG_NET_QUERY(net->CheckFound(j), false); }
bool clApplicationPeers::isFound(int j) const { RG_NET_QUERY(net->isFound(j), false); }
bool clApplicationPeers::isPlay(int j) const { RG_NET_QUERY(net->isPlay(j), false); }
bool clApplicationPeers::isSingle(int j) const { RG_NET_QUERY(net->isSingle(j), true); }
bool clApplicationPeers::isBattle(int j) const { RG_NET_QUERY(net->isBattle(j), false); }
bool clApplicationPeers::isBattleEntry(int j) const { RG_NET_QUERY(net->isBattleEntry(j), false); }
int clApplicationPeers::getJoinState(int j) const { RG_NET_QUERY(net->getJoinState(j), 0); }
bool clApplicationPeers::isJoinState(int j, int state) const {
    RG_NET_QUERY(net->isJoinState(j, state), false);
}
bool clApplicationPeers::getConnectError(int j) const { RG_NET_QUERY(net->getConnectError(j), false); }

#undef RG_NET_QUERY

void clApplicationPeers::setConnectError(bool on) {
    if (clNet* net = clNet::getInstance()) net->setConnectError(on);
}

void clApplicationPeers::setBattleEntry(bool on) {
    if (clNet* net = clNet::getInstance()) net->setBattleEntry(on);
}

void clApplicationPeers::setBattlePcbBitOld(int mask) {
    if (clNet* net = clNet::getInstance()) net->setBattlePcbBitOld(mask);
}

void clApplicationPeers::clearLinkPlay(bool full) {
    clNet* net = clNet::getInstance();
    if (!net) return;
    net->setPlay(false);
    net->setSingle(true);
    net->setBattleEntry(false);
    net->setBattlePcbBit(0);
    net->setBattlePcbBitOld(0);
    net->setJoinAttractSync(false);
    net->setJoinAttractLoadSync(false);
    net->setJoinAttractStart(false);
    net->setJoinAttractEnd(false);
    if (!full) return;
    net->setJoinAttractLiveCamera(false);
    net->setJoinAttractTitle(false);
    net->setJoinAttractDreloLogo(false);
}
