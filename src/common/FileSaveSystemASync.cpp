/*
 * Routes a save file's read and write through a slot of the save thread and brings the outcome
 * back to the caller's object. openInput and finalOutput queue the work and keep the slot number;
 * Sync polls that slot, copies out what was read, takes over the error flag and frees the slot. A
 * refused request (negative index) falls through to the base class, which does the work before
 * returning.
 */
#include "common/FileSaveSystemASync.h"

#include "common/FileSaveSystemThread.h"

namespace {
clFileSaveSystemThread* Worker() { return clFileSaveSystemThread::getInstance(); }
}  // namespace

struct clFileSaveSystemASync::stPimpl {
    // Slot held on the save thread, -1 while none. A slot stays in use until Erase is called on
    // it, so the number must not be dropped before that.
    int index = -1;
    bool finished = false;
};

clFileSaveSystemASync::clFileSaveSystemASync() : m_pimpl(new stPimpl) {}

// The base is built closed; open runs here so that it reaches this class's
// operations.
clFileSaveSystemASync::clFileSaveSystemASync(const std::string& name, const char* mode, bool flag)
    : m_pimpl(new stPimpl) {
    open(name, mode, flag);
}

clFileSaveSystemASync::clFileSaveSystemASync(const std::string& name, std::ios::openmode mode, bool flag)
    : m_pimpl(new stPimpl) {
    open(name, mode, flag);
}

clFileSaveSystemASync::~clFileSaveSystemASync() {
    if (Worker() && m_pimpl->index >= 0) {
        // Erase closes the slot's file, which stores a write still queued, in this thread, so
        // destroying the object early doesn't lose the data.
        Worker()->Erase(m_pimpl->index);
        m_pimpl->index = -1;
    }
    if (isOpen() && (getMode() & std::ios::out)) {
        getBuffer().flush();
        // Named with its class so that the write happens here instead of being queued again.
        // Clearing the open flag afterwards keeps the base destructor from storing the file a
        // second time.
        clFileSaveSystem::finalOutput(getBuffer(), true);
        setOpenFlag(false);
        clearBuffer();
    }
}

bool clFileSaveSystemASync::openInput(const std::string& name, std::ios::openmode mode) {
    if (Worker()) {
        const int index = Worker()->EntryRead(name.c_str(), mode);
        if (index >= 0) {
            m_pimpl->index = index;
            setNameMode(name, mode);
            setBackupNo(-1);
            // The true returned below means queued, not found: the object stays closed until Sync
            // has fetched the data.
            setOpenFlag(false);
            m_pimpl->finished = false;
            return true;
        }
    }
    const bool ok = clFileSaveSystem::openInput(name, mode);
    m_pimpl->finished = true;
    return ok;
}

bool clFileSaveSystemASync::openOutput(const std::string& name, std::ios::openmode mode, bool check) {
    m_pimpl->finished = true;
    return clFileSaveSystem::openOutput(name, mode, check);
}

bool clFileSaveSystemASync::finalOutput(const std::stringstream& buffer, bool flag) {
    if (Worker()) {
        const int index = Worker()->EntryWrite(getName().c_str(), getMode(), buffer);
        if (index >= 0) {
            m_pimpl->index = index;
            m_pimpl->finished = false;
            return true;
        }
    }
    const bool ok = clFileSaveSystem::finalOutput(buffer, flag);
    m_pimpl->finished = true;
    return ok;
}

bool clFileSaveSystemASync::finalInput(const std::stringstream& buffer, bool flag) {
    return clFileSaveSystem::finalInput(buffer, flag);
}

bool clFileSaveSystemASync::Sync() {
    const int index = m_pimpl->index;
    if (index < 0 || m_pimpl->finished) return true;
    clFileSaveSystemThread* worker = Worker();
    if (!worker) return true;
    if (getMode() & std::ios::in) {
        if (isOpen()) {
            m_pimpl->finished = true;
            return true;
        }
        if (!worker->IsFinish(index)) return false;
        int copy = -1;
        const int r = worker->GetBuffer(&getBuffer(), &copy, index);
        if (r == -4) return false;
        setOpenFlag(r == 0);
        if (r == 0) setBackupNo(copy);
        m_pimpl->finished = true;
    } else if (getMode() & std::ios::out) {
        if (!worker->IsFinish(index)) return false;
        m_pimpl->finished = true;
    } else {
        return false;
    }
    // Asked before Erase, because IsError gives false for a freed slot and a failure would go
    // unnoticed.
    setErrorFlag(worker->IsError(index));
    worker->Erase(index);
    m_pimpl->index = -1;
    return true;
}

bool clFileSaveSystemASync::IsASyncFinish() const { return m_pimpl->index < 0 || m_pimpl->finished; }

void clFileSaveSystemASync::Finish() {
    const bool readPending = m_pimpl->index >= 0 && !m_pimpl->finished;
    if (m_pimpl->index >= 0) {
        if (Worker()) Worker()->Erase(m_pimpl->index);
        m_pimpl->index = -1;
    }
    if (getMode() & std::ios::in) {
        if (readPending) {
            // Whatever the thread had read went with the slot, so the file is read again here.
            const bool ok = clFileSaveSystem::openInput(getName(), getMode());
            m_pimpl->finished = true;
            setOpenFlag(ok);
            setErrorFlag(!ok);
        }
    } else if ((getMode() & std::ios::out) && isOpen()) {
        getBuffer().flush();
        const bool ok = clFileSaveSystem::finalOutput(getBuffer(), true);
        setOpenFlag(false);
        setErrorFlag(!ok);
        clearBuffer();
    }
}
