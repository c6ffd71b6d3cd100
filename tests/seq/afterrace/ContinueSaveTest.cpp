// The save at the end of the continue screen on a scratch save tree with the
// real player database: which files a play leaves in both copies, what they
// hold, what a failing write may and may not cost the store, and what a
// linked partner in a network namespace of its own receives.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "common/FileSaveSystem.h"
#include "common/FileSystem.h"
#include "common/Gzip.h"
#include "game/ghost/GhostData.h"
#include "network/Net.h"
#include "network/NetDispatchRig.h"
#include "network/NetNamespaceLab.h"
#include "network/ProtocolTarget.h"
#include "seq/afterrace/SeqContinue.h"
#include "seq/entry/PinScreenFixture.h"
#include "system/ProgramEntry.h"

namespace {

// Writes of save files whose path holds `match` fail with `error` when their
// room is reserved, `left` times (-1: always). The other copy stays untouched,
// as on a full or broken medium.
class clFailingDisk : public FileSystem::clDiskIO {
public:
    // `match` is looked for anywhere in the path, so a directory such as "ghost/camera/" selects
    // all files below it. With left = 2 the first two matching copies fail and later ones go
    // through.
    clFailingDisk(std::string match, int error, int left) : m_match(std::move(match)), m_error(error), m_left(left) {}
    int open(const std::string& path, int flags, mode_t mode) override {
        const int fd = clDiskIO::open(path, flags, mode);
        // Later calls bring a descriptor and no path, so the match is decided at open and
        // remembered by number.
        if (fd >= 0 && path.find(m_match) != std::string::npos) m_fds.insert(fd);
        return fd;
    }
    int close(int fd) override {
        // Forgotten before the real close, because the system may give the same number to the next
        // file opened, which need not match.
        m_fds.erase(fd);
        return clDiskIO::close(fd);
    }
    // Both this and pwrite ask Fails(), so a copy fails at whichever of the two is called first on
    // it.
    int reserve(int fd, off_t size) override { return Fails(fd) ? -1 : clDiskIO::reserve(fd, size); }
    ssize_t pwrite(int fd, const void* p, std::size_t size, off_t at) override {
        return Fails(fd) ? -1 : clDiskIO::pwrite(fd, p, size, at);
    }
    int failures = 0;

private:
    // One failure per opened copy: the write of that copy is given up there.
    bool Fails(int fd) {
        // A negative m_left never reaches 0, as just positive values are counted down, and so it
        // fails without end.
        if (!m_fds.count(fd) || m_left == 0) return false;
        if (m_left > 0) --m_left;
        ++failures;
        // Dropping the descriptor makes further calls on the same copy succeed, so `failures`
        // counts copies and not calls. errno is set last, so nothing in between can change what
        // the caller reads from it.
        m_fds.erase(fd);
        errno = m_error;
        return true;
    }

    std::string m_match;
    int m_error, m_left;
    std::set<int> m_fds;
};

// Kills the process with SIGKILL just before its `at`-th changing disk call
// (a create, write, truncate, sync, rename or unlink), as a power cut or the
// watchdog would; counts them.
class clKillingDisk : public FileSystem::clDiskIO {
public:
    // Steps count from 1. INT_MAX is never reached in practice, which gives a run that just
    // counts.
    explicit clKillingDisk(int at) : m_at(at) {}
    int open(const std::string& path, int flags, mode_t mode) override {
        // O_RDONLY has none of these bits, so opening a file for reading is no step.
        if (flags & (O_CREAT | O_TRUNC | O_WRONLY | O_RDWR)) Step();
        return clDiskIO::open(path, flags, mode);
    }
    ssize_t pwrite(int fd, const void* p, std::size_t size, off_t at) override {
        Step();
        return clDiskIO::pwrite(fd, p, size, at);
    }
    int ftruncate(int fd, off_t size) override {
        Step();
        return clDiskIO::ftruncate(fd, size);
    }
    int fdatasync(int fd) override {
        Step();
        return clDiskIO::fdatasync(fd);
    }
    int fsync(int fd) override {
        Step();
        return clDiskIO::fsync(fd);
    }
    int startSync(int fd) override {
        Step();
        return clDiskIO::startSync(fd);
    }
    int rename(const std::string& from, const std::string& to) override {
        Step();
        return clDiskIO::rename(from, to);
    }
    int unlink(const std::string& path) override {
        Step();
        return clDiskIO::unlink(path);
    }
    int steps = 0;

private:
    void Step() {
        // Runs before the real call: with m_at = 3, two changes are carried out and the third is
        // not. SIGKILL can't be caught, so no destructor or exit handler tidies up afterwards.
        if (++steps == m_at) ::raise(SIGKILL);
    }
    int m_at;
};

class clDiskGuard {
public:
    // Holds a bare pointer for the length of a scope, so the disk object must be declared first
    // and outlive the guard. The destructor takes it out again even when a fatal assertion leaves
    // the scope early. Guards don't nest: the inner one would leave null behind, not the outer
    // disk.
    explicit clDiskGuard(FileSystem::clDiskIO* io) { FileSystem::SetDiskIO(io); }
    ~clDiskGuard() { FileSystem::SetDiskIO(nullptr); }
};

// Turns typed digits into bytes of value 0 to 9, "1234" into 1, 2, 3, 4, which is the form a
// record stores. The input must hold digits alone.
std::string Digits(const std::string& s) {
    std::string out;
    for (char c : s) out += char(c - '0');
    return out;
}

class ContinueSaveTest : public nsTest::clPinScreenTest {
protected:
    // Course numbers in file names count from 1, while the guest tables and the trail entries are
    // indexed with kCourse - 1.
    static constexpr int kCourse = 1;  // Chicago

    // Sets up the state a finished race leaves, as a guest play until PlayWithPin is called. Most
    // values differ from each other, so that a field saved in the wrong place shows up in the
    // payload test.
    void SetUp() override {
        clPinScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_game->m_continueOption = true;  // the screen without widgets
        m_game->m_course = enGameCourseId(kCourse);
        m_game->m_photoUse = true;
        m_game->m_photoTaken = true;
        m_game->m_stars = 120;
        m_game->m_carProgress = 7;
        m_game->m_photoFrame[0] = 4;
        m_game->m_playResult.fGoalTime = 181.5f;
        m_game->m_playResult.nSkillGrade = 5;
        stGamePlayer& own = m_game->m_player[0];
        clGame::SetStGamePlayerCarId(&own, enGameCarId(3));
        clGame::SetStGamePlayerColor(&own, 2);
        stCarParts parts;
        parts.m_bodyColor = 2, parts.m_aero = 3, parts.m_fin = 2, parts.m_wing = 4, parts.m_bonnet = 5, parts.m_vinyl = 6, parts.m_wheel = 7;
        clGame::SetStGamePlayerParts(&own, parts);
        m_photo.resize(clSeqContinueThread::kPhotoBytes);
        // A pattern with changing bytes, so a shifted or cut photo does not compare equal. m_photo
        // remains the expected payload for the tests.
        for (size_t i = 0; i < m_photo.size(); ++i) m_photo[i] = char((i * 13) & 0xff);
        ASSERT_TRUE(images().setPixcamBuffer(2326, reinterpret_cast<const unsigned char*>(m_photo.data()),
                                             int(m_photo.size())));
        WriteRun(0, 3000);
    }

