// A bundle of just under 2 MiB sent from one cabinet to another, each a
// process in a network namespace of its own on a bridge (as the link tests
// set them up), with the link updated at the cabinet's 60 frames a second:
// the wall time and frames until the receiver has it, with the sender idle
// (8 chunks an update) and playing (1). Needs root, ip and the site
// scripts' tools; skipped otherwise.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "mkdata/Mkdata.h"
#include "network/Net.h"
#include "network/NetNamespaceLab.h"

using nsNetTest::clNamespaceLab;
using nsNetTest::clResultFile;

namespace {

constexpr int GROUP = 38;
constexpr std::size_t kBundle = 0x1FF000;  // the sender refuses 2 MiB itself

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// One update per 1/60 s of wall time.
class clPace {
public:
    void wait() {
        m_next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(m_next);
    }

private:
    std::chrono::steady_clock::time_point m_next = std::chrono::steady_clock::now();
};

bool Link(clNet& net, int id) {
    net.applySettings({GROUP, id, 2});
    if (!net.isAddressReady()) return false;
    net.start();
    for (int f = 0; f < 4000 && net.getConnectCount() < 2; ++f) {
        net.update();
        usleep(5000);
    }
    return net.getConnectCount() == 2;
}

int Receiver(const std::string& peerDir) {
    clNet net;
    if (!Link(net, 1)) return 2;
    clResultFile res("result.txt");
    std::ofstream("linked") << 1;
    clPace pace;
    int seen = 0;
    while (!Exists(peerDir + "/done")) {
        net.update();
        const int n = net.GetLocalTargetReceiveCounts()[1];
        if (n != seen) {
            seen = n;
            std::ofstream("received") << n << '\n';
        }
        pace.wait();
    }
    return 0;
}

int Sender(const std::string& peerDir, bool playing) {
    clNet net;
    if (!Link(net, 0)) return 2;
    clResultFile res("result.txt");
    for (int f = 0; f < 4000 && !Exists(peerDir + "/linked"); ++f) {
        net.update();
        usleep(5000);
    }
    net.setPlay(playing);
    clPace pace;
    for (int f = 0; f < 60; ++f) net.update(), pace.wait();  // the own record shows the play state
    std::vector<uint8_t> bundle(kBundle);
    for (std::size_t i = 0; i < bundle.size(); ++i) bundle[i] = static_cast<uint8_t>(i * 7);
    bundle[0] = bundle[1] = bundle[2] = bundle[3] = 0xFF;
    bundle[5] = 0;  // a guest's bundle: counted, dropped without a game
    stNetGhostId id;
    id.type = 1;
    id.number = 1;
    const auto t0 = std::chrono::steady_clock::now();
    if (!net.sendTargetBundle(id, bundle, 2, false, false)) return 3;
    int frames = 0;
    for (; frames < 60 * 120; ++frames) {
        net.update();
        std::ifstream in(peerDir + "/received");
        int n = 0;
        if (in >> n && n > 0) break;
        pace.wait();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    res.put("frames", frames);
    res.put("us", static_cast<long>(ms * 1000));
    std::ofstream("done") << 1;
    return 0;
}

void BM_TwoMiBBetweenNamespaces(benchmark::State& state) {
    const bool playing = state.range(0) != 0;
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) {
        state.SkipWithError(skip.c_str());
        return;
    }
    for (auto _ : state) {
        clNamespaceLab lab(2);
        nsTest::clTempDir root;
        std::vector<std::string> dirs;
        for (int i = 0; i < 2; ++i) {
            dirs.push_back(root.file("cab" + std::to_string(i)));
            std::string error;
            for (const char* d : {"/save0/tmp", "/save1/tmp"}) boost::filesystem::create_directories(dirs.back() + d);
            if (!nsMkdata::Write("site/scripts", dirs.back(), error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
        const pid_t rx = lab.spawn(1, dirs[1], [&] { return Receiver(dirs[0]); });
        const pid_t tx = lab.spawn(0, dirs[0], [&] { return Sender(dirs[1], playing); });
        const int txStatus = lab.wait(tx, 180), rxStatus = lab.wait(rx, 30);
        nsNetTest::StopScripts(dirs);
        const auto r = clResultFile(dirs[0] + "/result.txt").read();
        if (txStatus != 0 || rxStatus != 0 || !r.count("us")) {
            state.SkipWithError("a cabinet did not finish");
            return;
        }
        state.SetIterationTime(static_cast<double>(r.at("us")) / 1e6);
        state.counters["frames"] = static_cast<double>(r.at("frames"));
        state.counters["chunks"] = static_cast<double>((kBundle + 1299) / 1300);
    }
}
BENCHMARK(BM_TwoMiBBetweenNamespaces)
    ->ArgName("playing")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
