/*
 * Backs the tests with scratch folders, a temporary change of working directory, child processes
 * and whole-file reads and writes. Run forks, the child redirects its streams and execs, and the
 * parent drains both pipes to end of file before it reaps the child. The working directory belongs
 * to the whole process, so nested clScopedCwd objects must end in reverse order. ReadFile and
 * WriteFile report no failure: an unreadable file reads as an empty string.
 */
#include "support/TestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace nsTest {

clTempDir::clTempDir(emPlace place) {
    namespace fs = boost::filesystem;
    // ./test.sh names a tmpfs folder of its own run (RG_MEMORY_TMPDIR), removed
    // with the run: a test killed at its time limit leaves nothing in /dev/shm.
    const char* runShm = std::getenv("RG_MEMORY_TMPDIR");
    const fs::path shm = runShm && *runShm ? fs::path(runShm) : fs::path("/dev/shm");
    const fs::path base = place == IN_MEMORY && fs::is_directory(shm) && ::access(shm.c_str(), W_OK) == 0
                              ? shm
                              : fs::temp_directory_path();
    fs::path p = base / fs::unique_path("racegame-test-%%%%-%%%%-%%%%");
    fs::create_directories(p);
    m_path = p.string();
}

clTempDir::~clTempDir() {
    // The error_code overload does not throw on a failed removal, which would end the program from
    // a destructor.
    boost::system::error_code ec;
    boost::filesystem::remove_all(m_path, ec);
}

clScopedCwd::clScopedCwd(const std::string& dir) {
    char buf[4096];
    if (!getcwd(buf, sizeof buf)) throw std::runtime_error("getcwd failed");
    m_old = buf;
    if (chdir(dir.c_str()) != 0) throw std::runtime_error("chdir failed: " + dir);
}

clScopedCwd::~clScopedCwd() {
    // A destructor cannot report failure, and later relative paths would land in the wrong folder,
    // so the program stops here.
    if (chdir(m_old.c_str()) != 0) std::abort();
}

stRunResult Run(const std::vector<std::string>& argv, const std::string& cwd,
                const std::vector<std::string>& extraEnv) {
    stRunResult r;
    int outPipe[2], errPipe[2];
    // Close-on-exec leaves the new program only the dup2 copies, which do not inherit the flag.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) return r;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const auto& e : extraEnv) env.push_back(e);
    // These arrays point into argv and env, so neither may change from here until execve.
    std::vector<char*> cargv, cenv;
    for (const auto& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
    cargv.push_back(nullptr);
    for (const auto& e : env) cenv.push_back(const_cast<char*>(e.c_str()));
    cenv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) {
        // Status -1: a child that never ran must not read as one that passed.
        r.err = std::string("fork failed: ") + std::strerror(errno);
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
        return r;
    }
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) dup2(devnull, 0);
        // The chdir comes first, so a relative argv[0] is resolved against cwd. Status 126 means
        // the folder failed, 127 the exec.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        execve(cargv[0], cargv.data(), cenv.data());
        _exit(127);
    }
    // While the parent holds a write end, its reads never reach end of file.
    close(outPipe[1]);
    close(errPipe[1]);
    // Both pipes are watched together, since a child blocked on one full pipe would never close
    // the other.
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    char buf[4096];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n <= 0) {
                close(fds[i].fd);
                // poll skips negative descriptors, so the finished pipe drops out.
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? r.out : r.err).append(buf, static_cast<size_t>(n));
            }
        }
    }
    int st = 0;
    pid_t waited;
    while ((waited = waitpid(pid, &st, 0)) < 0 && errno == EINTR) {
    }
    if (waited != pid) return r;
    // A child killed by SIGKILL (9) gives 137.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return r;
}

std::string BinDir() {
    const char* d = std::getenv("RACEGAME_BIN_DIR");
    return d ? d : ".";
}

std::string SourceDir() {
    const char* d = std::getenv("RACEGAME_SOURCE_DIR");
    return d ? d : RACEGAME_SOURCE_DIR_DEFAULT;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool SetPixelDivisor(const std::string& config, int divisor) {
    const std::string key = "RENDER_PIXEL_DIVISOR,";
    std::istringstream in(ReadFile(config));
    std::string text, line;
    bool header = false;
    while (std::getline(in, line)) {
        header = header || line.rfind("Key,Value", 0) == 0;
        // Old divisor lines are dropped, so repeated calls leave one. A file without the header,
        // or an unreadable one, is not written.
        if (line.rfind(key, 0) != 0) text += line + "\n";
    }
    if (!header) return false;
    WriteFile(config, text + key + std::to_string(divisor) + ",flow runs: targets at 1/" +
                          std::to_string(divisor) + " of the layout\n");
    return true;
}

}  // namespace nsTest
