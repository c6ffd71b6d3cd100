// clCommandRunner: the one way the program starts root shell commands and site
// scripts. Commands are argument vectors (never a string through a shell),
// run as root (directly when the process is root, else through `sudo -n`),
// with a bounded run time; the background form returns the process id. For
// tests it can record the commands instead of running them.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

class clCommandRunner {
public:
    using tdArgv = std::vector<std::string>;

    struct stRecord {
        tdArgv argv;          // as it would run, the root prefix included
        std::string outFile;  // standard output redirected here ("" = inherited)
        bool background = false;
    };

    static clCommandRunner& getInstance();

    // Runs and waits at most `timeoutMs`; standard output goes to `outFile`
    // when given (truncated). The exit status, or -1 when the command could
    // not start, was killed or ran out of time (then it is killed).
    int runRoot(const tdArgv& argv, int timeoutMs = 10000, const std::string& outFile = "");
    // Starts in the background in a process group of its own; -1 on failure.
    pid_t runRootBackground(const tdArgv& argv, const std::string& outFile = "");
    // Stops a process this program started (the group, then the process).
    void stop(pid_t pid);

    // Background starts whose process id is kept in a pid file, so a process
    // left by a crashed run is found again: stopRecorded stops the recorded
    // process only when its command line still names `marker`.
    pid_t startRecorded(const tdArgv& argv, const std::string& pidFile);
    void stopRecorded(const std::string& pidFile, const std::string& marker);

    // Record instead of run: every command is kept and returns `status`
    // (background starts return 0, no process).
    void setRecord(bool record, int status = 0);
    bool isRecord() const;
    std::vector<stRecord> takeRecords();

    ~clCommandRunner();

private:
    clCommandRunner();
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};
