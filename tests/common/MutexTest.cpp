/*
 * Checks that the lock objects hold and release their mutex as they report, using
 * pthread_mutex_trylock as an outside witness and two threads for real contention.
 */
#include "common/Mutex.h"

#include <gtest/gtest.h>

#include <boost/thread/exceptions.hpp>
#include <thread>

TEST(MutexTest, LockObjectTracksStateAndRefusesDoubleCalls) {
    clMutex m;
    clMutexLock lock(m);
    EXPECT_TRUE(lock.isLocked());
    EXPECT_THROW(lock.lock(), boost::lock_error);
    EXPECT_TRUE(lock.isLocked());
    lock.unlock();
    EXPECT_FALSE(lock.isLocked());
    EXPECT_THROW(lock.unlock(), boost::lock_error);
    EXPECT_FALSE(lock.isLocked());
    // Destroyed unlocked: the mutex must be free for the next owner.
    EXPECT_EQ(pthread_mutex_trylock(m.getPimplReal()), 0);
    // The successful trylock made this thread the owner, so it needs its own unlock.
    pthread_mutex_unlock(m.getPimplReal());
}

TEST(MutexTest, LockExcludesOtherThreads) {
    clMutex m;
    // A plain int on purpose: without exclusion, increments from the two threads could be lost and
    // the total fall below 2 * 20000.
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            clMutexLock l(m);
            ++counter;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);
}

TEST(MutexTest, ScopedLockWithNullDoesNothingAndOtherwiseHolds) {
    { clScopedMutexLock none(nullptr); }
    pthread_mutex_t raw = PTHREAD_MUTEX_INITIALIZER;
    {
        clScopedMutexLock guard(&raw);
        EXPECT_NE(pthread_mutex_trylock(&raw), 0);
    }
    EXPECT_EQ(pthread_mutex_trylock(&raw), 0);
    pthread_mutex_unlock(&raw);
}
