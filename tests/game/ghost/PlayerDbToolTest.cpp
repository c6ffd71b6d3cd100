// playerdb on a scratch tree, and killed in the middle of its adds and prunes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <set>
#include <sstream>

#include "common/FileSaveSystem.h"
#include "game/ghost/GhostManager.h"
#include "mkdata/PlayerDbTree.h"
#include "support/TestSupport.h"
#include "system/ProgramEntry.h"

namespace {

std::string Tool() { return nsTest::BinDir() + "/tools/playerdb/playerdb"; }

nsTest::stRunResult Db(const nsTest::clTempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), {Tool(), dir.path()});
    return nsTest::Run(args);
}

TEST(PlayerDbToolTest, AddsListsPrunesCleansAndDumps) {
    nsTest::clTempDir dir;
    ASSERT_EQ(Db(dir, {"add-pin", "3", "--pin", "1234"}).status, 0);
    ASSERT_EQ(Db(dir, {"add-guest", "2", "2"}).status, 0);
    const auto list = Db(dir, {"list"});
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("PIN players: 3"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("guests London: 2"), std::string::npos);
    EXPECT_NE(list.out.find("PPL-0-000002"), std::string::npos);
    EXPECT_EQ(list.out.find("1234"), std::string::npos);  // no PIN is printed

    // The first new player carries the PIN.
    {
        nsTest::clScopedCwd cwd(dir.path());
        clGhostManager db;
        db.load();
        int8_t pin[12] = {1, 2, 3, 4, -1, -1, -1, -1, -1, -1, -1, -1};
        stGhostPinPlayerData out;
        ASSERT_TRUE(db.searchByPin(pin, out));
        EXPECT_EQ(out.GetId(), clGhostId(clGhostId::PPL, 0, 0));
        EXPECT_EQ(db.searchById(clGhostId(clGhostId::PPL, 2, 0), out) ? out.GetMateSum(true) : -1, 2);
    }

    nsTest::WriteFile(dir.file("save0/ghost/camera/PPL-0-000077_Camera.bin"), "orphan");
    ASSERT_EQ(Db(dir, {"clean"}).status, 0);
    EXPECT_FALSE(boost::filesystem::exists(dir.file("save0/ghost/camera/PPL-0-000077_Camera.bin")));
    EXPECT_TRUE(boost::filesystem::exists(dir.file("save0/ghost/camera/PPL-0-000001_Camera.bin")));
    ASSERT_EQ(Db(dir, {"prune"}).status, 0);
    ASSERT_EQ(Db(dir, {"dump", dir.file("db.xml")}).status, 0);
    const std::string xml = nsTest::ReadFile(dir.file("db.xml"));
    EXPECT_NE(xml.find("ghost/player/nonpinplayer/NPL-0-000001_London.gst"), std::string::npos);
    EXPECT_NE(xml.find(">****<"), std::string::npos);
    EXPECT_NE(Db(dir, {"dump", dir.file("no/such/db.xml")}).status, 0);
    ASSERT_EQ(Db(dir, {"clear"}).status, 0);
    EXPECT_NE(Db(dir, {"list"}).out.find("PIN players: 0"), std::string::npos);
    for (const auto& bad : std::vector<std::vector<std::string>>{
             {"add-guest", "5", "1"}, {"add-pin", "x"}, {"add-pin", "1", "--pin", "12a"}, {"nonsense"}})
        EXPECT_EQ(Db(dir, bad).status, 2) << bad[0];
}

// Every record file in either copy loads whole from one of them, except at
// most one record the kill cut while it was first written: that add never
// finished, so it is one no earlier round saw. Returns the names loaded.
std::set<std::string> ExpectEveryRecordWhole(const nsTest::clTempDir& dir, const std::set<std::string>& before) {
    nsTest::clScopedCwd cwd(dir.path());
    std::set<std::string> names;
    for (const std::string& p : clFileSaveSystem::getFileLists("ghost/player/pinplayer/", "gst$"))
        names.insert(p.substr(p.find("ghost/")));
    clGhostManager db;
    db.loadPlayerData();
    std::set<std::string> loaded;
    for (const auto& e : db.pinTable()) {
        EXPECT_EQ(e.second.m_header.m_version, 1);
        EXPECT_EQ(e.second.m_custom[7].m_dress.color(), 1);  // the record's last part is there
        loaded.insert("ghost/player/pinplayer/" + e.first.getFileName() + ".gst");
    }
    std::vector<std::string> unread;
    for (const std::string& n : names)
        if (!loaded.count(n)) unread.push_back(n);
    EXPECT_LE(unread.size(), 1u);
    for (const std::string& n : unread) EXPECT_EQ(before.count(n), 0u) << n << " was whole before the kill";
    return loaded;
}

// Whether either copy holds a record file outside the names given.
bool NewRecordFile(const nsTest::clTempDir& dir, const std::set<std::string>& known) {
    namespace fs = boost::filesystem;
    for (const char* copy : {"save0/", "save1/"}) {
        const fs::path d = fs::path(dir.file(std::string(copy) + "ghost/player/pinplayer"));
        boost::system::error_code ec;
        for (fs::directory_iterator it(d, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".gst" &&
                !known.count("ghost/player/pinplayer/" + it->path().filename().string()))
                return true;
    }
    return false;
}

TEST(PlayerDbToolTest, KilledWhileAddingAndPruningLeavesEveryRecordWhole) {
    nsTest::clTempDir dir;
    {
        // A full table, so that every add also prunes.
        nsTest::clScopedCwd cwd(dir.path());
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
        clDateTime old;
        old.addDay(-1, false, 1);
        nsPlayerDbTree::WriteFullTree(old, false, 1000, 0, 0);
    }
    std::set<std::string> whole = ExpectEveryRecordWhole(dir, {});
    for (int round = 0; round < 3; ++round) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl(Tool().c_str(), Tool().c_str(), dir.path().c_str(), "add-pin", "1500",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // Into the adds: once a record file no earlier round saw is there (a
        // sanitizer build takes seconds over the boot load), then further in
        // each round.
        for (int i = 0; i < 3000 && !NewRecordFile(dir, whole); ++i) usleep(20000);
        usleep(200000 + 400000 * round);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        whole = ExpectEveryRecordWhole(dir, whole);
        const auto list = Db(dir, {"list"});
        EXPECT_EQ(list.status, 0);
        nsTest::clScopedCwd cwd(dir.path());
        clGhostManager db;
        db.load();
        EXPECT_EQ(db.getPinPlayerSize(), 1000u);
        // The first of the full tree went to make room.
        EXPECT_FALSE(db.has(clGhostId(clGhostId::PPL, 0, 0)));
    }
}

}  // namespace
