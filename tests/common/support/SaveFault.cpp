/*
 * Defines the C library's file calls in the test program itself, so that calls resolve to these
 * versions, which pass them on to the real ones. Each asks Step() first; it counts the call while
 * armed and says whether to fail it. Arm() starts a run and Disarm() returns the count, which a
 * test can use to learn how many points there are to hit. The state is plain static data without
 * locking.
 */
#include "SaveFault.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

bool s_armed = false;
int s_count = 0;
int s_at = -1;
nsSaveFault::emAction s_action = nsSaveFault::ACTION_NONE;
int s_errno = EIO;

// RTLD_NEXT looks for the name after this object in the search order. Calling the function by name
// would end up here again.
template <class F>
F Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// True when this call must fail; never returns when it must kill.
bool Step() {
    if (!s_armed) return false;
    const int n = s_count++;
    if (n != s_at) return false;
    // SIGKILL cannot be caught, so no destructor or buffer flush runs after this point.
    if (s_action == nsSaveFault::ACTION_KILL) raise(SIGKILL);
    if (s_action == nsSaveFault::ACTION_FAIL) {
        errno = s_errno;
        return true;
    }
    return false;
}

}  // namespace

namespace nsSaveFault {

void Arm(int at, emAction action, int error) {
    s_errno = error;
    s_count = 0;
    s_at = at;
    s_action = action;
    // Set last, so no call is counted before the rest is in place.
    s_armed = true;
}

int Disarm() {
    s_armed = false;
    return s_count;
}

}  // namespace nsSaveFault

extern "C" {

ssize_t write(int fd, const void* buf, size_t n) {
    // Looked up once, at the first call.
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    if (Step()) return -1;
    // Halving rounds down, so 5 bytes become 2; a single byte is written whole, as half of it
    // would be a write of nothing.
    if (s_armed && s_action == nsSaveFault::ACTION_SHORT && n > 1) n /= 2;
    if (s_armed && s_action == nsSaveFault::ACTION_LIE && n > 1) {
        const ssize_t r = real(fd, buf, n / 2);
        // A real error is still reported; only success is overstated.
        return r < 0 ? r : static_cast<ssize_t>(n);
    }
    return real(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    if (Step()) return -1;
    if (s_armed && s_action == nsSaveFault::ACTION_SHORT && n > 1) n /= 2;
    if (s_armed && s_action == nsSaveFault::ACTION_LIE && n > 1) {
        const ssize_t r = real(fd, buf, n / 2, at);
        return r < 0 ? r : static_cast<ssize_t>(n);
    }
    return real(fd, buf, n, at);
}

int fdatasync(int fd) {
    static const auto real = Real<int (*)(int)>("fdatasync");
    if (Step()) return -1;
    return real(fd);
}

int fsync(int fd) {
    static const auto real = Real<int (*)(int)>("fsync");
    if (Step()) return -1;
    return real(fd);
}

int close(int fd) {
    static const auto real = Real<int (*)(int)>("close");
    if (Step()) {
        real(fd);  // the descriptor is gone either way, as after a failed close
        // Set after the real close, which may have changed errno.
        errno = EIO;
        return -1;
    }
    return real(fd);
}

int rename(const char* from, const char* to) {
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    // The real rename is not reached, so both names stay as they were.
    if (Step()) return -1;
    return real(from, to);
}

}  // extern "C"
