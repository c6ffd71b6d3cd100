/*
 * Each override lets the base class do the real call first and logs it only if it succeeded, so
 * the log holds what happened, in order, and not what was attempted. Calls that get just a
 * descriptor find their path in m_fds, which open() fills and close() empties. Two counters pick
 * the pwrite or finishSync that is made to fail.
 */
#include "DiskRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace nsTest {
namespace {
stDiskOp MakeOp(stDiskOp::emKind kind, const std::string& path, const std::string& path2 = std::string()) {
    stDiskOp op;
    op.kind = kind;
    op.path = path;
    op.path2 = path2;
    return op;
}
}  // namespace

// There is one seam for the process and the destructor resets it to null, so recorders must not
// overlap.
clDiskRecorder::clDiskRecorder() { FileSystem::SetDiskIO(this); }
clDiskRecorder::~clDiskRecorder() { FileSystem::SetDiskIO(nullptr); }

void clDiskRecorder::mark(int save, bool ok) {
    stDiskOp op = MakeOp(stDiskOp::MARK, "");
    op.save = save;
    op.ok = ok;
    m_log.push_back(op);
}

int clDiskRecorder::open(const std::string& path, int flags, mode_t mode) {
    struct stat st;
    // Must be asked before the open, which may itself create the file; afterwards old and new
    // files look alike.
    const bool existed = ::stat(path.c_str(), &st) == 0;
    const int fd = clDiskIO::open(path, flags, mode);
    if (fd < 0) return fd;
    if (!existed) m_log.push_back(MakeOp(stDiskOp::CREATE, path));
    m_fds[fd] = {path, (flags & O_DIRECTORY) != 0};
    return fd;
}

int clDiskRecorder::close(int fd) {
    m_fds.erase(fd);
    return clDiskIO::close(fd);
}

ssize_t clDiskRecorder::pwrite(int fd, const void* p, std::size_t size, off_t at) {
    // The counter moves on with failed calls too, so just one write fails. The default of -1 is
    // never reached, as counting starts at 0.
    if (m_writes++ == m_failAt) {
        errno = EIO;
        return -1;
    }
    const ssize_t n = clDiskIO::pwrite(fd, p, size, at);
    if (n > 0) {
        stDiskOp op = MakeOp(stDiskOp::WRITE, m_fds[fd].path);
        op.at = at;
        // Keeps the n bytes really written, which may be fewer than size.
        op.bytes.assign(static_cast<const char*>(p), static_cast<std::size_t>(n));
        m_log.push_back(op);
    }
    return n;
}

int clDiskRecorder::ftruncate(int fd, off_t size) {
    const int r = clDiskIO::ftruncate(fd, size);
    if (r == 0) {
        stDiskOp op = MakeOp(stDiskOp::SIZE, m_fds[fd].path);
        op.at = size;
        m_log.push_back(op);
    }
    return r;
}

// Called after a sync that succeeded. The directory flag from open() decides the kind, because
// syncing a directory settles names and syncing a file settles contents.
void clDiskRecorder::sync(int fd) {
    const stOpen& f = m_fds[fd];
    m_log.push_back(MakeOp(f.dir ? stDiskOp::DIR_SYNC : stDiskOp::SYNC, f.path));
}

int clDiskRecorder::fdatasync(int fd) {
    const int r = clDiskIO::fdatasync(fd);
    if (r == 0) sync(fd);
    return r;
}

int clDiskRecorder::fsync(int fd) {
    const int r = clDiskIO::fsync(fd);
    if (r == 0) sync(fd);
    return r;
}

int clDiskRecorder::finishSync(int fd) {
    if (m_finishes++ == m_failSyncAt) {
        // The sync already begun is dropped and nothing is logged, so the model goes on treating
        // the data as pending.
        clDiskIO::dropSync(fd);
        errno = EIO;
        return -1;
    }
    // A sync not begun runs through fdatasync above and is logged there.
    const int r = clDiskIO::finishSync(fd);
    if (r == 0) sync(fd);
    return r;
}

void clDiskRecorder::syncAll() { m_log.push_back(MakeOp(stDiskOp::SYNC_ALL, "")); }

int clDiskRecorder::rename(const std::string& from, const std::string& to) {
    const int r = clDiskIO::rename(from, to);
    if (r == 0) m_log.push_back(MakeOp(stDiskOp::RENAME, from, to));
    return r;
}

int clDiskRecorder::unlink(const std::string& path) {
    const int r = clDiskIO::unlink(path);
    if (r == 0) m_log.push_back(MakeOp(stDiskOp::UNLINK, path));
    return r;
}

}  // namespace nsTest
