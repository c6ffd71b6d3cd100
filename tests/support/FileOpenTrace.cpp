#include "support/FileOpenTrace.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

namespace nsTest {

namespace {

// Mounts whose files a test allows anyway: not watching them spares the
// reader the whole system's /proc traffic.
bool Unwatched(const std::string& mountPoint) {
    for (const char* p : {"/proc", "/sys", "/dev"}) {
        const std::size_t n = std::strlen(p);
        if (mountPoint.compare(0, n, p) == 0 && (mountPoint.size() == n || mountPoint[n] == '/')) return true;
    }
    return false;
}

// Mount points as /proc/self/mountinfo gives them (octal escapes undone).
std::vector<std::string> MountPoints() {
    std::vector<std::string> out;
    std::ifstream in("/proc/self/mountinfo");
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        std::string id, parent, dev, root, point;
        if (!(f >> id >> parent >> dev >> root >> point)) continue;
        std::string plain;
        for (std::size_t i = 0; i < point.size(); ++i) {
            if (point[i] == '\\' && i + 3 < point.size()) {
                plain += char(std::stoi(point.substr(i + 1, 3), nullptr, 8));
                i += 3;
            } else {
                plain += point[i];
            }
        }
        out.push_back(plain);
    }
    return out;
}

// The parent of `pid`, or -1 when it has gone.
pid_t ParentOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The command name may hold spaces and parentheses: the fields follow the last ')'.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    long ppid = -1;
    rest >> state >> ppid;
    return pid_t(ppid);
}

bool WriteAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// The reading side, in a process of its own: the test process stays single-
// threaded for the children it forks. It keeps the opens of its parent's other
// children and, when told to stop, sends them as records "pid\tF|D\tpath\0",
// with "E\twhy\0" first when the trace is incomplete.
class clReader {
public:
    clReader(int fd, pid_t test) : m_fd(fd), m_test(test) {}

