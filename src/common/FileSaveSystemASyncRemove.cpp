/*
 * Hands one removal to the save thread, keeps its slot number and polls it; when no slot can be
 * had, the file is removed on the spot. SetFile, Finish and the destructor share one way out:
 * finishNow takes back a request that is still pending and does it in the caller's thread, so an
 * object holds at most one request at a time.
 */
#include "common/FileSaveSystemASyncRemove.h"

#include "common/FileSaveSystem.h"
#include "common/FileSaveSystemThread.h"

namespace {
clFileSaveSystemThread* Worker() { return clFileSaveSystemThread::getInstance(); }
}  // namespace

struct clFileSaveSystemASyncRemove::stPimpl {
    std::string name;
    int index = -1;
    bool finished = false;

    // Takes a pending removal off the thread and does it here.
    void finishNow() {
        if (index < 0 || finished) return;
        // Erase waits while the thread is working on this slot and then clears the request, so the
        // two don't remove the file at the same moment. If the thread had already done it, the
        // removal below simply runs again.
        if (Worker()) Worker()->Erase(index);
        index = -1;
        finished = true;
        clFileSaveSystem::remove(name);
    }
};

clFileSaveSystemASyncRemove::clFileSaveSystemASyncRemove() : m_pimpl(new stPimpl) {}

clFileSaveSystemASyncRemove::clFileSaveSystemASyncRemove(const std::string& name) : m_pimpl(new stPimpl) {
    SetFile(name);
}

clFileSaveSystemASyncRemove::~clFileSaveSystemASyncRemove() { m_pimpl->finishNow(); }

void clFileSaveSystemASyncRemove::SetFile(const std::string& name) {
    m_pimpl->finishNow();
    m_pimpl->name = name;
    if (Worker()) {
        const int index = Worker()->EntryRemove(name.c_str());
        if (index >= 0) {
            m_pimpl->index = index;
            m_pimpl->finished = false;
            return;
        }
    }
    clFileSaveSystem::remove(name);
    m_pimpl->finished = true;
}

bool clFileSaveSystemASyncRemove::Sync() {
    if (m_pimpl->index < 0 || m_pimpl->finished) return true;
    clFileSaveSystemThread* worker = Worker();
    if (!worker) {
        // The thread ended and dropped the request: remove the file here.
        m_pimpl->finishNow();
        return true;
    }
    if (!worker->IsFinish(m_pimpl->index)) return false;
    worker->Erase(m_pimpl->index);
    m_pimpl->index = -1;
    m_pimpl->finished = true;
    return false;
}

bool clFileSaveSystemASyncRemove::IsASyncFinish() const { return m_pimpl->index < 0 || m_pimpl->finished; }

void clFileSaveSystemASyncRemove::Finish() { m_pimpl->finishNow(); }
