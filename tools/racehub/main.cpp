// racehub [--port N] [--seconds S] [--idle S] [--delay FRAMES] [--drop PCB:EVERY] [--dup PCB:EVERY]
//         [--corrupt PCB:EVERY] [--wild PCB:EVERY] [--fixsum] [--stall PCB:FROM:N] [--replay]
// Joins the racerun --link processes of a battle on 127.0.0.1: every datagram
// of a cabinet goes to the others. Per sending cabinet it can hold packets back
// by whole frames, drop, duplicate or damage every n-th one (a flipped byte;
// --fixsum recomputes the checksum so that only the value checks catch it;
// --wild writes a NaN velocity with a fixed sum), or stall a cabinet for N
// frames. With --replay a cabinet that starts a race (step 1) is first sent
// the other cabinets' last packets, as a link object still holds them from
// the previous race. Prints "hub port N" once bound and stops after S seconds, or once
// no cabinet has sent for the idle time (1.5 s).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <string>

#include "engine/ekSLxPacket.h"
#include "racerun/LinkPort.h"

namespace {

struct stRule {
    int pcb = -1, every = 0;
    bool Hits(int p, uint32_t n) const {
        return p == pcb && every > 0 && n % static_cast<uint32_t>(every) == 0;
    }
};

bool ParseRule(const char* s, stRule* r) { return std::sscanf(s, "%d:%d", &r->pcb, &r->every) == 2; }

struct stCabinet {
    bool known = false;
    bool hasLast = false;
    nsRaceRun::stLinkDatagram last{};  // the newest packet forwarded
    sockaddr_in addr{};
    uint32_t count = 0;  // datagrams received
    std::deque<nsRaceRun::stLinkDatagram> held;
};

}  // namespace

int main(int argc, char** argv) {
    int port = 0, delay = 0, stallPcb = -1, stallFrom = 0, stallN = 0;
    double seconds = 60, idle = 1.5;
    bool fixSum = false, replay = false;
    stRule drop, dup, corrupt, wild;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--port" && more)
            port = std::atoi(argv[++i]);
        else if (a == "--seconds" && more)
            seconds = std::atof(argv[++i]);
        else if (a == "--idle" && more)
            idle = std::atof(argv[++i]);
        else if (a == "--delay" && more)
            delay = std::atoi(argv[++i]);
        else if (a == "--drop" && more && ParseRule(argv[i + 1], &drop))
            ++i;
        else if (a == "--dup" && more && ParseRule(argv[i + 1], &dup))
            ++i;
        else if (a == "--corrupt" && more && ParseRule(argv[i + 1], &corrupt))
            ++i;
        else if (a == "--wild" && more && ParseRule(argv[i + 1], &wild))
            ++i;
        else if (a == "--replay")
            replay = true;
        else if (a == "--fixsum")
            fixSum = true;
        else if (a == "--stall" && more &&
                 std::sscanf(argv[i + 1], "%d:%d:%d", &stallPcb, &stallFrom, &stallN) == 3)
            ++i;
        else {
            std::fprintf(stderr, "racehub: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in self{};
    self.sin_family = AF_INET;
    self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    self.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t len = sizeof self;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&self), &len) != 0) {
        std::perror("racehub");
        return 1;
    }
    std::printf("hub port %d\n", ntohs(self.sin_port));
    std::fflush(stdout);

    stCabinet cab[4];
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long forwarded = 0;
    bool any = false;
    auto last = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) {
            // The battle is over once every cabinet has gone quiet.
            if (any && std::chrono::steady_clock::now() - last > std::chrono::duration<double>(idle)) break;
            continue;
        }
        any = true;
        last = std::chrono::steady_clock::now();
        nsRaceRun::stLinkDatagram d;
        sockaddr_in from{};
        len = sizeof from;
        const ssize_t n = recvfrom(fd, &d, sizeof d, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n != static_cast<ssize_t>(sizeof d) || std::memcmp(d.magic, "RGLX", 4) != 0 || d.pcb > 3 ||
            from.sin_addr.s_addr != htonl(INADDR_LOOPBACK))
            continue;
        stCabinet& c = cab[d.pcb];
        c.known = true;
        c.addr = from;
        if (replay && d.step == 1)
            for (int q = 0; q < 4; ++q)
                if (q != d.pcb && cab[q].hasLast)
                    sendto(fd, &cab[q].last, sizeof cab[q].last, 0, reinterpret_cast<const sockaddr*>(&from),
                           sizeof from);
        const uint32_t k = ++c.count;
        if (d.pcb == stallPcb && static_cast<int>(d.step) >= stallFrom &&
            static_cast<int>(d.step) < stallFrom + stallN)
            continue;
        if (drop.Hits(d.pcb, k)) continue;
        auto* pkt = reinterpret_cast<ek::SLxPacket*>(d.packet);
        if (corrupt.Hits(d.pcb, k)) {
            d.packet[200 + k % 300] ^= 0x5A;
            if (fixSum) pkt->nCheckSum = pkt->GetSum();
        }
        if (wild.Hits(d.pcb, k)) {
            pkt->MyCar.vVel.x = std::numeric_limits<float>::quiet_NaN();
            pkt->nCheckSum = pkt->GetSum();
        }
        c.held.push_back(d);
        const int copies = dup.Hits(d.pcb, k) ? 2 : 1;
        // A delay of n frames holds each packet until its sender has sent n more.
        while (static_cast<int>(c.held.size()) > delay) {
            const nsRaceRun::stLinkDatagram out = c.held.front();
            c.held.pop_front();
            c.last = out;
            c.hasLast = true;
            for (int q = 0; q < 4; ++q) {
                if (q == out.pcb || !cab[q].known) continue;
                for (int r = 0; r < copies; ++r)
                    sendto(fd, &out, sizeof out, 0, reinterpret_cast<const sockaddr*>(&cab[q].addr),
                           sizeof cab[q].addr);
            }
            ++forwarded;
        }
    }
    std::printf("hub forwarded %ld\n", forwarded);
    close(fd);
    return 0;
}
