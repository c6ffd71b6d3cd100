#include "testmode/TestModeFile.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "common/FileSaveSystem.h"

namespace nsTestModeFile {

namespace {

thread_local int l_later_scopes = 0;
// Set with the first save handed on; until then nothing waits.
std::atomic<bool> l_any_later{false};

// Never destroyed: a write still running at exit touches nothing freed.
struct stLater {
    std::mutex mutex;
    std::condition_variable done;
    std::deque<std::pair<std::string, std::vector<unsigned char>>> queue;
    bool writing = false;
    bool failed = false;
};

stLater& Later() {
    // The end of the process waits for the saves and makes their copies
    // durable, whether the save system's own end step ran before or not.
    static stLater* const later = [] {
        std::atexit([] {
            WaitSaves();
            clFileSaveSystem::syncPending();
        });
        return new stLater;
    }();
    return *later;
}

void SaveLater(const std::string& name, const std::vector<unsigned char>& bytes) {
    stLater& s = Later();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.queue.emplace_back(name, bytes);
    l_any_later = true;
    if (s.writing) return;
    s.writing = true;
    std::thread([&s] {
        std::unique_lock<std::mutex> lock(s.mutex);
        while (!s.queue.empty()) {
            const std::pair<std::string, std::vector<unsigned char>> next = std::move(s.queue.front());
            s.queue.pop_front();
            lock.unlock();
            const bool saved = clFileSaveSystem::writeWithRetry(next.first, next.second.data(),
                                                                static_cast<unsigned>(next.second.size()));
            lock.lock();
            s.failed = s.failed || !saved;
        }
        s.writing = false;
        s.done.notify_all();
    }).detach();
}

}  // namespace

clSavesLater::clSavesLater() { ++l_later_scopes; }
clSavesLater::~clSavesLater() { --l_later_scopes; }

bool WaitSaves() {
    if (!l_any_later) return true;
    stLater& s = Later();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.done.wait(lock, [&s] { return !s.writing; });
    const bool ok = !s.failed;
    s.failed = false;
    return ok;
}

bool clWriter::save(const std::string& name) const {
    if (l_later_scopes > 0) {
        SaveLater(name, m_bytes);
        return true;
    }
    WaitSaves();
    return clFileSaveSystem::writeWithRetry(name, m_bytes.data(), static_cast<unsigned>(m_bytes.size()));
}

bool clReader::load(const std::string& name, size_t layoutSize) {
    WaitSaves();
    // The reads below run to the layout's end: a short payload leaves zeros.
    m_bytes.assign(layoutSize, 0);
    m_pos = 0;
    clFileSaveSystem file(name, "rb");
    if (!file.isOpen()) return false;
    file.read(m_bytes.data(), 1, static_cast<unsigned>(layoutSize));
    file.close();
    return true;
}

}  // namespace nsTestModeFile
