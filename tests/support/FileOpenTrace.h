// The files and folders that this process's child processes open, taken from
// the kernel's open notifications (fanotify) rather than from any hook in the
// program, so a test sees what a child really opened, whatever code path did
// it. Every mount is watched except /proc, /sys and /dev. Needs root. The
// events are read by a process of its own, so the test stays single-threaded.
//
// Start the trace before forking the children and stop it after they have
// ended: opens are queued as they happen, so nothing a child did before its
// end is lost, also when it was reaped before its last events were read.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace nsTest {

class clFileOpenTrace {
public:
    struct stOpen {
        std::string path;  // as the kernel resolves it: absolute, links followed
        bool folder = false;
    };

    clFileOpenTrace();
    ~clFileOpenTrace();
    clFileOpenTrace(const clFileOpenTrace&) = delete;
    clFileOpenTrace& operator=(const clFileOpenTrace&) = delete;

    // Why the trace does not run or is incomplete (lost events), or "".
    std::string error() const;
    // Reads what is still queued and ends the trace.
    void stop();
    // The regular files and folders child `pid` opened, in order (after stop()).
    std::vector<stOpen> opened(pid_t pid) const;

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};

}  // namespace nsTest
