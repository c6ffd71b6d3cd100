// The headless race's link: the engine's five link functions over UDP to the
// project's hub on 127.0.0.1. Buffers as on the cabinet: a 1024-byte send
// buffer, four game-side slots copied in under a mutex by Receive, and four
// network-side slots that a receive thread fills and that keep the last
// packet of each cabinet.
#pragma once

#include <cstdint>
#include <string>

namespace nsRaceRun {

// One datagram between a cabinet and the hub.
struct stLinkDatagram {
    char magic[4];  // "RGLX"
    uint8_t pcb;    // sender
    uint8_t pad[3];
    uint32_t step;  // the sender's step, for the lock-step wait
    uint8_t packet[548];
};
static_assert(sizeof(stLinkDatagram) == 560, "datagram");

// Opens the socket and installs the port table; false when the hub address is bad.
bool LinkOpen(const std::string& hostPort, int pcb);
void LinkClose();
// Steps taken so far; each Send tags its datagram with it.
void LinkSetStep(uint32_t step);
// Waits, at most timeoutMs, until every cabinet in mask has sent step `step`.
bool LinkWaitFor(uint32_t mask, uint32_t step, int timeoutMs);

}  // namespace nsRaceRun