    // Leaves a run file in one of the two save directories and makes it the race's own: m_run is
    // the expected content and m_runPath its path, so the last call wins. `dir` is added to the
    // bytes so that the runs of both directories differ. A size of 0 gives an empty file.
    void WriteRun(int dir, size_t size) {
        m_run.assign(size, '\0');
        for (size_t i = 0; i < size; ++i) m_run[i] = char((i * 31 + dir) & 0xff);
        const std::string path = "save" + std::to_string(dir) + "/tmp/trail.bin";
        ::mkdir(("save" + std::to_string(dir) + "/tmp").c_str(), 0777);
        // The mkdir above takes the path from the working directory and this write takes it from
        // m_dir, so the scratch directory has to be the current one.
        nsTest::WriteFile(m_dir.file(path), m_run);
        snprintf(m_game->m_runPath, sizeof m_game->m_runPath, "%s", path.c_str());
    }
    // A returning PIN player: the record in the store and the game state.
    stGhostPinPlayerData AddOwnRecord(int number, const char* pin, int ageHours = 1) {
        // Writes the record with its photo and run to disk, then adds it to the store in memory.
        // The date is set back by ageHours, which decides the order in which a full store drops
        // records. The returned copy is the state before the save, for comparing counts and
        // entries later.
        clDateTime date;
        date.addSecond(-3600 * ageHours, 1);
        stGhostPinPlayerData r = nsPlayerDbTree::MakePin(number, 0, date);
        r.m_pin = nsPlayerDbTree::PinFromDigits(pin);
        EXPECT_TRUE(nsPlayerDbTree::WritePinWithFiles(r));
        EXPECT_TRUE(m_db->addPinPlayerData(r));
        return r;
    }
    // Fills the twelve places of the code, the unused ones with -1: "1234" becomes 1, 2, 3, 4 and
    // eight times -1. Digits past the twelfth would be dropped. m_pinRegistered is left to the
    // caller.
    void PlayWithPin(const char* pin) {
        const std::string d = Digits(pin);
        int8_t code[12];
        for (int i = 0; i < 12; ++i) code[i] = i < int(d.size()) ? int8_t(d[i]) : -1;
        clGame::SetStGamePlayerPinCode(&m_game->m_player[0], code);
        m_game->m_pinPlayer = true;
    }
    // Runs the save step alone, on a screen that is built for it and never drawn. The work record
    // is copied out before the screen goes. The result is true for a PIN play whose record was
    // handed on and false for a guest.
    bool Save() {
        clSeqContinueThread screen;
        const bool sent = screen.SaveGhostFiles();
        m_work = screen.WorkRecord();
        return sent;
    }
    std::string Payload(const std::string& name, int copy = 0) {
        clFileSaveSystem f;
        std::string data;
        // Read one copy by hiding the other for the moment.
        const std::string other = m_dir.file(std::string(copy ? "save0/" : "save1/") + name);
        const std::string moved = other + ".hidden";
        // When the other copy does not exist the rename fails, and `hid` keeps the end of the
        // function from putting back something that was never moved. A missing or unreadable copy
        // gives an empty string.
        const bool hid = ::rename(other.c_str(), moved.c_str()) == 0;
        if (f.open(name, "rb")) {
            char buf[65536];
            unsigned n;
            while ((n = f.read(buf, 1, sizeof buf)) > 0) data.append(buf, n);
            f.close();
        }
        if (hid) ::rename(moved.c_str(), other.c_str());
        return data;
    }
    // Asks for readable content in each copy, so an empty or damaged file counts as missing.
    bool Both(const std::string& name) { return !Payload(name, 0).empty() && !Payload(name, 1).empty(); }
    // Asks just whether a file is there, even an empty or damaged one. It is meant for files that
    // must be gone, and it isn't the opposite of Both().
    bool Any(const std::string& name) {
        struct stat st;
        return ::stat(m_dir.file("save0/" + name).c_str(), &st) == 0 ||
               ::stat(m_dir.file("save1/" + name).c_str(), &st) == 0;
    }
    std::string Ungz(const std::string& bytes) {
        std::istringstream in(bytes);
        std::ostringstream out;
        // The marker can't equal a run the tests write, so a payload that is not gzip fails the
        // comparison.
        return Ungzip(in, out) ? out.str() : std::string("<not gzip>");
    }
    // Walks the tree with a list of directories still to visit and keeps the raw bytes of each
    // file, not the payload, under its path from m_dir. A directory that can't be opened adds
    // nothing, so a missing tree gives an empty map.
    std::map<std::string, std::string> Snapshot(const std::string& dir) {
        std::map<std::string, std::string> files;
        std::vector<std::string> todo = {dir};
        while (!todo.empty()) {
            const std::string d = todo.back();
            todo.pop_back();
            DIR* h = ::opendir(m_dir.file(d).c_str());
            if (!h) continue;
            while (dirent* e = ::readdir(h)) {
                const std::string n = e->d_name;
                if (n == "." || n == "..") continue;
                struct stat st;
                if (::stat(m_dir.file(d + "/" + n).c_str(), &st) != 0) continue;
                if (S_ISDIR(st.st_mode)) {
                    todo.push_back(d + "/" + n);
                } else {
                    files[d + "/" + n] = nsTest::ReadFile(m_dir.file(d + "/" + n));
                }
            }
            ::closedir(h);
        }
        return files;
    }

    // The store as the next boot finds it (clear() would delete its files).
    void Reload() {
        // The old manager is released first, so that two never exist together.
        m_db.reset();
        m_db = std::make_unique<clGhostManager>();
        m_db->load();
    }

    std::string m_photo, m_run;
    stGhostPinPlayerData m_work;
};

// The last play of the course the fixture uses. The path has no save0 or save1 in front, so that
// it can be handed to the save system, which keeps both copies.
const char* const kLast = "ghost/player/last/LST-0-000000_Chicago.gst";

// The partner's copy of every PIN bundle it takes from its stack.
std::vector<std::vector<uint8_t>> g_taken;
// Installed as a plain function pointer, hence the global list. The bytes are copied because the
// buffer belongs to the caller. Returning true accepts the bundle, and the partner then stores the
// record.
bool TakeBundle(bool, const char* bundle, int size) {
    g_taken.emplace_back(bundle, bundle + size);
    return true;
}
// Sleeps 4 ms a frame, so a wait of 3000 frames lasts at least 12 seconds before it gives up.
void LinkFrame(clNet& net) {
    net.update();
    usleep(4000);
}
// The condition is asked before each frame and once more for the result, so it has to bear being
// called repeatedly. One that already holds costs no frame. The link is kept updated while
// waiting, which the other side needs.
template <class Pred>
bool LinkUntil(clNet& net, int frames, Pred done) {
    for (int n = 0; n < frames && !done(); ++n) LinkFrame(net);
    return done();
}
bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }
std::string Text(const std::string& path) { return nsTest::ReadFile(path); }
// Part `part` of a bundle (record, photo, runs of courses 1..4).
std::string Part(const std::vector<uint8_t>& b, int part) {
    stNetGhostMerge h;
    if (b.size() < sizeof h) return "<short>";
    // Copied out, because a byte buffer need not be aligned for the header type.
    std::memcpy(&h, b.data(), sizeof h);
    size_t at = size_t(h.headerSize);
    // The parts lie back to back behind the header: part 2, the run of course 1, starts at
    // headerSize + sizes[0] + sizes[1].
    for (int i = 0; i < part; ++i) at += size_t(h.sizes[i]);
    if (at + size_t(h.sizes[part]) > b.size()) return "<beyond>";
    return std::string(reinterpret_cast<const char*>(b.data()) + at, size_t(h.sizes[part]));
}

