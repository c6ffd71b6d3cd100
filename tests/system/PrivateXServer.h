// A private Xvfb for tests that move the keyboard focus or send key events:
// the shared display of the test run would let parallel tests steal each
// other's keys. Started on a free display number, stopped with the test.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace nsTest {

class clPrivateXServer {
public:
    // screen: Xvfb's "WxHxD" for screen 0.
    explicit clPrivateXServer(const char* screen = "640x480x24") {
        int fds[2];
        if (pipe(fds) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            // The server ends with the test even when the test dies without
            // running its destructors (a sanitizer halting it).
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                   "+extension", "GLX", "+extension", "XTEST", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (m_pid < 0) {
            close(fds[0]);
            return;
        }
        std::string num;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') num += c;
        close(fds[0]);
        if (num.empty()) return;
        m_display = ":" + num;
        const char* old = std::getenv("DISPLAY");
        if (old) m_old_display = old;
        m_had_display = old != nullptr;
        setenv("DISPLAY", m_display.c_str(), 1);
    }
    ~clPrivateXServer() {
        if (m_had_display) {
            setenv("DISPLAY", m_old_display.c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool ok() const { return !m_display.empty(); }

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::string m_old_display;
    bool m_had_display = false;
};

}  // namespace nsTest
