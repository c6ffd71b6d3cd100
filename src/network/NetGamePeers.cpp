/*
 * Holds the one installed table in an atomic pointer without owning it.
 */
#include "network/NetGamePeers.h"

#include <atomic>

namespace {
std::atomic<clNetGamePeers*> g_peers{nullptr};
}

clNetGamePeers* clNetGamePeers::get() { return g_peers.load(); }
void clNetGamePeers::install(clNetGamePeers* peers) { g_peers.store(peers); }
