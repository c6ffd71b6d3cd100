/*
 * Wraps Boost.Filesystem and POSIX calls in plain functions and puts the calls of a durable save
 * behind the replaceable clDiskIO object. Rename goes through that object, while Copy, Remove and
 * Mkdir call the system directly. Background data syncs use one kernel AIO context for the
 * process: startSync submits, and finishSync or dropSync waits for the completion and removes the
 * record. The context and the records are shared by all clDiskIO objects and guarded by one mutex.
 */
#include "common/FileSystem.h"

#include <fcntl.h>
#include <pthread.h>
#include <linux/aio_abi.h>
#include <linux/falloc.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <boost/regex.hpp>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <iostream>

namespace fs = boost::filesystem;

namespace FileSystem {
namespace {

void FindIn(const fs::path& dir, const boost::regex& re, bool recursive, std::vector<fs::path>& out) {
    // Errors are caught at each level of the recursion, so a sub-directory that cannot be listed
    // ends only its own listing and the parent goes on with its next entry.
    try {
        for (fs::directory_iterator it(dir), end; it != end; ++it) {
            const fs::path& p = it->path();
            if (fs::is_directory(p)) {
                if (recursive) FindIn(p, re, true, out);
            } else if (boost::regex_search(p.string(), re)) {
                out.push_back(p);
            }
        }
    } catch (const fs::filesystem_error& e) {
        std::cerr << "error what " << e.what() << std::endl;
    }
}

bool ReadAll(int fd, std::string& data) {
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.append(buf, static_cast<std::size_t>(n));
    }
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Counted as a failure, because retrying a write that makes no progress could loop for
        // ever.
        if (n == 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::vector<fs::path> Find(const std::string& dir, const std::string& pattern, bool recursive) {
    std::vector<fs::path> out;
    boost::regex re;
    try {
        re.assign(pattern);
    } catch (const boost::regex_error& e) {
        std::cerr << "error what " << e.what() << std::endl;
        return out;
    }
    FindIn(fs::path(dir), re, recursive, out);
    return out;
}

std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const fs::path p(path);
    return {p.parent_path().string(), p.filename().string()};
}

bool Remove(const std::string& path) {
    boost::system::error_code ec;
    fs::remove(fs::path(path), ec);
    if (ec) {
        std::cerr << "error what " << path << ": " << ec.message() << std::endl;
        return false;
    }
    return true;
}

bool Rename(const std::string& from, const std::string& to) { return DiskIO().rename(from, to) == 0; }

bool Copy(const std::string& from, const std::string& to, bool overwrite) {
    if (!overwrite) {
        const int existing = ::open(to.c_str(), O_RDONLY | O_CLOEXEC);
        if (existing >= 0) {
            ::close(existing);
            return false;
        }
    }
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    std::string data;
    const bool read = ReadAll(in, data);
    ::close(in);
    // The source is read whole before the target is touched: a source that
    // cannot be read leaves the target as it was.
    if (!read) return false;

    // O_TRUNC empties an existing target here. A failure after this point returns false and leaves
    // the target incomplete, no longer with its old content.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_DSYNC | O_CLOEXEC, 0777);
    if (out < 0) return false;
    bool written = WriteAll(out, data.data(), data.size());
    // The target must hold exactly the source's bytes.
    struct stat st;
    written = written && ::fstat(out, &st) == 0 && static_cast<std::size_t>(st.st_size) == data.size();
    // Closed before the results are combined, so the descriptor is released even after a failed
    // write, and an error reported by close also makes the copy fail.
    const bool closed = ::close(out) == 0;
    return written && closed;
}

bool Mkdir(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return true;
    return ::mkdir(path.c_str(), 0777) == 0;
}

int clDiskIO::open(const std::string& path, int flags, mode_t mode) {
    return ::open(path.c_str(), flags, mode);
}
int clDiskIO::close(int fd) { return ::close(fd); }
int clDiskIO::fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
ssize_t clDiskIO::pread(int fd, void* p, std::size_t size, off_t at) { return ::pread(fd, p, size, at); }
ssize_t clDiskIO::pwrite(int fd, const void* p, std::size_t size, off_t at) {
    return ::pwrite(fd, p, size, at);
}
int clDiskIO::ftruncate(int fd, off_t size) { return ::ftruncate(fd, size); }
int clDiskIO::reserve(int fd, off_t size) {
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0) return 0;
    // Only a missing facility counts as success; a full disk (ENOSPC), for example, still gives
    // -1.
    return (errno == EOPNOTSUPP || errno == ENOSYS) ? 0 : -1;
}
int clDiskIO::fdatasync(int fd) { return ::fdatasync(fd); }
int clDiskIO::fsync(int fd) { return ::fsync(fd); }

namespace {

// The kernel's asynchronous data syncs, one context per process; results are
// kept by descriptor until they are asked for.
struct stAsyncSyncs {
    std::mutex mutex;
    aio_context_t ctx = 0;
    bool usable = true;
    std::map<int, std::optional<long>> begun;  // fd -> result once reaped

