// clNet: taking in one received message. Runs on a LAN thread under the link
// mutex; the buffer is the session's and may be written back as it stands.
#include <algorithm>
#include <cstring>

#include "network/NetPimplTarget.h"

namespace {

// The last address byte the cabinet addressing gives a cabinet id.
uint32_t HostByte(int pcbId, int totalMachine) {
    // A pcbId of 2 with a totalMachine of 4 gives 105 + 2 + 40 = 147. A sum above 255 equals no
    // address byte, so receive drops that status.
    return static_cast<uint32_t>(105 + pcbId + 10 * totalMachine);
}

}  // namespace

// Checks the length, finds the sender's cabinet from its address, then splits by transport. UDP is
// settled wholly in its own block; a TCP message must come from an allowed cabinet, and the last
// group of ids also needs the server end of the session.
void clNet::receive(clLanSession& session, clLanBuffer& buffer) {
    clMutexLock lock(getMutex());
    clPimpl& p = *m_pimpl;
    const std::size_t length = buffer.getLength();
    if (length < nsNetProtocol::HEADER_SIZE + 3) return;
    const uint32_t id = buffer.getU32(nsNetProtocol::OFS_ID);
    std::size_t minimum = nsNetProtocol::MinimumLength(id);
    // Most copies below use fixed sizes with no check of their own, so the length must first reach
    // the id's minimum; an id without one needs only header and trailer.
    if (minimum == 0) minimum = nsNetProtocol::HEADER_SIZE + nsNetProtocol::TRAILER_SIZE;
    if (length < minimum) return;

    const clLanEndPoint from = buffer.getEndPoint();
    const uint32_t sender = from.getAddress();
    const int cabinet = p.idOf(sender);
    const uint8_t* payload = buffer.data() + nsNetProtocol::HEADER_SIZE;
    const std::size_t payloadBytes = length - nsNetProtocol::HEADER_SIZE;

    // Uses cabinet as a bare index into the received arrays, so a caller must first rule out a
    // negative one.
    auto takeData = [&]() {
        switch (id) {
            case NET_MSG_GAME_DATA: {
                clProtocolGameData in;
                std::memcpy(&in, payload, sizeof in);
                // The record is bounded in a local copy before it is stored, so the raw values do
                // not reach serveJoinSelect, which reads received.
                if (nsNetGameData::BoundRecord(in)) p.mended[cabinet] = true;
                nsNetGameData::CopyRecord(p.received[cabinet], in);
                break;
            }
            case NET_MSG_RACE_DATA:
                std::memcpy(p.raceReceived[cabinet].area, payload, sizeof(clProtocolRaceData));
                break;
            case NET_MSG_FACE_DATA:
                std::memcpy(p.faceReceived[cabinet].area, payload, sizeof(clProtocolFaceData));
                break;
            case NET_MSG_GHOST_EXTRACT:
                // Only what travelled: the frame ends at the transport's limit.
                std::memcpy(p.extractReceived[cabinet].area, payload,
                            std::min<std::size_t>(payloadBytes, 1358));
                break;
            default:
                break;
        }
    };

    if (session.isUdp()) {
        switch (id) {
            case NET_MSG_BEAT: {
                if (!p.sameSubnet(sender)) return;
                const uint32_t host = sender & 0xFF;
                // A beat only renews a host whose ttl is still running: 0 stays 0, and a status is
                // needed to enter that host again.
                if (p.hostLive[host].ttl) p.hostLive[host].ttl = 120;
                if (p.hostSnap[host].ttl) p.hostSnap[host].ttl = 120;
                return;
            }
            case NET_MSG_TEST:
                if (buffer.getHop() == 1 && p.sameSubnet(sender)) session.write(from, buffer);
                return;
            case NET_MSG_STATUS: {
                clProtocolStatusData st;
                std::memcpy(&st, payload, sizeof st);
                // Only from the address its own group, id and count give it.
                if (!p.sameSubnet(sender) || st.group != ((sender >> 8) & 0xFF) || st.pcbId > 3 ||
                    (sender & 0xFF) != HostByte(st.pcbId, st.totalMachine))
                    return;
                // Reached only when the address fits the content: group 3, pcbId 1 and
                // totalMachine 2 must come from an address ending in the bytes 3 and 126.
                p.hostLive[sender & 0xFF] = st;
                return;
            }
            case NET_MSG_GAME_DATA:
            case NET_MSG_RACE_DATA:
            case NET_MSG_FACE_DATA:
            case NET_MSG_GHOST_EXTRACT:
                if (cabinet >= 0) takeData();
                return;
            case NET_MSG_TEST_MODE:
                if (cabinet >= 0 && p.allowed(cabinet)) p.receiveTestMode(session, buffer, cabinet);
                return;
            default:
                return;
        }
    }

    // allowed also limits cabinet to 0..3, so the cases after this may index by it.
    if (cabinet < 0 || !p.allowed(cabinet)) {
        session.stop();
        return;
    }
    switch (id) {
        case NET_MSG_ACK:
            // Only the server end answers; if both did, one acknowledgement would bounce between
            // them without end.
            if (session.isServer()) session.write(buffer);
            return;
        case NET_MSG_TEST:
            if (buffer.getHop() == 1) session.write(from, buffer);
            return;
        case NET_MSG_GAME_DATA:
        case NET_MSG_RACE_DATA:
        case NET_MSG_FACE_DATA:
        case NET_MSG_GHOST_EXTRACT:
            takeData();
            return;
        case NET_MSG_TIME_SYNC:
            p.receiveTime(session, buffer);
            return;
        case NET_MSG_TITLE_SYNC: {
            // Copied bytewise because the payload need not be aligned for an int32_t. The count is
            // then held to 0..255, so 300 becomes 255 and -5 becomes 0.
            int32_t count;
            std::memcpy(&count, payload, 4);
            p.demoLoopCount = nsNet::Clamp(count, 0, 255);
            p.titleCountdown = 2;
            return;
        }
        case NET_MSG_TARGET_DATA:
            receiveTarget(cabinet, payload, payloadBytes, lock);
            return;
        default:
            break;
    }
    // What only a cabinet's own client session may send.
    if (!session.isServer()) return;
    switch (id) {
        case NET_MSG_TARGET_LIST_REQUEST:
            m_pimplTarget->requested[cabinet] = true;
            return;
        case NET_MSG_TARGET_LIST:
            receiveTargetList(cabinet, payload);
            return;
        case NET_MSG_MERGE_PRE_DATA:
        case NET_MSG_MERGE_AFT_DATA:
        case NET_MSG_MERGE_BASE_PCB_ID:
        case NET_MSG_MERGE_PAUSE:
            receiveMergeValue(cabinet, id, payload);
            return;
        case NET_MSG_JOIN_SELECT_REQUEST:
            // The turn is asked for the cabinet that the sender's address gives, not for one named
            // in the payload.
            p.serveJoinSelect(cabinet);
            return;
        case NET_MSG_JOIN_SELECT_END:
            p.endJoinSelect(cabinet);
            return;
        case NET_MSG_JOIN_REQUEST:
            // Parked until updateJoin moves it to joinRequestPending; a second request arriving
            // before that replaces the first.
            p.joinRequestReceived = payload[0] & 0x0F;
            return;
        default:
            return;
    }
}
