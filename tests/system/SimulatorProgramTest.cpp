// The board and drive simulator programs end on SIGTERM while they wait for a
// command on stdin, as the scripts that start them beside racegame expect.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/TestSupport.h"

namespace {

// Starts the program with a pipe as stdin (kept open) and its stdout read up
// to the device line; returns the pid, or -1.
pid_t StartWithOpenStdin(const std::string& path, int& stdinWrite) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    stdinWrite = in[1];
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') {
    }
    close(out[0]);
    return pid;
}

// Waits up to ten seconds (a hang check, not a speed goal); the exit status or -1.
int WaitExit(pid_t pid) {
    for (int i = 0; i < 1000; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

TEST(SimulatorProgram, SigtermEndsTheProgramWhileItWaitsForACommand) {
    for (const char* tool : {"jvssim/jvssim", "drivesim/drivesim"}) {
        int stdinWrite = -1;
        const pid_t pid = StartWithOpenStdin(nsTest::BinDir() + "/tools/" + tool, stdinWrite);
        ASSERT_GT(pid, 0) << tool;
        usleep(100000);  // into the blocking read
        kill(pid, SIGTERM);
        EXPECT_EQ(WaitExit(pid), 0) << tool;
        close(stdinWrite);
    }
}

}  // namespace