    // Creates the context on first use; the caller holds the mutex. A failed setup is remembered
    // and not tried again in this process, so from then on startSync returns -1 and finishSync
    // does a plain fdatasync.
    bool ready() {
        if (ctx != 0) return true;
        if (!usable) return false;
        if (::syscall(SYS_io_setup, 64, &ctx) != 0) {
            ctx = 0;
            usable = false;
        }
        return usable;
    }
    // Waits for the sync begun on fd; its result (0 or -errno).
    long reap(int fd) {
        // The caller holds the mutex and has checked that fd has an entry. One wait can deliver
        // completions for other descriptors too: while waiting for 7, an event for 5 is stored in
        // the entry of 5, and the later reap of 5 returns without waiting.
        auto it = begun.find(fd);
        while (!it->second) {
            io_event ev[8];
            const long n = ::syscall(SYS_io_getevents, ctx, 1L, 8L, ev, nullptr);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                // Without a usable wait the outcome is unknown, so the sync is reported as failed
                // instead of done.
                it->second = -EIO;
                break;
            }
            for (long i = 0; i < n; ++i) {
                const auto done = begun.find(static_cast<int>(ev[i].data));
                if (done != begun.end()) done->second = static_cast<long>(ev[i].res);
            }
        }
        const long res = *it->second;
        begun.erase(it);
        return res;
    }
};

stAsyncSyncs& AsyncSyncs();

// A child of fork does not share the context: it starts without one, and its
// copies of the syncs begun are gone (finishing one syncs now).
void ForgetAsyncSyncs() {
    stAsyncSyncs& a = AsyncSyncs();
    a.ctx = 0;
    a.usable = true;
    a.begun.clear();
}

// Never destroyed: the save files finish their syncs as the process ends.
stAsyncSyncs& AsyncSyncs() {
    static stAsyncSyncs* const syncs = [] {
        ::pthread_atfork(nullptr, nullptr, ForgetAsyncSyncs);
        return new stAsyncSyncs;
    }();
    return *syncs;
}

}  // namespace

int clDiskIO::startSync(int fd) {
    stAsyncSyncs& a = AsyncSyncs();
    std::lock_guard<std::mutex> lock(a.mutex);
    // One sync per descriptor at a time, since the records are keyed by descriptor alone.
    if (!a.ready() || a.begun.count(fd)) return -1;
    iocb cb;
    std::memset(&cb, 0, sizeof cb);
    cb.aio_fildes = static_cast<__u32>(fd);
    cb.aio_lio_opcode = IOCB_CMD_FDSYNC;
    // The kernel hands this value back in the completion event; reap uses it to find the entry.
    cb.aio_data = static_cast<__u64>(fd);
    iocb* list[1] = {&cb};
    if (::syscall(SYS_io_submit, a.ctx, 1L, list) != 1) return -1;
    // Recorded only after a successful submit, since reap would otherwise wait for an event that
    // never comes. The lock is still held, so no other thread can look for the entry in between.
    a.begun[fd] = std::nullopt;
    return 0;
}

int clDiskIO::finishSync(int fd) {
    stAsyncSyncs& a = AsyncSyncs();
    {
        std::lock_guard<std::mutex> lock(a.mutex);
        if (a.ready() && a.begun.count(fd)) {
            // The kernel reports errors as negative numbers, and this turns them into the POSIX
            // form: -5 becomes errno 5 with a return of -1.
            const long res = a.reap(fd);
            if (res == 0) return 0;
            errno = static_cast<int>(-res);
            return -1;
        }
    }
    // Reached when no sync was begun or startSync failed, so a caller may ignore the result of
    // startSync. The lock is released by now, and the call is virtual, so an override of fdatasync
    // is the one that runs.
    return fdatasync(fd);
}

void clDiskIO::dropSync(int fd) {
    stAsyncSyncs& a = AsyncSyncs();
    std::lock_guard<std::mutex> lock(a.mutex);
    // Removing the entry matters because descriptor numbers are reused: a stale one would make
    // startSync refuse the next file that gets the same number.
    if (a.ready() && a.begun.count(fd)) a.reap(fd);
}
void clDiskIO::syncAll() { ::sync(); }
int clDiskIO::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}
int clDiskIO::unlink(const std::string& path) { return ::unlink(path.c_str()); }

namespace {
clDiskIO l_system_io;
// Read by the helper threads that flush the file systems too.
std::atomic<clDiskIO*> l_io{&l_system_io};
}  // namespace

clDiskIO& DiskIO() { return *l_io.load(); }
// Only the pointer is kept, so io must stay alive until another object or null is set.
void SetDiskIO(clDiskIO* io) { l_io.store(io ? io : &l_system_io); }

}  // namespace FileSystem
