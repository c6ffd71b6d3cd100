// The child-process helper the tests build on: a child that never ran must
// not read as one that passed.
#include <errno.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "support/TestSupport.h"

namespace {

// Makes every later clone and clone3 of this process fail with EAGAIN, as a
// machine out of processes does (root is not held by RLIMIT_NPROC).
bool RefuseForks() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone3, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EAGAIN & SECCOMP_RET_DATA)),
    };
    sock_fprog prog{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) == 0;
}

TEST(TestSupportRun, ARefusedForkIsAFailureWithItsReason) {
    // The filter goes into a child of the test, which reports through its status.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!RefuseForks()) _exit(3);
        const nsTest::stRunResult r = nsTest::Run({"/bin/true"});
        if (r.status != -1) _exit(1);
        _exit(r.err.find("fork failed") == std::string::npos ? 2 : 0);
    }
    int st = 0;
    ASSERT_EQ(waitpid(child, &st, 0), child);
    ASSERT_TRUE(WIFEXITED(st));
    ASSERT_NE(WEXITSTATUS(st), 3) << "no seccomp filter here";
    EXPECT_EQ(WEXITSTATUS(st), 0) << "1: the refused fork read as a status; 2: no reason given";
    // The same helper still runs a child that exits.
    EXPECT_EQ(nsTest::Run({"/bin/sh", "-c", "exit 7"}).status, 7);
}

// A test program that faults says where on its error output and still dies
// of the signal (ctest and the death tests see what they saw before).
TEST(TestSupportCrashTrace, AFaultPrintsABacktraceThenEndsTheProgramByItsSignal) {
    // The sanitizer stages leave it out (tests/sanitize/*.skip).
    if (nsTest::SanitizerBuild()) GTEST_SKIP() << "the sanitizer reports faults itself";
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(err[1], STDERR_FILENO);
        volatile int* volatile nowhere = nullptr;
        *nowhere = 1;
        _exit(0);
    }
    close(err[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(err[0]);
    int st = 0;
    ASSERT_EQ(waitpid(child, &st, 0), child);
    ASSERT_TRUE(WIFSIGNALED(st)) << text;
    EXPECT_EQ(WTERMSIG(st), SIGSEGV);
    EXPECT_NE(text.find("*** SIGSEGV in the test program; backtrace:"), std::string::npos) << text;
    EXPECT_NE(text.find("test_support"), std::string::npos) << "the frames name the program: " << text;
}

}  // namespace
