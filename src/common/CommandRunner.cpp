#include "common/CommandRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

struct clCommandRunner::stPimpl {
    std::mutex mutex;
    bool record = false;
    int recordStatus = 0;
    std::vector<stRecord> records;
};

namespace {

clCommandRunner::tdArgv RootArgv(const clCommandRunner::tdArgv& argv) {
    if (geteuid() == 0) return argv;
    clCommandRunner::tdArgv out = {"sudo", "-n"};
    out.insert(out.end(), argv.begin(), argv.end());
    return out;
}

pid_t Spawn(const clCommandRunner::tdArgv& argv, const std::string& outFile) {
    if (argv.empty()) return -1;
    std::vector<char*> cargv;
    for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
    cargv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid != 0) return pid;  // parent, or -1
    setpgid(0, 0);
    const int in = open("/dev/null", O_RDONLY);
    if (in >= 0) dup2(in, 0);
    if (!outFile.empty()) {
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0) _exit(126);
        dup2(out, 1);
    }
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    execvp(cargv[0], cargv.data());
    _exit(127);
}

void SleepMs(int ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

}  // namespace

clCommandRunner& clCommandRunner::getInstance() {
    static clCommandRunner instance;
    return instance;
}

clCommandRunner::clCommandRunner() : m_pimpl(new stPimpl) {}
clCommandRunner::~clCommandRunner() = default;

int clCommandRunner::runRoot(const tdArgv& argv, int timeoutMs, const std::string& outFile) {
    const tdArgv full = RootArgv(argv);
    {
        std::lock_guard<std::mutex> l(m_pimpl->mutex);
        if (m_pimpl->record) {
            m_pimpl->records.push_back({full, outFile, false});
            return m_pimpl->recordStatus;
        }
    }
    const pid_t pid = Spawn(full, outFile);
    if (pid < 0) return -1;
    int status = 0;
    for (int waited = 0;; waited += 5) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (r < 0 && errno != EINTR) return -1;
        if (waited >= timeoutMs) {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        SleepMs(5);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

pid_t clCommandRunner::runRootBackground(const tdArgv& argv, const std::string& outFile) {
    const tdArgv full = RootArgv(argv);
    {
        std::lock_guard<std::mutex> l(m_pimpl->mutex);
        if (m_pimpl->record) {
            m_pimpl->records.push_back({full, outFile, true});
            return 0;
        }
    }
    return Spawn(full, outFile);
}

void clCommandRunner::stop(pid_t pid) {
    if (pid <= 0) return;
    {
        std::lock_guard<std::mutex> l(m_pimpl->mutex);
        if (m_pimpl->record) {
            m_pimpl->records.push_back({{"kill", std::to_string(pid)}, "", false});
            return;
        }
    }
    kill(-pid, SIGTERM);
    kill(pid, SIGTERM);
    // Reap our own child; a process of an earlier run is not ours to wait
    // for, so only watch it go.
    int status;
    for (int i = 0; i < 200; ++i) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && kill(pid, 0) != 0)) return;
        SleepMs(5);
    }
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, &status, WNOHANG);
}

pid_t clCommandRunner::startRecorded(const tdArgv& argv, const std::string& pidFile) {
    const pid_t pid = runRootBackground(argv);
    if (pid > 0) {
        std::ofstream f(pidFile, std::ios::trunc);
        f << pid << '\n';
    }
    return pid;
}

void clCommandRunner::stopRecorded(const std::string& pidFile, const std::string& marker) {
    std::ifstream f(pidFile);
    long pid = 0;
    if (!(f >> pid) || pid <= 1) return;
    f.close();
    // The id may have been reused since: stop it only while it is that script.
    std::ifstream cmd("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::stringstream ss;
    ss << cmd.rdbuf();
    if (ss.str().find(marker) != std::string::npos) stop(static_cast<pid_t>(pid));
    std::remove(pidFile.c_str());
}

void clCommandRunner::setRecord(bool record, int status) {
    std::lock_guard<std::mutex> l(m_pimpl->mutex);
    m_pimpl->record = record;
    m_pimpl->recordStatus = status;
}

bool clCommandRunner::isRecord() const {
    std::lock_guard<std::mutex> l(m_pimpl->mutex);
    return m_pimpl->record;
}

std::vector<clCommandRunner::stRecord> clCommandRunner::takeRecords() {
    std::lock_guard<std::mutex> l(m_pimpl->mutex);
    std::vector<stRecord> out;
    out.swap(m_pimpl->records);
    return out;
}
