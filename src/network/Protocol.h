// clProtocol<T>: one link message in the frame the cabinets exchange: a
// 24-byte header (the transport's 20 bytes and the message id), the payload T
// and the trailer 0xDEADBEEF, held in one LAN frame so it can be written as
// it stands. The payload types and the message table live here too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/LanBuffer.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the link's records are little-endian in memory");

enum emNetMessageId : uint32_t {
    NET_MSG_BEAT = 0,
    NET_MSG_ACK = 2305,
    NET_MSG_TEST = 2306,
    NET_MSG_STATUS = 2307,
    NET_MSG_TIME_SYNC = 2308,
    NET_MSG_TITLE_SYNC = 2309,
    NET_MSG_TEST_MODE = 2310,
    NET_MSG_GAME_DATA = 2311,
    NET_MSG_RACE_DATA = 2312,
    NET_MSG_FACE_DATA = 2313,
    NET_MSG_GHOST_EXTRACT = 2314,
    NET_MSG_TARGET_DATA = 2316,
    NET_MSG_TARGET_LIST_REQUEST = 2317,
    NET_MSG_TARGET_LIST = 2318,
    NET_MSG_MERGE_PRE_DATA = 2319,
    NET_MSG_MERGE_AFT_DATA = 2320,
    NET_MSG_MERGE_BASE_PCB_ID = 2321,
    NET_MSG_MERGE_PAUSE = 2322,
    NET_MSG_JOIN_SELECT_REQUEST = 2325,
    NET_MSG_JOIN_SELECT_END = 2326,
    NET_MSG_JOIN_REQUEST = 2328,
};

namespace nsNetProtocol {

constexpr std::size_t HEADER_SIZE = 24;
constexpr std::size_t TRAILER_SIZE = 4;
constexpr uint32_t TRAILER = 0xDEADBEEF;
constexpr std::size_t OFS_ID = 20;
// The ghost-extract message travels as the transport's frame limit on every
// cabinet, so its data is limited to what fits.
constexpr std::size_t GHOST_EXTRACT_WIRE = clLanBuffer::SEND_LIMIT;

// The shortest frame taken for a message id; 0 for ids that are not taken.
std::size_t MinimumLength(uint32_t id);

}  // namespace nsNetProtocol

#pragma pack(push, 1)

struct clProtocolBeatData {
    uint8_t unused[4] = {};
};
struct clProtocolAckData {
    uint8_t zero[4] = {};
};
struct clProtocolTestData {
    uint8_t data[4] = {};
};

// Cabinet status, multicast by every cabinet at cycle 0.
struct clProtocolStatusData {
    uint8_t ttl = 0;
    uint8_t group = 0;
    uint8_t pcbId = 0;
    uint8_t totalMachine = 0;
    uint8_t allow = 0;
    uint8_t sessionFlags = 0;  // bit i: client session i runs; bit 4: link check finished
    uint16_t linkTimer = 65535;
};

struct clProtocolRaceData {
    uint8_t area[1024] = {};
};
struct clProtocolFaceData {
    uint8_t area[1320] = {};  // byte 0 bits 0-3: send marks; 1316 bytes of face data at 4
};
struct clProtocolGhostExtract {
    uint8_t area[1360] = {};  // marks, next-extract value, face point at 4, data at 8
};

#pragma pack(pop)

template <class T>
class clProtocol {
public:
    static_assert(std::is_trivially_copyable<T>::value, "payloads are wire records");
    static constexpr std::size_t LENGTH =
        nsNetProtocol::HEADER_SIZE + sizeof(T) + nsNetProtocol::TRAILER_SIZE;
    static_assert(LENGTH <= clLanBuffer::SIZE, "a message fits one frame");

    explicit clProtocol(uint32_t id) {
        m_frame.setLength(static_cast<uint16_t>(LENGTH));
        m_frame.setU32(nsNetProtocol::OFS_ID, id);
        const T init{};
        std::memcpy(m_frame.data() + nsNetProtocol::HEADER_SIZE, &init, sizeof(T));
        m_frame.setU32(nsNetProtocol::HEADER_SIZE + sizeof(T), nsNetProtocol::TRAILER);
    }

    T& payload() { return *reinterpret_cast<T*>(m_frame.data() + nsNetProtocol::HEADER_SIZE); }
    const T& payload() const {
        return *reinterpret_cast<const T*>(m_frame.data() + nsNetProtocol::HEADER_SIZE);
    }
    uint32_t getId() const { return m_frame.getU32(nsNetProtocol::OFS_ID); }
    clLanBuffer& frame() { return m_frame; }
    const clLanBuffer& frame() const { return m_frame; }

private:
    clLanBuffer m_frame;
};
