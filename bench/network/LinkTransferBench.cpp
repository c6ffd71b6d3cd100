// Record transfer costs: gzip and gunzip of a 2 MiB bundle, and how long the
// LAN thread holds the link mutex to finish and unpack one (the last chunk's
// receive), as a share of a 16.7 ms frame. Root commands are recorded, not run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <fstream>
#include <random>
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

// The receive of the chunk that completes a packed 2 MiB bundle, which runs
// under the link mutex.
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
        double worst = 0;
        for (auto _ : state) {
            state.PauseTiming();
            for (int32_t at = 0; at < last; at += clProtocolTargetData::DATA_SIZE) {
                clLanBuffer b = chunk(at);
                net.receive(server[0], b);
            }
            clLanBuffer end = chunk(last);
            state.ResumeTiming();
            const auto t0 = std::chrono::steady_clock::now();
            net.receive(server[0], end);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            worst = std::max(worst, ms);
        }
        state.counters["worst_ms"] = worst;
        state.counters["worst_share_of_frame"] = worst / 16.7;
    }
    clCommandRunner::getInstance().setRecord(false);
    fs::current_path(old);
    fs::remove_all(dir);
}
BENCHMARK(BM_LinkMutexToFinishA2MiBBundle)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
BENCHMARK_MAIN();
