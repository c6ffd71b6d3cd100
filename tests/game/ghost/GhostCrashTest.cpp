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
#include "game/ghost/GhostCrashTree.h"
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

class GhostCrashTest : public nsGhostTest::clCrashTreeTest {
protected:
    void SetUp() override {
        WriteTree();
        KeepPristine("racegame-crash");
    }

    void Check(const std::function<void(clGhostManager&)>& extra) { CheckWhole(extra); }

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
