// Round-trip time of a game-data message between two cabinets in network
// namespaces of their own (root only): one writes it on its client session,
// the other's server session writes it back. Reports p50 and p99.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/LanBasicSessionHandler.h"
#include "common/LanClient.h"
#include "common/LanServer.h"
#include "common/LanSession.h"

namespace {

// Builds two network namespaces joined by a virtual cable, starts an echoing server in one and a
// client in the other, and times single messages there and back. Ip runs one command in a child
// process and waits for it; Enter moves the calling thread into a namespace. The main thread never
// enters either: short-lived threads do so and create the endpoints. Replies arrive on I/O threads
// and reach the timing loop through stWaiter's mutex and condition variable. Server and client
// must both be running before the first connect.
bool Ip(std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/sbin/ip");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Moves only the calling thread, so it is called at the start of a throwaway thread. The
// descriptor can be closed straight away, because membership does not depend on it.
bool Enter(const std::string& ns) {
    const int fd = open(("/run/netns/" + ns).c_str(), O_RDONLY);
    const bool ok = fd >= 0 && setns(fd, CLONE_NEWNET) == 0;
    if (fd >= 0) close(fd);
    return ok;
}

struct stEcho : clLanBasicSessionHandler {
    void receive(clLanSession& s, clLanBuffer& b) override { s.write(b); }
};

// The flags are written on an I/O thread and read by the benchmark thread, so both sides hold m.
// Notifying under the lock means a waiter sees the new value when it wakes.
struct stWaiter : clLanBasicSessionHandler {
    std::mutex m;
    std::condition_variable c;
    bool connected = false;
    int got = 0;
    void connect(clLanSession&) override {
        std::lock_guard<std::mutex> l(m);
        connected = true;
        c.notify_all();
    }
    void receive(clLanSession&, clLanBuffer&) override {
        std::lock_guard<std::mutex> l(m);
        ++got;
        c.notify_all();
    }
};

void BM_LinkRoundTrip(benchmark::State& state) {
    if (geteuid() != 0) {
        state.SkipWithError("needs root for network namespaces");
        return;
    }
    // The process id in the names keeps two runs at the same time from colliding.
    const std::string a = "rgb" + std::to_string(getpid()) + "a", b = "rgb" + std::to_string(getpid()) + "b";
    const int home = open("/proc/self/ns/net", O_RDONLY);
    // The results of these commands are not looked at here: if a namespace or the cable is
    // missing, the connection loop below gives up and the benchmark is skipped.
    Ip({"netns", "add", a});
    Ip({"netns", "add", b});
    // One command makes both ends of the cable and puts the second straight into b, so both can be
    // called eth0.
    Ip({"-n", a, "link", "add", "eth0", "type", "veth", "peer", "name", "eth0", "netns", b});
    Ip({"-n", a, "addr", "add", "192.168.32.105/24", "dev", "eth0"});
    Ip({"-n", b, "addr", "add", "192.168.32.106/24", "dev", "eth0"});
    Ip({"-n", a, "link", "set", "eth0", "up"});
    Ip({"-n", b, "link", "set", "eth0", "up"});
    {
        // Threads made after entering a namespace stay in it, the I/O threads too.
        std::unique_ptr<clLanServer> server;
        stEcho echo;
        std::thread([&] {
            if (!Enter(b)) return;
            server.reset(new clLanServer(8));
            server->setHandler(&echo);
            server->setListenAddress(0ul, 50765);
            server->start();
        }).join();
        stWaiter waiter;
        std::unique_ptr<clLanClient> client;
        std::thread([&] {
            if (!Enter(a)) return;
            client.reset(new clLanClient(5));
            client->setHandler(&waiter);
            client->start();
        }).join();
        bool up = false;
        if (server && client) {
            while (!server->isRunningService() || !client->isRunningService()) usleep(1000);
            for (int tries = 0; tries < 50 && !up; ++tries) {
                (*client)[0].setConnectAddress(0xC0A8206Aul, 50765);
                (*client)[0].connect();
                std::unique_lock<std::mutex> l(waiter.m);
                up = waiter.c.wait_for(l, std::chrono::milliseconds(200), [&] { return waiter.connected; });
            }
        }
        if (!up) {
            state.SkipWithError("the two namespaces did not connect");
        } else {
            clLanBuffer msg;
            msg.setLength(328);
            std::vector<double> us;
            for (auto _ : state) {
                const auto t0 = std::chrono::steady_clock::now();
                // Taken before the write, so the reply cannot be counted until wait releases the
                // lock.
                std::unique_lock<std::mutex> l(waiter.m);
                const int want = waiter.got + 1;
                (*client)[0].write(msg);
                waiter.c.wait(l, [&] { return waiter.got >= want; });
                us.push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            }
            std::sort(us.begin(), us.end());
            if (!us.empty()) {
                // With 5000 sorted samples the median is us[2500] and p99 is us[4950].
                state.counters["p50_us"] = us[us.size() / 2];
                state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
            }
        }
        // Both go while their handlers still exist. Left to scope exit, the server would outlive
        // echo, which is declared after it.
        client.reset();
        server.reset();
    }
    Ip({"netns", "del", a});
    Ip({"netns", "del", b});
    if (home >= 0) close(home);
}

}  // namespace

// Wall time is reported because the benchmark thread sleeps for most of a round trip, which its
// processor time would leave out.
BENCHMARK(BM_LinkRoundTrip)->Iterations(5000)->UseRealTime();
BENCHMARK_MAIN();
