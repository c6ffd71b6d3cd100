// Record transfer costs: gzip and gunzip of a 2 MiB bundle, and how long the
// LAN thread takes to finish and unpack one (the last chunk's receive) and
// holds the link mutex meanwhile, as a share of a 16.7 ms frame. Root commands are recorded, not run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <boost/filesystem.hpp>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>
#include <sstream>

#include "common/CommandRunner.h"
#include "common/Gzip.h"
#include "common/LanServer.h"
#include "network/Net.h"
#include "network/Protocol.h"

namespace {

// A bundle that packs like a real one: runs and photos compress about 3:1.
std::string Bundle() {
    std::string b(0x1FF000, '\0');
    std::mt19937 rng(5);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>(i % 3 ? rng() % 16 : i & 0xFF);
    b[0] = b[1] = b[2] = b[3] = '\xFF';
    return b;
}

std::string Packed(const std::string& raw) {
    std::istringstream in(raw);
    std::ostringstream out;
    Gzip(in, out);
    return out.str();
}

void BM_Gzip2MiB(benchmark::State& state) {
    const std::string raw = Bundle();
    for (auto _ : state) benchmark::DoNotOptimize(Packed(raw));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(raw.size()));
}
BENCHMARK(BM_Gzip2MiB)->Unit(benchmark::kMillisecond);

void BM_Gunzip2MiB(benchmark::State& state) {
    const std::string z = Packed(Bundle());
    for (auto _ : state) {
        std::istringstream in(z);
        std::ostringstream out;
        benchmark::DoNotOptimize(Ungzip(in, out, 0x1FFFFF));
    }
}
BENCHMARK(BM_Gunzip2MiB)->Unit(benchmark::kMillisecond);

// The receive of the chunk that completes a packed 2 MiB bundle, and how
// long the link mutex is held meanwhile (the unpacking runs without it).
void BM_LinkMutexToFinishA2MiBBundle(benchmark::State& state) {
    namespace fs = boost::filesystem;
    const fs::path dir = fs::temp_directory_path() / fs::unique_path("racegame-bench-%%%%-%%%%");
    fs::create_directories(dir / "save0/tmp");
    fs::create_directories(dir / "save1/tmp");
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    std::ofstream("save0/ifconfig.txt") << "2 192 168 32 126 255 255 255 0 2 0 0 0 0 1 1\n";
    clCommandRunner::getInstance().setRecord(true, 0);
    {
        clNet net;
        net.applySettings({32, 1, 2});
        net.setAllowAll();
        clLanServer server(1);
        const std::string z = Packed(Bundle());
        const int32_t total = static_cast<int32_t>(z.size());
        auto chunk = [&](int32_t offset) {
            clProtocol<clProtocolTargetData> m(NET_MSG_TARGET_DATA);
            clProtocolTargetData& c = m.payload();
            c.id.type = 1;
            c.offset = offset;
            c.total = total;
            c.length = std::min(clProtocolTargetData::DATA_SIZE, total - offset);
            std::memcpy(c.data, z.data() + offset, static_cast<std::size_t>(c.length));
            clLanBuffer b = m.frame();
            b.setEndPoint(clLanEndPoint(0xC0A8207E, clNet::PORT));
            return b;
        };
        const int32_t last = (total - 1) / clProtocolTargetData::DATA_SIZE * clProtocolTargetData::DATA_SIZE;
        // The receive runs on a LAN thread of its own while this thread, as
        // the frame loop does, takes the link mutex again and again: the
        // longest wait is how long the LAN thread held it.
        double worstReceive = 0, worstWait = 0;
        for (auto _ : state) {
            state.PauseTiming();
            for (int32_t at = 0; at < last; at += clProtocolTargetData::DATA_SIZE) {
                clLanBuffer b = chunk(at);
                net.receive(server[0], b);
            }
            clLanBuffer end = chunk(last);
            state.ResumeTiming();
            std::atomic<bool> done{false};
            double receiveMs = 0;
            std::thread lan([&] {
                const auto t0 = std::chrono::steady_clock::now();
                net.receive(server[0], end);
                receiveMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                done = true;
            });
            while (!done) {
                const auto t0 = std::chrono::steady_clock::now();
                { clMutexLock hold(net.getMutex()); }
                worstWait = std::max(
                    worstWait, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            lan.join();
            worstReceive = std::max(worstReceive, receiveMs);
        }
        state.counters["worst_receive_ms"] = worstReceive;
        state.counters["worst_mutex_held_ms"] = worstWait;
        state.counters["worst_share_of_frame"] = worstWait / 16.7;
    }
    clCommandRunner::getInstance().setRecord(false);
    fs::current_path(old);
    fs::remove_all(dir);
}
BENCHMARK(BM_LinkMutexToFinishA2MiBBundle)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
BENCHMARK_MAIN();
