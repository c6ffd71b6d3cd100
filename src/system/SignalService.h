// clSignalService: the 60 Hz service thread. It calls the registered callbacks
// about every 16.7 ms, independent of the frame loop, so that the cabinet I/O
// keeps its serial exchange going while the main thread is busy loading.
// lock()/unlock() pause every callback; lockFromKey()/unlockFromKey() hold one
// callback through its own mutex.
// Lock order: callbacks run with the service mutex held and may take their key
// mutex inside; so never call add, del, lock or enterCriticalSection while
// holding a key mutex (that would deadlock against a running tick).
#pragma once

#include <memory>

#include "common/Singleton.h"

class clSignalService : public teSingleton<clSignalService> {
public:
    class clFunction;

    // Starts the thread and returns once it has ticked; a second call does nothing.
    static bool create();
    // Stops the thread at its next tick and joins it.
    ~clSignalService();

    // Registration waits for the next tick; the key is written while the service
    // is held, so a callback that reads it from its argument sees it at once.
    void add(void (*function)(void*), void* argument, int* key);
    void del(int key);

    // An unknown key is ignored.
    void lockFromKey(int key);
    void unlockFromKey(int key);

    void lock();
    void unlock();

    // Returns with the service mutex held and the service thread parked at a tick.
    void enterCriticalSection();
    void exitCriticalSection();

    // Raw access to the service condition; wait() needs the service mutex held.
    void signal();
    void wait();

    static void* signalThreadFunction(void* service);

    // Sleep before the next tick, from the wall-clock start and end of this one.
    static long nextSleepNs(double t0, double t1);
    // How the thread sleeps between ticks: nanosleep, unless a test installs a
    // function that also records the requests; null restores nanosleep.
    using tdSleep = int (*)(const struct timespec* request, struct timespec* remain);
    static void setSleep(tdSleep sleep);

private:
    clSignalService();
    void signalFunction();
    void handOverBegin();
    void handOverEnd();

    class clPimpl;
    std::unique_ptr<clPimpl> m_pimpl;
};
