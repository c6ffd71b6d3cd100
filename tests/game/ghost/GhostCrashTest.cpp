// A process killed at every counted save-file call (write, fsync, close,
// rename) of a sequence that saves a record over its old content, adds a new
// one with its runs and photo and prunes the full table, or clears the
// database, or runs the boot clean-up. A fresh load and the clean-up then
// find every record whole, the saved one old or new, the table within its
// limit and no run or photo file that no stored record owns.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>

#include "common/FileSaveSystem.h"
#include "common/support/SaveFault.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"
#include "game/ghost/GhostTestSupport.h"
#include "mkdata/PlayerDbTree.h"

namespace {

namespace fs = boost::filesystem;
using T = clGhostId;

// Runs `step` in a child that dies at counted call `at` (-1: runs to the end);
// returns the number of calls a complete run counts.
int RunInChild(const std::string& dir, const std::function<void(clGhostManager&)>& step, int at) {
    int pipefd[2];
    if (::pipe(pipefd) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipefd[0]);
        if (::chdir(dir.c_str()) != 0) _exit(2);
        clGhostManager db;
        db.load();
        nsSaveFault::Arm(at, nsSaveFault::ACTION_KILL);
        step(db);
        int calls = nsSaveFault::Disarm();
        (void)!::write(pipefd[1], &calls, sizeof calls);
        _exit(0);
    }
    ::close(pipefd[1]);
    int calls = -1;
    if (::read(pipefd[0], &calls, sizeof calls) != sizeof calls) calls = -1;
    ::close(pipefd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return calls;
}

std::set<std::string> Names(const std::string& dir, const std::string& pattern) {
    std::set<std::string> names;
    for (const std::string& p : clFileSaveSystem::getFileLists(dir, pattern))
        names.insert(p.substr(p.find(dir)));
    return names;
}

class GhostCrashTest : public nsGhostTest::clSaveTreeTest {
protected:
    void SetUp() override {
        // The pristine tree: a full PIN table (runs and photos for the first
        // few) and a guest run on each course.
        const clDateTime now;
        nsPlayerDbTree::WriteFullTree(now, false, 1000, 0, 0);
        for (int n = 0; n < 3; ++n) nsPlayerDbTree::WritePinWithFiles(Pin(n, 0));
        for (int c = 1; c <= 4; ++c)
            nsPlayerDbTree::WriteNonPinWithFiles(nsPlayerDbTree::MakeNonPin(c, 0, nsGhostTest::Ago(60)), c);
        // The replays copy and load the tree again and again: on tmpfs when there is one.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::path(m_dir.path());
        m_scratch = (base / fs::unique_path("racegame-crash-%%%%-%%%%")).string();
        m_pristine = m_scratch + "/pristine";
        m_work = m_scratch + "/work";
        fs::create_directories(m_pristine);
        ASSERT_EQ(nsTest::Run({"/bin/cp", "-a", m_dir.file("save0"), m_dir.file("save1"), m_pristine}).status,
                  0);
    }
    void TearDown() override {
        boost::system::error_code ec;
        fs::remove_all(m_scratch, ec);
    }

    static stGhostPinPlayerData Pin(int n, int star) {
        clDateTime t;
        t.addSecond(-60 * (1000 - n), 1);
        stGhostPinPlayerData r = nsPlayerDbTree::MakePin(n, 0, t, 100000000000LL + n);
        r.m_star = uint16_t(star);
        return r;
    }

    void Restore() {
        fs::remove_all(m_work);
        ASSERT_EQ(nsTest::Run({"/bin/cp", "-a", m_pristine, m_work}).status, 0);
    }

    // Every record whole, the limits held, no orphan run or photo.
    void Check(const std::function<void(clGhostManager&)>& extra) {
        nsTest::clScopedCwd cwd(m_work);
        const std::set<std::string> records = Names("ghost/player/pinplayer/", "gst$");
        clGhostManager db;
        db.loadPlayerData();
        // No stored record is torn in both copies. A save that is killed while
        // it creates a new record file can leave that file unreadable (the
        // new record was never reported saved): it reads as absent.
        std::set<std::string> loaded;
        for (const auto& e : db.pinTable()) loaded.insert(nsGhostData::GetGhostFileName(e.first, 0));
        for (const std::string& name : records) {
            if (!loaded.count(name)) {
                EXPECT_EQ(name, nsGhostData::GetGhostFileName(Pin(5000, 1).GetId(), 0));
            }
        }
        db.loadNonPlayerData();
        db.loadLastData();
        db.removeOldPinPlayerData();
        db.removeOldNonPinPlayerData();
        db.removeUnuseData();
        EXPECT_LE(db.getPinPlayerSize(), 1000u);
        for (const auto& e : db.pinTable()) EXPECT_EQ(e.second.m_header.m_version, 1);
        std::set<std::string> owned;
        for (const auto& e : db.pinTable()) {
            owned.insert(nsGhostData::GetPhotoFileName(e.first, 0));
            for (int c = 1; c <= 4; ++c) owned.insert(nsGhostData::GetTrailFileName(e.first, c));
        }
        for (int i = 0; i < 4; ++i)
            for (const auto& e : db.nonPinTable(i)) {
                owned.insert(nsGhostData::GetPhotoFileName(e.first, i + 1));
                owned.insert(nsGhostData::GetTrailFileName(e.first, i + 1));
            }
        for (const char* dir : {"ghost/trail/", "ghost/camera/"})
            for (const std::string& n : Names(dir, "bin$")) EXPECT_TRUE(owned.count(n)) << n;
        extra(db);
    }

    // Every crash point of the step; returns the number of crash states.
    int EveryCrashPoint(const std::function<void(clGhostManager&)>& step,
                        const std::function<void(clGhostManager&)>& extra) {
        Restore();
        const int calls = RunInChild(m_work, step, -1);  // deletions count no call
        EXPECT_GE(calls, 0);
        for (int at = 0; at <= calls; ++at) {
            SCOPED_TRACE(at);
            Restore();
            RunInChild(m_work, step, at);
            Check(extra);
            if (HasFailure()) break;
        }
        return calls + 1;
    }

    std::string m_scratch, m_pristine, m_work;
};

TEST_F(GhostCrashTest, SaveAddAndPrune) {
    const int states = EveryCrashPoint(
        [](clGhostManager& db) {
            const stGhostPinPlayerData updated = Pin(2, 77);
            updated.Save("");
            db.Save(updated);
            const stGhostPinPlayerData added = Pin(5000, 1);
            nsPlayerDbTree::WriteTrail(added.GetId(), 1);
            nsPlayerDbTree::WritePhoto(added.GetId(), 0);
            added.Save("");
            db.addPinPlayerData(added);
        },
        [](clGhostManager& db) {
            stGhostPinPlayerData r;
            ASSERT_TRUE(db.searchById(T(T::PPL, 2, 0), r));
            EXPECT_TRUE(r.m_star == 0 || r.m_star == 77) << r.m_star;
        });
    std::cout << "save, add and prune: " << states << " crash states\n";
}

TEST_F(GhostCrashTest, ClearAndCleanUp) {
    int states = EveryCrashPoint([](clGhostManager& db) { db.clear(); }, [](clGhostManager&) {});
    states += EveryCrashPoint(
        [](clGhostManager& db) {
            nsPlayerDbTree::WritePhoto(T(T::PPL, 4242, 0), 0);  // an orphan to clean up
            db.removeUnuseData();
        },
        [](clGhostManager& db) { EXPECT_EQ(db.getPinPlayerSize(), 1000u); });
    std::cout << "clear and clean-up: " << states << " crash states\n";
}

}  // namespace
