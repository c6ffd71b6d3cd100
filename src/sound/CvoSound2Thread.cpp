#include "sound/CvoSound2Thread.h"

#include <sched.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "sound/core/SysPrio.h"

CvoSound2Thread::CvoSound2Thread(size_t stackSize) : m_nStackSize(stackSize) {
    std::memset(m_szName, 0, sizeof m_szName);
    std::snprintf(m_szName, sizeof m_szName, "CvoSound2Thread:%p", static_cast<void*>(this));
}

void CvoSound2Thread::SetThreadName(const char* name) {
    std::memset(m_szName, 0, sizeof m_szName);
    if (name) std::snprintf(m_szName, sizeof m_szName, "%s", name);
}

void CvoSound2Thread::Request(int32_t tid, int p) const {
    sysprio_set_process_priority(tid, SCHED_RR, p, m_szName);
}

void* CvoSound2Thread::Entry(void* self) {
    CvoSound2Thread* t = static_cast<CvoSound2Thread*>(self);
    // First the own id, then the request for the own thread: never the
    // process id, and never from the creating thread.
    const int32_t tid = sysprio_get_my_tid();
    t->m_hProcess.store(tid);
    t->Request(tid, t->m_nPriority.load());
    void* r = t->Run(t);
    t->m_bTerminated.store(true);
    return r;
}

int CvoSound2Thread::ResumeThread() {
    m_blStopReserved.store(false);
    m_bTerminated.store(false);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    const int e = pthread_attr_setstacksize(&attr, m_nStackSize);
    if (e != 0) {
        std::printf("voSound2: pthread_attr_setstacksize failed (%d)\n", e);
        pthread_attr_destroy(&attr);
        pthread_attr_init(&attr);
    }
    int c = pthread_create(&m_hThread, &attr, &Entry, this);
    pthread_attr_destroy(&attr);
    if (c == EINVAL && e == 0) {
        // The stack size was taken but is too small for this process's
        // thread-local storage: start with the default stack, as when the
        // size is refused.
        std::printf("voSound2: pthread_attr_setstacksize failed (%d)\n", c);
        c = pthread_create(&m_hThread, nullptr, &Entry, this);
    }
    if (c != 0) {
        std::printf("voSound2: stream thread create failed (%d)\n", c);
        return -1;
    }
    m_bStarted.store(true);
    return 0;
}

int CvoSound2Thread::DetachThread() {
    if (!m_bStarted.load()) return -1;
    return pthread_detach(m_hThread) == 0 ? 0 : -1;
}

int CvoSound2Thread::JoinThread() {
    if (!m_bStarted.load()) return -1;
    if (pthread_join(m_hThread, nullptr) != 0) return -1;
    m_bStarted.store(false);
    m_blStopReserved.store(false);
    return 0;
}

void CvoSound2Thread::SetThreadPriority(int p) {
    m_nPriority.store(p);
    // Before the thread has stored its id, it sends the stored value itself.
    const int32_t tid = m_hProcess.load();
    if (tid != 0) Request(tid, p);
}
