// The link library carries ids as stNetGhostId, the same 12 bytes.
#pragma once

#include <cstddef>

#include "game/ghost/GhostId.h"
#include "network/ProtocolGameData.h"

static_assert(sizeof(stNetGhostId) == sizeof(clGhostId), "one layout");
static_assert(offsetof(stNetGhostId, type) == offsetof(clGhostId, m_type), "one layout");
static_assert(offsetof(stNetGhostId, number) == offsetof(clGhostId, m_number), "one layout");
static_assert(offsetof(stNetGhostId, pcbId) == offsetof(clGhostId, m_pcbid), "one layout");

inline stNetGhostId ToNetGhostId(const clGhostId& id) {
    stNetGhostId n;
    n.type = id.m_type;
    n.number = id.m_number;
    n.pcbId = id.m_pcbid;
    return n;
}

inline clGhostId FromNetGhostId(const stNetGhostId& n) {
    // Numbers from a peer are clamped like every stored id.
    return clGhostId(clGhostId::emGhostType(n.type), static_cast<int>(n.number), static_cast<int>(n.pcbId));
}
