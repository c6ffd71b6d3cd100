// drivesim: serves a simulated steering drive on a pseudo-terminal until stdin
// closes or a signal arrives. Prints the device path on the first line; with
// --link PATH also makes PATH a symbolic link to it. The motor power is on
// from the start; with --unpowered it starts off and follows the "power"
// commands (which ./run.sh takes from the board simulator's power output).
// Commands on stdin, one per line: "power 0|1", "silent 0|1", "lose",
// "error CODE" (or "error" alone to end it), "quit".
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "drivesim/DriveSim.h"

namespace {
std::atomic<bool> g_quit{false};
void OnSignal(int) { g_quit = true; }
}  // namespace

int main(int argc, char** argv) {
    std::string link;
    bool powered = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--link") == 0 && i + 1 < argc) link = argv[++i];
        if (std::strcmp(argv[i], "--unpowered") == 0) powered = false;
    }
    clDriveSim sim;
    if (!sim.start()) {
        std::fprintf(stderr, "drivesim: no pseudo-terminal\n");
        return 1;
    }
    sim.setPowered(powered);
    if (!link.empty()) {
        unlink(link.c_str());
        if (symlink(sim.devicePath().c_str(), link.c_str()) != 0) std::perror("drivesim: symlink");
    }
    std::printf("%s\n", sim.devicePath().c_str());
    std::fflush(stdout);
    // Without SA_RESTART a read of stdin blocked in getline returns, so a
    // signal ends the program also while nothing is typed.
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    std::string line;
    while (!g_quit && std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string cmd, arg;
        in >> cmd >> arg;
        if (cmd == "quit") break;
        if (cmd == "power") sim.setPowered(arg == "1");
        if (cmd == "silent") sim.setSilent(arg == "1");
        if (cmd == "lose") sim.losePower();
        if (cmd == "error") sim.setErrorCode(arg);
    }
    if (!link.empty()) unlink(link.c_str());
    sim.stop();
    return 0;
}
