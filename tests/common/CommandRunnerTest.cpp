#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "common/CommandRunner.h"
#include "support/TestSupport.h"

namespace {

bool Alive(pid_t pid) { return kill(pid, 0) == 0; }

}  // namespace

TEST(CommandRunnerTest, RunsArgvWithoutAShell) {
    nsTest::clTempDir dir;
    clCommandRunner& r = clCommandRunner::getInstance();
    const std::string out = dir.file("out.txt");
    // Shell metacharacters in data stay data.
    EXPECT_EQ(r.runRoot({"echo", "a;b $(id) > x"}, 5000, out), 0);
    EXPECT_EQ(nsTest::ReadFile(out), "a;b $(id) > x\n");
    EXPECT_EQ(r.runRoot({"sh", "-c", "exit 3"}), 3);
    EXPECT_EQ(r.runRoot({"/nonexistent/program"}), 127);
    EXPECT_EQ(r.runRoot({}), -1);
}

TEST(CommandRunnerTest, RunTimeIsBounded) {
    nsTest::clTempDir dir;
    clCommandRunner& r = clCommandRunner::getInstance();
    const std::string pidFile = dir.file("child.pid");
    // The child writes its own process id, then becomes the 30 s sleep.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(r.runRoot({"sh", "-c", "echo $$ > \"$0\"; exec sleep 30", pidFile}, 300), -1);
    const auto waited = std::chrono::steady_clock::now() - start;
    // Far below the child's own 30 s: the limit ended the wait, not the child.
    EXPECT_LT(waited, std::chrono::seconds(10));
    const std::string text = nsTest::ReadFile(pidFile);
    ASSERT_FALSE(text.empty());
    const pid_t child = static_cast<pid_t>(std::stol(text));
    // Killed and reaped: no process (not even a zombie) is left with its id.
    EXPECT_FALSE(Alive(child));
}

TEST(CommandRunnerTest, RecordedProcessIsStoppedOnlyWhileItIsThatScript) {
    nsTest::clTempDir dir;
    clCommandRunner& r = clCommandRunner::getInstance();
    const std::string pidFile = dir.file("script.pid");
    const pid_t pid = r.startRecorded({"sleep", "30"}, pidFile);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(std::stol(nsTest::ReadFile(pidFile)), pid);
    for (int i = 0;
         i < 200 && nsTest::ReadFile("/proc/" + std::to_string(pid) + "/cmdline").rfind("sleep", 0); ++i)
        usleep(5000);                           // until the child has become the program
    r.stopRecorded(pidFile, "no-such-script");  // someone else's process now: left alone
    EXPECT_TRUE(Alive(pid));
    nsTest::WriteFile(pidFile, std::to_string(pid) + "\n");
    r.stopRecorded(pidFile, "sleep");
    EXPECT_FALSE(Alive(pid));
    EXPECT_FALSE(std::ifstream(pidFile).good());
    r.stopRecorded(pidFile, "sleep");  // no file: nothing
}

TEST(CommandRunnerTest, RecordModeRunsNothing) {
    nsTest::clTempDir dir;
    clCommandRunner& r = clCommandRunner::getInstance();
    r.setRecord(true, 5);
    const std::string marker = dir.file("made");
    EXPECT_EQ(r.runRoot({"touch", marker}), 5);
    EXPECT_EQ(r.runRootBackground({"touch", marker}, "o"), 0);
    r.setRecord(false);
    const auto rec = r.takeRecords();
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0].argv.back(), marker);
    EXPECT_FALSE(rec[0].background);
    EXPECT_TRUE(rec[1].background);
    EXPECT_EQ(rec[1].outFile, "o");
    EXPECT_FALSE(std::ifstream(marker).good());
    if (geteuid() != 0) {
        EXPECT_EQ(rec[0].argv[0], "sudo");
        EXPECT_EQ(rec[0].argv[1], "-n");
    } else {
        EXPECT_EQ(rec[0].argv[0], "touch");
    }
}
