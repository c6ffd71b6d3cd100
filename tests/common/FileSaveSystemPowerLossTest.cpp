// Power loss during saves. The disk calls of a sequence of saves are recorded
// under the save files, and every crash point is replayed with the changes not
// yet synced dropped, torn at a sector boundary or landed out of order; the
// normal reader must then find a whole record that is the old one or a newer
// one, never one older than the last save reported successful.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "common/FileSaveSystem.h"
#include "common/FileSaveSystemThread.h"
#include "common/support/DiskRecorder.h"
#include "common/support/PowerLossDisk.h"
#include "support/TestSupport.h"

namespace {

namespace fs = boost::filesystem;
using nsTest::stDiskOp;

const std::string kName = "testmode/coin.bin";
const std::string kCopies[2] = {"save0/" + kName, "save1/" + kName};

std::string Framed(const std::string& data) {
    const unsigned short crc =
        clFileSaveSystem::GenerateCheckSum(data.data(), static_cast<unsigned>(data.size()));
    const std::string word{static_cast<char>(crc & 0xff), static_cast<char>(crc >> 8)};
    return word + data + word;
}

std::string Payload(std::size_t n, int seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 13 + static_cast<std::size_t>(seed) * 29) & 0xff);
    return s;
}

std::optional<std::string> Load(const std::string& name = kName) {
    clFileSaveSystem f(name, "rb");
    if (!f.isOpen()) return std::nullopt;
    f.seek(0, 2);
    const int size = f.tell();
    f.seek(0, 0);
    std::string data(static_cast<std::size_t>(size), '\0');
    if (size > 0) f.read(&data[0], 1, static_cast<unsigned>(size));
    return data;
}

using stFile = nsTest::stPowerLossFile;
using nsTest::stPowerLossPiece;
using tdDisk = nsTest::tdPowerLossDisk;
using clDiskModel = nsTest::clPowerLossDiskModel;

// Which of the pending changes reach the disk: every combination while there
// are few; else none, all, every prefix and suffix, each one alone and each one
// missing, and a fixed set of random picks.
std::vector<std::vector<bool>> Choices(std::size_t n, std::mt19937& rng, int randomPicks = 256) {
    std::vector<std::vector<bool>> out;
    if (n <= 12) {
        for (unsigned m = 0; m < (1u << n); ++m) {
            std::vector<bool> c(n);
            for (std::size_t i = 0; i < n; ++i) c[i] = (m >> i) & 1u;
            out.push_back(c);
        }
        return out;
    }
    for (std::size_t k = 0; k <= n; ++k) {
        std::vector<bool> prefix(n), suffix(n);
        for (std::size_t i = 0; i < n; ++i) {
            prefix[i] = i < k;
            suffix[i] = i >= k;
        }
        out.push_back(prefix);
        out.push_back(suffix);
    }
    for (std::size_t k = 0; k < n; ++k) {
        std::vector<bool> alone(n, false), missing(n, true);
        alone[k] = true;
        missing[k] = false;
        out.push_back(alone);
        out.push_back(missing);
    }
    for (int r = 0; r < randomPicks; ++r) {
        std::vector<bool> c(n);
        for (std::size_t i = 0; i < n; ++i) c[i] = rng() & 1u;
        out.push_back(c);
    }
    return out;
}

void Materialise(const tdDisk& disk) {
    for (const std::string& path : kCopies) {
        const auto it = disk.find(path);
        if (it != disk.end() && it->second.exists) {
            nsTest::WriteFile(path, it->second.content());
        } else {
            ::unlink(path.c_str());
        }
    }
}

// The read rule on a disk of the model, without the file system: copy 0 when
// its frame holds, else copy 1.
std::optional<std::string> ReadModel(const tdDisk& disk, const std::string& name) {
    for (const char* dir : {"save0/", "save1/"}) {
        const auto it = disk.find(dir + name);
        if (it == disk.end() || !it->second.exists) continue;
        const std::string c = it->second.content();
        if (c.size() > 3 && Framed(c.substr(2, c.size() - 4)) == c) return c.substr(2, c.size() - 4);
    }
    return std::nullopt;
}

