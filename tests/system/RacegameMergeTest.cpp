// Two racegame processes as two linked cabinets, each in a network namespace
// of its own on a test-made bridge, with its own save tree and player
// database: the boot's link check forms the merge party, and after the boot
// pass, which each cabinet reports in its log, each holds the record, runs and
// photo that only the other had. The cabinets run without I/O board, camera and course preload, so the
// boot goes straight from the link check to the merge; the stores are read
// back from the save trees once both programs have been stopped. Root
// commands stay recorded (the start-up's clock and cache commands would reach
// the host): the test gives each eth0 the address its settings make, and the
// interface file the site script would write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/DateTime.h"
#include "common/FileSaveSystemThread.h"
#include "common/Locale.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"
#include "mkdata/Mkdata.h"
#include "mkdata/PlayerDbTree.h"
#include "network/NetNamespaceLab.h"
#include "network/NetTestSupport.h"
#include "support/DataTree.h"
#include "support/GameSound.h"
#include "support/TestSupport.h"
#include "system/PrivateXServer.h"
#include "system/ProgramEntry.h"
#include "testmode/TestMode.h"

// Last: Xlib's macros clash with the test framework's names.
#include "system/RacegameProcess.h"

namespace {

using tdClock = std::chrono::steady_clock;
using nsNetTest::clNamespaceLab;

constexpr int CABINETS = 2;
constexpr int GUEST_COURSE = 2;

// Cabinet 0's PIN player (runs on every course) and cabinet 1's guest of one
// course.
const clGhostId PIN_PLAYER(clGhostId::PPL, 1, 0);
const clGhostId GUEST(clGhostId::NPL, 2, 1);

clDateTime Yesterday() {
    clDateTime t;
    t.addDay(-1, false, 0);
    return t;
}

// Present in one of the two save copies.
bool Saved(const std::string& dir, const std::string& rel) {
    return std::ifstream(dir + "/save0/" + rel).good() || std::ifstream(dir + "/save1/" + rel).good();
}

// The record, runs and photo a cabinet stores for the other's player.
std::vector<std::string> FilesOf(int cabinet) {
    if (cabinet == 0) {
        std::vector<std::string> files = {nsGhostData::GetGhostFileName(PIN_PLAYER, 0),
                                          nsGhostData::GetPhotoFileName(PIN_PLAYER, 0)};
        for (int course = 1; course <= 4; ++course)
            files.push_back(nsGhostData::GetTrailFileName(PIN_PLAYER, course));
        return files;
    }
    return {nsGhostData::GetGhostFileName(GUEST, GUEST_COURSE),
            nsGhostData::GetPhotoFileName(GUEST, GUEST_COURSE),
            nsGhostData::GetTrailFileName(GUEST, GUEST_COURSE)};
}

// The cabinet's link settings (id, count, group 32) and its one player.
void WriteCabinet(const std::string& dir, int id) {
    nsTest::clScopedCwd cwd(dir);
    std::ostringstream sink;
    nsProgramEntry::CreateSaveDirectories(sink);
    {
        clLocale locale;
        clTestMode store;
        store.m_pcbId = id + 1;
        store.m_totalMachine = CABINETS;
        store.m_netGroup = 32;
        ASSERT_TRUE(store.saveGameOptionsParam(true));
    }
    if (id == 0) {
        ASSERT_TRUE(
            nsPlayerDbTree::WritePinWithFiles(nsPlayerDbTree::MakePin(1, 0, Yesterday(), 400000000001LL)));
    } else {
        ASSERT_TRUE(nsPlayerDbTree::WriteNonPinWithFiles(nsPlayerDbTree::MakeNonPin(2, 1, Yesterday()),
                                                         GUEST_COURSE));
    }
}

// The cabinet address of id `id` among CABINETS in group 32.
int HostByte(int id) { return 105 + id + 10 * CABINETS; }

// Sound into the test's PulseAudio sink without the capture file: nothing
// here listens to it.
void WithoutCapture(const std::string& dir) {
    const std::string conf = nsTest::ReadFile(dir + "/asound.conf");
    const size_t from = conf.find("pcm.rgsink {"), to = conf.find('\n', from);
    ASSERT_NE(to, std::string::npos) << conf;
    nsTest::WriteFile(dir + "/asound.conf", conf.substr(from, to + 1 - from) +
                                                "pcm.surround51 { type plug slave.pcm \"rgsink\" }\n" +
                                                conf.substr(conf.find("ctl.default")));
}

// Starts racegame in namespace i with its output in the cabinet's folder.
pid_t StartCabinet(clNamespaceLab& lab, int i, const std::string& dir) {
    return lab.spawn(i, dir, [dir] {
        if (!std::freopen("out.txt", "w", stdout) || !std::freopen("err.txt", "w", stderr)) return 126;
        setenv("ALSA_CONFIG_PATH", (dir + "/asound.conf").c_str(), 1);
        const std::string bin = nsTest::BinDir() + "/src/system/racegame";
        execl(bin.c_str(), bin.c_str(), static_cast<char*>(nullptr));
        return 127;
    });
}

TEST(RacegameMergeTest, TwoCabinetsInNamespacesMergeTheirPlayersAtBoot) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    nsTest::clPrivateXServer server("1360x768x24");
    if (!server.ok()) GTEST_SKIP() << "no private Xvfb";

