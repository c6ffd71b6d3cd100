/*
 * Looks up the link object anew on every call and passes the work to it, or falls back to static
 * buffers when there is none. A packet pointer therefore belongs to whichever side existed at that
 * call.
 */
#include "game/car_interface/RacePacket.h"

#include <cstdint>

#include "game/Game.h"
#include "network/Net.h"

namespace nsRacePacket {

namespace {

// Used only while there is no link object; static storage, so zero at start.
alignas(8) uint8_t s_send[kPacketBytes];
alignas(8) uint8_t s_receive[4][kPacketBytes];

// Keeps an index within the four receive buffers: -1 gives 0 and 7 gives 3.
int Bound(int v) { return v < 0 ? 0 : (v > 3 ? 3 : v); }

// Filled by position, so the order must match the members of SLxPort.
const ek::SLxPort kPort = {GetSelfPcbId, GetSendPacket, GetReceivePacket, Send, Receive};

}  // namespace

int GetSelfPcbId() {
    if (const clNet* net = clNet::getInstance()) return net->getPcbId();
    const clGame* game = clGame::getInstance();
    return game ? Bound(game->m_pcbId) : 0;
}

void* GetSendPacket() {
    if (clNet* net = clNet::getInstance()) return net->getSendRacePacket();
    return s_send;
}

void* GetReceivePacket(int pcb) {
    if (clNet* net = clNet::getInstance()) return net->getReceiveRacePacket(pcb);
    return s_receive[Bound(pcb)];
}

bool Send() {
    clNet* net = clNet::getInstance();
    return net && net->sendRacePacket();
}

void Receive() {
    if (clNet* net = clNet::getInstance()) net->receiveRacePacket();
}

const ek::SLxPort& GetLinkPort() { return kPort; }

}  // namespace nsRacePacket
