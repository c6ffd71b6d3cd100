#include "common/FileSaveSystem.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>

#include "common/CSVObject.h"
#include "common/FileSystem.h"

const char* const clFileSaveSystem::Save0Path = "save0/";
const char* const clFileSaveSystem::Save1Path = "save1/";
const char* const clFileSaveSystem::TmpExt = ".tmp";

namespace {

bool l_save_flag = false;

std::string CopyPath(int copy, const std::string& name) {
    return (copy == 0 ? clFileSaveSystem::Save0Path : clFileSaveSystem::Save1Path) + name;
}

std::string TmpPath(int copy, const std::string& name) {
    return CopyPath(copy, name) + clFileSaveSystem::TmpExt;
}

bool ReadAll(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    char buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

// The read rule: a copy passes when it has a header and a footer word that
// both equal the CRC-16 of the bytes between them.
bool FrameHolds(const std::string& raw) {
    if (raw.size() <= 3) return false;
    auto word = [&](std::size_t at) {
        return static_cast<unsigned short>(static_cast<unsigned char>(raw[at]) |
                                           (static_cast<unsigned char>(raw[at + 1]) << 8));
    };
    const unsigned short crc =
        clFileSaveSystem::GenerateCheckSum(raw.data() + 2, static_cast<unsigned>(raw.size() - 4));
    return crc == word(0) && crc == word(raw.size() - 2);
}

bool l_readFile(const std::string& path, std::string& data) {
    std::string raw;
    if (!ReadAll(path, raw) || !FrameHolds(raw)) return false;
    data.assign(raw, 2, raw.size() - 4);
    return true;
}

std::string Framed(const std::string& data) {
    const unsigned short crc =
        clFileSaveSystem::GenerateCheckSum(data.data(), static_cast<unsigned>(data.size()));
    std::string out;
    out.reserve(data.size() + 4);
    out.push_back(static_cast<char>(crc & 0xff));
    out.push_back(static_cast<char>(crc >> 8));
    out += data;
    out.push_back(static_cast<char>(crc & 0xff));
    out.push_back(static_cast<char>(crc >> 8));
    return out;
}

int CreateFile(const std::string& path, int extra) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | extra, 0777);
}

bool WriteAll(int fd, const char* p, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes all bytes to an opened file, checks that the file holds exactly them,
// syncs and closes it. The descriptor is closed in every case.
bool WriteDurably(int fd, const std::string& bytes) {
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    struct stat st;
    ok = ok && ::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) == bytes.size();
    ok = ok && ::fsync(fd) == 0;
    return (::close(fd) == 0) && ok;
}

