/*
 * Runs gzip jobs on a thread of its own that polls for work. A job moves the state from free to
 * gzip or ungzip when queued, to end once the worker has run it, and back to free through Reset().
 * The streams pass to the worker as plain pointers, so the caller keeps owning them. Destruction
 * raises an exit flag and joins the thread.
 */
#include "common/GzipASync.h"

#include <pthread.h>
#include <time.h>

#include <cerrno>
#include <thread>

#include "common/Gzip.h"
#include "common/Mutex.h"
#include "common/ThreadConf.h"

namespace {
enum emState { STATE_FREE = 0, STATE_GZIP = 1, STATE_UNGZIP = 2, STATE_END = 3 };
}  // namespace

// The two mutexes are never held together: the job mutex guards the streams,
// the running job and the exit flag; the state mutex guards the state.
struct clGzipASync::stPimpl {
    clMutex jobMutex;
    clMutex stateMutex;
    std::thread thread;
    int state = STATE_FREE;
    std::istream* input = nullptr;
    std::ostream* output = nullptr;
    static inline bool sm_is_exit = false;

    int getState() {
        clScopedMutexLock lock(stateMutex.getPimplReal());
        return state;
    }
    void setState(int s) {
        clScopedMutexLock lock(stateMutex.getPimplReal());
        state = s;
    }

    bool queue(std::istream& in, std::ostream& out, int job) {
        if (getState() != STATE_FREE) return false;
        {
            clScopedMutexLock lock(jobMutex.getPimplReal());
            input = &in;
            output = &out;
        }
        // Set last: a worker that sees the job state then finds both stream pointers in place.
        setState(job);
        return true;
    }

    void threadFunc() {
        unsigned long id = static_cast<unsigned long>(pthread_self());
        nsThreadConf::SetThreadAffinity(nsThreadConf::THREAD_GZIP, &id);
        const timespec period{0, 83333333L};
        for (;;) {
            // A signal that cuts the sleep short starts a whole new period, as the time left is
            // not asked for.
            while (nanosleep(&period, nullptr) != 0 && errno == EINTR) {
            }
            {
                // Ending: a job still queued is not started.
                clScopedMutexLock lock(jobMutex.getPimplReal());
                if (sm_is_exit) return;
            }
            const int s = getState();
            if (s == STATE_GZIP || s == STATE_UNGZIP) {
                {
                    // Held for the whole job, so the destructor, which needs this mutex to raise
                    // the flag, waits until a running job is done.
                    clScopedMutexLock lock(jobMutex.getPimplReal());
                    if (s == STATE_GZIP) {
                        ::Gzip(*input, *output);
                    } else {
                        ::Ungzip(*input, *output);
                    }
                }
                setState(STATE_END);
            }
            clScopedMutexLock lock(jobMutex.getPimplReal());
            if (sm_is_exit) return;
        }
    }
};

clGzipASync::clGzipASync() : m_pimpl(new stPimpl) {
    // The flag is static and stays true after an earlier instance, so it is cleared before the new
    // thread can read it.
    stPimpl::sm_is_exit = false;
    m_pimpl->thread = std::thread([p = m_pimpl.get()] { p->threadFunc(); });
}

clGzipASync::~clGzipASync() {
    {
        clScopedMutexLock lock(m_pimpl->jobMutex.getPimplReal());
        stPimpl::sm_is_exit = true;
    }
    if (m_pimpl->thread.joinable()) m_pimpl->thread.join();
}

bool clGzipASync::GZip(std::istream& in, std::ostream& out) { return m_pimpl->queue(in, out, STATE_GZIP); }

bool clGzipASync::Ungzip(std::istream& in, std::ostream& out) {
    return m_pimpl->queue(in, out, STATE_UNGZIP);
}

bool clGzipASync::IsFree() { return m_pimpl->getState() == STATE_FREE; }

bool clGzipASync::IsEnd() { return m_pimpl->getState() == STATE_END; }

void clGzipASync::Reset() { m_pimpl->setState(STATE_FREE); }
