// The record export of a full player database (1000 PIN and 800 guest
// records with their runs and photos): staging, the copy of every record,
// photo and log to the mount point and the check after the unmount. The
// stick is a folder of the local file
// system that answers "mounted" (the root commands recorded), since these
// kernels cannot mount a VFAT image: the figure leaves out the stick's own
// write speed. Reported: wall time, the bytes of the save folder and the
// frames the loop stalls (60 a second).
#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <fstream>

#include "common/CommandRunner.h"
#include "common/DateTime.h"
#include "common/Locale.h"
#include "mkdata/PlayerDbTree.h"
#include "testmode/TestMode.h"
#include "testmode/TestModeExport.h"

namespace {

namespace fs = boost::filesystem;

double TreeBytes(const fs::path& dir) {
    double bytes = 0;
    for (fs::recursive_directory_iterator i(dir), end; i != end; ++i)
        if (fs::is_regular_file(i->path())) bytes += static_cast<double>(fs::file_size(i->path()));
    return bytes;
}

void BM_ExportFullDatabase(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / fs::unique_path("racegame-bench-%%%%-%%%%");
    for (const char* save : {"save0/", "save1/"})
        for (const char* d : {"testmode", "tmp", "ghost/player/pinplayer", "ghost/player/nonpinplayer",
                              "ghost/player/last", "ghost/trail", "ghost/camera"})
            fs::create_directories(dir / save / d);
    fs::create_directories(dir / "save0/tmp/kxjv");
    std::ofstream(dir / "save0/tmp/kxjv/io.log") << std::string(64 * 1024, 'x');
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    {
        clLocale locale;
        nsPlayerDbTree::WriteFullTree(clDateTime(), true, 1000, 200, 200);
        clTestMode store;
        clCommandRunner::getInstance().setRecord(true, 0);
        clTestMode::stExportSource source;
        source.serial = "000047 11";
        source.pinPlayers = 1000;
        for (int& n : source.nonPinPlayers) n = 200;
        source.dump = [](const std::string& path) {
            return static_cast<bool>(std::ofstream(path) << "<xml/>\n");
        };
        source.isMountPoint = [](const std::string&) { return true; };
        const double saved = TreeBytes("save0");
        int result = 0;
        double seconds = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            // 2: the records were still visible at the mount point after the
            // unmount, as on a stick that did not mount.
            result = store.OutCsvFile(source);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            clCommandRunner::getInstance().takeRecords();
            // Every run starts from an empty mount point and staging folder.
            boost::system::error_code ec;
            fs::remove_all("save0/usb_csv", ec);
            fs::remove_all("save0/tmp/4711_2011_1_1_0_0", ec);
        }
        clCommandRunner::getInstance().setRecord(false);
        state.counters["result"] = result;
        state.counters["save0_MB"] = saved / 1e6;
        state.counters["frames"] = 60.0 * seconds / static_cast<double>(state.iterations());
    }
    fs::current_path(old);
    boost::system::error_code ec;
    fs::remove_all(dir, ec);
}
// One export a run: each takes tens of seconds, most of it the syncs that
// wait for every dirty page of the machine, so three would hold the suite's
// run of this program near its time limit on a busy machine.
BENCHMARK(BM_ExportFullDatabase)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
