/*
 * Creates and destroys a native mutex and locks it through a scope object, whose m_locked flag
 * records whether that object holds the mutex at the moment.
 */
#include "common/Mutex.h"

#include <boost/thread/exceptions.hpp>
#include <cstring>

clMutex::clMutex() {
    std::memset(&m_mutex, 0, sizeof(m_mutex));
    const int rc = pthread_mutex_init(&m_mutex, nullptr);
    if (rc != 0) throw boost::thread_resource_error(rc, "clMutex: pthread_mutex_init failed");
}

clMutex::~clMutex() { pthread_mutex_destroy(&m_mutex); }

clMutexLock::clMutexLock(clMutex& mutex) : m_mutex(&mutex), m_locked(false) {
    pthread_mutex_lock(m_mutex->getPimplReal());
    m_locked = true;
}

clMutexLock::~clMutexLock() {
    // After an early unlock() the flag is false, so the mutex is not released twice.
    if (m_locked) pthread_mutex_unlock(m_mutex->getPimplReal());
}

void clMutexLock::lock() {
    // Throws before the native call, where locking again could block forever.
    if (m_locked) throw boost::lock_error(0, "clMutexLock: already locked");
    pthread_mutex_lock(m_mutex->getPimplReal());
    m_locked = true;
}

void clMutexLock::unlock() {
    if (!m_locked) throw boost::lock_error(0, "clMutexLock: not locked");
    pthread_mutex_unlock(m_mutex->getPimplReal());
    m_locked = false;
}
