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
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"
#include "game/ghost/GhostTestSupport.h"
#include "mkdata/PlayerDbTree.h"

namespace {

namespace fs = boost::filesystem;
using nsTest::stDiskOp;
using T = clGhostId;

constexpr off_t kSector = 512;
// Random picks of the pending changes at each crash point, besides none and
// all of them.
constexpr int kRandomPicks = 6;

std::string Dir(const std::string& path) {
    std::string d = fs::path(path).parent_path().string();
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d;
}

struct stFile {
    bool exists = false;
    off_t size = 0;
    std::string bytes;
    std::string content() const {
        std::string c = bytes.substr(0, std::min(bytes.size(), static_cast<std::size_t>(size)));
        c.resize(static_cast<std::size_t>(size), '\0');
        return c;
    }
};
using tdDisk = std::map<std::string, stFile>;

// A change the disk may or may not have taken when the power goes.
struct stPiece {
    enum emKind { DATA, SIZE, CREATE, UNLINK, RENAME } kind = DATA;
    std::string path, path2;
    off_t at = 0;
    std::string bytes;
};

void Apply(tdDisk& disk, const stPiece& p) {
    stFile& f = disk[p.path];
    switch (p.kind) {
        case stPiece::DATA:
            if (f.bytes.size() < static_cast<std::size_t>(p.at) + p.bytes.size())
                f.bytes.resize(static_cast<std::size_t>(p.at) + p.bytes.size(), '\0');
            f.bytes.replace(static_cast<std::size_t>(p.at), p.bytes.size(), p.bytes);
            break;
        case stPiece::SIZE:
            f.size = p.at;
            if (f.bytes.size() > static_cast<std::size_t>(p.at))
                f.bytes.resize(static_cast<std::size_t>(p.at));
            break;
        case stPiece::CREATE:
            f.exists = true;
            break;
        case stPiece::UNLINK:
            f = stFile{};
            break;
        case stPiece::RENAME: {
            const stFile moved = f;
            disk[p.path2] = moved;
            disk[p.path2].exists = true;
            disk[p.path] = stFile{};
            break;
        }
    }
}

// The disk as the syncs made it durable, and the changes since.
class clDiskModel {
public:
    explicit clDiskModel(const tdDisk& initial) : m_durable(initial), m_size() {
        for (const auto& e : initial) m_size[e.first] = e.second.size;
    }

    void take(const stDiskOp& op) {
        switch (op.kind) {
            case stDiskOp::CREATE:
                m_durable[op.path] = stFile{};
                push(stPiece::CREATE, op.path);
                m_size[op.path] = 0;
                break;
            case stDiskOp::WRITE: {
                // The disk takes whole sectors, each on its own.
                off_t at = op.at;
                std::size_t done = 0;
                while (done < op.bytes.size()) {
                    const std::size_t n = std::min<std::size_t>(
                        op.bytes.size() - done, static_cast<std::size_t>(kSector - at % kSector));
                    push(stPiece::DATA, op.path, "", at, op.bytes.substr(done, n));
                    done += n;
                    at += static_cast<off_t>(n);
                }
                if (at > m_size[op.path]) {
                    m_size[op.path] = at;
                    push(stPiece::SIZE, op.path, "", at);
                }
                break;
            }
            case stDiskOp::SIZE:
                m_size[op.path] = op.at;
                push(stPiece::SIZE, op.path, "", op.at);
                break;
            case stDiskOp::SYNC:
                settle([&](const stPiece& p) {
                    return (p.kind == stPiece::DATA || p.kind == stPiece::SIZE) && p.path == op.path;
                });
                break;
            case stDiskOp::DIR_SYNC: {
                const std::string dir = Dir(op.path + "/x");
                settle([&](const stPiece& p) {
                    return (p.kind == stPiece::CREATE || p.kind == stPiece::UNLINK ||
                            p.kind == stPiece::RENAME) &&
                           (Dir(p.path) == dir || (!p.path2.empty() && Dir(p.path2) == dir));
                });
                break;
            }
            case stDiskOp::RENAME:
                push(stPiece::RENAME, op.path, op.path2);
                m_size[op.path2] = m_size[op.path];
                break;
            case stDiskOp::UNLINK:
                push(stPiece::UNLINK, op.path);
                m_size[op.path] = 0;
                break;
            case stDiskOp::MARK:
                break;
        }
    }

