/*
 * Turns priority and affinity requests into fixed-size records and writes them to a FIFO read by
 * another process. The setters differ only in target, command and values; each ends in
 * send_command, which builds the record, copies the path and then opens, writes and closes the
 * FIFO for that one request. The throttle variants first map a level to a priority of the chosen
 * policy. The path is the only state kept between calls.
 */
#include "sound/core/SysPrio.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

namespace {
// Guards s_fifoPath. Readers take a copy under the lock, so it is not held while the FIFO is
// opened and written.
std::mutex s_pathMutex;
std::string s_fifoPath = "/var/syspriod/pipe";

// Storing byte by byte fixes the record's layout whatever the host's byte order: command 30
// becomes 1E 00 00 00.
void PutLe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
}  // namespace

void sysprio_set_fifo_path(const std::string& path) {
    std::lock_guard<std::mutex> lock(s_pathMutex);
    s_fifoPath = path;
}

std::string sysprio_get_fifo_path() {
    std::lock_guard<std::mutex> lock(s_pathMutex);
    return s_fifoPath;
}

void sysprio_build_request(uint8_t out[SYSPRIO_REQUEST_SIZE], int32_t target, int32_t command, int32_t value1,
                           int32_t value2, const char* name) {
    // Clearing first lets the name loop stop early: bytes 20 to 35 stay zero after a short name or
    // for a null one.
    std::memset(out, 0, SYSPRIO_REQUEST_SIZE);
    PutLe32(out, SYSPRIO_MARKER);
    PutLe32(out + 4, uint32_t(target));
    PutLe32(out + 8, uint32_t(command));
    PutLe32(out + 12, uint32_t(value1));
    PutLe32(out + 16, uint32_t(value2));
    // At most 16 bytes, zero-filled; a 16-byte name carries no terminator.
    for (int i = 0; name && i < 16 && name[i]; ++i) out[20 + i] = uint8_t(name[i]);
}

int send_command(int32_t target, int32_t command, int32_t value1, int32_t value2, const char* name) {
    uint8_t record[SYSPRIO_REQUEST_SIZE];
    sysprio_build_request(record, target, command, value1, value2, name);
    const std::string path = sysprio_get_fifo_path();
    // Non-blocking: without a reader the open fails at once instead of waiting.
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_DSYNC | O_CLOEXEC);
    if (fd < 0) return -1;
    // A pipe write this small is atomic under POSIX, so records from several threads do not mix.
    // With O_NONBLOCK a full pipe fails here, giving -2, rather than stalling the caller.
    const ssize_t n = write(fd, record, sizeof(record));
    close(fd);
    return n == SYSPRIO_REQUEST_SIZE ? 0 : -2;
}

int sysprio_set_process_priority(int32_t pid, int policy, int priority, const char* name) {
    return send_command(pid, SYSPRIO_SET_PROCESS_PRIORITY, policy, priority, name);
}

int sysprio_set_thread_priority(uintptr_t thread, int policy, int priority, const char* name) {
    return send_command(int32_t(thread), SYSPRIO_SET_THREAD_PRIORITY, policy, priority, name);
}

void sysprio_set_my_priority(int policy, int priority, const char* name) {
    sysprio_set_process_priority(sysprio_get_my_tid(), policy, priority, name);
}

int sysprio_priority_from_level(int policy, float level) {
    // Written as a negated test so that NaN also becomes 0; converting NaN to int below would be
    // undefined.
    if (!(level >= 0.0f)) level = 0.0f;
    if (level > 1.0f) level = 1.0f;
    const int lo = sched_get_priority_min(policy), hi = sched_get_priority_max(policy);
    // The fraction is cut off, so only level 1 reaches the top. With Linux's 1..99 for SCHED_FIFO,
    // 0.75 gives 1 + int(73.5) = 74.
    return lo + int(float(hi - lo) * level);
}

int sysprio_set_process_priority_throttle(int32_t pid, int policy, float level, const char* name) {
    return sysprio_set_process_priority(pid, policy, sysprio_priority_from_level(policy, level), name);
}

int sysprio_set_thread_priority_throttle(uintptr_t thread, int policy, float level, const char* name) {
    return sysprio_set_thread_priority(thread, policy, sysprio_priority_from_level(policy, level), name);
}

// A thread raises itself: the request names its own kernel id, which the
// daemon can apply to that thread alone.
int sysprio_set_my_priority_throttle(int policy, float level, const char* name) {
    return sysprio_set_process_priority_throttle(sysprio_get_my_tid(), policy, level, name);
}

int sysprio_set_process_affinity(int32_t pid, uint32_t mask, const char* name) {
    // The cast keeps the mask's bits: CPU 31 makes value1 negative, but the record holds the same
    // four bytes.
    return send_command(pid, SYSPRIO_SET_PROCESS_AFFINITY, int32_t(mask), 0, name);
}

int sysprio_set_thread_affinity(uintptr_t thread, uint32_t mask, const char* name) {
    return send_command(int32_t(thread), SYSPRIO_SET_THREAD_AFFINITY, int32_t(mask), 0, name);
}

int sysprio_set_my_affinity(uint32_t mask, const char* name) {
    // Names the process id, whereas the sysprio_set_my_priority functions name the calling
    // thread's id.
    return sysprio_set_process_affinity(sysprio_get_my_pid(), mask, name);
}

int32_t sysprio_get_my_pid() { return int32_t(getpid()); }

int32_t sysprio_get_my_tid() { return int32_t(syscall(SYS_gettid)); }
