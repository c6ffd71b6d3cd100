// The library's thread wrapper: its name, the priority request the new thread
// sends for its own kernel id (the test daemon receives it), join and stop.
#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "sound/CvoSound2Thread.h"
#include "sound/core/SysPrio.h"
#include "support/TestSupport.h"
#include "syspriod/SysPrioDaemon.h"

namespace {

// Publishes its kernel id, then idles until a stop is reserved, so the thread stays alive while
// the test inspects it.
class clBody : public CvoSound2Thread {
public:
    clBody() : CvoSound2Thread(16384) {}
    void* Run(void*) override {
        tid.store(sysprio_get_my_tid());
        while (!IsStopReserved()) usleep(1000);
        return nullptr;
    }
    // Written by the new thread and read by the test's, hence atomic; 0 means Run has not got that
    // far.
    std::atomic<int32_t> tid{0};
};

TEST(CvoSound2Thread, NameAfterConstruction) {
    clBody b;
    char expect[32];
    std::snprintf(expect, sizeof expect, "CvoSound2Thread:%p", static_cast<void*>(&b));
    EXPECT_STREQ(b.GetThreadName(), expect);
    EXPECT_EQ(b.GetThreadId(), 0);
}

TEST(CvoSound2Thread, TheNewThreadAsksForItsOwnPriorityNamingItsKernelId) {
    nsTest::clTempDir dir;
    const std::string fifo = dir.file("pipe");
    nsSysPrio::clSysPrioDaemon daemon(fifo, getuid());
    std::string error;
    ASSERT_TRUE(daemon.Start(error)) << error;
    // The path outlives this test, so the old one is kept and put back at the end.
    const std::string old = sysprio_get_fifo_path();
    sysprio_set_fifo_path(fifo);
    {
        clBody b;
        b.SetThreadPriority(83);  // before the start: stored, nothing sent
        ASSERT_EQ(b.ResumeThread(), 0);
        // The request can arrive before Run has stored its id, so both are waited for before they
        // are compared.
        ASSERT_TRUE(daemon.WaitForRequests(1, 5000));
        while (b.tid.load() == 0) usleep(1000);
        auto r = daemon.Requests();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].target, b.tid.load());
        // On Linux the process id is also the main thread's kernel id, so a match would mean the
        // priority went to the wrong thread.
        EXPECT_NE(r[0].target, getpid());
        EXPECT_EQ(r[0].value1, SCHED_RR);
        EXPECT_EQ(r[0].value2, 83);
        EXPECT_EQ(std::string(b.GetThreadName()).rfind(r[0].name, 0), 0u);  // as far as the record holds it
        EXPECT_EQ(b.GetThreadId(), b.tid.load());
        // A later change from this thread still names the reader's id.
        b.SetThreadPriority(80);
        ASSERT_TRUE(daemon.WaitForRequests(2, 5000));
        r = daemon.Requests();
        EXPECT_EQ(r[1].target, b.tid.load());
        EXPECT_EQ(r[1].value2, 80);
        // Must come before the join: Run leaves its loop only once a stop is reserved.
        b.StopThread();
        EXPECT_EQ(b.JoinThread(), 0);
        EXPECT_TRUE(b.IsThreadTerminated());
        EXPECT_EQ(b.JoinThread(), -1);  // nothing left to join
    }
    sysprio_set_fifo_path(old);
    daemon.Stop();
}

TEST(CvoSound2Thread, ConditionWakesAWaiter) {
    CvoSound2Mutex m;
    CvoSound2Cond c(&m);
    bool ready = false;
    class clWaiter : public CvoSound2Thread {
    public:
        clWaiter(CvoSound2Mutex& m, CvoSound2Cond& c, bool& r) : CvoSound2Thread(16384), m_m(m), m_c(c), m_r(r) {}
        void* Run(void*) override {
            // The flag is tested under the mutex and in a loop, so neither an early signal nor a
            // spurious wake-up can break the wait.
            m_m.Lock();
            while (!m_r) m_c.Wait();
            m_m.Unlock();
            return nullptr;
        }
        // References to the test's locals, so the thread has to be joined before they go out of
        // scope.
        CvoSound2Mutex& m_m;
        CvoSound2Cond& m_c;
        bool& m_r;
    } w(m, c, ready);
    ASSERT_EQ(w.ResumeThread(), 0);
    usleep(2000);
    m.Lock();
    ready = true;
    c.Signal();
    m.Unlock();
    EXPECT_EQ(w.JoinThread(), 0);
}

}  // namespace