TEST_F(ContinueSaveTest, WhichFilesAPlayLeaves) {
    enum { RETURNING, REGISTERED, GUEST };
    // The first five columns are the play, the last four what it must leave. A PIN play's record
    // is stored in each row, while a guest's needs a photo that was taken and allowed in a race
    // neither continued nor timed out. Time up keeps a PIN player's record and photo but not the
    // run or the last play. A photo taken and then refused leaves no last play, for either kind of
    // player.
    const struct {
        int who;
        bool continued, timeUp, taken, allowed;
        bool record, photo, run, last;
    } cases[] = {
        {RETURNING, false, false, true, true, true, true, true, true},
        {RETURNING, true, false, true, true, true, true, true, true},
        {RETURNING, false, true, true, true, true, true, false, false},
        {RETURNING, false, false, true, false, true, false, true, false},
        {RETURNING, false, false, false, true, true, false, true, true},
        {REGISTERED, false, false, true, true, true, true, true, true},
        {REGISTERED, false, true, false, false, true, false, false, false},
        {GUEST, false, false, true, true, true, true, true, true},
        {GUEST, true, false, true, true, false, false, false, false},
        {GUEST, false, true, true, true, false, false, false, false},
        {GUEST, false, false, false, true, false, false, false, true},
        {GUEST, false, false, true, false, false, false, false, false},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(row++));
        m_db->clear();
        m_game->m_pinPlayer = m_game->m_pinRegistered = false;
        m_game->m_continuePlay = c.continued;
        m_game->m_timeUp = c.timeUp;
        m_game->m_photoTaken = c.taken;
        m_game->m_photoUse = c.allowed;
        // Removed by hand so that a last play found after the save comes from this row.
        clFileSaveSystem::remove(kLast);
        clGhostId id;
        if (c.who == RETURNING) {
            const stGhostPinPlayerData r = AddOwnRecord(10 + row, "1234");
            // AddOwnRecord also wrote a photo and a run. They go first, or the checks below would
            // find the old files.
            clFileSaveSystem::remove(nsGhostData::GetPhotoFileName(r.GetId(), 0));
            clFileSaveSystem::remove(nsGhostData::GetTrailFileName(r.GetId(), kCourse));
            PlayWithPin("1234");
            id = r.GetId();
        } else if (c.who == REGISTERED) {
            PlayWithPin("5678");
            // A player registered in this play has no record in the store yet; the save makes one,
            // and its id is known just from the work record afterwards.
            m_game->m_pinRegistered = true;
        }
        const bool sent = Save();
        if (c.who == REGISTERED) id = m_work.GetId();
        if (c.who == GUEST) {
            const auto& guests = m_db->nonPinTable(kCourse - 1);
            EXPECT_EQ(guests.size(), c.record ? 1u : 0u);
            // The save chooses the guest's id, so it is read back from the course's table.
            if (!guests.empty()) id = guests.begin()->first;
            EXPECT_FALSE(sent);
        } else {
            EXPECT_TRUE(sent);
            EXPECT_EQ(id.m_type, clGhostId::PPL);
        }
        if (c.record) {
            EXPECT_TRUE(Both(nsGhostData::GetGhostFileName(id, kCourse)));
            // A guest's photo is filed under the course, a PIN player's single photo under course
            // 0.
            EXPECT_EQ(Any(nsGhostData::GetPhotoFileName(id, c.who == GUEST ? kCourse : 0)), c.photo);
            EXPECT_EQ(Any(nsGhostData::GetTrailFileName(id, kCourse)), c.run);
            if (c.photo) {
                EXPECT_TRUE(Both(nsGhostData::GetPhotoFileName(id, c.who == GUEST ? kCourse : 0)));
            }
            if (c.run) {
                EXPECT_TRUE(Both(nsGhostData::GetTrailFileName(id, kCourse)));
            }
        }
        EXPECT_EQ(Both(kLast), c.last);
        if (c.last) {
            stGhostLastPlayData last;
            ASSERT_TRUE(last.Load(kLast));
            // A guest who had no photo taken leaves a last play without a record, and its id is
            // then empty.
            EXPECT_EQ(last.m_id, c.record ? id : clGhostId());
            EXPECT_EQ(bool(last.m_is_player), c.who != GUEST);
        }
    }
}

TEST_F(ContinueSaveTest, ThePayloadsAreThePhotoAndTheRunTheRaceWrote) {
    for (int dir : {0, 1}) {
        SCOPED_TRACE(dir);
        m_db->clear();
        const stGhostPinPlayerData r = AddOwnRecord(40 + dir, "1234");
        PlayWithPin("1234");
        // A stale run in the other directory must not be taken.
        WriteRun(1 - dir, 100);
        // Called second on purpose: it makes this run the expected content and the path in the
        // game state, while the 100 bytes in the other directory stay behind as the stale run.
        WriteRun(dir, 5000 + size_t(dir));
        Save();
        // The photo is stored as it is, whereas the run is stored as gzip and has to be unpacked
        // before the comparison.
        EXPECT_TRUE(Payload(nsGhostData::GetPhotoFileName(r.GetId(), 0)) == m_photo);
        for (int copy : {0, 1})
            EXPECT_TRUE(Ungz(Payload(nsGhostData::GetTrailFileName(r.GetId(), kCourse), copy)) == m_run);
        // The race's own file is left as it was written.
        EXPECT_TRUE(nsTest::ReadFile(m_dir.file(m_game->m_runPath)) == m_run);
        const stGhostTrail& t = m_work.m_trail[kCourse - 1];
        EXPECT_EQ(int(t.m_skill), 5);
        EXPECT_TRUE(t.m_valid);
        EXPECT_FLOAT_EQ(t.m_time, 181.5f);
        // The entry for car id 3 is at index 2, as the ids count from 1.
        const stGhostDress& dress = m_work.m_custom[2].m_dress;
        EXPECT_EQ(dress.color(), 2);
        EXPECT_EQ(dress.aero(), 3);
        EXPECT_EQ(dress.fin(), 2);
        EXPECT_EQ(dress.wing(), 4);
        EXPECT_EQ(dress.bonnet(), 5);
        EXPECT_EQ(dress.vinyl(), 6);
        EXPECT_EQ(dress.wheel(), 7);
        EXPECT_EQ(int(m_work.m_custom[2].m_progress), 7);
        EXPECT_EQ(int(m_work.m_star), 120);
        EXPECT_EQ(int(m_work.m_photo.m_camera_frame), 4);
    }
}

