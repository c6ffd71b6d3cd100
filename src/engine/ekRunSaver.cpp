/*
 * Queues recorders under one mutex and writes them in order on a detached thread, which Post
 * starts only when none is running. Wait sleeps until that thread has drained the queue.
 */
#include "engine/ekRunSaver.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/ekCSampler.h"
#include "engine/ekDebug.h"

namespace ek {
namespace RunSaver {

namespace {

// Never destroyed: a write still running at exit touches nothing freed.
struct stSaver {
    std::mutex mutex;
    std::condition_variable done;
    std::deque<std::unique_ptr<CSampler>> queue;
    bool writing = false;
    bool failed = false;
};

stSaver& Saver() {
    static stSaver* const saver = [] {
        // A process that ends leaves the last run whole.
        std::atexit([] { Wait(); });
        return new stSaver;
    }();
    return *saver;
}

}  // namespace

void Post(std::unique_ptr<CSampler> sampler) {
    if (!sampler) return;
    stSaver& s = Saver();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.queue.push_back(std::move(sampler));
    if (s.writing) return;
    s.writing = true;
    std::thread([&s] {
        std::unique_lock<std::mutex> lock(s.mutex);
        while (!s.queue.empty()) {
            std::unique_ptr<CSampler> next = std::move(s.queue.front());
            s.queue.pop_front();
            // The lock is released while the file is written, so Post never waits for the disk.
            lock.unlock();
            const bool saved = next->Save();
            if (!saved) MesPrint(" Save ERROR!!===========\n");
            next.reset();
            lock.lock();
            s.failed = s.failed || !saved;
        }
        // Cleared under the same lock that saw the queue empty, so a recorder posted at that
        // moment is either taken by this thread or starts a new one.
        s.writing = false;
        s.done.notify_all();
    }).detach();
}

bool Wait() {
    stSaver& s = Saver();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.done.wait(lock, [&s] { return !s.writing; });
    const bool ok = !s.failed;
    s.failed = false;
    return ok;
}

}  // namespace RunSaver
}  // namespace ek
