/*
 * Runs reads, writes and removals of save files on one background thread, fed through a fixed
 * table of slots. An Entry call fills a free slot under its mutex and marks it queued; the thread
 * serves it with an ordinary clFileSaveSystem and marks it done. The caller polls IsFinish,
 * fetches the outcome with IsError or GetBuffer and gives the slot back with Erase. A negative
 * return from an Entry call means that nothing was queued.
 */
#include "common/FileSaveSystemThread.h"

#include <pthread.h>
#include <time.h>

#include <array>
#include <cerrno>
#include <string>
#include <thread>

#include "common/FileSaveSystem.h"
#include "common/Mutex.h"
#include "common/ThreadConf.h"

namespace {

enum emKind { KIND_NONE = 0, KIND_READ = 1, KIND_WRITE = 2, KIND_REMOVE = 3 };

// name, mode, file and kind are guarded by the slot mutex, which is held during disk work; used,
// done and error by the table mutex, so IsFinish and IsError don't wait for the disk. A slot is
// free when used is false, whatever done says.
struct stFileSaveData {
    std::string name;
    std::ios::openmode mode{};
    clFileSaveSystem file;
    int kind = KIND_NONE;
    bool done = true;
    bool used = false;
    bool error = false;
    clMutex mutex;
};

// A sleep cut short by a signal starts again with the full period.
void Sleep(long ns) {
    const timespec period{0, ns};
    while (nanosleep(&period, nullptr) != 0 && errno == EINTR) {
    }
}

bool ValidSlot(int index) { return index >= 0 && index < clFileSaveSystemThread::SLOT_COUNT; }

}  // namespace

// Lock order: a slot mutex may be held while taking the table mutex, never the
// other way round.
struct clFileSaveSystemThread::stPimpl {
    std::array<stFileSaveData, SLOT_COUNT> slots;
    clMutex tableMutex;
    std::thread thread;
    static inline bool sm_is_exit = false;

    pthread_mutex_t* table() { return tableMutex.getPimplReal(); }

    int firstFree() {
        for (int i = 0; i < SLOT_COUNT; ++i) {
            clScopedMutexLock lock(table());
            if (!slots[i].used) return i;
        }
        return -1;
    }

    void markQueued(stFileSaveData& s) {
        clScopedMutexLock lock(table());
        s.done = false;
        s.used = true;
    }

    void threadFunc() {
        unsigned long id = static_cast<unsigned long>(pthread_self());
        nsThreadConf::SetThreadAffinity(nsThreadConf::THREAD_SAVE, &id);
        bool served = false;
        for (;;) {
            // Waits 1 ms after a served request and about 8.3 ms after an idle pass, so a queue
            // drains quickly while an empty table costs little.
            Sleep(served ? 1000000L : 8333333L);
            served = false;
            for (stFileSaveData& s : slots) {
                {
                    clScopedMutexLock lock(table());
                    if (!s.used || s.done) continue;
                }
                // The table lock is released before this one is taken, as the lock order demands.
                // The slot may be erased or refilled in that gap, so kind is read only now.
                clScopedMutexLock slotLock(s.mutex.getPimplReal());
                bool error = false;
                switch (s.kind) {
                    case KIND_READ:
                        s.file.open(s.name, s.mode, true);
                        error = s.file.isError();
                        break;
                    case KIND_WRITE:
                        s.file.close();
                        error = s.file.isError();
                        break;
                    case KIND_REMOVE:
                        error = !clFileSaveSystem::remove(s.name);
                        break;
                    default:
                        break;  // freed meanwhile
                }
                // Still under the slot mutex: a request erased and queued anew
                // in this slot can never read as done without being run.
                clScopedMutexLock lock(table());
                s.done = true;
                s.error = error;
                served = true;
                // One request per pass, then the search starts again at slot 0: lower slots go
                // first, not older requests.
                break;
            }
            // Tested after the pass, even with slots still queued, so at most one more request is
            // served once the flag is set. Reads and removals left in the table are dropped.
            clScopedMutexLock lock(table());
            if (sm_is_exit) return;
        }
    }
};

clFileSaveSystemThread::clFileSaveSystemThread() : m_pimpl(new stPimpl) {
    // The flag is static and the destructor leaves it true; without this reset a later instance's
    // thread would end after its first pass.
    stPimpl::sm_is_exit = false;
    m_pimpl->thread = std::thread([p = m_pimpl.get()] { p->threadFunc(); });
}

clFileSaveSystemThread::~clFileSaveSystemThread() {
    {
        clScopedMutexLock lock(m_pimpl->table());
        stPimpl::sm_is_exit = true;
    }
    if (m_pimpl->thread.joinable()) m_pimpl->thread.join();
    // The slots go with the private part, last first; a slot's file still open
    // for output stores its pending write as it is destroyed. Then the copies
    // written after their saves reported success are made durable.
    m_pimpl.reset();
    clFileSaveSystem::syncPending();
}

