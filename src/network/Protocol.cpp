/*
 * Maps each message id to the shortest frame accepted for it, so that a receiver can refuse a
 * short frame before reading its payload.
 */
#include "network/Protocol.h"

#include "network/ProtocolGameData.h"

namespace nsNetProtocol {

namespace {
// 24 + 4 = 28 bytes: a header and trailer with no payload.
constexpr std::size_t ANY = HEADER_SIZE + TRAILER_SIZE;
}

std::size_t MinimumLength(uint32_t id) {
    switch (id) {
        case NET_MSG_BEAT:
        case NET_MSG_TEST:
            return ANY;
        case NET_MSG_ACK:
            return clProtocol<clProtocolAckData>::LENGTH;
        case NET_MSG_STATUS:
            return clProtocol<clProtocolStatusData>::LENGTH;
        case NET_MSG_TIME_SYNC:
            return 56;
        case NET_MSG_TITLE_SYNC:
            return 32;
        case NET_MSG_TEST_MODE:
            return HEADER_SIZE + 3;  // three bytes and no trailer
        case NET_MSG_GAME_DATA:
            return clProtocol<clProtocolGameData>::LENGTH;
        case NET_MSG_RACE_DATA:
            return clProtocol<clProtocolRaceData>::LENGTH;
        case NET_MSG_FACE_DATA:
            return clProtocol<clProtocolFaceData>::LENGTH;
        case NET_MSG_GHOST_EXTRACT:
            return GHOST_EXTRACT_WIRE;
        case NET_MSG_TARGET_DATA:
            return 1356;
        case NET_MSG_TARGET_LIST:
            return 896;
        case NET_MSG_MERGE_PRE_DATA:
            return 48;
        case NET_MSG_MERGE_AFT_DATA:
            return 44;
        case NET_MSG_TARGET_LIST_REQUEST:
        case NET_MSG_MERGE_BASE_PCB_ID:
        case NET_MSG_MERGE_PAUSE:
        case NET_MSG_JOIN_SELECT_REQUEST:
        case NET_MSG_JOIN_SELECT_END:
        case NET_MSG_JOIN_REQUEST:
            // A payload of four bytes: 24 + 4 + 4 = 32.
            return 32;
        default:
            // Zero means the id is not taken. Callers must test for it before comparing lengths,
            // since any frame is at least 0 bytes long.
            return 0;
    }
}

}  // namespace nsNetProtocol