TEST_F(ContinueSaveTest, ThreeRacesOfOnePlayCountThree) {
    const stGhostPinPlayerData r = AddOwnRecord(50, "1234");
    PlayWithPin("1234");
    for (int race = 0; race < 3; ++race) {
        // Races 0 and 1 are followed by a continue and race 2 ends the play. The record must be
        // carried from save to save: starting again from the first state each time would give a
        // count of one more, not three.
        m_game->m_continuePlay = race < 2;
        Save();
    }
    stGhostPinPlayerData stored;
    // Looked up in the store and then loaded from disk, as the two are updated separately and must
    // agree.
    ASSERT_TRUE(m_db->searchById(r.GetId(), stored));
    EXPECT_EQ(int(stored.m_history.m_count), int(r.m_history.m_count) + 3);
    EXPECT_EQ(uint32_t(stored.m_custom[2].m_count), uint32_t(r.m_custom[2].m_count) + 3);
    stGhostPinPlayerData onDisk;
    ASSERT_TRUE(onDisk.Load(nsGhostData::GetGhostFileName(r.GetId(), kCourse)));
    EXPECT_EQ(int(onDisk.m_history.m_count), int(r.m_history.m_count) + 3);
}

TEST_F(ContinueSaveTest, ARunThatCannotBeStoredKeepsTheTrailEntry) {
    const struct {
        // `size` also selects the case: 0 clears the path, 1 stands for a file of no bytes, and
        // anything else is the real size, here 5 << 20 = 5242880 bytes.
        const char* name;
        size_t size;  // 0: no path at all
    } cases[] = {{"no run path", 0}, {"5 MiB in its place", size_t(5) << 20}, {"an empty run", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_db->clear();
        stGhostPinPlayerData r = AddOwnRecord(60, "1234");
        // The old run file goes first, so that a file found later could come from this save alone.
        // The trail entry in the record stays and is what must survive unchanged.
        clFileSaveSystem::remove(nsGhostData::GetTrailFileName(r.GetId(), kCourse));
        PlayWithPin("1234");
        if (c.size == 0) {
            m_game->m_runPath[0] = '\0';
        } else if (c.size == 1) {
            WriteRun(0, 0);
        } else {
            WriteRun(0, c.size);
        }
        Save();
        EXPECT_FALSE(Any(nsGhostData::GetTrailFileName(r.GetId(), kCourse)));
        EXPECT_EQ(int(m_work.m_trail[kCourse - 1].m_skill), int(r.m_trail[kCourse - 1].m_skill));
        EXPECT_EQ(m_work.m_trail[kCourse - 1].m_valid, r.m_trail[kCourse - 1].m_valid);
        EXPECT_EQ(m_work.m_trail[kCourse - 1].m_time, r.m_trail[kCourse - 1].m_time);
    }
}

TEST_F(ContinueSaveTest, ARefusedPhotoIsRemovedAndNotWritten) {
    const stGhostPinPlayerData r = AddOwnRecord(70, "1234");
    const std::string photo = nsGhostData::GetPhotoFileName(r.GetId(), 0);
    // Makes sure that a photo is there before the save; without it the check for its absence would
    // prove nothing.
    ASSERT_TRUE(Both(photo));
    PlayWithPin("1234");
    m_game->m_photoUse = false;
    Save();
    EXPECT_FALSE(Any(photo));
    EXPECT_FALSE(m_work.m_photo.m_active);
    EXPECT_FALSE(Both(kLast));
}

TEST_F(ContinueSaveTest, ACarIdOutsideTheEightCarsChangesNoCustomEntry) {
    // The two ids just outside 1 to 8. Taken as id - 1 they would index entries -1 and 8, beyond
    // both ends of the custom entries.
    for (int car : {0, 9}) {
        SCOPED_TRACE(car);
        m_db->clear();
        const stGhostPinPlayerData r = AddOwnRecord(80, "1234");
        PlayWithPin("1234");
        m_game->m_player[0].m_car = enGameCarId(car);
        Save();
        for (int i = 0; i < stGhostPinPlayerData::CAR_NUM; ++i) {
            EXPECT_EQ(uint32_t(m_work.m_custom[i].m_count), uint32_t(r.m_custom[i].m_count));
            EXPECT_EQ(m_work.m_custom[i].m_dress.m_word, r.m_custom[i].m_dress.m_word);
        }
        // The history keeps the id but raises it to at least 1: 0 is stored as 1, and 9 stays 9.
        EXPECT_EQ(int(m_work.m_history.m_car), car < 1 ? 1 : car);
    }
}

TEST_F(ContinueSaveTest, AMissingPinRecordFallsBackToThePlaysOwnCopyOrIsSkipped) {
    PlayWithPin("1234");
    stGhostPinPlayerData r = nsPlayerDbTree::MakePin(90, 0, clDateTime());
    r.m_pin = nsPlayerDbTree::PinFromDigits("1234");
    // The play's copy of this PIN: it goes back into the store.
    m_game->GetPinPlayerData() = r;
    m_game->m_pinLoaded = true;
    EXPECT_TRUE(Save());
    EXPECT_TRUE(m_db->has(r.GetId()));
    EXPECT_TRUE(Both(nsGhostData::GetGhostFileName(r.GetId(), kCourse)));

    // Another PIN's copy: nothing is written, nothing sent.
    m_db->clear();
    clFileSaveSystem::remove(kLast);
    const auto before = Snapshot("save0/ghost");
    m_game->GetPinPlayerData().m_pin = nsPlayerDbTree::PinFromDigits("9999");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Save());
    const std::string err = testing::internal::GetCapturedStderr();
    // One line of report and no more, and it must not show the PIN.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.find("1234"), std::string::npos);
    EXPECT_EQ(m_db->getPinPlayerSize(), 0u);
    auto after = Snapshot("save0/ghost");
    // Whether a last play is left is not part of this check, so that file is taken out before the
    // counts are compared.
    after.erase("save0/ghost/player/last/LST-0-000000_Chicago.gst");
    EXPECT_EQ(before.size(), after.size());
}

