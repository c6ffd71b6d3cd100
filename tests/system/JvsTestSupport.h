// Shared steps of the JVS tests: a simulated board on a pseudo-terminal, the
// connection driven as fast as the board answers, and one frame exchange.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "jvssim/JvsBoardSim.h"
#include "system/r5Jvio.h"

namespace nsJvsTest {

// Calls that send a request; the next call reads its answer.
inline bool SendsRequest(int conMode) {
    return conMode == 4 || conMode == 11 || conMode == 13 || conMode == 15;
}

// Runs the connection without the 1/60 s waits; false after `calls` steps.
inline bool ConnectFast(clJvsBoardSim& sim, int calls = 3000) {
    char text[256];
    for (int i = 0; i < calls; ++i) {
        const int mode = r5jvio_info.con_mode;
        const long before = sim.answers();
        if (r5JvioConnection(text, sizeof text) == 0) return true;
        if (SendsRequest(mode)) sim.waitAnswers(before + 1, 100);
    }
    return false;
}

inline bool OpenAndConnect(clJvsBoardSim& sim) {
    if (!sim.start()) return false;
    r5JvioSetDevicePath(sim.devicePath().c_str());
    char text[512] = {};
    if (r5JvioInit("R", text, sizeof text) != 1) return false;
    return ConnectFast(sim);
}

// The channels the link driver asks for.
inline void SelectDriverChannels() {
    r5JvioSetFuncIo(1, 'P', 2);
    r5JvioSetFuncIo(1, 'B', 64);
    r5JvioSetFuncIo(1, 'C', 2);
    r5JvioSetFuncIo(1, 'A', 8);
    r5JvioSetFuncIo(1, 'G', 32);
    r5JvioSetFuncIo(1, 'O', 4);
    r5JvioSetFuncIo(1, 'W', 64);
}

// The receive gap of the test programs (20 ms, in 0.1 ms; JvsPtyEnvironment).
constexpr int kTestProgramGapTenths = 200;

// The line's own receive gap (1 ms) for tests that wait through many missed
// answers: the lengthened gap of the test programs would only slow them down.
class clLineGap {
public:
    explicit clLineGap(int tenths = 10) : m_saved(r5JvioGetRxGapTimeout()) { r5JvioSetRxGapTimeout(tenths); }
    ~clLineGap() { r5JvioSetRxGapTimeout(m_saved); }

private:
    int m_saved;
};

// One request and its answer, waiting for the board instead of a tick.
inline int Exchange(clJvsBoardSim& sim, int waitMillis = 200) {
    const long before = sim.answers();
    const int tx = r5JvioTxVsync(1);
    if (tx < 0) return tx;
    sim.waitAnswers(before + 1, waitMillis);
    return r5JvioAckTxVsync();
}

// Two exchanges: a counter reading is taken once two answers agree on it.
inline int ExchangeTwice(clJvsBoardSim& sim) {
    Exchange(sim);
    return Exchange(sim);
}

// For a whole program on the board: waits at least `micros`, and until the
// board has answered `answers` more requests (at most `seconds`). The game
// polls the board 60 times a second on a thread of its own, and its frames
// read the last answer: what was set on the board before this has been
// polled at least answers - 1 times, however long a loaded machine stops the
// program; a hold timed by the clock alone can end inside a stall, unread.
// Frames stalled while the poll goes on can still miss a hold.
inline void HoldForAnswers(const clJvsBoardSim& sim, int micros, long answers = 3, int seconds = 30) {
    const long until = sim.answers() + answers;
    usleep(static_cast<useconds_t>(micros));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (sim.answers() < until && std::chrono::steady_clock::now() < end) usleep(5000);
}

// For a whole program on the board: the switches held for `reads` of the
// game's switch polls and then let go for `gapReads` more (waiting at most
// `seconds`). The board counts the hold, so a test process that the machine
// stops mid-press cannot stretch it into the game's switch repeat.
inline void TapForReads(clJvsBoardSim& sim, const std::vector<std::string>& names, int reads, int gapReads,
                        int seconds = 30) {
    const long until = sim.switchReads() + reads + gapReads;
    if (!sim.pressFor(names, reads)) return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (sim.switchReads() < until && std::chrono::steady_clock::now() < end) usleep(5000);
}

}  // namespace nsJvsTest