class FileSaveSystemPowerLossTest : public testing::Test {
protected:
    FileSaveSystemPowerLossTest() : m_dir(nsTest::clTempDir::IN_MEMORY), m_cwd(m_dir.path()) {
        for (const char* d : {"save0/testmode", "save1/testmode"}) fs::create_directories(d);
    }
    nsTest::clTempDir m_dir;
    nsTest::clScopedCwd m_cwd;
};

TEST_F(FileSaveSystemPowerLossTest, EveryCrashPointLeavesTheOldOrANewerWholeRecord) {
    const std::string initial = Payload(1500, 1);
    std::string damaged = Framed(initial);
    damaged[700] ^= 0x21;
    struct stStart {
        const char* what;
        std::optional<std::string> copy0, copy1;  // nullopt: missing
        bool intact;                              // the initial record can be read
    };
    const stStart starts[] = {
        {"no file yet", std::nullopt, std::nullopt, false},
        {"both intact", Framed(initial), Framed(initial), true},
        {"copy 0 damaged", damaged, Framed(initial), true},
        {"copy 1 damaged", Framed(initial), damaged, true},
        {"copy 0 missing", std::nullopt, Framed(initial), true},
        {"copy 1 missing", Framed(initial), std::nullopt, true},
    };
    // Record sizes change between saves, so the files grow and shrink.
    const std::vector<std::string> records = {Payload(3712, 2), Payload(1500, 3), Payload(700, 4),
                                              Payload(2100, 5)};
    // What goes wrong on the way. Writes are numbered from 0: the first save
    // (nothing known yet) writes one copy and then the other, each later save
    // copy 0 and then copy 1, whose sync runs on and is finished at the next
    // save (finished syncs numbered from 0). The process may end after the
    // second save, normally (the pending copy is synced) or killed.
    enum emEnd { GOES_ON, ENDS, KILLED };
    struct stCourse {
        const char* what;
        int failWrite, failSync;
        emEnd end;
    };
    const stCourse courses[] = {
        {"no failure", -1, -1, GOES_ON},
        {"the second copy of the first save fails", 1, -1, GOES_ON},
        {"copy 0 of the second save fails", 2, -1, GOES_ON},
        {"copy 1 of the second save fails", 3, -1, GOES_ON},
        {"the deferred sync of the second save fails", -1, 0, GOES_ON},
        {"the deferred sync of the third save fails", -1, 1, GOES_ON},
        {"the process ends after the second save", -1, -1, ENDS},
        {"the process is killed after the second save", -1, -1, KILLED},
        {"killed after copy 0 of the second save failed", 2, -1, KILLED},
    };

    std::mt19937 rng(21);
    long states = 0;
    for (const stStart& start : starts) {
        for (const stCourse& course : courses) {
            const std::string label = std::string(start.what) + ", " + course.what;
            tdDisk initialDisk;
            for (int c = 0; c < 2; ++c) {
                const auto& bytes = c == 0 ? start.copy0 : start.copy1;
                if (bytes) initialDisk[kCopies[c]] = stFile{true, static_cast<off_t>(bytes->size()), *bytes};
            }
            clFileSaveSystem::forgetCopies();  // a new process
            Materialise(initialDisk);

            std::vector<stDiskOp> log;
            {
                nsTest::clDiskRecorder recorder;
                recorder.failWrite(course.failWrite);
                recorder.failFinishSync(course.failSync);
                for (std::size_t i = 0; i < records.size(); ++i) {
                    clFileSaveSystem f;
                    bool ok = f.open(kName, "wb");
                    if (ok) {
                        f.write(records[i].data(), 1, static_cast<unsigned>(records[i].size()));
                        f.close();
                        ok = !f.isError();
                    }
                    recorder.mark(static_cast<int>(i), ok);
                    if (i == 1 && course.end == ENDS) clFileSaveSystem::syncPending();
                    if (i == 1 && course.end == KILLED) clFileSaveSystem::forgetCopies();
                }
                log = recorder.log();
                clFileSaveSystem::forgetCopies();
            }
            int writes = 0;
            for (const stDiskOp& op : log) writes += op.kind == stDiskOp::WRITE;
            if (course.failWrite < 0 && course.failSync < 0 && course.end == GOES_ON) {
                // Once the first save is done, a save waits for one sync of its
                // own: copy 0's. Copy 1's follows it without a sync.
                int save = 0, syncs0 = 0;
                bool copy1Synced = true;
                for (const stDiskOp& op : log) {
                    if (op.kind == stDiskOp::SYNC && op.path == kCopies[0]) ++syncs0;
                    if (op.kind == stDiskOp::WRITE && op.path == kCopies[1]) copy1Synced = false;
                    if (op.kind == stDiskOp::SYNC && op.path == kCopies[1]) copy1Synced = true;
                    if (op.kind != stDiskOp::MARK) continue;
                    if (save++ > 0) {
                        EXPECT_EQ(syncs0, 1) << label << ", save " << op.save;
                        EXPECT_FALSE(copy1Synced) << label << ", save " << op.save;
                    }
                    syncs0 = 0;
                }
            }
            ASSERT_GE(writes, 2 * static_cast<int>(records.size()) - 2) << label;

            clDiskModel model(initialDisk);
            int lastOk = -1;
            int ended = 0;
            for (std::size_t k = 0; k <= log.size(); ++k) {
                // The records a reader may find after a power loss here.
                std::set<std::string> allowed;
                if (lastOk < 0 && start.intact) allowed.insert(initial);
                const int newest = std::min<int>(ended, static_cast<int>(records.size()) - 1);
                for (int j = std::max(lastOk, 0); j <= newest; ++j)
                    allowed.insert(records[static_cast<std::size_t>(j)]);
                const bool mayBeEmpty = lastOk < 0 && !start.intact;

                for (const std::vector<bool>& chosen : Choices(model.pending().size(), rng)) {
                    Materialise(model.crashed(chosen));
                    const std::optional<std::string> read = Load();
                    ++states;
                    if (!read) {
                        ASSERT_TRUE(mayBeEmpty) << label << ": no intact copy after call " << k;
                    } else {
                        ASSERT_TRUE(allowed.count(*read))
                            << label << ": after call " << k << " the reader found a record of "
                            << read->size() << " bytes that is neither the last saved one nor a newer one";
                    }
                }
                if (k == log.size()) break;
                const stDiskOp& op = log[k];
                model.take(op);
                if (op.kind == stDiskOp::MARK) {
                    ++ended;
                    if (op.ok) lastOk = op.save;
                }
            }
            // Without a power loss the last successful save is what is read.
            Materialise(model.crashed(std::vector<bool>(model.pending().size(), true)));
            if (lastOk >= 0) {
                EXPECT_EQ(Load(), records[static_cast<std::size_t>(lastOk)]) << label;
            }
        }
    }
    std::cout << "power-loss states tried: " << states << std::endl;
    RecordProperty("crash_states", static_cast<int>(states));
    EXPECT_GT(states, 1000);
}

