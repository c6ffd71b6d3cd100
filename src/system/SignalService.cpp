#include "system/SignalService.h"

#include <pthread.h>
#include <sys/time.h>
#include <time.h>

#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <map>

#include "system/AppSystem.h"

namespace {
constexpr long kPeriodNs = 16666666;
constexpr long kMinSleepNs = 12500000;

// Key mutexes the calling thread holds; the lock order forbids taking the
// service mutex on top of one.
thread_local int tl_keysHeld = 0;

std::atomic<clSignalService::tdSleep> s_sleep{nanosleep};

double WallSeconds() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
}
}  // namespace

class clSignalService::clFunction {
public:
    clFunction(void (*f)(void*), void* a) : function(f), argument(a) { pthread_mutex_init(&mutex, nullptr); }
    ~clFunction() { pthread_mutex_destroy(&mutex); }
    clFunction(const clFunction&) = delete;
    clFunction& operator=(const clFunction&) = delete;

    void (*function)(void*);
    void* argument;
    pthread_mutex_t mutex;
};

class clSignalService::clPimpl {
public:
    pthread_t thread{};
    pthread_mutex_t mutex;
    pthread_cond_t condition;
    std::map<int, std::unique_ptr<clFunction>> callbacks;
    int nextKey = 0;
    bool handOverRequest = false;
    bool exitRequest = false;
    // Hand-over predicates: the service thread bumps parkSeq when it parks for a
    // requester and stays parked until releaseSeq moves, so a spurious wake-up
    // never ends a hand-over on either side.
    std::uint64_t parkSeq = 0;
    std::uint64_t releaseSeq = 0;

    clFunction* find(int key) {
        auto it = callbacks.find(key);
        return it == callbacks.end() ? nullptr : it->second.get();
    }
};

clSignalService::clSignalService() : m_pimpl(new clPimpl) {
    pthread_mutex_init(&m_pimpl->mutex, nullptr);
    pthread_cond_init(&m_pimpl->condition, nullptr);
}

bool clSignalService::create() {
    if (getInstance()) return true;
    clSignalService* s = new clSignalService;
    pthread_create(&s->m_pimpl->thread, nullptr, &clSignalService::signalThreadFunction, s);
    pthread_mutex_lock(&s->m_pimpl->mutex);
    s->handOverBegin();
    s->handOverEnd();
    return true;
}

clSignalService::~clSignalService() {
    pthread_mutex_lock(&m_pimpl->mutex);
    m_pimpl->exitRequest = true;
    pthread_mutex_unlock(&m_pimpl->mutex);
    pthread_join(m_pimpl->thread, nullptr);
    m_pimpl->callbacks.clear();
    pthread_cond_destroy(&m_pimpl->condition);
    pthread_mutex_destroy(&m_pimpl->mutex);
}

// Called with the service mutex held; returns with it held and the service
// thread parked at the top of a tick.
void clSignalService::handOverBegin() {
    assert(tl_keysHeld == 0 && "service mutex taken while holding a key mutex");
    m_pimpl->handOverRequest = true;
    const std::uint64_t seen = m_pimpl->parkSeq;
    while (m_pimpl->parkSeq == seen) pthread_cond_wait(&m_pimpl->condition, &m_pimpl->mutex);
}

void clSignalService::handOverEnd() {
    m_pimpl->handOverRequest = false;
    ++m_pimpl->releaseSeq;
    pthread_mutex_unlock(&m_pimpl->mutex);
    pthread_cond_broadcast(&m_pimpl->condition);
}

void clSignalService::add(void (*function)(void*), void* argument, int* key) {
    pthread_mutex_lock(&m_pimpl->mutex);
    handOverBegin();
    const int k = m_pimpl->nextKey++;
    m_pimpl->callbacks[k].reset(new clFunction(function, argument));
    if (key) *key = k;
    handOverEnd();
}

void clSignalService::del(int key) {
    pthread_mutex_lock(&m_pimpl->mutex);
    handOverBegin();
    m_pimpl->callbacks.erase(key);
    handOverEnd();
}

// The map changes only inside a hand-over made by the thread that also calls
// these, so reading it here without the service mutex is safe.
void clSignalService::lockFromKey(int key) {
    if (clFunction* f = m_pimpl->find(key)) {
        pthread_mutex_lock(&f->mutex);
        ++tl_keysHeld;
    }
}

void clSignalService::unlockFromKey(int key) {
    if (clFunction* f = m_pimpl->find(key)) {
        --tl_keysHeld;
        pthread_mutex_unlock(&f->mutex);
    }
}

void clSignalService::lock() {
    assert(tl_keysHeld == 0 && "service mutex taken while holding a key mutex");
    pthread_mutex_lock(&m_pimpl->mutex);
}

void clSignalService::unlock() { pthread_mutex_unlock(&m_pimpl->mutex); }

void clSignalService::enterCriticalSection() {
    pthread_mutex_lock(&m_pimpl->mutex);
    handOverBegin();
}

void clSignalService::exitCriticalSection() { handOverEnd(); }

void clSignalService::signal() { pthread_cond_signal(&m_pimpl->condition); }

void clSignalService::wait() { pthread_cond_wait(&m_pimpl->condition, &m_pimpl->mutex); }

void* clSignalService::signalThreadFunction(void* service) {
    unsigned long id = static_cast<unsigned long>(pthread_self());
    nsThreadConf::SetThreadAffinity(nsThreadConf::THREAD_SERVICE, &id);
    static_cast<clSignalService*>(service)->signalFunction();
    return nullptr;
}

void clSignalService::setSleep(tdSleep sleep) { s_sleep = sleep ? sleep : nanosleep; }

long clSignalService::nextSleepNs(double t0, double t1) {
    // Only the fraction of a second counts, so a tick stalled past a whole
    // second is treated like a short one.
    const float elapsed = static_cast<float>(t1 - t0);
    const float fraction = elapsed - static_cast<float>(static_cast<int>(elapsed));
    const int ns = static_cast<int>(fraction * 1e9f);
    long next = kPeriodNs - ns;
    if (next > kPeriodNs) next = kPeriodNs;  // the clock went back
    if (next <= kMinSleepNs) next = kMinSleepNs;
    return next;
}

void clSignalService::signalFunction() {
    clPimpl& p = *m_pimpl;
    timespec request{0, kPeriodNs};
    for (;;) {
        timespec remain{};
        while (s_sleep.load()(&request, &remain) != 0 && errno == EINTR) request = remain;

        const double t0 = WallSeconds();
        pthread_mutex_lock(&p.mutex);
        if (p.handOverRequest) {
            ++p.parkSeq;
            pthread_cond_broadcast(&p.condition);
            const std::uint64_t released = p.releaseSeq;
            while (p.releaseSeq == released) pthread_cond_wait(&p.condition, &p.mutex);
        }
        if (p.exitRequest) {
            pthread_mutex_unlock(&p.mutex);
            return;
        }
        for (auto& entry : p.callbacks) entry.second->function(entry.second->argument);
        pthread_mutex_unlock(&p.mutex);
        const double t1 = WallSeconds();

        request.tv_sec = 0;
        request.tv_nsec = nextSleepNs(t0, t1);
    }
}