    void run(int stopFd, int outFd) {
        for (;;) {
            pollfd p[2] = {{m_fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
            if (poll(p, 2, -1) < 0 && errno != EINTR) fail(std::string("poll: ") + std::strerror(errno));
            if (p[1].revents) break;
            if ((p[0].revents & POLLIN) && !drain()) break;
        }
        // The children have ended: what they opened is queued already, behind
        // whatever the rest of the machine keeps opening.
        if (m_error.empty()) drain(std::chrono::steady_clock::now() + std::chrono::seconds(20));
        std::string out;
        if (!m_error.empty()) out += "E\t" + m_error + '\0';
        for (const auto& r : m_records) out += r;
        WriteAll(outFd, out);
    }

private:
    bool isChild(pid_t pid) {
        auto it = m_children.find(pid);
        if (it != m_children.end()) return it->second;
        // A child is known from its first open, long before it can be reaped.
        return m_children[pid] = ParentOf(pid) == m_test;
    }

    void take(const fanotify_event_metadata& m) {
        if (m.mask & FAN_Q_OVERFLOW) fail("the kernel dropped open events");
        if (m.fd < 0) return;
        struct stat st;
        if (isChild(m.pid) && fstat(m.fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
            char link[64], path[4096];
            std::snprintf(link, sizeof link, "/proc/self/fd/%d", m.fd);
            const ssize_t n = readlink(link, path, sizeof path - 1);
            if (n > 0) {
                // A child that removes its tree at its end removes it before
                // the reader gets there.
                std::string p(path, std::size_t(n));
                const std::string gone = " (deleted)";
                if (p.size() > gone.size() && p.compare(p.size() - gone.size(), gone.size(), gone) == 0)
                    p.resize(p.size() - gone.size());
                m_records.push_back(std::to_string(m.pid) + (S_ISDIR(st.st_mode) ? "\tD\t" : "\tF\t") + p +
                                    '\0');
            }
        }
        close(m.fd);
    }

    // Reads until the queue is empty, or until `until` when it is given;
    // false on an error.
    bool drain(std::chrono::steady_clock::time_point until = {}) {
        // Every queued event becomes a descriptor here when it is read: a small
        // buffer keeps them far below the descriptor limit.
        alignas(fanotify_event_metadata) char buf[4096];
        for (;;) {
            const ssize_t n = read(m_fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) return true;
            if (until != std::chrono::steady_clock::time_point() && std::chrono::steady_clock::now() > until)
                return fail("the open events did not drain");
            if (n <= 0) return fail(std::string("reading open events: ") + std::strerror(errno));
            auto* m = reinterpret_cast<const fanotify_event_metadata*>(buf);
            for (ssize_t left = n; FAN_EVENT_OK(m, left); m = FAN_EVENT_NEXT(m, left)) {
                if (m->vers != FANOTIFY_METADATA_VERSION) return fail("unknown fanotify event version");
                take(*m);
            }
        }
    }

    bool fail(const std::string& why) {
        if (m_error.empty()) m_error = why;
        return false;
    }

    int m_fd;
    pid_t m_test;
    std::string m_error;
    std::vector<std::string> m_records;
    std::unordered_map<pid_t, bool> m_children;  // pid -> a child of the test process
};

}  // namespace

struct clFileOpenTrace::stPimpl {
    pid_t reader = -1;
    int stopFd = -1, outFd = -1;
    bool stopped = false;
    std::string error;
    std::map<pid_t, std::vector<stOpen>> opened;
};

clFileOpenTrace::clFileOpenTrace() : m_pimpl(new stPimpl) {
    stPimpl& p = *m_pimpl;
    // An unlimited queue: a busy machine must not make the trace drop events.
    // The reader's own descriptors open without blocking: a FIFO's writer may
    // be gone by the time its open event is read.
    const int fd = fanotify_init(FAN_CLASS_NOTIF | FAN_CLOEXEC | FAN_NONBLOCK | FAN_UNLIMITED_QUEUE,
                                 O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        p.error = std::string("fanotify_init: ") + std::strerror(errno);
        return;
    }
    for (const std::string& point : MountPoints()) {
        if (Unwatched(point)) continue;
        const int rc =
            fanotify_mark(fd, FAN_MARK_ADD | FAN_MARK_MOUNT, FAN_OPEN | FAN_ONDIR, AT_FDCWD, point.c_str());
        // Other mounts may be pseudo file systems that refuse a mark; the
        // root holds the test's trees and must be watched.
        if (rc != 0 && point == "/") {
            p.error = std::string("fanotify_mark /: ") + std::strerror(errno);
            close(fd);
            return;
        }
    }
    // The stop signal goes over a socket: a reader that has ended already
    // must not raise SIGPIPE in the test.
    int stop[2], out[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, stop) != 0) {
        p.error = std::string("socketpair: ") + std::strerror(errno);
        close(fd);
        return;
    }
    if (pipe2(out, O_CLOEXEC) != 0) {
        p.error = std::string("pipe: ") + std::strerror(errno);
        for (int s : {fd, stop[0], stop[1]}) close(s);
        return;
    }
    const pid_t test = getpid();
    p.reader = fork();
    if (p.reader == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(stop[1]);
        close(out[0]);
        clReader(fd, test).run(stop[0], out[1]);
        _exit(0);
    }
    // The reader holds the only notification descriptor now: the marks go with it.
    for (int s : {fd, stop[0], out[1]}) close(s);
    if (p.reader < 0) {
        p.error = std::string("fork: ") + std::strerror(errno);
        for (int s : {stop[1], out[0]}) close(s);
        return;
    }
    p.stopFd = stop[1];
    p.outFd = out[0];
}

clFileOpenTrace::~clFileOpenTrace() { stop(); }

std::string clFileOpenTrace::error() const { return m_pimpl->error; }

void clFileOpenTrace::stop() {
    stPimpl& p = *m_pimpl;
    if (p.stopped) return;
    p.stopped = true;
    if (p.stopFd >= 0) {
        // A byte, not the close: the children forked since hold this end too.
        while (send(p.stopFd, "s", 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
        }
        close(p.stopFd);
    }
    std::string bytes;
    if (p.outFd >= 0) {
        char buf[65536];
        for (;;) {
            const ssize_t n = read(p.outFd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            bytes.append(buf, std::size_t(n));
        }
        close(p.outFd);
    }
    if (p.reader > 0) {
        int status = 0;
        while (waitpid(p.reader, &status, 0) < 0 && errno == EINTR) {
        }
        if (p.error.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            p.error = "the open-event reader failed";
    }
    std::istringstream records(bytes);
    for (std::string r; std::getline(records, r, '\0');) {
        const std::size_t a = r.find('\t'), b = a == std::string::npos ? a : r.find('\t', a + 1);
        if (r.compare(0, 2, "E\t") == 0) {
            if (p.error.empty()) p.error = r.substr(2);
        } else if (b != std::string::npos) {
            p.opened[pid_t(std::atol(r.c_str()))].push_back({r.substr(b + 1), r[a + 1] == 'D'});
        }
    }
}

std::vector<clFileOpenTrace::stOpen> clFileOpenTrace::opened(pid_t pid) const {
    auto it = m_pimpl->opened.find(pid);
    return it == m_pimpl->opened.end() ? std::vector<stOpen>() : it->second;
}

}  // namespace nsTest