// Saves as a cabinet makes them: several files in turn, each one the process
// has not written yet, each in its own state on the disk. Every crash point
// of the sequence is replayed as above; each file must read as its last
// record saved or a newer one.
TEST_F(FileSaveSystemPowerLossTest, EveryCrashPointOfSavesOfSeveralFilesInTurn) {
    for (const char* d : {"save0/ghost/player", "save1/ghost/player"}) fs::create_directories(d);
    struct stFileStart {
        const char* name;
        std::optional<std::string> copy0, copy1;
        std::optional<std::string> found;  // what a reader finds before the saves
    };
    const std::string rec0 = Payload(3712, 40), older = Payload(3712, 41);
    std::string damaged = Framed(rec0);
    damaged[900] ^= 0x44;
    // Two take the short way (copy 1 holds what a reader finds); the others
    // need both copies rewritten: copy 1 damaged, behind copy 0, or missing.
    const stFileStart files[] = {
        {"ghost/player/a.gst", Framed(rec0), Framed(rec0), rec0},
        {"ghost/player/b.gst", Framed(rec0), damaged, rec0},
        {"ghost/player/c.gst", Framed(rec0), Framed(older), rec0},
        {"ghost/player/d.gst", damaged, Framed(rec0), rec0},
        {"ghost/player/e.gst", std::nullopt, std::nullopt, std::nullopt},
    };
    constexpr int kFiles = 5, kRounds = 2;
    auto record = [](int round, int file) {
        return Payload(static_cast<std::size_t>(900 + 700 * round + 300 * file), 50 + 10 * round + file);
    };
    std::vector<std::string> paths;
    for (const stFileStart& f : files)
        for (const char* dir : {"save0/", "save1/"}) paths.push_back(dir + std::string(f.name));

    // Writes are numbered from 0: the short way writes copy 0, then copy 1.
    enum emFlush { NONE, FIRST, BETWEEN };
    struct stCourse {
        const char* what;
        emFlush flush;
        bool killed;  // the process is killed after the first round
        int failWrite, failSync;
    };
    const stCourse courses[] = {
        {"no flush: each copy 1 synced at its first save", NONE, false, -1, -1},
        {"a flush before the first save", FIRST, false, -1, -1},
        {"a flush between the rounds", BETWEEN, false, -1, -1},
        {"killed after the first round, no flush since", FIRST, true, -1, -1},
        {"killed after the first round, then a flush", BETWEEN, true, -1, -1},
        {"copy 0 of the first save fails", FIRST, false, 0, -1},
        {"copy 1 of the first save fails", FIRST, false, 1, -1},
        {"the deferred sync of the first save fails", FIRST, false, -1, 0},
    };

    std::mt19937 rng(59);
    long states = 0;
    for (const stCourse& course : courses) {
        tdDisk initialDisk;
        for (const stFileStart& f : files) {
            for (int c = 0; c < 2; ++c) {
                const auto& bytes = c == 0 ? f.copy0 : f.copy1;
                const std::string path = (c == 0 ? "save0/" : "save1/") + std::string(f.name);
                if (bytes) initialDisk[path] = stFile{true, static_cast<off_t>(bytes->size()), *bytes};
            }
        }
        clFileSaveSystem::forgetCopies();  // a new process
        for (const std::string& path : paths) ::unlink(path.c_str());
        for (const auto& e : initialDisk) nsTest::WriteFile(e.first, e.second.content());

        std::vector<stDiskOp> log;
        {
            nsTest::clDiskRecorder recorder;
            recorder.failWrite(course.failWrite);
            recorder.failFinishSync(course.failSync);
            if (course.flush == FIRST) clFileSaveSystem::syncAll();
            for (int round = 0; round < kRounds; ++round) {
                if (round == 1 && course.killed) clFileSaveSystem::forgetCopies();
                if (round == 1 && course.flush == BETWEEN) clFileSaveSystem::syncAll();
                for (int i = 0; i < kFiles; ++i) {
                    const std::string r = record(round, i);
                    clFileSaveSystem f;
                    bool ok = f.open(files[i].name, "wb");
                    if (ok) {
                        f.write(r.data(), 1, static_cast<unsigned>(r.size()));
                        f.close();
                        ok = !f.isError();
                    }
                    recorder.mark(round * kFiles + i, ok);
                }
            }
            log = recorder.log();
            clFileSaveSystem::forgetCopies();
        }
        if (course.failWrite < 0 && course.failSync < 0 && !course.killed) {
            // A file that takes the short way waits for copy 0's sync alone
            // once a flush holds its copy 1; without one, copy 1's sync first.
            int save = 0;
            std::vector<std::string> synced;
            for (const stDiskOp& op : log) {
                if (op.kind == stDiskOp::SYNC) synced.push_back(op.path);
                if (op.kind != stDiskOp::MARK) continue;
                const int file = save++ % kFiles;
                const std::string copy0 = "save0/" + std::string(files[file].name);
                const std::string copy1 = "save1/" + std::string(files[file].name);
                if (op.save < kFiles && (file == 0 || file == 3)) {
                    std::vector<std::string> expected{copy0};
                    if (course.flush != FIRST) expected.insert(expected.begin(), copy1);
                    EXPECT_EQ(synced, expected) << course.what << ", save " << op.save;
                }
                EXPECT_TRUE(op.ok) << course.what << ", save " << op.save;
                synced.clear();
            }
        }

        clDiskModel model(initialDisk);
        int lastOk[kFiles], ended[kFiles];
        for (int i = 0; i < kFiles; ++i) lastOk[i] = -1, ended[i] = 0;
        int saving = 0;  // the save under way
        for (std::size_t k = 0; k <= log.size(); ++k) {
            std::set<std::string> allowed[kFiles];
            for (int i = 0; i < kFiles; ++i) {
                if (lastOk[i] < 0 && files[i].found) allowed[i].insert(*files[i].found);
                for (int round = std::max(lastOk[i], 0); round < ended[i]; ++round)
                    allowed[i].insert(record(round, i));
            }
            if (saving < kFiles * kRounds)
                allowed[saving % kFiles].insert(record(saving / kFiles, saving % kFiles));
            // A file none of whose pending changes is chosen reads as with
            // none chosen (the first pick), so only the others are read again.
            const std::vector<stPowerLossPiece>& pending = model.pending();
            std::vector<int> owner(pending.size(), -1);
            for (std::size_t p = 0; p < pending.size(); ++p)
                for (int i = 0; i < kFiles; ++i)
                    if (pending[p].path.find(files[i].name) != std::string::npos) owner[p] = i;
            bool first = true;
            for (const std::vector<bool>& chosen : Choices(pending.size(), rng, 64)) {
                bool touched[kFiles] = {};
                for (std::size_t p = 0; p < pending.size(); ++p)
                    if (chosen[p] && owner[p] >= 0) touched[owner[p]] = true;
                const tdDisk disk = model.crashed(chosen);
                ++states;
                for (int i = 0; i < kFiles; ++i) {
                    if (!first && !touched[i]) continue;
                    const std::optional<std::string> read = ReadModel(disk, files[i].name);
                    if (!read) {
                        ASSERT_TRUE(lastOk[i] < 0 && !files[i].found)
                            << course.what << ": no intact copy of " << files[i].name << " after call " << k;
                    } else {
                        ASSERT_TRUE(allowed[i].count(*read))
                            << course.what << ": after call " << k << " " << files[i].name
                            << " read a record of " << read->size()
                            << " bytes that is neither the last saved one nor a newer one";
                    }
                }
                first = false;
            }
            if (k == log.size()) break;
            const stDiskOp& op = log[k];
            model.take(op);
            if (op.kind == stDiskOp::MARK) {
                const int file = op.save % kFiles, round = op.save / kFiles;
                ended[file] = round + 1;
                if (op.ok) lastOk[file] = round;
                saving = op.save + 1;
            }
        }
    }
    std::cout << "power-loss states tried over several files: " << states << std::endl;
    RecordProperty("crash_states", static_cast<int>(states));
    EXPECT_GT(states, 10000);
}