bool PWriteAll(FileSystem::clDiskIO& io, int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = io.pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file must hold exactly the bytes: a medium that drops bytes silently is
// caught here, before the copy counts as written.
// known: the file's status when the caller has just taken it.
bool ReadsBack(FileSystem::clDiskIO& io, int fd, const std::string& bytes, const struct stat* known = nullptr) {
    struct stat st;
    if (known) {
        st = *known;
    } else if (io.fstat(fd, &st) != 0) {
        return false;
    }
    if (static_cast<std::size_t>(st.st_size) != bytes.size()) return false;
    std::string back(bytes.size(), '\0');
    std::size_t done = 0;
    while (done < back.size()) {
        const ssize_t n = io.pread(fd, &back[done], back.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return back == bytes;
}

// Makes a new directory entry in the directory of path durable.
bool SyncDirOf(const std::string& path) {
    FileSystem::clDiskIO& io = FileSystem::DiskIO();
    std::string dir = FileSystem::SplitPath(path).first;
    if (dir.empty()) dir = ".";
    const int fd = io.open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = io.fsync(fd) == 0;
    return (io.close(fd) == 0) && ok;
}

// Replaces one copy in place with the framed bytes: room is reserved first (a
// full disk fails before a byte of the copy changes), the bytes go over the
// old ones, the size is cut to fit and the file must read back as written.
// Nothing is synced here; fresh tells whether the file was empty (just made).
// Without verify the read-back is left to the next save, which reads the copy
// back before it relies on it.
// A caller that knows the file's size passes it as knownSize.
bool OverwriteCopy(FileSystem::clDiskIO& io, int fd, const std::string& bytes, bool* fresh = nullptr,
                   bool verify = true, off_t knownSize = -1) {
    const off_t size = static_cast<off_t>(bytes.size());
    struct stat st;
    st.st_size = knownSize;
    bool ok = knownSize >= 0 || io.fstat(fd, &st) == 0;
    if (fresh) *fresh = !ok || st.st_size == 0;
    ok = ok && (st.st_size >= size || io.reserve(fd, size) == 0);
    ok = ok && PWriteAll(io, fd, bytes);
    ok = ok && (st.st_size <= size || io.ftruncate(fd, size) == 0);
    return ok && (!verify || ReadsBack(io, fd, bytes));
}

// Rewrites one copy and makes it durable with one data sync (a copy just made
// gets its directory entry synced too). The caller never passes the only
// intact copy while the other one is not yet rewritten.
// A caller that has the copy open already passes its descriptor (closed here)
// and size.
bool WriteCopy(const std::string& path, const std::string& bytes, int openFd = -1, off_t knownSize = -1) {
    FileSystem::clDiskIO& io = FileSystem::DiskIO();
    const int fd = openFd >= 0 ? openFd : io.open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0777);
    if (fd < 0) return false;
    bool fresh = false;
    bool ok = OverwriteCopy(io, fd, bytes, &fresh, true, knownSize) && io.fdatasync(fd) == 0;
    ok = (io.close(fd) == 0) && ok;
    return ok && (!fresh || SyncDirOf(path));
}

// Syncs what a copy holds now, so that its frame as read tells what the disk
// has; false when it cannot be synced (the copy then counts as damaged).
bool SyncExisting(const std::string& path) {
    FileSystem::clDiskIO& io = FileSystem::DiskIO();
    const int fd = io.open(path, O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) return errno == ENOENT;
    const bool ok = io.fdatasync(fd) == 0;
    return (io.close(fd) == 0) && ok;
}

// What this process knows of a file's copy 1 between its saves. Copy 1 is
// known when this process wrote it last: it then holds record, durably unless
// pending (written after the save reported success, not yet synced), and fd
// stays open on it. A copy left in doubt by a failure is named in suspect.
struct stCopyState {
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string record;
    bool pending = false;
    int suspect = -1;
    unsigned long used = 0;  // when it was last saved
};

// At most this many copies are kept open; the one saved longest ago goes
// first (synced), and its next save checks both copies again.
constexpr std::size_t kKnownFiles = 32;

// The file-system flushes (syncAll) are numbered as they begin. One that has
// ended holds every copy written before it began: a copy 1 this process has
// not written since then is on the disk without a sync of its own. Files
// written since the last flush that ended carry the number of the latest
// flush begun when their writing ended. No other program writes the save
// tree while this one runs.
struct stCopyStates {
    std::mutex mutex;
    std::map<std::string, stCopyState> files;
    unsigned long clock = 0;
    unsigned long flushesBegun = 0;
    unsigned long flushedUpTo = 0;  // the highest number of a flush that ended
    unsigned long floor = 0;        // a flush must begin after this one (a new process)
    std::map<std::string, unsigned long> writtenAt;
};

bool FlushedSince(const stCopyStates& states, const std::string& name) {
    const auto it = states.writtenAt.find(name);
    const unsigned long after = std::max(states.floor, it == states.writtenAt.end() ? 0ul : it->second);
    return states.flushedUpTo > after;
}

void StampWritten(stCopyStates& states, const std::string& name) {
    states.writtenAt[name] = states.flushesBegun;
}

// A process that ends normally leaves both copies on the disk.
void SyncAtExit() { clFileSaveSystem::syncPending(); }

stCopyStates& CopyStates();
void LockStates() { CopyStates().mutex.lock(); }
void UnlockStates() { CopyStates().mutex.unlock(); }

// Never destroyed, so that a save made while the process ends still works. A
// fork waits for a save in progress, so the child never finds the table taken.
stCopyStates& CopyStates() {
    static stCopyStates* const states = [] {
        std::atexit(SyncAtExit);
        return new stCopyStates;
    }();
    static const bool forkSafe = ::pthread_atfork(LockStates, UnlockStates, UnlockStates) == 0;
    (void)forkSafe;
    return *states;
}

// Gives up what is known of copy 1; makes it durable first when sync is set.
void Forget(stCopyState& state, bool sync) {
    FileSystem::clDiskIO& io = FileSystem::DiskIO();
    if (state.fd >= 0) {
        if (state.pending && sync) {
            io.finishSync(state.fd);
        } else if (state.pending) {
            io.dropSync(state.fd);
        }
        io.close(state.fd);
    }
    state = stCopyState{};
}

// True when copy 1 is still the file this process wrote, holds the record it
// wrote and, if that was pending, is now synced.
bool CopyOneHolds(stCopyState& state, const std::string& path) {
    FileSystem::clDiskIO& io = FileSystem::DiskIO();
    if (state.fd < 0) return false;
    struct stat now;
    if (::stat(path.c_str(), &now) != 0 || now.st_dev != state.dev || now.st_ino != state.ino) return false;
    if (!ReadsBack(io, state.fd, state.record, &now)) return false;
    if (state.pending && io.finishSync(state.fd) != 0) return false;
    state.pending = false;
    return true;
}

// Keeps fd open on copy 1 as the file's known copy holding record, on the
// disk. At most kKnownFiles stay open: the one saved longest ago goes first.
void Adopt(stCopyStates& states, stCopyState& state, int fd, const struct stat& st,
           const std::string& record) {
    std::size_t open = 0;
    stCopyState* oldest = nullptr;
    for (auto& f : states.files) {
        if (f.second.fd < 0 || &f.second == &state) continue;
        ++open;
        if (!oldest || f.second.used < oldest->used) oldest = &f.second;
    }
    if (open >= kKnownFiles && oldest) Forget(*oldest, true);
    state.used = states.clock;
    state.fd = fd;
    state.dev = st.st_dev;
    state.ino = st.st_ino;
    state.record = record;
    state.pending = false;
}

bool ReadCopy(FileSystem::clDiskIO& io, int fd, const struct stat& st, std::string& raw) {
    if (st.st_size >= (1 << 30)) return false;
    raw.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < raw.size()) {
        const ssize_t n = io.pread(fd, &raw[done], raw.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A file this process knows nothing of may take the short way when copy 1,
// on the disk (synced now, or untouched since a flush that ended), is whole
// and holds what a reader finds now: the same record as copy 0, or copy 0 is
// damaged or missing. Copy 0 may then be rewritten first, as copy 1 stands for
// it until it holds the new record on the disk. On true, copy 1 is adopted as
// the known copy. A copy 1 that is missing, damaged, or cannot be synced or
// read leaves the choice to the two-copy way.
// On true, *fd0 is copy 0 opened for the rewrite and *size0 its size.
bool SettleCopyOne(stCopyStates& states, stCopyState& state, const std::string& name, int* fd0,
                   off_t* size0) {
    FileSystem::clDiskIO& io = FileSystem::DiskIO();
    const int fd = io.open(CopyPath(1, name), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) return false;
    struct stat st, st0;
    std::string raw1, raw0;
    bool ok = FlushedSince(states, name) || io.fdatasync(fd) == 0;
    ok = ok && io.fstat(fd, &st) == 0 && ReadCopy(io, fd, st, raw1) && FrameHolds(raw1);
    *fd0 = ok ? io.open(CopyPath(0, name), O_RDWR | O_CREAT | O_CLOEXEC, 0777) : -1;
    ok = ok && *fd0 >= 0 && io.fstat(*fd0, &st0) == 0;
    // Copy 0 as a reader finds it; one that cannot be read counts as damaged.
    ok = ok && (!ReadCopy(io, *fd0, st0, raw0) || raw0 == raw1 || !FrameHolds(raw0));
    if (!ok) {
        if (*fd0 >= 0) io.close(*fd0);
        io.close(fd);
        return false;
    }
    *size0 = st0.st_size;
    Adopt(states, state, fd, st, raw1);
    return true;
}

// Opens copy 0, else copy 1, for writing without changing it (a missing copy
// is made empty, which reads as missing); the copy number or -1.
int ProbeCopies(const std::string& name) {
    FileSystem::clDiskIO& io = FileSystem::DiskIO();
    for (int copy = 0; copy < 2; ++copy) {
        const int fd = io.open(CopyPath(copy, name), O_WRONLY | O_CREAT | O_CLOEXEC, 0777);
        if (fd >= 0) {
            io.close(fd);
            return copy;
        }
    }
    return -1;
}

std::ios::openmode ModeFromText(const char* mode, bool* output) {
    std::ios::openmode m{};
    *output = false;
    if (!mode) return m;
    if (std::strchr(mode, 'r')) {
        m |= std::ios::in;
    } else if (std::strchr(mode, 'w')) {
        m |= std::ios::out;
        *output = true;
    } else {
        return m;
    }
    if (std::strchr(mode, 'a')) m |= std::ios::app;
    if (std::strchr(mode, 'b')) m |= std::ios::binary;
    return m;
}

}  // namespace

struct clFileSaveSystem::stPimpl {
    std::stringstream buffer{std::ios::in | std::ios::out | std::ios::binary};
    std::string name;
    std::ios::openmode mode{};
    int copy = -1;
    bool open = false;
    bool passThrough = true;
    bool error = false;
    int errorNumber = 0;
};

clFileSaveSystem::clFileSaveSystem() : m_pimpl(new stPimpl) {}

clFileSaveSystem::clFileSaveSystem(const std::string& name, const char* mode, bool flag)
    : m_pimpl(new stPimpl) {
    open(name, mode, flag);
}

clFileSaveSystem::clFileSaveSystem(const std::string& name, std::ios::openmode mode, bool flag)
    : m_pimpl(new stPimpl) {
    open(name, mode, flag);
}

clFileSaveSystem::~clFileSaveSystem() {
    if (m_pimpl->open && (m_pimpl->mode & std::ios::out)) close();
}

bool clFileSaveSystem::isValidName(const std::string& name) {
    // A trailing slash leaves no file name: "dir/" would write "dir/.tmp" and
    // remove the save directory itself.
    if (name.empty() || name.size() > 255 || name[0] == '/' || name.back() == '/') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool clFileSaveSystem::openRead(const std::string& name, std::ios::openmode mode, bool flag) {
    m_pimpl->passThrough = flag;
    const bool valid = isValidName(name);
    const bool ok = valid && openInput(name, mode);
    m_pimpl->error = !ok;
    m_pimpl->errorNumber = ok ? 0 : (valid ? ENOENT : EINVAL);
    return ok;
}

bool clFileSaveSystem::openWrite(const std::string& name, std::ios::openmode mode, bool flag, bool check) {
    m_pimpl->passThrough = flag;
    const bool valid = isValidName(name);
    errno = 0;
    const bool ok = valid && openOutput(name, mode, check);
    m_pimpl->error = !ok;
    m_pimpl->errorNumber = ok ? 0 : (!valid ? EINVAL : (errno ? errno : EIO));
    return ok;
}

bool clFileSaveSystem::open(const std::string& name, const char* mode, bool flag) {
    bool output = false;
    const std::ios::openmode m = ModeFromText(mode, &output);
    if (!(m & (std::ios::in | std::ios::out))) return false;
    return output ? openWrite(name, m, flag, true) : openRead(name, m, flag);
}

bool clFileSaveSystem::open(const std::string& name, std::ios::openmode mode, bool flag) {
    if (mode & std::ios::out) return openWrite(name, mode, flag, true);
    if (mode & std::ios::in) return openRead(name, mode, flag);
    return false;
}

bool clFileSaveSystem::openWriteNoCheck(const std::string& name, const char* mode, bool flag) {
    bool output = false;
    const std::ios::openmode m = ModeFromText(mode, &output);
    if (!output) return false;
    return openWrite(name, m, flag, false);
}

bool clFileSaveSystem::openWriteNoCheck(const std::string& name, std::ios::openmode mode, bool flag) {
    if (!(mode & std::ios::out)) return false;
    return openWrite(name, mode, flag, false);
}

bool clFileSaveSystem::openOutput(const std::string& name, std::ios::openmode mode, bool check) {
    setNameMode(name, mode);
    m_pimpl->copy = -1;
    bool ok = true;
    if (check) {
        m_pimpl->copy = ProbeCopies(name);
        ok = m_pimpl->copy >= 0;
    }
    m_pimpl->open = ok;
    return ok;
}

bool clFileSaveSystem::openInput(const std::string& name, std::ios::openmode mode) {
    setNameMode(name, mode);
    m_pimpl->copy = -1;
    std::string data;
    for (int copy = 0; copy < 2; ++copy) {
        if (!l_readFile(CopyPath(copy, name), data)) continue;
        std::stringstream& b = m_pimpl->buffer;
        b.clear();
        b.seekp(0, std::ios::end);
        const std::streampos start = b.tellp();
        b.write(data.data(), static_cast<std::streamsize>(data.size()));
        b.seekg(start);
        m_pimpl->copy = copy;
        m_pimpl->open = true;
        return true;
    }
    m_pimpl->open = false;
    return false;
}

bool clFileSaveSystem::finalOutput(const std::stringstream& buffer, bool /*flag*/) {
    const std::string& name = m_pimpl->name;
    if (!isValidName(name)) return false;
    if (m_pimpl->copy < 0) m_pimpl->copy = ProbeCopies(name);
    if (m_pimpl->copy < 0) return false;
    const std::string bytes = Framed(buffer.str());
    const std::string path0 = CopyPath(0, name), path1 = CopyPath(1, name);
    FileSystem::clDiskIO& io = FileSystem::DiskIO();

    stCopyStates& states = CopyStates();
    std::lock_guard<std::mutex> lock(states.mutex);
    // No flush begins while the table is held: the stamp, as the save ends,
    // follows its writes.
    struct stStampAtEnd {
        stCopyStates& states;
        const std::string& name;
        ~stStampAtEnd() { StampWritten(states, name); }
    } const stamp{states, name};
    stCopyState& state = states.files[name];
    state.used = ++states.clock;

    const bool unknown = state.fd < 0 && state.suspect < 0;
    int fd0 = -1;
    off_t size0 = -1;
    if (CopyOneHolds(state, path1) || (unknown && SettleCopyOne(states, state, name, &fd0, &size0))) {
        // Copy 1 holds, on the disk, the last record this process wrote or
        // what a reader finds now: copy 0 is rewritten and synced, and the
        // save holds. Copy 1 follows without a wait; it is synced before copy
        // 0 is touched again (the next save, or when the process or the save
        // thread ends).
        if (!WriteCopy(path0, bytes, fd0, size0)) return false;  // copy 1 stays known
        const off_t size1 = static_cast<off_t>(state.record.size());
        if (OverwriteCopy(io, state.fd, bytes, nullptr, false, size1)) {
            io.startSync(state.fd);
            state.record = bytes;
            state.pending = true;
        } else {
            Forget(state, false);
            state.suspect = 1;
        }
        return true;
    }

    // Copy 1 missing, damaged or in doubt, or not as this process left it: two copies
    // rewritten in place, one after the other, each synced before the next is
    // touched. A copy left in doubt by a failure goes first; else both copies
    // are synced as they are, so that their frames tell what the disk holds,
    // and copy 0 goes first only when it is damaged or missing. So at every
    // instant one copy holds a whole record, the last one saved or the new
    // one. A first copy that fails stops the save with the other untouched.
    int first = state.suspect;
    Forget(state, false);
    if (first < 0) {
        std::string data;
        const bool intact0 = SyncExisting(path0) && l_readFile(path0, data);
        first = intact0 ? 1 : 0;
        // Copy 1 alone may hold the record while copy 0 is rewritten.
        if (first == 0) SyncExisting(path1);
    }
    if (!WriteCopy(CopyPath(first, name), bytes)) {
        state.suspect = first;
        return false;
    }
    const bool second = WriteCopy(CopyPath(1 - first, name), bytes);
    const bool oneKnown = first == 1 || second;
    if (oneKnown) {
        // Copy 1 holds the new record on the disk: the next save may go fast.
        const int fd = io.open(path1, O_RDWR | O_CLOEXEC, 0);
        struct stat st;
        if (fd >= 0 && io.fstat(fd, &st) == 0) {
            Adopt(states, state, fd, st, bytes);
        } else if (fd >= 0) {
            io.close(fd);
        }
    } else {
        state.suspect = 1;
    }
    // Copy 0 is read first: the save holds once copy 0 is on the disk.
    return first == 0 || second;
}

bool clFileSaveSystem::syncPending() {
    stCopyStates& states = CopyStates();
    std::lock_guard<std::mutex> lock(states.mutex);
    bool ok = true;
    for (auto& f : states.files) {
        stCopyState& state = f.second;
        if (state.fd < 0 || !state.pending) continue;
        if (FileSystem::DiskIO().finishSync(state.fd) == 0) {
            state.pending = false;
        } else {
            Forget(state, false);
            state.suspect = 1;
            ok = false;
        }
    }
    return ok;
}

void clFileSaveSystem::forgetCopies() {
    stCopyStates& states = CopyStates();
    std::lock_guard<std::mutex> lock(states.mutex);
    for (auto& f : states.files) Forget(f.second, false);
    states.files.clear();
    states.writtenAt.clear();
    states.floor = states.flushesBegun;
}

void clFileSaveSystem::syncAll() {
    stCopyStates& states = CopyStates();
    unsigned long number = 0;
    {
        std::lock_guard<std::mutex> lock(states.mutex);
        number = ++states.flushesBegun;
    }
    FileSystem::DiskIO().syncAll();
    std::lock_guard<std::mutex> lock(states.mutex);
    if (number <= states.flushedUpTo) return;
    states.flushedUpTo = number;
    for (auto it = states.writtenAt.begin(); it != states.writtenAt.end();)
        it = it->second < number ? states.writtenAt.erase(it) : std::next(it);
}

namespace {

// Another writer changes the copies of name: what this process knew of them
// is given up, its pending copy synced first.
void ForgetFile(const std::string& name) {
    stCopyStates& states = CopyStates();
    std::lock_guard<std::mutex> lock(states.mutex);
    const auto it = states.files.find(name);
    if (it == states.files.end()) return;
    Forget(it->second, true);
    states.files.erase(it);
}

// Stamps name as written when the operation that writes its copies beside
// the table ends, whichever way it ends.
struct stWrittenStamp {
    explicit stWrittenStamp(const std::string& n) : name(n) {}
    ~stWrittenStamp() {
        stCopyStates& states = CopyStates();
        std::lock_guard<std::mutex> lock(states.mutex);
        StampWritten(states, name);
    }
    const std::string name;
};

}  // namespace

bool clFileSaveSystem::finalInput(const std::stringstream& /*buffer*/, bool /*flag*/) { return true; }

unsigned clFileSaveSystem::write(const void* p, unsigned size, unsigned count) {
    if (!m_pimpl->open) return 0;
    if (p && size && count) {
        m_pimpl->buffer.write(static_cast<const char*>(p),
                              static_cast<std::streamsize>(static_cast<std::size_t>(size) * count));
    }
    return count;
}

unsigned clFileSaveSystem::read(void* p, unsigned size, unsigned count) {
    if (!m_pimpl->open || !p || size == 0 || count == 0) return 0;
    std::stringstream& b = m_pimpl->buffer;
    b.read(static_cast<char*>(p), static_cast<std::streamsize>(static_cast<std::size_t>(size) * count));
    return static_cast<unsigned>(static_cast<std::size_t>(b.gcount()) / size);
}

const char* clFileSaveSystem::gets(char* buf, int size) {
    if (!m_pimpl->open || !buf || size <= 0) return nullptr;
    std::stringstream& b = m_pimpl->buffer;
    b.getline(buf, size);
    // Nothing taken and the stream can give no more: the caller's loop ends.
    if (b.gcount() == 0 && !b.good()) return nullptr;
    return buf;
}

void clFileSaveSystem::print(const char* fmt, ...) {
    if (!m_pimpl->open || !fmt) return;
    char text[512];
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (n <= 0) return;
    // Longer texts are cut to the work area.
    const std::size_t len =
        static_cast<std::size_t>(n) < sizeof text ? static_cast<std::size_t>(n) : sizeof text - 1;
    m_pimpl->buffer.write(text, static_cast<std::streamsize>(len));
}

int clFileSaveSystem::tell() {
    if (!m_pimpl->open) return 0;
    if (m_pimpl->mode & std::ios::in) return static_cast<int>(m_pimpl->buffer.tellg());
    if (m_pimpl->mode & std::ios::out) return static_cast<int>(m_pimpl->buffer.tellp());
    return 0;
}

void clFileSaveSystem::seek(long offset, int whence) {
    switch (whence) {
        case 0:
            seek(offset, std::ios::beg);
            break;
        case 1:
            seek(offset, std::ios::cur);
            break;
        case 2:
            seek(offset, std::ios::end);
            break;
        default:
            break;
    }
}

void clFileSaveSystem::seek(long offset, std::ios::seekdir dir) {
    if (!m_pimpl->open) return;
    // Like fseek, a seek starts over after the end of the data was reached;
    // a stream left failed would ignore it and every later read.
    m_pimpl->buffer.clear();
    if (m_pimpl->mode & std::ios::in) {
        m_pimpl->buffer.seekg(offset, dir);
    } else if (m_pimpl->mode & std::ios::out) {
        m_pimpl->buffer.seekp(offset, dir);
    }
}

bool clFileSaveSystem::isEOF() const { return m_pimpl->buffer.eof(); }
bool clFileSaveSystem::isOpen() const { return m_pimpl->open; }
bool clFileSaveSystem::isError() const { return m_pimpl->error; }
int clFileSaveSystem::getErrorNumber() const { return m_pimpl->errorNumber; }
int clFileSaveSystem::getBackupNo() const { return m_pimpl->copy; }

void clFileSaveSystem::close() {
    if (!m_pimpl->open) return;
    bool ok;
    // The first failing call sets errno; a copy that reads back wrong leaves
    // none, and counts as an I/O error.
    errno = 0;
    if (m_pimpl->mode & std::ios::out) {
        m_pimpl->buffer.flush();
        ok = finalOutput(m_pimpl->buffer, m_pimpl->passThrough);
    } else {
        ok = finalInput(m_pimpl->buffer, m_pimpl->passThrough);
    }
    const int failure = errno;
    m_pimpl->open = false;
    m_pimpl->error = !ok;
    m_pimpl->errorNumber = ok ? 0 : (failure ? failure : EIO);
    clearBuffer();
}

bool clFileSaveSystem::setupCSV(clCSVObject* csv) {
    if (!m_pimpl->open || !csv) return false;
    csv->loadString(m_pimpl->buffer.str());
    return csv->isOpen();
}

bool clFileSaveSystem::writeCSV(const clCSVObject& csv) {
    if (!m_pimpl->open) return false;
    std::string text;
    for (const clCSVObject::tdLine& line : csv.getSheet()) {
        for (const clCSVObject::tdCell& cell : line) {
            text += CSVQuoteCell(cell);
            text += ", ";
        }
        text += '\n';
    }
    m_pimpl->buffer.write(text.data(), static_cast<std::streamsize>(text.size()));
    return true;
}

bool clFileSaveSystem::remove(std::string name) {
    if (!isValidName(name)) return false;
    ForgetFile(name);
    const stWrittenStamp stamp(name);
    FileSystem::Remove(CopyPath(0, name));
    FileSystem::Remove(CopyPath(1, name));
    return true;
}

bool clFileSaveSystem::remove(const clFileSaveSystem& file) {
    if (!file.isOpen()) return false;
    return remove(file.getName(), file.getBackupNo());
}

bool clFileSaveSystem::remove(std::string name, int copy) {
    if (!isValidName(name) || (copy != 0 && copy != 1)) return false;
    ForgetFile(name);
    const stWrittenStamp stamp(name);
    return FileSystem::Remove(CopyPath(copy, name));
}

std::vector<std::string> clFileSaveSystem::getFileLists(std::string dir, std::string pattern) {
    std::vector<std::string> result;
    // The whole tree may be listed, but never anything outside it. A directory
    // is named with its trailing slash.
    if (!dir.empty()) {
        const std::size_t end = dir.find_last_not_of('/');
        if (dir[0] == '/' || end == std::string::npos || !isValidName(dir.substr(0, end + 1))) return result;
    }
    const std::string dir0 = Save0Path + dir;
    const std::string dir1 = Save1Path + dir;
    std::vector<std::string> rest0;
    for (const auto& p : FileSystem::Find(dir0, pattern, true)) {
        result.push_back(p.string());
        rest0.push_back(result.back().substr(std::min(dir0.size(), result.back().size())));
    }
    for (const auto& p : FileSystem::Find(dir1, pattern, true)) {
        const std::string path = p.string();
        if (path.size() <= dir1.size()) continue;
        const std::string rest = path.substr(dir1.size());
        bool known = false;
        for (const std::string& r : rest0) known = known || r == rest;
        if (!known) result.push_back(path);
    }
    return result;
}

bool clFileSaveSystem::copy(std::string* resultPath, std::string source, std::string target, bool bothCopies,
                            bool addChecksum, bool sourceIsSaveFile, bool throughTemporary) {
    if (!isValidName(source) || !isValidName(target)) return false;

    // The source is read before any destination is opened, so a source that
    // cannot be read changes nothing.
    std::string data;
    if (sourceIsSaveFile) {
        clFileSaveSystem file(source, std::ios::in | std::ios::binary);
        if (!file.isOpen()) return false;
        data = file.getBuffer().str();
    } else if (!ReadAll(CopyPath(0, source), data) && !ReadAll(CopyPath(1, source), data)) {
        return false;
    }
    const std::string bytes = addChecksum ? Framed(data) : data;
    ForgetFile(target);
    const stWrittenStamp stamp(target);

    const std::string ext = throughTemporary ? TmpExt : "";
    std::string written = CopyPath(0, target) + ext;
    int fd = CreateFile(written, O_TRUNC);
    if (fd < 0) {
        written = CopyPath(1, target) + ext;
        fd = CreateFile(written, O_TRUNC);
    }
    if (fd < 0) return false;
    if (!WriteDurably(fd, bytes)) {
        if (throughTemporary) ::unlink(written.c_str());
        return false;
    }

    if (!throughTemporary) {
        if (resultPath) *resultPath = written;
        return true;
    }
    bool ok = false;
    if (bothCopies) {
        for (int c = 1; c >= 0; --c) {
            if (FileSystem::Copy(written, CopyPath(c, target), true)) {
                if (resultPath) *resultPath = CopyPath(c, target);
                ok = true;
            }
        }
    } else {
        for (int c = 0; c < 2 && !ok; ++c) {
            if (FileSystem::Copy(written, CopyPath(c, target), true)) {
                if (resultPath) *resultPath = CopyPath(c, target);
                ok = true;
            }
        }
    }
    FileSystem::Remove(written);
    return ok;
}

bool clFileSaveSystem::copyFromData(std::string sourcePath, std::string target) {
    if (!isValidName(target)) return false;
    std::string data;
    if (!ReadAll(sourcePath, data)) return false;
    ForgetFile(target);
    const stWrittenStamp stamp(target);
    std::string tmp = TmpPath(0, target);
    int fd = CreateFile(tmp, O_TRUNC);
    if (fd < 0) {
        tmp = TmpPath(1, target);
        fd = CreateFile(tmp, O_TRUNC);
    }
    if (fd < 0) return false;
    bool ok = WriteDurably(fd, Framed(data));
    ok = ok && FileSystem::Copy(tmp, CopyPath(0, target), true);
    ok = ok && FileSystem::Copy(tmp, CopyPath(1, target), true);
    FileSystem::Remove(tmp);
    return ok;
}

bool clFileSaveSystem::marge(std::string name) {
    if (!isValidName(name)) return false;
    ForgetFile(name);
    const stWrittenStamp stamp(name);
    std::string data;
    const bool ok0 = l_readFile(CopyPath(0, name), data);
    const bool ok1 = l_readFile(CopyPath(1, name), data);
    if (ok0 && !ok1 && !FileSystem::Copy(CopyPath(0, name), CopyPath(1, name), true)) return false;
    if (ok1 && !ok0 && !FileSystem::Copy(CopyPath(1, name), CopyPath(0, name), true)) return false;
    return l_readFile(CopyPath(0, name), data) || l_readFile(CopyPath(1, name), data);
}

bool clFileSaveSystem::isBreak(std::string name) {
    if (!isValidName(name)) return false;
    clFileSaveSystem file(name, std::ios::in | std::ios::binary);
    return !file.isOpen();
}

bool clFileSaveSystem::isSave() { return l_save_flag; }
void clFileSaveSystem::clearSaveFlag() { l_save_flag = false; }

bool clFileSaveSystem::writeWithRetry(const std::string& name, const void* data, unsigned size) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        clFileSaveSystem file;
        if (file.open(name, "wb")) {
            file.write(data, 1, size);
            file.close();
        }
        if (!file.isError()) return true;
        if (attempt == 0 && isValidName(name)) {
            // Only leftovers of a failed write; either copy may be the last good one.
            ::unlink(TmpPath(0, name).c_str());
            ::unlink(TmpPath(1, name).c_str());
        }
    }
    std::cerr << "save failed: " << name << std::endl;
    return false;
}

unsigned short clFileSaveSystem::GenerateCheckSum(const char* data, unsigned length) {
    // Eight bytes a step: v[k][x] is what byte x does to the sum when k bytes
    // follow it, so a step is eight lookups instead of eight dependent ones.
    static const struct stTable {
        unsigned short v[8][256];
        stTable() {
            for (unsigned i = 0; i < 256; ++i) {
                unsigned crc = i;
                for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xA001u : crc >> 1;
                v[0][i] = static_cast<unsigned short>(crc);
            }
            for (int k = 1; k < 8; ++k)
                for (unsigned i = 0; i < 256; ++i)
                    v[k][i] = static_cast<unsigned short>((v[k - 1][i] >> 8) ^ v[0][v[k - 1][i] & 0xffu]);
        }
    } table;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    unsigned crc = 0;
    for (; length >= 8; length -= 8, p += 8) {
        crc = table.v[7][p[0] ^ (crc & 0xffu)] ^ table.v[6][p[1] ^ (crc >> 8)] ^ table.v[5][p[2]] ^
              table.v[4][p[3]] ^ table.v[3][p[4]] ^ table.v[2][p[5]] ^ table.v[1][p[6]] ^ table.v[0][p[7]];
    }
    for (; length > 0; --length, ++p) crc = (crc >> 8) ^ table.v[0][(crc ^ *p) & 0xffu];
    return static_cast<unsigned short>(crc);
}

std::stringstream& clFileSaveSystem::getBuffer() { return m_pimpl->buffer; }
const std::string& clFileSaveSystem::getName() const { return m_pimpl->name; }
std::ios::openmode clFileSaveSystem::getMode() const { return m_pimpl->mode; }
void clFileSaveSystem::setNameMode(const std::string& name, std::ios::openmode mode) {
    m_pimpl->name = name;
    m_pimpl->mode = mode;
}
void clFileSaveSystem::setBackupNo(int copy) { m_pimpl->copy = copy; }
void clFileSaveSystem::setOpenFlag(bool open) { m_pimpl->open = open; }
void clFileSaveSystem::setErrorFlag(bool error) { m_pimpl->error = error; }
void clFileSaveSystem::clearBuffer() {
    m_pimpl->buffer.str(std::string());
    m_pimpl->buffer.clear();
}
