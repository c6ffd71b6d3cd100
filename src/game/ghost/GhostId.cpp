/*
 * Turns ids into text for file names and streams, and fills in the cabinet number when the caller
 * gives none.
 */
#include "game/ghost/GhostId.h"

#include <cstdio>

#include "game/Game.h"

const char* const GHOST_TYPE_NAME[6] = {"INV", "PPL", "NPL", "DEF", "LST", "DMY"};

const char* GetGhostTypeName(clGhostId::emGhostType type) {
    return (type < 1 || type > 5) ? "INVALID" : GHOST_TYPE_NAME[type];
}

clGhostId::clGhostId(emGhostType type, int number)
    : clGhostId(type, number, clGame::getInstance() ? clGame::getInstance()->m_pcbId : 0) {}

std::string clGhostId::getFileName() const {
    // The longest text, "INVALID" with two 10-digit numbers, is 29 characters, so it fits.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s-%u-%06u", GetGhostTypeName(emGhostType(m_type)), m_pcbid, m_number);
    return buf;
}

std::ostream& clGhostId::operator<<(std::ostream& out) const {
    out << " type " << GetGhostTypeName(emGhostType(m_type)) << " pcbid " << m_pcbid << " id " << m_number;
    return out;
}
