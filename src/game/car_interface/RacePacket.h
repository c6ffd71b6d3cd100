// The five link functions through which the race engine exchanges its race
// packet with the link object. Without a link object (start-up goes on
// without one) they use buffers of the game's own, so a single race still
// runs, and nothing is sent.
#pragma once

#include "engine/ekCLinx.h"

namespace nsRacePacket {

constexpr int kPacketBytes = 1024;

// This cabinet's link id; without a link object the game's own cabinet
// number, bounded to 0..3.
int GetSelfPcbId();
// The outgoing race packet area (1024 bytes).
void* GetSendPacket();
// The frame's copy of the last packet from cabinet pcb (1024 bytes; the
// engine clears it at race start and end).
void* GetReceivePacket(int pcb);
// False when the packet did not go out (no link object, or no UDP session).
bool Send();
// Takes the packets received since the last frame into the frame's copies.
void Receive();

// The table of the five, for ek::CLinx::SetPort.
const ek::SLxPort& GetLinkPort();

}  // namespace nsRacePacket
