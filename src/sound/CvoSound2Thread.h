// The library's thread wrapper (the streamed voices' reader threads): its own
// stack size, a name, and a real-time priority asked of the priority daemon by
// the thread itself, naming its own kernel thread id. And a condition
// variable bound to one of the library's mutexes.
#pragma once

#include <pthread.h>
#include <time.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "sound/CvoSound2Mutex.h"

class CvoSound2Thread {
public:
    explicit CvoSound2Thread(size_t stackSize);
    virtual ~CvoSound2Thread() = default;
    CvoSound2Thread(const CvoSound2Thread&) = delete;
    CvoSound2Thread& operator=(const CvoSound2Thread&) = delete;

    // The thread body; its argument is the object itself.
    virtual void* Run(void* arg) = 0;

    // Starts a thread (0), or prints why not and returns -1. The new thread
    // stores its kernel id and asks for the stored priority itself.
    int ResumeThread();
    void StopThread() { m_blStopReserved.store(true); }
    int DetachThread();
    int JoinThread();
    // Stores p; once the thread has stored its id, asks for p naming it.
    void SetThreadPriority(int p);
    int GetThreadPriority() const { return m_nPriority.load(); }
    void SetThreadName(const char* name);
    const char* GetThreadName() const { return m_szName; }
    // The kernel id of the started thread, 0 before it has stored it.
    int32_t GetThreadId() const { return m_hProcess.load(); }
    bool IsThreadTerminated() const { return m_bTerminated.load(); }
    void InvalidateThreadId() { m_hProcess.store(0); }

protected:
    // The body polls this afresh each time.
    bool IsStopReserved() const { return m_blStopReserved.load(); }

private:
    static void* Entry(void* self);
    void Request(int32_t tid, int p) const;

    pthread_t m_hThread{};
    std::atomic<int32_t> m_hProcess{0};
    std::atomic<int> m_nPriority{0};
    size_t m_nStackSize;
    char m_szName[32];
    std::atomic<bool> m_blStopReserved{false};
    std::atomic<bool> m_bStarted{false};
    std::atomic<bool> m_bTerminated{false};
};

class CvoSound2Cond {
public:
    explicit CvoSound2Cond(CvoSound2Mutex* mutex) : m_pMutex(mutex->GetMutex()) { pthread_cond_init(&m_Cond, nullptr); }
    virtual ~CvoSound2Cond() { pthread_cond_destroy(&m_Cond); }
    CvoSound2Cond(const CvoSound2Cond&) = delete;
    CvoSound2Cond& operator=(const CvoSound2Cond&) = delete;
    // The caller holds the bound mutex.
    void Wait() { pthread_cond_wait(&m_Cond, m_pMutex); }
    // The same, for at most about `usec` (a caller re-checks its condition).
    void WaitMicroseconds(long usec) {
        timespec until;
        clock_gettime(CLOCK_REALTIME, &until);
        until.tv_nsec += (usec % 1000000) * 1000;
        until.tv_sec += usec / 1000000 + until.tv_nsec / 1000000000;
        until.tv_nsec %= 1000000000;
        pthread_cond_timedwait(&m_Cond, m_pMutex, &until);
    }
    void Signal() { pthread_cond_signal(&m_Cond); }

private:
    pthread_cond_t m_Cond;
    pthread_mutex_t* m_pMutex;
};
