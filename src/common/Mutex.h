// Lock types over native POSIX mutexes.
// clMutex/clMutexLock: an owned mutex and a lock object over it (the link object
// guards its state with these between the LAN threads and the main thread).
// clScopedMutexLock: a guard over a mutex owned elsewhere; a null pointer makes it
// do nothing, so callers can pass an optional mutex.
#pragma once

#include <pthread.h>

class clMutex {
public:
    clMutex();  // throws boost::thread_resource_error when the mutex cannot be made
    ~clMutex();
    clMutex(const clMutex&) = delete;
    clMutex& operator=(const clMutex&) = delete;

    pthread_mutex_t* getPimplReal() { return &m_mutex; }

private:
    pthread_mutex_t m_mutex;
};

class clMutexLock {
public:
    explicit clMutexLock(clMutex& mutex);
    ~clMutexLock();
    clMutexLock(const clMutexLock&) = delete;
    clMutexLock& operator=(const clMutexLock&) = delete;

    void lock();    // throws boost::lock_error when already locked
    void unlock();  // throws boost::lock_error when not locked
    bool isLocked() const { return m_locked; }
    clMutexLock* getPimplReal() { return this; }

private:
    clMutex* m_mutex;
    bool m_locked;
};

class clScopedMutexLock {
public:
    explicit clScopedMutexLock(pthread_mutex_t* mutex) : m_mutex(mutex) {
        if (m_mutex) pthread_mutex_lock(m_mutex);
    }
    ~clScopedMutexLock() {
        if (m_mutex) pthread_mutex_unlock(m_mutex);
    }
    clScopedMutexLock(const clScopedMutexLock&) = delete;
    clScopedMutexLock& operator=(const clScopedMutexLock&) = delete;

private:
    pthread_mutex_t* m_mutex;
};
