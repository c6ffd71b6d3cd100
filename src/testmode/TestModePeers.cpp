#include "testmode/TestModePeers.h"

namespace {
clTestModePeers s_default;
clTestModePeers* s_peers = &s_default;
}  // namespace

clTestModePeers& clTestModePeers::get() { return *s_peers; }

void clTestModePeers::set(clTestModePeers* peers) { s_peers = peers ? peers : &s_default; }