int clFileSaveSystemThread::EntryRead(const char* name, std::ios::openmode mode) {
    if (!(mode & std::ios::in)) return -3;
    if (!name || !clFileSaveSystem::isValidName(name)) return -1;
    const int i = m_pimpl->firstFree();
    if (i < 0) return -2;
    stFileSaveData& s = m_pimpl->slots[i];
    {
        clScopedMutexLock lock(s.mutex.getPimplReal());
        s.name = name;
        // Served with open(), where out would win: a read must never turn
        // into an empty write of the file.
        s.mode = mode & ~std::ios::out;
        s.kind = KIND_READ;
        s.file.close();
        m_pimpl->markQueued(s);
    }
    return i;
}

int clFileSaveSystemThread::EntryWrite(const char* name, std::ios::openmode mode,
                                       const std::stringstream& data) {
    if (!(mode & std::ios::out)) return -3;
    if (!name || !clFileSaveSystem::isValidName(name)) return -1;
    const int i = m_pimpl->firstFree();
    if (i < 0) return -2;
    stFileSaveData& s = m_pimpl->slots[i];
    {
        clScopedMutexLock lock(s.mutex.getPimplReal());
        s.file.close();
        // Opened without probing the directories, which is left to the close in the save thread.
        // On failure the slot was not yet marked used, so it stays free.
        if (!s.file.openWriteNoCheck(name, mode, false)) return -1;
        s.name = name;
        s.mode = mode;
        s.kind = KIND_WRITE;
        const std::string bytes = data.str();
        s.file.write(bytes.data(), 1, static_cast<unsigned>(bytes.size()));
        m_pimpl->markQueued(s);
    }
    return i;
}

int clFileSaveSystemThread::EntryRemove(const char* name) {
    if (!name || !clFileSaveSystem::isValidName(name)) return -1;
    const int i = m_pimpl->firstFree();
    if (i < 0) return -2;
    stFileSaveData& s = m_pimpl->slots[i];
    {
        clScopedMutexLock lock(s.mutex.getPimplReal());
        s.file.close();
        s.name = name;
        s.kind = KIND_REMOVE;
        m_pimpl->markQueued(s);
    }
    return i;
}

bool clFileSaveSystemThread::IsFinish(int index) {
    if (!ValidSlot(index)) return true;
    clScopedMutexLock lock(m_pimpl->table());
    const stFileSaveData& s = m_pimpl->slots[index];
    // A freed slot counts as finished, like an invalid index, so a caller polling a slot it gave
    // back doesn't wait forever.
    return s.used ? s.done : true;
}

bool clFileSaveSystemThread::IsError(int index) {
    if (!ValidSlot(index)) return false;
    clScopedMutexLock lock(m_pimpl->table());
    const stFileSaveData& s = m_pimpl->slots[index];
    return s.used ? s.error : false;
}

int clFileSaveSystemThread::GetBuffer(std::stringstream* data, int* copyNumber, int index) {
    if ((!data && !copyNumber) || !ValidSlot(index)) return -3;
    stFileSaveData& s = m_pimpl->slots[index];
    {
        clScopedMutexLock lock(m_pimpl->table());
        if (!s.used) return -3;
        if (!s.done) return -4;
    }
    clScopedMutexLock lock(s.mutex.getPimplReal());
    if (s.kind != KIND_READ) return -3;
    if (!s.file.isOpen()) return -1;
    if (data) {
        // The size is the end position: for 10 bytes tell() gives 10, a string of 10 is filled,
        // and the rewind lets the slot be read again.
        s.file.seek(0, 2);
        const int size = s.file.tell();
        s.file.seek(0, 0);
        std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0u, '\0');
        if (size > 0) s.file.read(&bytes[0], 1, static_cast<unsigned>(size));
        s.file.seek(0, 0);
        data->str(bytes);
        // str() leaves the state bits alone; an old end state would make the caller's first read
        // fail.
        data->clear();
    }
    if (copyNumber) *copyNumber = s.file.getBackupNo();
    return 0;
}

void clFileSaveSystemThread::Erase(int index) {
    if (!ValidSlot(index)) return;
    stFileSaveData& s = m_pimpl->slots[index];
    clScopedMutexLock lock(s.mutex.getPimplReal());
    s.name.clear();
    s.mode = std::ios::openmode{};
    s.kind = KIND_NONE;
    // Closing a write that was not served yet stores it now, in the caller's thread. used is
    // cleared only afterwards, so firstFree can't offer the slot while that goes on.
    s.file.close();
    clScopedMutexLock tableLock(m_pimpl->table());
    if (s.used) {
        s.used = false;
        s.done = false;
    }
}
