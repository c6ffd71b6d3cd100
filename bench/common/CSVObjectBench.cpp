// Table parsing and lookup: parse throughput on a 1 MB table, a key lookup at
// the end of 5,000 lines, and the start-up read of the configuration.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <string>

#include "common/CSVObject.h"
#include "common/Config.h"
#include "mkdata/Mkdata.h"

namespace {

// Rows are appended whole until the text reaches the asked size, so the result can run past it by
// part of a row.
std::string MakeTable(std::size_t bytes) {
    std::string text;
    for (int line = 0; text.size() < bytes; ++line) {
        // Six cells a row; the comma inside the quoted one belongs to the cell, so the parser has
        // to handle quoting on every line.
        text += "key_" + std::to_string(line) + ",12345,-0.625,\"quoted, cell\",plain text cell,7\r\n";
    }
    return text;
}

void BM_ParseOneMegabyte(benchmark::State& state) {
    const std::string text = MakeTable(1 << 20);
    for (auto _ : state) {
        // A new object each pass, so its construction and destruction are timed along with the
        // parse.
        clCSVObject t;
        t.loadString(text);
        benchmark::DoNotOptimize(t.getSheet().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseOneMegabyte)->Unit(benchmark::kMillisecond);

void BM_GetColumnNo5000Lines(benchmark::State& state) {
    clCSVObject t;
    for (unsigned y = 0; y < 5000; ++y) {
        t.setCell("key_" + std::to_string(y), 0, y);
        t.setCell(std::to_string(y), 1, y);
    }
    // The key sits in the last row filled above, y = 4999, and the table is built once, outside
    // the timing.
    for (auto _ : state) benchmark::DoNotOptimize(t.getColumnNo("key_4999", 0, 0, 0, 0));
}
BENCHMARK(BM_GetColumnNo5000Lines)->Unit(benchmark::kMicrosecond);

void BM_ConfigLoad(benchmark::State& state) {
    namespace fs = boost::filesystem;
    const fs::path dir = fs::temp_directory_path() / fs::unique_path("racegame-bench-%%%%-%%%%");
    std::string error;
    if (!nsMkdata::Write("csv/config", dir.string(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const fs::path old = fs::current_path();
    // clConfig is given no path, so the folder just written has to be the working directory while
    // the loop constructs it.
    fs::current_path(dir);
    for (auto _ : state) {
        clConfig c;
        benchmark::DoNotOptimize(c.FRAME_RATE);
    }
    // Step back out before removing the folder, or the process would be left in a deleted
    // directory and later benchmarks that ask for the current path would fail.
    fs::current_path(old);
    fs::remove_all(dir);
}
BENCHMARK(BM_ConfigLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
