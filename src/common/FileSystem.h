// FileSystem: the few file operations the game needs beyond reading and writing
// files. The save copies use Copy/Rename/Remove, the file-size table lists the
// data tree with Find, the test mode exports with Copy. No state, no locks:
// callers keep two threads off the same path.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <boost/filesystem/path.hpp>
#include <string>
#include <utility>
#include <vector>

namespace FileSystem {

// Every non-directory entry under dir whose path text contains a match of the
// (Perl) pattern, in directory order; sub-directories too when recursive. A
// directory that cannot be listed prints one "error what ..." line on standard
// error and gives what was collected so far.
std::vector<boost::filesystem::path> Find(const std::string& dir, const std::string& pattern, bool recursive);

// (parent, last element): "a/b/c.txt" gives ("a/b", "c.txt"), "a/b/" gives ("a/b", ".").
std::pair<std::string, std::string> SplitPath(const std::string& path);

// Removes the file or empty directory; nothing there is not an error. False
// (with one line on standard error) when something is there and stays.
bool Remove(const std::string& path);

bool Rename(const std::string& from, const std::string& to);

// Byte-for-byte copy written with synchronous data writes, so it is on the disk
// when the call returns. Without overwrite an existing target is left alone
// (false). True only when every byte was read, written and the file closed.
bool Copy(const std::string& from, const std::string& to, bool overwrite);

// True when something exists at path or one directory level was created there.
bool Mkdir(const std::string& path);

// The disk calls a durable save makes, behind one seam so that a test can
// record every write, sync and rename and replay a power loss at any point.
// The members mirror the POSIX calls of the same names and their results.
class clDiskIO {
public:
    virtual ~clDiskIO() = default;
    virtual int open(const std::string& path, int flags, mode_t mode);
    virtual int close(int fd);
    virtual int fstat(int fd, struct stat* st);
    virtual ssize_t pread(int fd, void* p, std::size_t size, off_t at);
    virtual ssize_t pwrite(int fd, const void* p, std::size_t size, off_t at);
    virtual int ftruncate(int fd, off_t size);
    // Reserves blocks without changing the size; 0 also when the file system
    // cannot reserve (the write then finds out).
    virtual int reserve(int fd, off_t size);
    virtual int fdatasync(int fd);
    virtual int fsync(int fd);
    // A data sync that runs on without the caller: startSync begins it (0 when
    // begun), finishSync waits for it and gives its result as fdatasync does
    // (without one begun it syncs now), dropSync waits for it and forgets the
    // result. A descriptor with a sync begun is finished or dropped before it
    // is closed.
    virtual int startSync(int fd);
    virtual int finishSync(int fd);
    virtual void dropSync(int fd);
    // sync(): every file system's data and metadata to the disk, waited for.
    virtual void syncAll();
    virtual int rename(const std::string& from, const std::string& to);
    virtual int unlink(const std::string& path);
};

// The seam in use; the system's calls unless a test installed its own.
clDiskIO& DiskIO();
// Installs io (not owned; null puts the system's calls back).
void SetDiskIO(clDiskIO* io);

}  // namespace FileSystem
