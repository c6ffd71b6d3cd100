// jvssim: serves a simulated JVS I/O board on a pseudo-terminal until stdin
// closes or a signal arrives. Prints the device path on the first line; with
// --link PATH also makes PATH a symbolic link to it. With --report-power it
// prints "power 1" or "power 0" whenever the board's steering-drive power
// output changes, in the drive simulator's command form, so that a drive
// simulator in another process can follow it.
// Commands on stdin, one per line: "coin CH N", "sw PLAYER B0 B1 B2" (hex),
// "analog CH V", "key K 0|1", "test 0|1", "button NAME 0|1" (enter, service,
// select-up, select-down, view, nitro, 3d), "silent 0|1", "unplug", "plug", "quit".
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "jvssim/JvsBoardSim.h"

namespace {
std::atomic<bool> g_quit{false};
void OnSignal(int) { g_quit = true; }
}  // namespace

int main(int argc, char** argv) {
    std::string link;
    bool reportPower = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--link") == 0 && i + 1 < argc) link = argv[++i];
        if (std::strcmp(argv[i], "--report-power") == 0) reportPower = true;
    }
    clJvsBoardSim sim;
    if (!sim.start()) {
        std::fprintf(stderr, "jvssim: no pseudo-terminal\n");
        return 1;
    }
    sim.setAnalog(0, 0x8000);
    if (!link.empty()) {
        unlink(link.c_str());
        if (symlink(sim.devicePath().c_str(), link.c_str()) != 0) std::perror("jvssim: symlink");
    }
    std::printf("%s\n", sim.devicePath().c_str());
    std::fflush(stdout);
    std::atomic<bool> reporting{reportPower};
    std::thread reporter;
    if (reportPower)
        reporter = std::thread([&] {
            int last = -1;
            while (reporting) {
                const std::vector<uint8_t> g = sim.generalOutputs();
                const int power = !g.empty() && (g[0] & 0x80) != 0;  // the drive's power bit
                if (power != last) {
                    std::printf("power %d\n", power);
                    std::fflush(stdout);
                    last = power;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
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
        std::string cmd;
        in >> cmd;
        if (cmd == "quit") break;
        if (cmd == "coin") {
            int ch = 0, n = 1;
            in >> ch >> n;
            sim.insertCoins(ch, n);
        } else if (cmd == "sw") {
            int player = 0;
            in >> player;
            std::vector<uint8_t> bytes;
            unsigned v;
            while (in >> std::hex >> v) bytes.push_back(static_cast<uint8_t>(v));
            sim.setSwitchBytes(player, bytes);
        } else if (cmd == "analog") {
            int ch = 0;
            unsigned v = 0;
            in >> ch >> std::hex >> v;
            sim.setAnalog(ch, static_cast<uint16_t>(v));
        } else if (cmd == "key") {
            char k = 0;
            int down = 0;
            in >> k >> down;
            sim.setTenKey(k, down != 0);
        } else if (cmd == "button") {
            std::string name;
            int on = 0;
            in >> name >> on;
            if (!sim.setButton(name, on != 0)) std::fprintf(stderr, "jvssim: no button %s\n", name.c_str());
        } else if (cmd == "test") {
            int on = 0;
            in >> on;
            sim.setTestSwitch(on != 0);
        } else if (cmd == "silent") {
            int on = 0;
            in >> on;
            sim.setSilent(on != 0);
        } else if (cmd == "unplug") {
            sim.unplug();
        } else if (cmd == "plug") {
            sim.plug();
        }
    }
    // Without stdin (started in the background) keep serving until a signal.
    // The signals stay blocked between the test and the wait, so one that
    // arrives in between is not lost.
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGINT);
    sigaddset(&block, SIGTERM);
    sigprocmask(SIG_BLOCK, &block, &old);
    while (!g_quit && std::cin.eof()) sigsuspend(&old);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    reporting = false;
    if (reporter.joinable()) reporter.join();
    sim.stop();
    if (!link.empty()) unlink(link.c_str());
    return 0;
}