// A copy still pending when saving stops is synced by the save thread as it
// ends, and by syncPending; a file removed meanwhile has nothing left to sync.
TEST_F(FileSaveSystemPowerLossTest, EndingTheSaveThreadSyncsThePendingCopy) {
    clFileSaveSystem::forgetCopies();
    nsTest::clDiskRecorder recorder;
    auto lastSyncOfCopy1 = [&] {
        int last = -1, lastWrite = -1;
        for (std::size_t i = 0; i < recorder.log().size(); ++i) {
            const stDiskOp& op = recorder.log()[i];
            if (op.path != kCopies[1]) continue;
            if (op.kind == stDiskOp::SYNC) last = static_cast<int>(i);
            if (op.kind == stDiskOp::WRITE) lastWrite = static_cast<int>(i);
        }
        return last > lastWrite;
    };
    {
        clFileSaveSystemThread worker;
        for (int i = 0; i < 3; ++i) {
            std::stringstream data;
            data << Payload(900, i);
            const int slot = worker.EntryWrite(kName.c_str(), std::ios::out | std::ios::binary, data);
            ASSERT_GE(slot, 0);
            for (int w = 0; w < 5000 && !worker.IsFinish(slot); ++w) ::usleep(1000);
            ASSERT_TRUE(worker.IsFinish(slot));
            EXPECT_FALSE(worker.IsError(slot));
            worker.Erase(slot);
        }
        EXPECT_FALSE(lastSyncOfCopy1());
    }
    EXPECT_TRUE(lastSyncOfCopy1());
    EXPECT_EQ(Load(), Payload(900, 2));

    clFileSaveSystem f(kName, "wb");
    f.write("x", 1, 1);
    f.close();
    ASSERT_FALSE(f.isError());
    EXPECT_FALSE(lastSyncOfCopy1());
    EXPECT_TRUE(clFileSaveSystem::syncPending());
    EXPECT_TRUE(lastSyncOfCopy1());
    clFileSaveSystem::forgetCopies();
}

