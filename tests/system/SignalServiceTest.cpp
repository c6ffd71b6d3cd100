#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "system/SignalService.h"

namespace {
using Clock = std::chrono::steady_clock;

struct stTickLog {
    std::mutex mutex;
    std::vector<Clock::time_point> starts;
    std::vector<Clock::time_point> ends;
    std::atomic<int> count{0};
    int busyUs = 0;
    int key = -1;
    int keySeenFirst = -2;
    bool useKeyMutex = false;
};

void BusyFor(int us) {
    const auto end = Clock::now() + std::chrono::microseconds(us);
    while (Clock::now() < end) {
    }
}

void TickCallback(void* arg) {
    auto* log = static_cast<stTickLog*>(arg);
    if (log->useKeyMutex) clSignalService::getInstance()->lockFromKey(log->key);
    {
        std::lock_guard<std::mutex> g(log->mutex);
        if (log->starts.empty()) log->keySeenFirst = log->key;
        log->starts.push_back(Clock::now());
    }
    BusyFor(log->busyUs);
    {
        std::lock_guard<std::mutex> g(log->mutex);
        log->ends.push_back(Clock::now());
    }
    log->count++;
    if (log->useKeyMutex) clSignalService::getInstance()->unlockFromKey(log->key);
}


class SignalServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(clSignalService::create());
        service = clSignalService::getInstance();
        ASSERT_NE(service, nullptr);
    }
    void TearDown() override { delete clSignalService::getInstance(); }
    clSignalService* service = nullptr;
};
}  // namespace

TEST(SignalServiceSleep, DriftCompensation) {
    struct {
        double elapsed;
        long sleepNs;
    } cases[] = {
        {0.0, 16666666},   {0.003, 13666666}, {0.004, 12666666},     {0.006, 12500000},
        {1.004, 12666666}, {-0.5, 16666666},  {0.0041666, 12500000},
    };
    const double t0 = 1700000000.0;
    for (const auto& c : cases) {
        long got = clSignalService::nextSleepNs(t0, t0 + c.elapsed);
        // Float arithmetic on the fraction leaves a few hundred nanoseconds of slack.
        EXPECT_NEAR(got, c.sleepNs, 1000) << "elapsed " << c.elapsed;
        EXPECT_GE(got, 12500000);
        EXPECT_LE(got, 16666666);
    }
}

TEST_F(SignalServiceTest, KeysCountUpAndAreNeverReused) {
    stTickLog a, b, c;
    service->add(&TickCallback, &a, &a.key);
    service->add(&TickCallback, &b, &b.key);
    EXPECT_EQ(a.key, 0);
    EXPECT_EQ(b.key, 1);
    service->del(0);
    service->add(&TickCallback, &c, &c.key);
    EXPECT_EQ(c.key, 2);
    while (c.count < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The key was written before the callback's first run.
    EXPECT_EQ(c.keySeenFirst, 2);
    const int aAfterDel = a.count;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(a.count, aAfterDel);
    service->del(1);
    service->del(2);
    service->del(42);  // absent keys are harmless
    service->lockFromKey(42);
    service->unlockFromKey(42);
}

// Callbacks up to about 4 ms keep the 60 Hz period; longer ones stretch it to
// their own length plus the 12.5 ms minimum sleep. Only lower bounds here: a
// loaded machine can always stretch a period, and the sleep rule itself is
// checked exactly through nextSleepNs (the live period is a benchmark).
// Callbacks up to about 4 ms keep the 60 Hz period (the next sleep is shortened
// by their time); longer ones stretch it to their time plus 12.5 ms.
namespace {
// The sleeps the service thread asks for, each after a tick in which the
// test's callback ran (recorded on the service thread itself).
std::mutex g_sleepMutex;
std::vector<long> g_sleeps;
bool g_callbackRan = false;  // service thread only

int RecordingSleep(const timespec* request, timespec* remain) {
    if (g_callbackRan) {
        std::lock_guard<std::mutex> g(g_sleepMutex);
        g_sleeps.push_back(request->tv_nsec + request->tv_sec * 1000000000L);
    }
    g_callbackRan = false;
    return nanosleep(request, remain);
}

void BusyTick(void* arg) {
    BusyFor(*static_cast<int*>(arg));
    g_callbackRan = true;
}
}  // namespace

// The sleep after a tick is shortened by the tick's own time: a callback
// busy for b ms is followed by a request of at most 16.67 - b ms (never below
// 12.5 ms). A load that stretches the callback only shortens the request
// further, so this holds on any machine; a loop that ignored the callback
// time would ask for 16.67 ms every time.
TEST_F(SignalServiceTest, SleepIsCompensatedForTheCallbackTime) {
    clSignalService::setSleep(RecordingSleep);
    for (int busyUs : {3000, 6000}) {
        SCOPED_TRACE(busyUs);
        {
            std::lock_guard<std::mutex> g(g_sleepMutex);
            g_sleeps.clear();
        }
        int key = -1;
        service->add(&BusyTick, &busyUs, &key);
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::lock_guard<std::mutex> g(g_sleepMutex);
            if (g_sleeps.size() >= 5) break;
        }
        service->del(key);
        std::lock_guard<std::mutex> g(g_sleepMutex);
        for (long ns : g_sleeps) {
            EXPECT_LE(ns, std::max(16666666L - busyUs * 1000L, 12500000L) + 1000);
            EXPECT_GE(ns, 12500000L);
        }
    }
    clSignalService::setSleep(nullptr);
}