    std::size_t pending() const { return m_pending.size(); }

    // The disk after a power loss that let through the pending changes chosen.
    // A file grows only with the data written before its growth (ext4 keeps
    // data ordered before the size).
    tdDisk crashed(const std::vector<bool>& chosen) const {
        tdDisk disk = m_durable;
        for (std::size_t i = 0; i < m_pending.size(); ++i) {
            if (!chosen[i]) continue;
            const stPiece& p = m_pending[i];
            if (p.kind == stPiece::SIZE && p.at > disk[p.path].size) {
                bool dataIn = true;
                for (std::size_t j = 0; j < i; ++j)
                    dataIn = dataIn &&
                             (chosen[j] || m_pending[j].kind != stPiece::DATA || m_pending[j].path != p.path);
                if (!dataIn) continue;
            }
            Apply(disk, p);
        }
        return disk;
    }

private:
    void push(stPiece::emKind kind, const std::string& path, const std::string& path2 = std::string(),
              off_t at = 0, const std::string& bytes = std::string()) {
        stPiece p;
        p.kind = kind;
        p.path = path;
        p.path2 = path2;
        p.at = at;
        p.bytes = bytes;
        m_pending.push_back(p);
    }
    template <class F>
    void settle(F match) {
        std::vector<stPiece> rest;
        for (const stPiece& p : m_pending) {
            if (match(p)) {
                Apply(m_durable, p);
            } else {
                rest.push_back(p);
            }
        }
        m_pending.swap(rest);
    }

    tdDisk m_durable;
    std::map<std::string, off_t> m_size;
    std::vector<stPiece> m_pending;
};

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

std::set<std::string> Names(const std::string& dir, const std::string& pattern) {
    std::set<std::string> names;
    for (const std::string& p : clFileSaveSystem::getFileLists(dir, pattern))
        names.insert(p.substr(p.find(dir)));
    return names;
}

constexpr std::size_t kEvery = ~std::size_t(0);

class GhostPowerLossTest : public nsGhostTest::clSaveTreeTest {
protected:
    void SetUp() override {
        // The pristine tree, as a boot left it: a full PIN table (runs and
        // photos for the first few) and a guest run on each course.
        const clDateTime now;
        nsPlayerDbTree::WriteFullTree(now, false, 1000, 0, 0);
        for (int n = 0; n < 3; ++n) nsPlayerDbTree::WritePinWithFiles(Pin(n, 0));
        for (int c = 1; c <= 4; ++c)
            nsPlayerDbTree::WriteNonPinWithFiles(nsPlayerDbTree::MakeNonPin(c, 0, nsGhostTest::Ago(60)), c);
        {
            clGhostManager db;
            db.load();
        }
        ASSERT_TRUE(clFileSaveSystem::syncPending());
        clFileSaveSystem::forgetCopies();
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::path(m_dir.path());
        m_scratch = (base / fs::unique_path("racegame-power-%%%%-%%%%")).string();
        m_pristine = m_scratch + "/pristine";
        m_work = m_scratch + "/work";
        fs::create_directories(m_pristine);
        ASSERT_EQ(nsTest::Run({"/bin/cp", "-a", m_dir.file("save0"), m_dir.file("save1"), m_pristine}).status,
                  0);
    }
    void TearDown() override {
        clFileSaveSystem::forgetCopies();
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
        nsTest::clScopedCwd cwd(m_work);
        nsTest::clDiskRecorder recorder;
        const std::set<std::string> records = Names("ghost/player/pinplayer/", "gst$");
        clGhostManager db;
        db.loadPlayerData();
        // No stored record is torn in both copies; the record being added was
        // never reported saved and may read as absent.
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
                std::vector<std::vector<bool>> choices = {std::vector<bool>(model.pending(), false),
                                                          std::vector<bool>(model.pending(), true)};
                for (int r = 0; r < kRandomPicks && model.pending() > 0; ++r) {
                    std::vector<bool> c(model.pending());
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

    std::string m_scratch, m_pristine, m_work;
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
