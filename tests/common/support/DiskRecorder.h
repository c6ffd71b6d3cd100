// A recording layer under the save files: installed as the disk seam, it
// passes every call to the system and logs each write, size change, sync,
// file creation, removal, rename and file-system flush with the path it
// concerns, so a test can rebuild what a power loss at any point could have
// left on the disk.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "common/FileSystem.h"

namespace nsTest {

struct stDiskOp {
    enum emKind { CREATE, WRITE, SIZE, SYNC, DIR_SYNC, RENAME, UNLINK, MARK, SYNC_ALL };
    emKind kind = MARK;
    std::string path;   // the file, or the directory for DIR_SYNC
    std::string path2;  // the target of a rename
    off_t at = 0;       // WRITE: offset; SIZE: the new size
    std::string bytes;  // WRITE
    int save = -1;      // MARK: the save that ended
    bool ok = false;    // MARK: what it reported
};

class clDiskRecorder : public FileSystem::clDiskIO {
public:
    clDiskRecorder();
    ~clDiskRecorder() override;  // puts the system's calls back

    // The pwrite numbered failAt (from 0) fails with EIO without writing.
    void failWrite(int failAt) { m_failAt = failAt; }
    // The sync finished numbered failAt (from 0) of those begun to run on
    // fails with EIO; what it was to make durable stays unsynced.
    void failFinishSync(int failAt) { m_failSyncAt = failAt; }
    // Marks the end of a save and what it reported.
    void mark(int save, bool ok);
    const std::vector<stDiskOp>& log() const { return m_log; }

    int open(const std::string& path, int flags, mode_t mode) override;
    int close(int fd) override;
    ssize_t pwrite(int fd, const void* p, std::size_t size, off_t at) override;
    int ftruncate(int fd, off_t size) override;
    int fdatasync(int fd) override;
    int fsync(int fd) override;
    int finishSync(int fd) override;
    // Logged only: the model decides what it made durable, and a whole
    // machine's sync takes seconds on a shared disk.
    void syncAll() override;
    int rename(const std::string& from, const std::string& to) override;
    int unlink(const std::string& path) override;

private:
    struct stOpen {
        std::string path;
        bool dir;
    };
    void sync(int fd);
    std::map<int, stOpen> m_fds;
    std::vector<stDiskOp> m_log;
    int m_writes = 0;
    int m_failAt = -1;
    int m_finishes = 0;
    int m_failSyncAt = -1;
};

}  // namespace nsTest
