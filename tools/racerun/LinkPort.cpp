/*
 * Gives the engine a table of link functions backed by one UDP socket to the hub. ReceiveLoop runs
 * on its own thread and files each partner's newest datagram in the network-side slots; the engine
 * sees it only after Receive has copied those slots to the game side. LinkSetStep sets the number
 * that Send puts into its datagrams, and LinkWaitFor sleeps until the partners' numbers have come
 * far enough. LinkOpen has to succeed before any of this works, and LinkClose undoes it.
 */
#include "racerun/LinkPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/ekCLinx.h"

namespace nsRaceRun {

namespace {

int g_fd = -1;
int g_pcb = 0;
sockaddr_in g_hub{};
std::atomic<uint32_t> g_step{0};
std::atomic<bool> g_run{false};
std::thread g_thread;
std::mutex g_mutex;
std::condition_variable g_cv;
alignas(8) unsigned char g_send[1024];
alignas(8) unsigned char g_game[4][1024];
alignas(8) unsigned char g_net[4][1024];  // the last packet of each cabinet
// Written by the receive thread and read by LinkWaitFor, both under g_mutex.
uint32_t g_netStep[4];
bool g_netHas[4];

int SelfId() { return g_pcb; }
void* SendBuf() { return g_send; }
void* RecvBuf(int id) { return g_game[id < 0 ? 0 : (id > 3 ? 3 : id)]; }

bool Send() {
    stLinkDatagram d{};
    std::memcpy(d.magic, "RGLX", 4);
    d.pcb = static_cast<uint8_t>(g_pcb);
    d.step = g_step.load();
    // The first 548 bytes of the 1024-byte send buffer travel; the rest stays here.
    std::memcpy(d.packet, g_send, sizeof d.packet);
    return sendto(g_fd, &d, sizeof d, 0, reinterpret_cast<const sockaddr*>(&g_hub), sizeof g_hub) ==
           static_cast<ssize_t>(sizeof d);
}

void Receive() {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::memcpy(g_game, g_net, sizeof g_game);
}

const ek::SLxPort kPort = {SelfId, SendBuf, RecvBuf, Send, Receive};

void ReceiveLoop() {
    while (g_run.load()) {
        pollfd p{g_fd, POLLIN, 0};
        // The 20 ms limit brings the loop back to g_run, so the join in LinkClose returns even
        // when no datagram arrives.
        if (poll(&p, 1, 20) <= 0) continue;
        stLinkDatagram d;
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = recvfrom(g_fd, &d, sizeof d, 0, reinterpret_cast<sockaddr*>(&from), &len);
        // Only the hub speaks to us, in whole datagrams of a known cabinet.
        if (n != static_cast<ssize_t>(sizeof d) || from.sin_addr.s_addr != g_hub.sin_addr.s_addr ||
            from.sin_port != g_hub.sin_port || std::memcmp(d.magic, "RGLX", 4) != 0 || d.pcb > 3 ||
            d.pcb == g_pcb)
            continue;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            std::memcpy(g_net[d.pcb], d.packet, sizeof d.packet);
            // The step never goes back: after step 9 a late datagram of step 7 leaves 9 here.
            if (!g_netHas[d.pcb] || d.step > g_netStep[d.pcb]) g_netStep[d.pcb] = d.step;
            g_netHas[d.pcb] = true;
        }
        g_cv.notify_all();
    }
}

}  // namespace

bool LinkOpen(const std::string& hostPort, int pcb) {
    const size_t colon = hostPort.rfind(':');
    if (colon == std::string::npos || pcb < 0 || pcb > 3) return false;
    g_hub = sockaddr_in{};
    g_hub.sin_family = AF_INET;
    const int port = std::atoi(hostPort.c_str() + colon + 1);
    if (port <= 0 || port > 65535 ||
        inet_pton(AF_INET, hostPort.substr(0, colon).c_str(), &g_hub.sin_addr) != 1)
        return false;
    g_hub.sin_port = htons(static_cast<uint16_t>(port));
    g_fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (g_fd < 0) return false;
    sockaddr_in self{};
    self.sin_family = AF_INET;
    self.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(g_fd, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0) {
        close(g_fd);
        g_fd = -1;
        return false;
    }
    g_pcb = pcb;
    // The buffers are cleared before the thread starts, so no lock is needed yet.
    std::memset(g_send, 0, sizeof g_send);
    std::memset(g_game, 0, sizeof g_game);
    std::memset(g_net, 0, sizeof g_net);
    std::memset(g_netStep, 0, sizeof g_netStep);
    std::memset(g_netHas, 0, sizeof g_netHas);
    g_run = true;
    g_thread = std::thread(ReceiveLoop);
    ek::CLinx::SetPort(&kPort);
    return true;
}

void LinkClose() {
    // The order matters: the engine loses the table first, then the thread ends, and only then is
    // the socket it polls closed.
    ek::CLinx::SetPort(nullptr);
    g_run = false;
    if (g_thread.joinable()) g_thread.join();
    if (g_fd >= 0) close(g_fd);
    g_fd = -1;
}

void LinkSetStep(uint32_t step) { g_step = step; }

bool LinkWaitFor(uint32_t mask, uint32_t step, int timeoutMs) {
    std::unique_lock<std::mutex> lock(g_mutex);
    // The own bit is skipped because ReceiveLoop drops the own cabinet's packets. With mask 3 on
    // cabinet 0, only cabinet 1 is waited for.
    return g_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        for (int p = 0; p < 4; ++p)
            if ((mask >> p & 1) && p != g_pcb && (!g_netHas[p] || g_netStep[p] < step)) return false;
        return true;
    });
}

}  // namespace nsRaceRun