// Copies are kept open for the next save of their file, but only so many: the
// file saved longest ago is synced and let go.
TEST_F(FileSaveSystemPowerLossTest, OnlySoManyCopiesAreKeptOpen) {
    clFileSaveSystem::forgetCopies();
    auto openFiles = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
    };
    const auto before = openFiles();
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 40; ++i) {
            const std::string name = "testmode/f" + std::to_string(i) + ".bin";
            const std::string data = Payload(100, i + round);
            clFileSaveSystem f(name, "wb");
            f.write(data.data(), 1, static_cast<unsigned>(data.size()));
            f.close();
            ASSERT_FALSE(f.isError()) << name;
        }
    }
    EXPECT_LE(openFiles() - before, 32);
    for (int i = 0; i < 40; ++i) {
        clFileSaveSystem f("testmode/f" + std::to_string(i) + ".bin", "rb");
        std::string data(100, '\0');
        EXPECT_EQ(f.read(&data[0], 1, 100), 100u);
        EXPECT_EQ(data, Payload(100, i + 1));
    }
    EXPECT_TRUE(clFileSaveSystem::syncPending());
    clFileSaveSystem::forgetCopies();
    EXPECT_EQ(openFiles(), before);
}

// A process that ends through exit syncs the copy still pending.
TEST_F(FileSaveSystemPowerLossTest, ExitSyncsThePendingCopy) {
    int pipefd[2];
    ASSERT_EQ(::pipe(pipefd), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipefd[0]);
        // Tells the parent of each sync of copy 1 once the saves are done.
        struct clTelling : nsTest::clDiskRecorder {
            int out = -1;
            int finishSync(int fd) override {
                const int r = clDiskRecorder::finishSync(fd);
                if (out >= 0 && r == 0 && !log().empty() && log().back().path == kCopies[1])
                    (void)!::write(out, "S", 1);
                return r;
            }
        };
        clFileSaveSystem::forgetCopies();
        auto* io = new clTelling;  // still in place when the process ends
        for (int i = 0; i < 3; ++i) {
            clFileSaveSystem f(kName, "wb");
            f.write("record", 1, 6);
            f.close();
            if (f.isError()) _exit(2);
        }
        io->out = pipefd[1];
        std::exit(0);
    }
    ::close(pipefd[1]);
    char got[8] = {};
    const ssize_t n = ::read(pipefd[0], got, sizeof got);
    ::close(pipefd[0]);
    int status = -1;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(got[0], 'S');
}

}  // namespace
