// Network namespaces for the link tests: one per cabinet with a veth end
// named eth0 on a bridge that lives in a namespace of its own, so nothing of
// the host's network is touched and nothing leaves the namespaces. Each
// cabinet runs in a child process that entered its namespace and works in
// its own directory. Everything is removed again, also when a test fails.
#pragma once

#include "support/TestSupport.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace nsNetTest {

inline bool HaveTool(const char* name) {
    for (const char* dir : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"})
        if (access((std::string(dir) + name).c_str(), X_OK) == 0) return true;
    return false;
}

inline bool Sh(const std::vector<std::string>& argv) {
    std::vector<std::string> full = argv;
    full[0] = HaveTool("ip") && argv[0] == "ip" ? "/usr/sbin/ip" : argv[0];
    return nsTest::Run(full).status == 0;
}

// Why namespace tests cannot run here, or "" when they can.
inline std::string NamespaceSkipReason() {
    if (geteuid() != 0) return "network namespace tests need root";
    if (!HaveTool("ip")) return "network namespace tests need ip (iproute2)";
    if (!HaveTool("perl") || !HaveTool("ifconfig") || !HaveTool("route"))
        return "network namespace tests need perl and net-tools";
    return "";
}

class clNamespaceLab {
public:
    // `names` are the namespaces joined to the bridge, each with an eth0.
    explicit clNamespaceLab(int count) {
        removeStale();
        m_prefix = "rgn" + std::to_string(getpid()) + "x";
        m_bridge = m_prefix + "br";
        m_ok = addNamespace(m_bridge);
        m_made.push_back(m_bridge);
        m_ok = m_ok && Sh({"ip", "-n", m_bridge, "link", "add", "br0", "type", "bridge", "mcast_snooping", "0"}) &&
               Sh({"ip", "-n", m_bridge, "link", "set", "br0", "up"});
        for (int i = 0; i < count && m_ok; ++i) add();
    }
    ~clNamespaceLab() {
        for (pid_t pid : m_children) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        // A cabinet killed mid-run leaves its site scripts (and their pings)
        // behind in its namespace; they hold the test's output open, so the
        // test would not end for the runner until they did.
        for (const auto& n : m_made) {
            std::istringstream pids(nsTest::Run({"/usr/sbin/ip", "netns", "pids", n}).out);
            for (long pid = 0; pids >> pid;)
                if (pid > 1) kill(static_cast<pid_t>(pid), SIGKILL);
        }
        for (const auto& n : m_made) Sh({"ip", "netns", "del", n});
    }

    bool ok() const { return m_ok; }
    const std::string& name(int i) const { return m_names.at(i); }

    // Adds a namespace on the bridge; returns its index.
    int add() {
        const int i = static_cast<int>(m_names.size());
        const std::string ns = m_prefix + std::to_string(i);
        const std::string port = "p" + std::to_string(i);
        m_ok = m_ok && addNamespace(ns);
        m_made.push_back(ns);
        m_ok = m_ok &&
               Sh({"ip", "-n", m_bridge, "link", "add", port, "type", "veth", "peer", "name", "eth0", "netns", ns}) &&
               Sh({"ip", "-n", m_bridge, "link", "set", port, "master", "br0", "up"}) &&
               Sh({"ip", "-n", ns, "link", "set", "lo", "up"}) && Sh({"ip", "-n", ns, "link", "set", "eth0", "up"}) &&
               Sh({"ip", "-n", ns, "route", "add", "224.0.0.0/4", "dev", "eth0"});
        m_names.push_back(ns);
        return i;
    }

    bool ip(int i, std::vector<std::string> args) {
        args.insert(args.begin(), {"ip", "-n", name(i)});
        return Sh(args);
    }

    // Runs `body` in a child process inside namespace i with `dir` as its
    // working directory; the child's exit status is body's result.
    pid_t spawn(int i, const std::string& dir, std::function<int()> body) {
        const std::string path = "/run/netns/" + name(i);
        const pid_t pid = fork();
        if (pid == 0) {
            int rc = 99;
            const int fd = open(path.c_str(), O_RDONLY);
            if (fd >= 0 && setns(fd, CLONE_NEWNET) == 0 && chdir(dir.c_str()) == 0) {
                try {
                    rc = body();
                } catch (...) {
                    rc = 98;
                }
            }
            _exit(rc);
        }
        if (pid > 0) m_children.push_back(pid);
        return pid;
    }

    // Waits for a child: its exit status, 128 + signal, or -1 when it did not
    // end in time (then it is killed). A sanitizer build's children run
    // several times slower: they get twice the time.
    int wait(pid_t pid, int seconds) {
        if (nsTest::SanitizerBuild()) seconds *= 2;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                forget(pid);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        forget(pid);
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    // Parallel tests may be the first to use /run/netns at the same moment.
    static bool addNamespace(const std::string& name) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (Sh({"ip", "netns", "add", name})) return true;
            Sh({"ip", "netns", "del", name});
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void forget(pid_t pid) {
        for (auto it = m_children.begin(); it != m_children.end(); ++it)
            if (*it == pid) {
                m_children.erase(it);
                return;
            }
    }
    // Namespaces left by a test process that no longer exists.
    static void removeStale() {
        const nsTest::stRunResult r = nsTest::Run({"/usr/sbin/ip", "netns", "list"});
        std::istringstream in(r.out);
        std::string name;
        while (in >> name) {
            if (name.rfind("rgn", 0) != 0) {
                in.ignore(1 << 20, '\n');
                continue;
            }
            const long pid = std::atol(name.c_str() + 3);
            if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0) Sh({"ip", "netns", "del", name});
            in.ignore(1 << 20, '\n');
        }
    }

    bool m_ok = false;
    std::string m_prefix, m_bridge;
    std::vector<std::string> m_names, m_made;
    std::vector<pid_t> m_children;
};

// Stops the ping and arping helpers a cabinet's site scripts leave running
// (they outlive the cabinet's process, which was killed or has ended).
inline void StopScripts(const std::string& dir) {
    for (const char* f : {"/save0/tmp/pinger.pid", "/save0/tmp/arping.pid"}) {
        std::ifstream in(dir + f);
        long pid = 0;
        if (in >> pid && pid > 1) {
            kill(-static_cast<pid_t>(pid), SIGKILL);
            kill(static_cast<pid_t>(pid), SIGKILL);
        }
    }
}
inline void StopScripts(const std::vector<std::string>& dirs) {
    for (const auto& d : dirs) StopScripts(d);
}

// key value lines written by a cabinet's child process.
class clResultFile {
public:
    explicit clResultFile(const std::string& path) : m_path(path) {}
    void put(const std::string& key, long value) {
        std::ofstream f(m_path, std::ios::app);
        f << key << ' ' << value << '\n';
    }
    std::map<std::string, long> read() const {
        std::map<std::string, long> out;
        std::ifstream f(m_path);
        std::string k;
        long v;
        while (f >> k >> v) out[k] = v;
        return out;
    }

private:
    std::string m_path;
};

}  // namespace nsNetTest
