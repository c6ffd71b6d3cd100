// The 12-byte identity of a player record, run or photo: type, number and the
// cabinet that created it. Stored and sent as it is in memory (little-endian).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

class clGhostId {
public:
    enum emGhostType : int32_t { TYPE_NONE = 0, PPL = 1, NPL = 2, DEF = 3, LST = 4, DMY = 5 };

    clGhostId() = default;
    // The cabinet is the game object's m_pcbId at the call (0 without a game object).
    clGhostId(emGhostType type, int number);
    clGhostId(emGhostType type, int number, int pcbid)
        : m_type(type), m_number(Bound(number, 999999u)), m_pcbid(Bound(pcbid, 2147483647u)) {}

    bool operator==(const clGhostId& o) const {
        return m_type == o.m_type && m_number == o.m_number && m_pcbid == o.m_pcbid;
    }
    bool operator==(const clGhostId* o) const { return *this == *o; }
    bool operator!=(const clGhostId& o) const { return !(*this == o); }
    // Type (signed), then cabinet, then number: the order of every id table.
    bool operator<(const clGhostId& o) const {
        if (m_type != o.m_type) return m_type < o.m_type;
        if (m_pcbid != o.m_pcbid) return m_pcbid < o.m_pcbid;
        return m_number < o.m_number;
    }

    // "%s-%d-%06d": type name, cabinet, number.
    std::string getFileName() const;
    // " type <name> pcbid <cabinet> id <number>"
    std::ostream& operator<<(std::ostream& out) const;

    int32_t m_type = TYPE_NONE;
    uint32_t m_number = 0;
    uint32_t m_pcbid = 0;

private:
    // Values above the bound, and negative ones read as unsigned, become the bound.
    static uint32_t Bound(int v, uint32_t hi) {
        uint32_t u = static_cast<uint32_t>(v);
        return u > hi ? hi : u;
    }
};

static_assert(sizeof(clGhostId) == 12, "stored as 12 bytes");

extern const char* const GHOST_TYPE_NAME[6];
// "INVALID" for a type below 1 or above 5.
const char* GetGhostTypeName(clGhostId::emGhostType type);