TEST_F(ContinueSaveTest, NewPinIdsCycleAndPassOverUsedNumbers) {
    // The counter runs from 0 to 999999 and wraps. With 5 and 6 in use, a counter of 5 gives id 7
    // and leaves 8; with 999999 in use it goes on to 0 and leaves 1.
    const struct {
        uint32_t counter;
        std::vector<uint32_t> used;
        uint32_t number, next;
    } cases[] = {{999999, {}, 999999, 0}, {999999, {999999}, 0, 1}, {5, {5, 6}, 7, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        m_db->clear();
        clSeqContinueThread screen;
        const uint32_t cabinet = nsContinueSave::CabinetNumber();
        for (uint32_t n : c.used) {
            stGhostPinPlayerData r = nsPlayerDbTree::MakePin(0, 0, clDateTime());
            // The id is rebuilt with this cabinet's number, since a used number blocks a new id
            // just within the same cabinet.
            r.m_header.m_id = clGhostId(clGhostId::PPL, int(n), int(cabinet));
            ASSERT_TRUE(m_db->addPinPlayerData(r));
        }
        m_store->m_pinGhostSerial = c.counter;
        ASSERT_TRUE(m_store->SaveDummyGhostId());
        const clGhostId id = screen.NewPinId();
        EXPECT_EQ(id.m_type, clGhostId::PPL);
        EXPECT_EQ(id.m_number, c.number);
        EXPECT_EQ(id.m_pcbid, cabinet);
        // Spoils the value in memory, so the number compared below must have come from the file
        // that NewPinId wrote.
        m_store->m_pinGhostSerial = 12345;
        m_store->LoadDummyGhostId();
        EXPECT_EQ(m_store->m_pinGhostSerial, c.next);
    }
}

// A full store: room is made from guests (each course's oldest), then from
// the oldest PIN records other than the player's own, four rounds at most.
TEST_F(ContinueSaveTest, AFullStoreIsPrunedInOrderAndBoundedly) {
    // The number of photo writes that fail. There are five attempts at most, the first and one
    // after each of the four rounds: up to 4 failures the photo still gets in, with 5 or -1 it
    // does not.
    const int failures[] = {1, 2, 3, 4, 5, -1};
    for (int fail : failures) {
        SCOPED_TRACE(fail);
        m_db->clear();
        // The oldest PIN record of all, so pruning by age alone would drop it first; it must stay
        // because it is the player's.
        const stGhostPinPlayerData own = AddOwnRecord(100, "1234", 9);  // the oldest
        const stGhostPinPlayerData a = AddOwnRecord(101, "1111", 5);
        const stGhostPinPlayerData b = AddOwnRecord(102, "2222", 4);
        clDateTime old;
        old.addSecond(-7200, 1);
        clDateTime older;
        older.addSecond(-9000, 1);
        // Round 1 takes n1, the older guest of the first course, and m1, the one guest of the
        // second. Round 2 takes n2. With no guests left, round 3 takes the PIN record of 5 hours
        // and round 4 that of 4 hours.
        const stGhostNonPinPlayerData n1 = nsPlayerDbTree::MakeNonPin(1, 0, older);
        const stGhostNonPinPlayerData n2 = nsPlayerDbTree::MakeNonPin(2, 0, old);
        const stGhostNonPinPlayerData m1 = nsPlayerDbTree::MakeNonPin(3, 0, old);
        ASSERT_TRUE(m_db->addNonPinPlayerData(0, n1) && m_db->addNonPinPlayerData(0, n2) &&
                    m_db->addNonPinPlayerData(1, m1));
        PlayWithPin("1234");
        // Just photos fail, so the record itself can be stored in each case.
        clFailingDisk disk("ghost/camera/", ENOSPC, fail);
        testing::internal::CaptureStderr();
        {
            clDiskGuard guard(&disk);
            Save();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        const int rounds = fail < 0 ? 4 : std::min(fail, 4);
        // One failure for each attempt: an attempt ends at the first copy that can't be written,
        // without trying the second.
        EXPECT_EQ(disk.failures, fail < 0 ? 5 : std::min(fail, 5));
        EXPECT_EQ(m_db->nonPinTable(0).count(n1.GetId()), rounds >= 1 ? 0u : 1u);
        EXPECT_EQ(m_db->nonPinTable(1).count(m1.GetId()), rounds >= 1 ? 0u : 1u);
        EXPECT_EQ(m_db->nonPinTable(0).count(n2.GetId()), rounds >= 2 ? 0u : 1u);
        EXPECT_EQ(m_db->has(a.GetId()), rounds < 3);
        EXPECT_EQ(m_db->has(b.GetId()), rounds < 4);
        EXPECT_TRUE(m_db->has(own.GetId()));
        // Checked even when the photo was given up: losing the photo must not cost the player the
        // record.
        EXPECT_TRUE(Both(nsGhostData::GetGhostFileName(own.GetId(), kCourse)));
        const std::string photo = nsGhostData::GetPhotoFileName(own.GetId(), 0);
        if (fail >= 0 && fail <= 4) {
            EXPECT_TRUE(Payload(photo) == m_photo);
            EXPECT_TRUE(err.empty()) << err;
        } else {
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_NE(err.find(photo), std::string::npos) << err;
            EXPECT_EQ(err.find("1234"), std::string::npos);
            EXPECT_FALSE(Payload(photo) == m_photo);  // the old photo stays
            EXPECT_FALSE(Payload(photo).empty());
        }
    }
}

// A read-only medium or an I/O error is not a full store: nothing is pruned
// and every file of the store stays byte for byte.
TEST_F(ContinueSaveTest, OtherWriteErrorsPruneNothing) {
    for (int error : {EIO, EROFS}) {
        SCOPED_TRACE(error);
        m_db->clear();
        const stGhostPinPlayerData own = AddOwnRecord(110, "1234");
        const stGhostNonPinPlayerData n1 = nsPlayerDbTree::MakeNonPin(1, 0, clDateTime());
        ASSERT_TRUE(nsPlayerDbTree::WriteNonPinWithFiles(n1, kCourse) && m_db->addNonPinPlayerData(0, n1));
        PlayWithPin("1234");
        // Taken after the setup and before the disk is replaced, one map for each copy, since a
        // write may spoil one of them alone.
        const auto before0 = Snapshot("save0/ghost"), before1 = Snapshot("save1/ghost");
        clFailingDisk disk("ghost/", error, -1);
        testing::internal::CaptureStderr();
        {
            clDiskGuard guard(&disk);
            Save();
        }
        testing::internal::GetCapturedStderr();
        EXPECT_GT(disk.failures, 0);
        EXPECT_EQ(m_db->nonPinTable(0).size(), 1u);
        EXPECT_TRUE(m_db->has(own.GetId()));
        // (A copy that did not exist may now be there empty: it reads as missing.)
        for (const auto* before : {&before0, &before1}) {
            auto after = Snapshot(before == &before0 ? "save0/ghost" : "save1/ghost");
            for (auto it = after.begin(); it != after.end();)
                it = (it->second.empty() && !before->count(it->first)) ? after.erase(it) : std::next(it);
            // The equal count catches files added, the loop below catches files lost or changed,
            // as operator[] gives an empty string for a missing name.
            EXPECT_EQ(after.size(), before->size());
            for (const auto& f : *before) EXPECT_TRUE(after[f.first] == f.second) << f.first;
        }
    }
}

// A save killed at any step: every save file reads whole, as it was before
// the save or as the save leaves it, and the store loads with the player.
TEST_F(ContinueSaveTest, AKillAtAnyStepOfTheSaveLeavesEveryFileWhole) {
    namespace fs = std::filesystem;
    const stGhostPinPlayerData own = AddOwnRecord(120, "1234");
    const stGhostNonPinPlayerData guest = nsPlayerDbTree::MakeNonPin(1, 0, clDateTime());
    ASSERT_TRUE(nsPlayerDbTree::WriteNonPinWithFiles(guest, kCourse));
    // No PIN has been set yet, so this save is a guest's.
    Save();  // an earlier race: a last play besides the record, photo and run
    // The guest written above is just on disk, so the store has to load it from there.
    Reload();
    ASSERT_TRUE(m_db->has(own.GetId()));
    PlayWithPin("1234");
    // The run and the photo get new content, so that each file tells whether it is the old one or
    // the new one.
    WriteRun(0, 7000);
    for (size_t i = 0; i < m_photo.size(); ++i) m_photo[i] = char((i * 7 + 1) & 0xff);
    ASSERT_TRUE(images().setPixcamBuffer(2326, reinterpret_cast<const unsigned char*>(m_photo.data()),
                                         int(m_photo.size())));

    const fs::path root = m_dir.path(), kept = root / "kept";
    fs::create_directories(kept);
    for (const char* d : {"save0", "save1"}) fs::copy(root / d, kept / d, fs::copy_options::recursive);
    // Puts both trees back as they were before the save, so that each kill starts from the same
    // files.
    auto restore = [&] {
        for (const char* d : {"save0", "save1"}) {
            fs::remove_all(root / d);
            fs::copy(kept / d, root / d, fs::copy_options::recursive);
        }
    };
    // What each save file reads as (empty: missing or damaged in both copies).
    auto payloads = [&] {
        // Walks both trees, because after a kill a file may be in one copy alone. The save system
        // reads by the name without the tree, so a name found twice gives the same content twice.
        std::map<std::string, std::string> files;
        for (const char* d : {"save0", "save1"})
            for (const auto& e : fs::recursive_directory_iterator(root / d)) {
                const std::string rel = fs::relative(e.path(), root / d).string();
                // The race's run under tmp/ and files ending in .tmp are working files that may be
                // half written; no reader takes them for save files.
                if (!e.is_regular_file() || rel.rfind("tmp/", 0) == 0) continue;
                if (rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".tmp") == 0) continue;
                clFileSaveSystem f;
                std::string data;
                if (f.open(rel, "rb")) {
                    char buf[65536];
                    unsigned n;
                    while ((n = f.read(buf, 1, sizeof buf)) > 0) data.append(buf, n);
                    f.close();
                }
                files[rel] = data;
            }
        return files;
    };
    // Steps the save took, or -1 when it was killed.
    auto run = [&](int at) {
        int fds[2];
        if (::pipe(fds) != 0) return -2;
        // Output still buffered would otherwise be copied into the child and could be written
        // twice.
        fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            clKillingDisk disk(at);
            FileSystem::SetDiskIO(&disk);
            clSeqContinueThread screen;
            screen.SaveGhostFiles();
            const int n = disk.steps;
            if (::write(fds[1], &n, sizeof n) != sizeof n) _exit(2);
            // Leaves without running destructors, so the child does not take down the fixture and
            // the scratch directory the parent still uses. The disk replaced above is the child's
            // own as well.
            _exit(0);
        }
        ::close(fds[1]);
        // A killed child writes nothing and its end of the pipe closes, so the read returns 0 and
        // n stays -1. The parent must have closed its own writing end before, or the read would
        // wait forever.
        int n = -1;
        if (::read(fds[0], &n, sizeof n) != sizeof n) n = -1;
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? -1 : n;
    };

    const auto before = payloads();
    // The run that is not killed comes first: it gives the number of steps to try and leaves the
    // finished state that `after` records.
    const int steps = run(INT_MAX);
    ASSERT_GT(steps, 0);
    const auto after = payloads();
    // If the full save had not stored the new run and photo, old and new would be alike and the
    // loop would prove nothing.
    ASSERT_TRUE(Ungz(after.at(nsGhostData::GetTrailFileName(own.GetId(), kCourse))) == m_run);
    ASSERT_TRUE(after.at(nsGhostData::GetPhotoFileName(own.GetId(), 0)) == m_photo);
    restore();
    for (int at = 1; at <= steps; ++at) {
        SCOPED_TRACE("killed at step " + std::to_string(at) + " of " + std::to_string(steps));
        ASSERT_EQ(run(at), -1);
        // Gathers names from before, after and now, so a file that should not exist at all is
        // looked at too.
        std::set<std::string> names;
        for (const auto* m : {&before, &after})
            for (const auto& f : *m) names.insert(f.first);
        auto now = payloads();
        for (const auto& f : now) names.insert(f.first);
        for (const std::string& name : names) {
            const std::string& got = now[name];
            const auto b = before.find(name), a = after.find(name);
            // Where a name is missing from a state, reading as empty matches that state. Each file
            // is judged by itself, so a killed save may leave some files old and others new, but
            // none in between.
            const bool old = b != before.end() ? got == b->second : got.empty();
            const bool fresh = a != after.end() ? got == a->second : got.empty();
            EXPECT_TRUE(old || fresh) << name << " reads " << got.size() << " bytes";
        }
        // Loads the store from what the kill left, as the next start would, before the trees are
        // put back.
        Reload();
        EXPECT_TRUE(m_db->has(own.GetId()));
        EXPECT_EQ(m_db->nonPinTable(kCourse - 1).count(guest.GetId()), 1u);
        restore();
    }
}

