#include "syspriod/SysPrioDaemon.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

namespace nsSysPrio {
namespace {
constexpr size_t kRecord = 36;

int32_t Le32(const uint8_t* p) { return int32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

// Owner of a process or thread id, from its /proc entry.
bool OwnerOf(int32_t id, uid_t& uid) {
    std::ifstream in("/proc/" + std::to_string(id) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 4, "Uid:") == 0) {
            uid = uid_t(std::stoul(line.substr(4)));
            return true;
        }
    }
    return false;
}

bool KnownPolicy(int policy) {
    return policy == SCHED_OTHER || policy == SCHED_FIFO || policy == SCHED_RR || policy == SCHED_BATCH ||
           policy == SCHED_IDLE;
}
}  // namespace

stRequest DecodeRequest(const uint8_t* r) {
    stRequest q;
    q.marker = uint32_t(Le32(r));
    q.target = Le32(r + 4);
    q.command = Le32(r + 8);
    q.value1 = Le32(r + 12);
    q.value2 = Le32(r + 16);
    size_t n = 0;
    while (n < 16 && r[20 + n]) ++n;
    q.name.assign(reinterpret_cast<const char*>(r + 20), n);
    q.outcome = OUTCOME_MALFORMED;
    q.error = 0;
    return q;
}

struct clSysPrioDaemon::stPimpl {
    std::string path;
    uid_t allowedUid;
    int readFd = -1;
    int keepFd = -1;  // our own writer, so the reader never sees end of file
    int wakeFd[2] = {-1, -1};
    std::thread thread;
    mutable std::mutex mutex;
    mutable std::condition_variable cond;
    std::vector<stRequest> requests;
};

clSysPrioDaemon::clSysPrioDaemon(std::string fifoPath, uid_t allowedUid) : m_pimpl(new stPimpl) {
    m_pimpl->path = std::move(fifoPath);
    m_pimpl->allowedUid = allowedUid;
}

clSysPrioDaemon::~clSysPrioDaemon() { Stop(); }

bool clSysPrioDaemon::Start(std::string& error) {
    stPimpl& p = *m_pimpl;
    if (mkfifo(p.path.c_str(), 0600) != 0 && errno != EEXIST) {
        error = "cannot create " + p.path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st;
    if (lstat(p.path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) {
        error = p.path + " is not a FIFO";
        return false;
    }
    p.readFd = open(p.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (p.readFd >= 0) p.keepFd = open(p.path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (p.readFd < 0 || p.keepFd < 0 || pipe2(p.wakeFd, O_CLOEXEC) != 0) {
        error = "cannot open " + p.path + ": " + std::strerror(errno);
        Stop();
        return false;
    }
    p.thread = std::thread([this] {
        stPimpl& q = *m_pimpl;
        uint8_t buf[kRecord];
        size_t have = 0;
        for (;;) {
            pollfd fds[2] = {{q.readFd, POLLIN, 0}, {q.wakeFd[0], POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents) return;
            const ssize_t n = read(q.readFd, buf + have, kRecord - have);
            if (n <= 0) continue;
            have += size_t(n);
            if (have < kRecord) continue;
            have = 0;
            stRequest r = DecodeRequest(buf);
            Handle(r);
            std::lock_guard<std::mutex> lock(q.mutex);
            q.requests.push_back(r);
            q.cond.notify_all();
        }
    });
    return true;
}

void clSysPrioDaemon::Stop() {
    stPimpl& p = *m_pimpl;
    if (p.thread.joinable()) {
        const char c = 0;
        (void)!write(p.wakeFd[1], &c, 1);
        p.thread.join();
    }
    for (int* fd : {&p.readFd, &p.keepFd, &p.wakeFd[0], &p.wakeFd[1]}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    unlink(p.path.c_str());
}

std::vector<stRequest> clSysPrioDaemon::Requests() const {
    std::lock_guard<std::mutex> lock(m_pimpl->mutex);
    return m_pimpl->requests;
}

bool clSysPrioDaemon::WaitForRequests(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_pimpl->mutex);
    return m_pimpl->cond.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return m_pimpl->requests.size() >= count; });
}

emOutcome clSysPrioDaemon::Handle(stRequest& r) const {
    r.error = 0;
    r.outcome = OUTCOME_MALFORMED;
    if (r.marker != 0xFFFFFFFFu || r.target <= 0) return r.outcome;
    const bool priority = r.command == 30 || r.command == 31;
    const bool affinity = r.command == 40 || r.command == 41;
    if (!priority && !affinity) return r.outcome;
    if (priority) {
        if (!KnownPolicy(r.value1)) return r.outcome;
        if (r.value2 < sched_get_priority_min(r.value1) || r.value2 > sched_get_priority_max(r.value1))
            return r.outcome;
    } else if (r.value1 == 0) {
        return r.outcome;
    }
    // A thread handle only means something inside the process that sent it.
    r.outcome = OUTCOME_REFUSED;
    if (r.command == 31 || r.command == 41) return r.outcome;
    uid_t owner;
    if (!OwnerOf(r.target, owner) || owner != m_pimpl->allowedUid) return r.outcome;
    int rc;
    if (priority) {
        sched_param sp = {};
        sp.sched_priority = r.value2;
        rc = sched_setscheduler(r.target, r.value1, &sp);
    } else {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu = 0; cpu < 32; ++cpu)
            if (uint32_t(r.value1) & (1u << cpu)) CPU_SET(cpu, &set);
        rc = sched_setaffinity(r.target, sizeof(set), &set);
    }
    if (rc != 0) {
        r.error = errno;
        r.outcome = OUTCOME_FAILED;
        return r.outcome;
    }
    r.outcome = OUTCOME_APPLIED;
    return r.outcome;
}

}  // namespace nsSysPrio
