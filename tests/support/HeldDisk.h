// clHeldDisk: a disk whose writes wait until the test lets them go, to show
// which saves are made beside the caller and which on it. After 10 s it lets
// them all go, so a save that waits for its own write ends and the test fails
// instead of hanging.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "common/FileSystem.h"

namespace nsTest {

struct clHeldDisk : FileSystem::clDiskIO {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = true;
    int waiting = 0;
    ssize_t pwrite(int fd, const void* p, std::size_t size, off_t at) override {
        {
            std::unique_lock<std::mutex> lock(mutex);
            ++waiting;
            changed.notify_all();
            if (!changed.wait_for(lock, std::chrono::seconds(10), [this] { return !held; })) held = false;
            --waiting;
        }
        return FileSystem::clDiskIO::pwrite(fd, p, size, at);
    }
    void waitForAWrite() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(10), [this] { return waiting > 0; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex);
        held = false;
        changed.notify_all();
    }
};

}  // namespace nsTest
