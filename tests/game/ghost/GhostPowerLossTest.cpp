// Power loss under the player database. The disk calls of a sequence that
// saves a record over its old content, adds a new one with its runs and photo
// and prunes the full table (or clears the database, or runs the boot
// clean-up) are recorded under the save files; crash points are replayed with
// the changes not yet synced dropped, torn at a sector boundary or landed out
// of order. A fresh load and the clean-up then find every record whole, the
// saved one old or new, the table within its limit and no run or photo file
// that no stored record owns.
//
// File removals do not pass the disk seam: they are found by watching the
// removed paths between the recorded calls, and count as directory changes
// that a power loss may undo until their directory is synced.
#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <unordered_set>

#include "common/FileSaveSystem.h"
#include "common/support/DiskRecorder.h"
#include "common/support/PowerLossDisk.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"
#include "game/ghost/GhostCrashTree.h"
#include "mkdata/PlayerDbTree.h"

namespace {

namespace fs = boost::filesystem;
using nsTest::stDiskOp;
using T = clGhostId;

// Random picks of the pending changes at each crash point, besides none and
// all of them.
constexpr int kRandomPicks = 6;

using stFile = nsTest::stPowerLossFile;
using tdDisk = nsTest::tdPowerLossDisk;
using clDiskModel = nsTest::clPowerLossDiskModel;

// Records the calls through the seam and notes, before each, the watched
// paths that were removed since the last one.
class clRemovalWatch : public nsTest::clDiskRecorder {
public:
    explicit clRemovalWatch(const std::set<std::string>& watched) : m_watched(watched) {}

    // The calls with the removals merged in where they happened.
    std::vector<stDiskOp> merged() {
        poll();
        std::vector<stDiskOp> out;
        std::size_t r = 0;
        for (std::size_t i = 0; i <= log().size(); ++i) {
            for (; r < m_removed.size() && m_removed[r].first == i; ++r) {
                stDiskOp op;
                op.kind = stDiskOp::UNLINK;
                op.path = m_removed[r].second;
                out.push_back(op);
            }
            if (i < log().size()) out.push_back(log()[i]);
        }
        return out;
    }

