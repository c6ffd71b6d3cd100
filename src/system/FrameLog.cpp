/*
 * Collects time-stamped lines in memory and appends them to files from a helper thread. Swap adds
 * to the buffer without a lock, so Swap and Flush belong on one thread. Flush moves the buffer to
 * the queue and starts a helper if none is writing; the helper empties the queue and ends.
 */
#include "system/FrameLog.h"

#include <time.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace nsFrameLog {

namespace {

// Never destroyed: a write still running at exit touches nothing freed.
struct stLog {
    std::string lines;  // the main thread's, since the last flush
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<std::pair<std::string, std::string>> queue;  // (path, text)
    bool writing = false;
};

stLog& Log() {
    static stLog* const log = new stLog;
    return *log;
}

void Append(const std::string& path, const std::string& text) {
    if (std::FILE* f = std::fopen(path.c_str(), "a")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

}  // namespace

void Swap(const std::string& screen, long frame) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    // Nanoseconds become six digits of microseconds: 5 s and 1234567 ns print as 5.001234.
    std::snprintf(line, sizeof line, "%ld.%06ld %ld ", static_cast<long>(now.tv_sec), now.tv_nsec / 1000,
                  frame);
    std::string& lines = Log().lines;
    lines += line;
    lines += screen;
    lines += '\n';
}

void Flush(const std::string& path) {
    stLog& log = Log();
    if (log.lines.empty() || path.empty()) return;
    std::lock_guard<std::mutex> lock(log.mutex);
    log.queue.emplace_back(path, std::move(log.lines));
    // A moved-from string has no specified content, so it is emptied explicitly.
    log.lines.clear();
    // The running helper checks the queue again under this mutex before it stops, so it will take
    // the new entry.
    if (log.writing) return;
    log.writing = true;
    std::thread([&log] {
        std::unique_lock<std::mutex> lock(log.mutex);
        while (!log.queue.empty()) {
            const auto next = std::move(log.queue.front());
            log.queue.pop_front();
            // The file is written without the lock, so a Flush meanwhile does not wait for the
            // disk.
            lock.unlock();
            Append(next.first, next.second);
            lock.lock();
        }
        log.writing = false;
        log.idle.notify_all();
    }).detach();
}

void Wait() {
    stLog& log = Log();
    std::unique_lock<std::mutex> lock(log.mutex);
    log.idle.wait(lock, [&log] { return !log.writing; });
}

}  // namespace nsFrameLog