    // One data tree for both: neither cabinet writes into it.
    nsTest::clTempDir root;
    std::string error;
    ASSERT_TRUE(nsTest::WriteDataTree(root.file("tree"), error)) << error;
    const std::string config = root.file("tree/data/csv/config.csv");
    for (const char* key : {"USE_JAMMA_DEVICE", "USE_CAMERA_DEVICE", "USE_BOOT_RUN"})
        nsTest::SetConfigValue(config, key, "FALSE");
    nsTest::SetConfigValue(root.file("tree/data/csv/platform.csv"), "ROOT_COMMAND_RECORD", "TRUE");

    std::vector<std::string> dirs;
    std::vector<std::unique_ptr<nsTest::clGameSound>> sounds;
    for (int i = 0; i < CABINETS; ++i) {
        dirs.push_back(root.file("cab" + std::to_string(i)));
        boost::filesystem::create_directories(dirs[i]);
        boost::filesystem::create_symlink(root.file("tree/data"), dirs[i] + "/data");
        WriteCabinet(dirs[i], i);
        if (HasFatalFailure()) return;
        sounds.emplace_back(new nsTest::clGameSound);
        const std::string why = sounds.back()->setUp(dirs[i]);
        if (!why.empty()) GTEST_SKIP() << why;
        WithoutCapture(dirs[i]);
        if (HasFatalFailure()) return;
        const int mac[6] = {2, 0, 0, 0, 0, 1 + i};
        nsTest::WriteFile(dirs[i] + "/save0/ifconfig.txt",
                          nsNetTest::InterfaceLine(192, 168, 32, HostByte(i), mac));
    }
    for (int i = 0; i < CABINETS; ++i)
        for (const std::string& f : FilesOf(1 - i)) ASSERT_FALSE(Saved(dirs[i], f)) << i << " " << f;

    clNamespaceLab lab(CABINETS);
    ASSERT_TRUE(lab.ok());
    for (int i = 0; i < CABINETS; ++i)
        ASSERT_TRUE(
            lab.ip(i, {"addr", "add", "192.168.32." + std::to_string(HostByte(i)) + "/24", "dev", "eth0"}));
    std::vector<pid_t> pids;
    for (int i = 0; i < CABINETS; ++i) pids.push_back(StartCabinet(lab, i, dirs[i]));
    auto logs = [&] {
        std::string all;
        for (const auto& d : dirs)
            all += "--- " + d + "\n" + nsTest::ReadFile(d + "/err.txt") + nsTest::ReadFile(d + "/out.txt");
        return all;
    };
    auto alive = [&](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; };

    // Both pass the boot (the notice follows it) and store what they got; a
    // sanitizer build boots several times slower.
    bool merged = false;
    for (const auto until = tdClock::now() + std::chrono::seconds(300); !merged && tdClock::now() < until;) {
        usleep(200000);
        merged = true;
        for (int i = 0; i < CABINETS; ++i) {
            merged = merged && nsTest::ReadFile(dirs[i] + "/err.txt").find("] start clSeqNoticeThread") !=
                                   std::string::npos;
            for (const std::string& f : FilesOf(1 - i)) merged = merged && Saved(dirs[i], f);
        }
        bool running = true;
        for (pid_t pid : pids) running = running && alive(pid);
        ASSERT_TRUE(running) << logs();
    }
    for (pid_t pid : pids) {
        kill(pid, SIGKILL);
        lab.wait(pid, 10);
    }
    nsNetTest::StopScripts(dirs);
    ASSERT_TRUE(merged) << logs();
    // It was the boot pass that sent them, each cabinet its one record,
    // before the notice.
    for (int i = 0; i < CABINETS; ++i) {
        const std::string err = nsTest::ReadFile(dirs[i] + "/err.txt");
        const size_t pass = err.find("boot pass ended with 0: 1 of 1 records sent");
        EXPECT_LT(pass, err.find("] start clSeqNoticeThread")) << "cabinet " << i << "\n" << err;
    }

    // Each store now loads both players, each with its own files.
    for (int i = 0; i < CABINETS; ++i) {
        SCOPED_TRACE("cabinet " + std::to_string(i));
        nsTest::clScopedCwd cwd(dirs[i]);
        clFileSaveSystemThread saver;
        clGhostManager db;
        db.load();
        EXPECT_TRUE(db.has(PIN_PLAYER));
        EXPECT_TRUE(db.has(GUEST, enGameCourseId(GUEST_COURSE)));
    }
}

}  // namespace
