/*
 * Exercises the priority request path from both ends: the client calls that pack a fixed-size
 * request and write it to a FIFO, and the daemon that reads, decodes and judges it. The FIFO path
 * is process-wide state on the client side, so the tests that send requests set it first. A send
 * only reports that the request was written; the verdict appears later in the daemon's request
 * list. That is why the daemon test waits for the full number of requests before it looks at
 * outcomes.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "sound/core/SysPrio.h"
#include "support/TestSupport.h"
#include "syspriod/SysPrioDaemon.h"

namespace {

TEST(SysPrio, RecordLayoutAndNames) {
    struct stCase {
        const char* name;
        std::string stored;  // the 16 name bytes
    } cases[] = {
        {"klarCoreWorkerThread", "klarCoreWorkerTh"},
        {"abc", std::string("abc") + std::string(13, '\0')},
        {"", std::string(16, '\0')},
        {"exactly16bytes!!", "exactly16bytes!!"},
    };
    for (const stCase& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t r[SYSPRIO_REQUEST_SIZE];
        // The 0xAA fill exposes bytes the builder leaves unset: "abc" must be followed by 13 zero
        // bytes, not by 0xAA.
        std::memset(r, 0xAA, sizeof(r));
        sysprio_build_request(r, 1234, 30, 2, 98, c.name);
        const nsSysPrio::stRequest q = nsSysPrio::DecodeRequest(r);
        EXPECT_EQ(q.marker, 0xFFFFFFFFu);
        EXPECT_EQ(q.target, 1234);
        EXPECT_EQ(q.command, 30);
        EXPECT_EQ(q.value1, 2);
        EXPECT_EQ(q.value2, 98);
        // The name is compared as 16 raw bytes, because a name of 16 or more characters fills the
        // field and leaves no terminator.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r + 20), 16), c.stored);
    }
}

TEST(SysPrio, LevelsMapOntoThePolicyRange) {
    const int lo = sched_get_priority_min(SCHED_RR), hi = sched_get_priority_max(SCHED_RR);
    EXPECT_EQ(sysprio_priority_from_level(SCHED_RR, 1.7f), hi);
    EXPECT_EQ(sysprio_priority_from_level(SCHED_RR, -0.2f), lo);
    // The exact midpoint holds only for a range of 1 to 99: 1 + 0.5 * 98 = 50.
    if (lo == 1 && hi == 99) {
        EXPECT_EQ(sysprio_priority_from_level(SCHED_RR, 0.5f), 50);
    }
}

TEST(SysPrio, WithoutADaemonRequestsFailAtOnce) {
    nsTest::clTempDir dir;
    sysprio_set_fifo_path(dir.file("none"));
    EXPECT_EQ(sysprio_set_process_priority(getpid(), SCHED_OTHER, 0, "t"), -1);
    // A FIFO nobody reads does not block the caller either.
    ASSERT_EQ(mkfifo(dir.file("unread").c_str(), 0600), 0);
    sysprio_set_fifo_path(dir.file("unread"));
    EXPECT_EQ(sysprio_set_my_affinity(1, "t"), -1);
}

TEST(SysPrio, DaemonChecksAndAppliesRequests) {
    nsTest::clTempDir dir;
    const std::string fifo = dir.file("pipe");
    nsSysPrio::clSysPrioDaemon daemon(fifo, getuid());
    std::string error;
    ASSERT_TRUE(daemon.Start(error)) << error;
    sysprio_set_fifo_path(fifo);
    const int32_t tid = sysprio_get_my_tid();
    sysprio_set_my_priority(SCHED_OTHER, 0, "own");
    // Returns 0 although the daemon refuses this target below: the result covers the sending, not
    // the verdict.
    EXPECT_EQ(sysprio_set_thread_priority(12345, SCHED_OTHER, 0, "handle"), 0);
    EXPECT_EQ(sysprio_set_process_priority(getpid(), SCHED_RR, 1000, "too high"), 0);
    EXPECT_EQ(sysprio_set_process_affinity(getpid(), 0, "no cpus"), 0);
    EXPECT_EQ(send_command(getpid(), 77, 0, 0, "unknown"), 0);
    // Raw bytes without the marker.
    const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    uint8_t bad[SYSPRIO_REQUEST_SIZE];
    sysprio_build_request(bad, getpid(), 30, SCHED_OTHER, 0, "nomarker");
    bad[0] = 0;
    ASSERT_EQ(write(fd, bad, sizeof(bad)), ssize_t(sizeof(bad)));
    close(fd);
    ASSERT_TRUE(daemon.WaitForRequests(6, 5000));
    const auto r = daemon.Requests();
    EXPECT_EQ(r[0].name, "own");
    EXPECT_EQ(r[0].target, tid);
    EXPECT_EQ(r[0].outcome, nsSysPrio::OUTCOME_APPLIED);
    EXPECT_EQ(r[1].outcome, nsSysPrio::OUTCOME_REFUSED);
    EXPECT_EQ(r[2].outcome, nsSysPrio::OUTCOME_MALFORMED);
    EXPECT_EQ(r[3].outcome, nsSysPrio::OUTCOME_MALFORMED);
    EXPECT_EQ(r[4].outcome, nsSysPrio::OUTCOME_MALFORMED);
    EXPECT_EQ(r[5].outcome, nsSysPrio::OUTCOME_MALFORMED);
    EXPECT_EQ(r[5].name, "nomarker");

    // Threads of another user are left alone.
    nsSysPrio::clSysPrioDaemon strict(dir.file("strict"), getuid() + 1);
    nsSysPrio::stRequest q = {0xFFFFFFFFu, tid, 30, SCHED_OTHER, 0, "x", nsSysPrio::OUTCOME_APPLIED, 0};
    EXPECT_EQ(strict.Handle(q), nsSysPrio::OUTCOME_REFUSED);
}

}  // namespace