// The typed PIN shows nowhere but in the player's own record: not on the
// standard outputs and in no other file of the save area.
TEST_F(ContinueSaveTest, ATypedPinStaysOutOfOutputsAndOtherFiles) {
    namespace fs = std::filesystem;
    // Record names hold the cabinet's number (the sample serial's is
    // 234567890): a PIN that is not part of it, or every name would match.
    const std::string cabinet = std::to_string(nsContinueSave::CabinetNumber());
    std::string typed = "5678";
    for (const char* pin : {"5678", "1357", "9642"})
        if (cabinet.find(pin) == std::string::npos) {
            // Takes the first of the three that the cabinet number does not contain.
            typed = pin;
            break;
        }
    const std::string digits = Digits(typed);
    for (bool registered : {true, false}) {
        SCOPED_TRACE(registered ? "registered this play" : "returning");
        m_db->clear();
        clGhostId id;
        // A player registered in this play has no record beforehand; the id is then taken from the
        // work record after the save.
        if (!registered) id = AddOwnRecord(130, typed.c_str()).GetId();
        PlayWithPin(typed.c_str());
        m_game->m_pinRegistered = registered;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(Save());
        const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        if (registered) id = m_work.GetId();
        EXPECT_EQ(out.find(typed), std::string::npos) << out;
        const std::string record = nsGhostData::GetGhostFileName(id, kCourse);
        int holders = 0;
        for (const char* d : {"save0", "save1"})
            for (const auto& e : fs::recursive_directory_iterator(fs::path(m_dir.path()) / d)) {
                if (!e.is_regular_file()) continue;
                const std::string rel = fs::relative(e.path(), m_dir.path()).string();
                const std::string bytes = nsTest::ReadFile(e.path().string());
                // Looks for the PIN both as stored bytes of value 0 to 9 and as readable text.
                const bool holds = bytes.find(digits) != std::string::npos || bytes.find(typed) != std::string::npos;
                // The names are checked as well as the contents, since a path can end up in a
                // listing or a message.
                EXPECT_EQ(rel.find(typed), std::string::npos) << rel;
                if (rel == std::string(d) + "/" + record) {
                    holders += holds;
                } else {
                    EXPECT_FALSE(holds) << rel;
                }
            }
        EXPECT_EQ(holders, 2);  // both copies of the record: the form looked for is the stored one
    }
}

