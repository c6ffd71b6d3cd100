// Holds the save thread inside one request: a read of a save file whose copy 0
// is a FIFO. The worker sits in that read until release(), so the other slots
// stay exactly as the test queued them.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "common/FileSaveSystemThread.h"

namespace nsTest {

class clSaveWorkerBlock {
public:
    explicit clSaveWorkerBlock(clFileSaveSystemThread& worker, const std::string& name = "block.fifo")
        : m_worker(worker) {
        const std::string path = "save0/" + name;
        ::unlink(path.c_str());
        ::mkfifo(path.c_str(), 0600);
        m_index = worker.EntryRead(name.c_str(), std::ios::in | std::ios::binary);
        // Returns once the worker has opened the other end.
        m_fd = ::open(path.c_str(), O_WRONLY);
    }
    ~clSaveWorkerBlock() { release(); }

    int index() const { return m_index; }

    // Lets the worker finish the read; the slot is freed once it is served.
    void release() {
        if (m_fd < 0) return;
        ::close(m_fd);
        m_fd = -1;
        while (!m_worker.IsFinish(m_index)) ::usleep(500);
        m_worker.Erase(m_index);
    }

private:
    clFileSaveSystemThread& m_worker;
    int m_index = -1;
    int m_fd = -1;
};

// Waits until the worker opens one of the FIFOs for reading and lets that read
// end; returns its position in the list, -1 after five seconds. Wait for the
// slot to be served before asking again: the worker still holds the FIFO open
// for a moment.
inline int WaitForReader(const std::vector<std::string>& fifos) {
    for (int tries = 0; tries < 5000; ++tries) {
        for (std::size_t i = 0; i < fifos.size(); ++i) {
            const int fd = ::open(fifos[i].c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                return static_cast<int>(i);
            }
        }
        ::usleep(1000);
    }
    return -1;
}

}  // namespace nsTest
