// A full plan between two cabinets, each a process in a network namespace of
// its own: cabinet 0 holds 1000 PIN records and 200 guest records on each
// course, all with runs and photos, cabinet 1 holds none. An attract pass
// (which has no overall limit) sends all 1800: the frames from the start of
// the transfer until the last record has left, against the 18,000 units the
// boot pass allows. The link is updated every millisecond rather than at 60 Hz,
// so the wall time is short; the figure is the frame count. Needs root, ip
// and the site scripts' tools; skipped otherwise.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/FileSaveSystemThread.h"
#include "common/FileSystem.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "mkdata/Mkdata.h"
#include "mkdata/PlayerDbTree.h"
#include "network/Net.h"
#include "network/NetNamespaceLab.h"
#include "seq/SeqGhostMergeThread.h"
#include "system/AppSystem.h"
#include "system/FiberManager.h"
#include "system/ProgramEntry.h"

using nsNetTest::clNamespaceLab;
using nsNetTest::clResultFile;

namespace {

constexpr int GROUP = 39;
constexpr int kPins = 1000, kGuestsPerCourse = 200;
constexpr float kBootLimit = 18000.0f;

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// The disk without its syncs while the fixture is written: the save system
// syncs every file, minutes for 1800 records with their runs and photos.
class clUnsyncedDisk : public FileSystem::clDiskIO {
public:
    clUnsyncedDisk() { FileSystem::SetDiskIO(this); }
    ~clUnsyncedDisk() override { FileSystem::SetDiskIO(nullptr); }
    int fdatasync(int) override { return 0; }
    int fsync(int) override { return 0; }
    int startSync(int) override { return 0; }
    int finishSync(int) override { return 0; }
    void dropSync(int) override {}
};

// Cabinet 0's store, written before the cabinets start.
void WriteStore(const std::string& dir) {
    clUnsyncedDisk disk;
    nsTest::clScopedCwd cwd(dir);
    std::ostringstream sink;
    nsProgramEntry::CreateSaveDirectories(sink);
    for (int n = 0; n < kPins; ++n) {
        clDateTime t;
        t.addMinute(-(n + 1), false, 0);
        nsPlayerDbTree::WritePinWithFiles(nsPlayerDbTree::MakePin(n + 1, 0, t, 100000000000LL + n));
    }
    for (int c = 1; c <= 4; ++c)
        for (int n = 0; n < kGuestsPerCourse; ++n) {
            clDateTime t;
            t.addMinute(-(n + 1), false, 0);
            nsPlayerDbTree::WriteNonPinWithFiles(nsPlayerDbTree::MakeNonPin(c * 1000 + n, 0, t), c);
        }
}

int Cabinet(int id, const std::string& peerDir) {
    std::ostringstream sink;
    nsProgramEntry::CreateSaveDirectories(sink);
    clResultFile res("result.txt");
    clAppSystem::create();
    {
        clFileSaveSystemThread saver;
        clGhostManager db;
        db.load();
        clGame game;
        game.m_mergeIdleScreen = true;
        clNet net;
        net.applySettings({GROUP, id, 2});
        if (!net.isAddressReady()) return 2;
        net.start();
        for (int f = 0; f < 4000 && net.getConnectCount() < 2; ++f) {
            net.update();
            usleep(3000);
        }
        if (net.getConnectCount() < 2) return 3;
        // Cabinet 1 enters attract once cabinet 0 waits, and joins it at once.
        for (int f = 0; id == 1 && f < 4000 && net.getMergeJoinState(0) != 42; ++f) {
            net.update();
            usleep(3000);
        }
        clFiberManager manager;
        clSeqGhostMergeThread* merge = manager.CreateFiber<clSeqGhostMergeThread>();
        merge->m_mode = clSeqGhostMergeThread::MODE_ATTRACT;
        merge->Init();
        merge->m_start = true;
        int frames = 0, transferFrames = 0;
        bool sending = false, sent = false;
        const auto begin = std::chrono::steady_clock::now();
        auto t0 = begin;
        for (; frames < 200000 && !sent; ++frames) {
            manager.Run();
            net.update();
            game.Update();
            if (merge->m_step == clSeqGhostMergeThread::STEP_TRANSFER && !sending) {
                sending = true;
                t0 = std::chrono::steady_clock::now();
            }
            if (sending) ++transferFrames;
            // The pass ends its transfer step once the plan is sent and the queues are empty.
            if (sending && merge->m_step != clSeqGhostMergeThread::STEP_TRANSFER) sent = true;
            if (id == 1 && Exists(peerDir + "/sent")) break;
            usleep(1000);
        }
        if (id == 0) {
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            res.put("to_send", merge->m_toSend);
            res.put("sent", merge->m_sent);
            res.put("transfer_frames", transferFrames);
            res.put("transfer_ms", static_cast<long>(s * 1000));
            std::ofstream("sent") << 1;
        } else {
            res.put("received", net.GetLocalTargetReceiveCounts()[0] + net.GetLocalTargetReceiveCounts()[1]);
        }
        for (int f = 0; f < 3000 && !Exists(peerDir + "/result.txt"); ++f) {
            net.update();
            usleep(2000);
        }
        merge->End();
        merge->Kill();
        manager.Run();
        manager.Run();
    }
    clAppSystem::destroy();
    return 0;
}

void BM_FullPlanOfEighteenHundredRecords(benchmark::State& state) {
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
            for (const char* d : {"/save0/tmp", "/save1/tmp"})
                boost::filesystem::create_directories(dirs.back() + d);
            if (!nsMkdata::Write("site/scripts", dirs.back(), error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
        WriteStore(dirs[0]);
        const pid_t a = lab.spawn(0, dirs[0], [&] { return Cabinet(0, dirs[1]); });
        const pid_t b = lab.spawn(1, dirs[1], [&] { return Cabinet(1, dirs[0]); });
        const int aStatus = lab.wait(a, 900), bStatus = lab.wait(b, 60);
        nsNetTest::StopScripts(dirs);
        const auto r = clResultFile(dirs[0] + "/result.txt").read();
        if (aStatus != 0 || bStatus != 0 || !r.count("transfer_frames")) {
            state.SkipWithError("a cabinet did not finish");
            return;
        }
        const double frames = static_cast<double>(r.at("transfer_frames"));
        state.SetIterationTime(static_cast<double>(r.at("transfer_ms")) / 1000.0);
        state.counters["records"] = static_cast<double>(r.at("to_send"));
        state.counters["sent"] = static_cast<double>(r.at("sent"));
        state.counters["transfer_frames"] = frames;
        state.counters["share_of_boot_limit"] = frames / kBootLimit;
        const auto rx = clResultFile(dirs[1] + "/result.txt").read();
        state.counters["received"] = rx.count("received") ? static_cast<double>(rx.at("received")) : -1;
    }
}
BENCHMARK(BM_FullPlanOfEighteenHundredRecords)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
BENCHMARK_MAIN();