    int open(const std::string& path, int flags, mode_t mode) override {
        poll();
        const std::size_t calls = log().size();
        const int fd = clDiskRecorder::open(path, flags, mode);
        if (log().size() > calls && log().back().kind == stDiskOp::CREATE) m_watched.insert(path);
        return fd;
    }
    int close(int fd) override {
        poll();
        return clDiskRecorder::close(fd);
    }
    ssize_t pwrite(int fd, const void* p, std::size_t size, off_t at) override {
        poll();
        return clDiskRecorder::pwrite(fd, p, size, at);
    }
    int ftruncate(int fd, off_t size) override {
        poll();
        return clDiskRecorder::ftruncate(fd, size);
    }
    int fdatasync(int fd) override {
        poll();
        return clDiskRecorder::fdatasync(fd);
    }
    int fsync(int fd) override {
        poll();
        return clDiskRecorder::fsync(fd);
    }
    int finishSync(int fd) override {
        poll();
        return clDiskRecorder::finishSync(fd);
    }
    int rename(const std::string& from, const std::string& to) override {
        poll();
        const int r = clDiskRecorder::rename(from, to);
        if (r == 0) m_watched.erase(from);  // logged as the rename
        return r;
    }
    int unlink(const std::string& path) override {
        poll();
        return clDiskRecorder::unlink(path);
    }

private:
    void poll() {
        for (auto it = m_watched.begin(); it != m_watched.end();) {
            if (::access(it->c_str(), F_OK) != 0) {
                m_removed.emplace_back(log().size(), *it);
                it = m_watched.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::set<std::string> m_watched;
    std::vector<std::pair<std::size_t, std::string>> m_removed;
};

// Every file of both save trees, by its path from the working directory.
tdDisk Snapshot() {
    tdDisk disk;
    for (const char* root : {"save0", "save1"}) {
        if (!fs::is_directory(root)) continue;
        for (fs::recursive_directory_iterator it(root), end; it != end; ++it) {
            if (!fs::is_regular_file(it->path())) continue;
            const std::string bytes = nsTest::ReadFile(it->path().string());
            disk[it->path().string()] = stFile{true, static_cast<off_t>(bytes.size()), bytes};
        }
    }
    return disk;
}

constexpr std::size_t kEvery = ~std::size_t(0);

class GhostPowerLossTest : public nsGhostTest::clCrashTreeTest {
protected:
    void SetUp() override {
        // The pristine tree as a boot left it.
        WriteTree();
        {
            clGhostManager db;
            db.load();
        }
        ASSERT_TRUE(clFileSaveSystem::syncPending());
        clFileSaveSystem::forgetCopies();
        KeepPristine("racegame-power");
    }
    void TearDown() override {
        clFileSaveSystem::forgetCopies();
        clCrashTreeTest::TearDown();
    }

    // Runs the step on a fresh copy of the tree, after a boot's load, under
    // the recorder; the disk before the step goes to before.
    std::vector<stDiskOp> Record(const std::function<void(clGhostManager&)>& step,
                                 const std::set<std::string>& watched, tdDisk* before) {
        Restore();
        nsTest::clScopedCwd cwd(m_work);
        clFileSaveSystem::forgetCopies();
        clGhostManager db;
        db.load();
        *before = Snapshot();
        clRemovalWatch watch(watched);
        step(db);
        std::vector<stDiskOp> log = watch.merged();
        clFileSaveSystem::forgetCopies();  // the power goes: nothing more is synced
        return log;
    }

    // Every record whole, the limits held, no orphan run or photo.
    // Returns the paths it wrote.
    std::set<std::string> Check(const std::function<void(clGhostManager&)>& extra) {
        clFileSaveSystem::forgetCopies();
        nsTest::clDiskRecorder recorder;
        CheckWhole(extra);
        clFileSaveSystem::forgetCopies();
        std::set<std::string> written;
        for (const stDiskOp& op : recorder.log()) {
            if (op.kind == stDiskOp::MARK || op.kind == stDiskOp::DIR_SYNC) continue;
            written.insert(op.path);
            if (!op.path2.empty()) written.insert(op.path2);
        }
        return written;
    }

    // Puts the working tree back to the pristine one: the paths named, and
    // every file removed or added since.
    void Reset(const std::set<std::string>& dirty) {
        nsTest::clScopedCwd cwd(m_work);
        std::set<std::string> present;
        for (const char* root : {"save0", "save1"})
            for (fs::recursive_directory_iterator it(root), end; it != end; ++it)
                if (fs::is_regular_file(it->path())) present.insert(it->path().string());
        auto put = [&](const std::string& path) {
            const auto it = m_pristineDisk.find(path);
            if (it != m_pristineDisk.end()) {
                nsTest::WriteFile(path, it->second.bytes);
            } else {
                ::unlink(path.c_str());
            }
        };
        for (const std::string& path : dirty) put(path);
        for (const auto& e : m_pristineDisk)
            if (!present.count(e.first) && !dirty.count(e.first)) put(e.first);
        for (const std::string& path : present)
            if (!m_pristineDisk.count(path)) ::unlink(path.c_str());
    }

    // Replays crash points of the step, at most maxPoints of them spread evenly
    // (the first and the last always); returns the number of distinct crash
    // states checked.
    int PowerLoss(const std::function<void(clGhostManager&)>& step,
                  const std::function<void(clGhostManager&)>& extra, std::size_t maxPoints) {
        // A first run finds the paths the step removes.
        tdDisk before;
        std::set<std::string> watched;
        {
            std::set<std::string> all;
            const std::vector<stDiskOp> log = Record(step, all, &before);
            nsTest::clScopedCwd cwd(m_work);
            const tdDisk after = Snapshot();
            std::set<std::string> renamed;
            for (const stDiskOp& op : log)
                if (op.kind == stDiskOp::RENAME) renamed.insert(op.path);
            for (const auto& e : before)
                if (!after.count(e.first) && !renamed.count(e.first)) watched.insert(e.first);
        }
        const std::vector<stDiskOp> log = Record(step, watched, &before);
        std::set<std::string> touched;
        for (const stDiskOp& op : log) {
            if (op.kind == stDiskOp::MARK || op.kind == stDiskOp::DIR_SYNC) continue;
            touched.insert(op.path);
            if (!op.path2.empty()) touched.insert(op.path2);
        }
        std::cout << "  " << log.size() << " calls (" << watched.size() << " removals), ";
        if (m_pristineDisk.empty()) {
            nsTest::clScopedCwd cwd(m_pristine);
            m_pristineDisk = Snapshot();
        }
        Restore();

        // The crash points replayed: before each call and after the last.
        std::set<std::size_t> points;
        const std::size_t n = log.size() + 1;
        for (std::size_t i = 0; i < std::min(n, maxPoints); ++i)
            points.insert(n <= maxPoints ? i : i * (n - 1) / (maxPoints - 1));
        std::cout << points.size() << " crash points; ";
        std::mt19937 rng(24);
        std::unordered_set<std::size_t> seen;
        clDiskModel model(before);
        int states = 0;
        for (std::size_t k = 0; k < n; ++k) {
            if (points.count(k)) {
                std::vector<std::vector<bool>> choices = {std::vector<bool>(model.pending().size(), false),
                                                          std::vector<bool>(model.pending().size(), true)};
                for (int r = 0; r < kRandomPicks && model.pending().size() > 0; ++r) {
                    std::vector<bool> c(model.pending().size());
                    for (std::size_t i = 0; i < c.size(); ++i) c[i] = rng() & 1u;
                    choices.push_back(c);
                }
                for (const std::vector<bool>& chosen : choices) {
                    const tdDisk disk = model.crashed(chosen);
                    std::string key;
                    for (const std::string& path : touched) {
                        const auto it = disk.find(path);
                        key +=
                            path + (it != disk.end() && it->second.exists ? "+" + it->second.content() : "-");
                    }
                    if (!seen.insert(std::hash<std::string>()(key)).second) continue;
                    SCOPED_TRACE("crash after call " + std::to_string(k));
                    for (const std::string& path : touched) {
                        const std::string at = m_work + "/" + path;
                        const auto it = disk.find(path);
                        if (it != disk.end() && it->second.exists) {
                            nsTest::WriteFile(at, it->second.content());
                        } else {
                            ::unlink(at.c_str());
                        }
                    }
                    std::set<std::string> dirty = Check(extra);
                    dirty.insert(touched.begin(), touched.end());
                    Reset(dirty);
                    ++states;
                    if (HasFailure()) return states;
                }
            }
            if (k < log.size()) model.take(log[k]);
        }
        return states;
    }

    tdDisk m_pristineDisk;
};

TEST_F(GhostPowerLossTest, SaveAddAndPrune) {
    const int states = PowerLoss(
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
        },
        kEvery);
    std::cout << "save, add and prune: " << states << " power-loss crash states\n";
    RecordProperty("crash_states", states);
    EXPECT_GT(states, 20);
}

TEST_F(GhostPowerLossTest, ClearAndCleanUp) {
    // The clear removes every file and syncs none of it: any subset of the
    // removals may be undone, and a few points among them stand for the rest.
    int states = PowerLoss([](clGhostManager& db) { db.clear(); }, [](clGhostManager&) {}, 12);
    states += PowerLoss(
        [](clGhostManager& db) {
            nsPlayerDbTree::WritePhoto(T(T::PPL, 4242, 0), 0);  // an orphan to clean up
            db.removeUnuseData();
        },
        [](clGhostManager& db) { EXPECT_EQ(db.getPinPlayerSize(), 1000u); }, kEvery);
    std::cout << "clear and clean-up: " << states << " power-loss crash states\n";
    RecordProperty("crash_states", states);
    EXPECT_GT(states, 20);
}

}  // namespace
