// Save files: CRC-16 throughput, the latency of one durable save on tmpfs and
// on the disk the build lives on, and the time the save thread takes to drain
// 20 queued writes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <sstream>
#include <string>

#include "common/FileSaveSystem.h"
#include "common/FileSaveSystemThread.h"

namespace {

namespace fs = boost::filesystem;

// A save tree in a fresh directory under base, the working directory while it lives.
class clSaveTree {
public:
    explicit clSaveTree(const fs::path& base) : m_old(fs::current_path()) {
        m_dir = base / fs::unique_path("racegame-bench-%%%%-%%%%");
        fs::create_directories(m_dir / "save0/testmode");
        fs::create_directories(m_dir / "save1/testmode");
        fs::current_path(m_dir);
    }
    ~clSaveTree() {
        fs::current_path(m_old);
        boost::system::error_code ec;
        fs::remove_all(m_dir, ec);
    }

private:
    fs::path m_old, m_dir;
};

std::string Payload(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 131);
    return s;
}

void BM_Crc16(benchmark::State& state) {
    const std::string data = Payload(1 << 20);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            clFileSaveSystem::GenerateCheckSum(data.data(), static_cast<unsigned>(data.size())));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Crc16);

void DurableSave(benchmark::State& state, const fs::path& base) {
    if (!fs::is_directory(base)) {
        state.SkipWithError("no such directory");
        return;
    }
    clSaveTree tree(base);
    const std::string data = Payload(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        clFileSaveSystem f("testmode/bookkeep.bin", "wb");
        f.write(data.data(), 1, static_cast<unsigned>(data.size()));
        f.close();
        if (f.isError()) state.SkipWithError("save failed");
    }
}
void BM_DurableSaveTmpfs(benchmark::State& state) { DurableSave(state, "/dev/shm"); }
void BM_DurableSaveDisk(benchmark::State& state) { DurableSave(state, fs::temp_directory_path()); }
BENCHMARK(BM_DurableSaveTmpfs)->Arg(512)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DurableSaveDisk)->Arg(512)->Arg(64 << 10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrainTwentyQueuedWrites(benchmark::State& state) {
    clSaveTree tree(fs::temp_directory_path());
    clFileSaveSystemThread worker;
    std::stringstream data;
    data << Payload(4096);
    for (auto _ : state) {
        int slots[clFileSaveSystemThread::SLOT_COUNT];
        for (int i = 0; i < clFileSaveSystemThread::SLOT_COUNT; ++i) {
            const std::string name = "testmode/q" + std::to_string(i) + ".bin";
            slots[i] = worker.EntryWrite(name.c_str(), std::ios::out | std::ios::binary, data);
        }
        for (int i : slots) {
            while (!worker.IsFinish(i)) usleep(200);
            worker.Erase(i);
        }
    }
}
BENCHMARK(BM_DrainTwentyQueuedWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