TEST_F(SignalServiceTest, LockPausesCallbacks) {
    stTickLog log;
    service->add(&TickCallback, &log, &log.key);
    while (log.count < 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    service->lock();
    const int before = log.count;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(log.count, before);
    service->unlock();
    while (log.count == before) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    service->del(log.key);
}

TEST_F(SignalServiceTest, KeyMutexHoldsItsCallback) {
    stTickLog log;
    log.useKeyMutex = true;
    service->add(&TickCallback, &log, &log.key);
    while (log.count < 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    service->lockFromKey(log.key);
    const int before = log.count;
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(log.count, before);
    service->unlockFromKey(log.key);
    while (log.count == before) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    service->del(log.key);
}

// Each critical section parks the thread at a fresh tick, even with stray
// signals on the service condition: exactly one round of callbacks runs between
// two sections.
TEST_F(SignalServiceTest, CriticalSectionsParkAtEachTick) {
    stTickLog log;
    service->add(&TickCallback, &log, &log.key);
    std::atomic<bool> stop{false};
    std::thread stray([&] {
        while (!stop) {
            service->signal();
            std::this_thread::yield();
        }
    });
    service->enterCriticalSection();
    int last = log.count;
    service->exitCriticalSection();
    for (int i = 0; i < 10; ++i) {
        service->enterCriticalSection();
        EXPECT_EQ(log.count, last + 1);
        last = log.count;
        std::this_thread::sleep_for(std::chrono::milliseconds(i % 2 ? 20 : 0));
        EXPECT_EQ(log.count, last);
        service->exitCriticalSection();
    }
    stop = true;
    stray.join();
    service->del(log.key);
}

// The thread ends at its next tick: no round of callbacks starts once the
// destructor has begun but the one that may already have taken the service,
// and none once it has returned (counted by the ticks, not by the time the
// destructor took, which a loaded machine stretches; a destructor that never
// ends meets the test's time limit).
TEST(SignalServiceLife, DestroyEndsTheThreadAtItsNextTick) {
    ASSERT_TRUE(clSignalService::create());
    clSignalService* first = clSignalService::getInstance();
    ASSERT_TRUE(clSignalService::create());
    EXPECT_EQ(clSignalService::getInstance(), first);
    stTickLog log;
    log.busyUs = 5000;
    first->add(&TickCallback, &log, &log.key);
    while (log.count < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto t = Clock::now();
    delete first;
    const auto returned = Clock::now();
    EXPECT_EQ(clSignalService::getInstance(), nullptr);
    // A thread left running would tick again within a period (a late one
    // passes unseen, never fails a sound destructor).
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    std::lock_guard<std::mutex> g(log.mutex);
    const auto after = [&](Clock::time_point at) {
        return std::count_if(log.starts.begin(), log.starts.end(), [&](Clock::time_point s) { return s > at; });
    };
    EXPECT_LE(after(t), 1);
    EXPECT_EQ(after(returned), 0);
    EXPECT_EQ(log.starts.size(), log.ends.size()) << "a round still running after the destructor returned";
}
