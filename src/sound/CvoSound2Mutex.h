// The library's mutex wrapper: one platform mutex with default attributes.
#pragma once

#include <pthread.h>

// Owns its platform mutex, so it cannot be copied. With default attributes a thread must not lock
// it again while holding it.
class CvoSound2Mutex {
public:
    CvoSound2Mutex() { pthread_mutex_init(&m_Mutex, nullptr); }
    virtual ~CvoSound2Mutex() { pthread_mutex_destroy(&m_Mutex); }
    CvoSound2Mutex(const CvoSound2Mutex&) = delete;
    CvoSound2Mutex& operator=(const CvoSound2Mutex&) = delete;
    void Lock() { pthread_mutex_lock(&m_Mutex); }
    void Unlock() { pthread_mutex_unlock(&m_Mutex); }
    // Does not wait: true means the caller now holds the mutex and must unlock it.
    bool TryLock() { return pthread_mutex_trylock(&m_Mutex) == 0; }
    pthread_mutex_t* GetMutex() { return &m_Mutex; }

private:
    pthread_mutex_t m_Mutex;
};