// Both copies of the save tree on one real 64 KiB tmpfs, in a child with its
// own mount namespace: the kernel's own ENOSPC prunes in order and boundedly,
// and a read-only remount prunes nothing and changes no file.
TEST_F(ContinueSaveTest, ARealSmallMediumFullAndReadOnly) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for a private mount";
    fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child reports by its exit status, as a failed assertion in it would not reach the
        // parent's result. _exit also keeps it from taking down the fixture.
        auto fail = [](const std::string& what) {
            fprintf(stderr, "%s\n", what.c_str());
            _exit(1);
        };
        const std::string disk = m_dir.file("disk");
        ::mkdir(disk.c_str(), 0777);
        // The mounts are made private first, so that nothing mounted here spreads outside the
        // child; they vanish when it ends. Status 77 tells the parent that this can't be done here
        // and the test is skipped.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            _exit(77);
        for (const char* d : {"save0", "save1"}) {
            const std::string on = disk + "/" + d;
            ::mkdir(on.c_str(), 0777);
            // Both save directories are bound to one medium, so the two copies compete for the
            // same 64 KiB.
            if (::mount(on.c_str(), m_dir.file(d).c_str(), nullptr, MS_BIND, nullptr) != 0) fail("bind");
        }
        std::ostringstream quiet;
        // The fresh medium is empty and hides the directories the fixture made, so they are made
        // again on it.
        nsProgramEntry::CreateSaveDirectories(quiet);
        m_db->clear();
        // 16 pages: the player's record, two other PINs and three guests take
        // 12, the run one; the photo (15 pages a copy) never fits.
        auto pin = [&](int number, const char* digits, int hours) {
            clDateTime date;
            date.addSecond(-3600 * hours, 1);
            stGhostPinPlayerData r = nsPlayerDbTree::MakePin(number, 0, date);
            r.m_pin = nsPlayerDbTree::PinFromDigits(digits);
            // Writes the record without photo and run, which keeps it at one page a copy and makes
            // the page count above hold.
            if (!nsPlayerDbTree::WritePin(r) || !m_db->addPinPlayerData(r)) fail("fill pin");
            return r.GetId();
        };
        auto guest = [&](int number, int course, int seconds) {
            clDateTime date;
            date.addSecond(-seconds, 1);
            const stGhostNonPinPlayerData r = nsPlayerDbTree::MakeNonPin(number, 0, date);
            if (!nsPlayerDbTree::WriteNonPin(r, course) || !m_db->addNonPinPlayerData(course - 1, r))
                fail("fill guest");
            return r.GetId();
        };
        const clGhostId own = pin(100, "1234", 9), a = pin(101, "1111", 5), b = pin(102, "2222", 4);
        // The ages repeat the order of the simulated full store: guests first, then the PIN
        // records of 5 and 4 hours, with the player's own as the oldest. Even after all four
        // rounds the record takes 2 pages and the run 1, so 13 are free and the photo's 15 do not
        // fit.
        guest(1, 1, 9000), guest(2, 1, 7200), guest(3, 2, 7200);
        WriteRun(0, 3000);
        PlayWithPin("1234");
        testing::internal::CaptureStderr();
        Save();
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string photo = nsGhostData::GetPhotoFileName(own, 0);
        if (std::count(err.begin(), err.end(), '\n') != 1 || err.find(photo) == std::string::npos ||
            err.find(std::strerror(ENOSPC)) == std::string::npos ||
            err.find("1234") != std::string::npos)
            fail("full: not one line naming the photo: " + err);
        // All four rounds must have run: two guests of course 1, one of course 2 and both other
        // PINs are gone.
        if (!m_db->has(own) || m_db->has(a) || m_db->has(b) || !m_db->nonPinTable(0).empty() ||
            !m_db->nonPinTable(1).empty())
            fail("full: not pruned down to the player's record");
        if (!Both(nsGhostData::GetGhostFileName(own, kCourse))) fail("full: the record is not stored");
        // Loads from the medium itself, which shows that the pruned files are gone there and not
        // just in memory.
        Reload();
        if (!m_db->has(own) || m_db->getPinPlayerSize() != 1) fail("full: the store does not load as kept");

        // Read-only: a guest besides the player, then nothing may change.
        const clGhostId g = guest(4, 1, 60);
        const auto before0 = Snapshot("save0"), before1 = Snapshot("save1");
        // Copies kept open for their later sync would keep the medium busy.
        clFileSaveSystem::syncPending();
        clFileSaveSystem::forgetCopies();
        // The remount changes the medium as a whole, so both bound directories become read-only at
        // once.
        if (::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") != 0)
            fail(std::string("remount: ") + std::strerror(errno));
        testing::internal::CaptureStderr();
        Save();
        const std::string roErr = testing::internal::GetCapturedStderr();
        if (roErr.find(std::strerror(EROFS)) == std::string::npos || roErr.find("1234") != std::string::npos) fail("read-only: " + roErr);
        if (!m_db->has(own) || m_db->nonPinTable(0).count(g) != 1) fail("read-only: pruned");
        // Compares the raw bytes and the names of both trees, so a file that is merely created
        // would show too.
        if (Snapshot("save0") != before0 || Snapshot("save1") != before1) fail("read-only: files changed");
        _exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "mount namespaces unavailable";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The save hands the record to the linked cabinets that are not in a race
// (join states 21 to 23); the partner takes the bundle with the record, the
// photo and the run, and after a refused photo a bundle without a photo.
TEST_F(ContinueSaveTest, TheRecordGoesToLinkedCabinetsOutsideARaceWithoutARefusedPhoto) {
    const std::string skip = nsNetTest::NamespaceSkipReason();
    if (!skip.empty()) GTEST_SKIP() << skip;
    constexpr int GROUP = 37;
    const stGhostPinPlayerData r = AddOwnRecord(60, "1234");
    PlayWithPin("1234");
    const std::string record = nsGhostData::GetGhostFileName(r.GetId(), 0);
    nsTest::clTempDir partnerDir;
    nsNetTest::MakeCabinetDir(m_dir.path());
    nsNetTest::MakeCabinetDir(partnerDir.path());
    const std::string saverDir = m_dir.path();
    // The partner's join state before each save, and whether it is sent to.
    const struct {
        // In states 21, 22 and 23 the partner gets nothing; 28 and 24 each get one bundle. The
        // refused photo is tried with 28, and the row after it shows that photos travel again.
        int state;
        bool photoUse;
        int queued;
    } rows[] = {{21, true, 0}, {22, true, 0}, {23, true, 0}, {28, false, 1}, {24, true, 1}};
    constexpr int kRows = int(sizeof rows / sizeof rows[0]);
    // Both sides run this with their own id in a group of two. It fails when the address is not
    // ready or when the other side does not appear within 4000 frames.
    auto link = [](clNet& net, int id) {
        net.applySettings({GROUP, id, 2});
        if (!net.isAddressReady()) return false;
        net.start();
        if (!LinkUntil(net, 4000, [&] { return nsNetTest::PeersIn(net, 2); })) return false;
        net.finishLinkCheck();
        return true;
    };
    // Both sides keep in step through small files in their directories: the saver writes state k,
    // the partner takes that state and writes set k, and after a bundle taken k. `saved` and
    // `finished` close the exchange. The return codes 2 to 5 tell at which wait it stopped.
    auto saver = [&]() -> int {
        nsNetTest::clResultFile res("saver.txt");
        clNet net;
        if (!link(net, 0)) return 2;
        const std::string peer = partnerDir.path() + "/";
        for (int k = 0; k < kRows; ++k) {
            const std::string tag = std::to_string(k);
            std::ofstream("state" + tag) << rows[k].state;
            if (!LinkUntil(net, 3000, [&] {
                    // The file alone is not enough: the save decides by the state known here, so
                    // it must also have arrived over the link.
                    return Exists(peer + "set" + tag) && net.getJoinState(1) == rows[k].state;
                }))
                return 3;
            m_game->m_photoUse = rows[k].photoUse;
            Save();
            // Read straight after the save, before a further update can send the bundle and lower
            // the count.
            res.put("queued" + tag, net.getSendTargetCount());
            if (!LinkUntil(net, 3000, [&] { return net.getSendTargetCount() == 0; })) return 4;
            if (rows[k].queued && !LinkUntil(net, 3000, [&] { return Exists(peer + "taken" + tag); }))
                return 5;
        }
        std::ofstream("saved") << 1;
        // Goes on updating the link until the partner has written its results. The outcome is not
        // checked, as everything the saver has to show is already recorded.
        LinkUntil(net, 1500, [&] { return Exists(peer + "finished"); });
        return 0;
    };
    auto partner = [&]() -> int {
        nsNetTest::clResultFile res("partner.txt");
        std::ostringstream quiet;
        nsProgramEntry::CreateSaveDirectories(quiet);
        nsNetTest::clRecordingPeers peers;
        peers.storeAllowed = true;
        peers.check = &TakeBundle;
        clNetGamePeers::install(&peers);
        clNet net;
        if (!link(net, 1)) return 2;
        // Without this the partner would not take bundles from its stack, and g_taken would stay
        // empty.
        net.enableUpdateTargetStack(true);
        const std::string peer = saverDir + "/";
        for (int k = 0; k < kRows; ++k) {
            const std::string tag = std::to_string(k);
            // The saver's stream may have made the file and not yet written it.
            if (!LinkUntil(net, 3000, [&] { return !Text(peer + "state" + tag).empty(); })) return 3;
            // Counted before the new state is announced, since a bundle may come at any moment
            // after that and would be missed.
            const size_t before = g_taken.size();
            net.setJoinState(std::stoi(Text(peer + "state" + tag)));
            std::ofstream("set" + tag) << 1;
            // A row with nothing sent is not waited for; the total written at the end shows that
            // no bundle came for it.
            if (!rows[k].queued) continue;
            if (!LinkUntil(net, 3000, [&] { return g_taken.size() > before; })) return 4;
            const std::vector<uint8_t>& b = g_taken.back();
            stNetGhostMerge h;
            std::memcpy(&h, b.data(), sizeof h);
            res.put("kind" + tag, h.kind);
            res.put("named" + tag, record == h.names[0]);
            res.put("recordSize" + tag, h.sizes[0]);
            res.put("photoSize" + tag, h.sizes[1]);
            res.put("photoSame" + tag, Part(b, 1) == m_photo);
            res.put("runSame" + tag, Ungz(Part(b, 1 + kCourse)) == m_run);
            // Sizes 2 to 5 are the runs of courses 1 to 4. Taking off the one just played must
            // leave 0.
            res.put("otherRuns" + tag,
                    h.sizes[2] + h.sizes[3] + h.sizes[4] + h.sizes[5] - h.sizes[1 + kCourse]);
            std::ofstream("taken" + tag) << 1;
        }
        LinkUntil(net, 3000, [&] { return Exists(peer + "saved"); });
        // Nothing more came than the rows sent.
        res.put("taken", long(g_taken.size()));
        res.put("recordStored", Exists("save0/" + record) && Exists("save1/" + record));
        std::ofstream("finished") << 1;
        // The recorder is a local object, so it is taken out before the function returns.
        clNetGamePeers::install(nullptr);
        return 0;
    };
    nsNetTest::clNamespaceLab lab(2);
    ASSERT_TRUE(lab.ok());
    // Both sides run in processes of their own, so changes to the game state or g_taken never
    // reach this one. The results come back through the two result files.
    const pid_t pids[2] = {lab.spawn(0, saverDir, saver), lab.spawn(1, partnerDir.path(), partner)};
    EXPECT_EQ(lab.wait(pids[0], 90), 0) << "saver";
    EXPECT_EQ(lab.wait(pids[1], 90), 0) << "partner";
    nsNetTest::StopScripts({saverDir, partnerDir.path()});
    auto s = nsNetTest::clResultFile(m_dir.file("saver.txt")).read();
    auto p = nsNetTest::clResultFile(partnerDir.file("partner.txt")).read();
    // Counts the rows that send, two here, to compare with all the bundles the partner ever took.
    int sent = 0;
    for (int k = 0; k < kRows; ++k) {
        SCOPED_TRACE("join state " + std::to_string(rows[k].state));
        const std::string tag = std::to_string(k);
        EXPECT_EQ(s["queued" + tag], rows[k].queued);
        if (!rows[k].queued) continue;
        ++sent;
        EXPECT_EQ(p["kind" + tag], 0xFF);
        EXPECT_EQ(p["named" + tag], 1);
        EXPECT_GT(p["recordSize" + tag], 0);
        EXPECT_EQ(p["runSame" + tag], 1) << "the run the race wrote";
        EXPECT_EQ(p["otherRuns" + tag], 0);
        if (rows[k].photoUse) {
            EXPECT_EQ(p["photoSize" + tag], clSeqContinueThread::kPhotoBytes);
            EXPECT_EQ(p["photoSame" + tag], 1);
        } else {
            EXPECT_EQ(p["photoSize" + tag], 0) << "a refused photo travels nowhere";
        }
    }
    EXPECT_EQ(p["taken"], sent);
    EXPECT_EQ(p["recordStored"], 1);
}

}  // namespace
