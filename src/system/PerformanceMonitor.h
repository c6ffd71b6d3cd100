// clPerformanceMonitor: frame timers and draw counters that the drawing code
// records into and the developer overlay prints. Each frame the current
// values become the last ones; averages are taken over 30 frames.
//
// A timer is started and stopped around its work on a steady clock; repeated
// pairs within one frame add up. The frame step turns the sum into the last
// value, which the overlays, bars and logs read: the whole frame's time in
// seconds. Start and stop allocate nothing and cost two clock reads.
//
// The clock is the processor's time-stamp counter where it runs at one rate
// on every core (a read costs a third of the system's steady clock, which a
// race frame reads twenty times), scaled by a rate measured against the
// steady clock once; elsewhere the steady clock itself.
#pragma once

#include <chrono>
#include <cstdint>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

#include "common/Singleton.h"

class clPerformanceMonitor : public teSingleton<clPerformanceMonitor> {
public:
    enum { TIMER_MAX = 64, COUNT_MAX = 20, AVERAGE_FRAMES = 30 };

    struct stTimer {
        double start = 0.0, current = 0.0, last = 0.0, sum = 0.0, average = 0.0, minimum = 1e9, maximum = 0.0;
    };
    struct stCount {
        int current = 0, last = 0;
    };

    clPerformanceMonitor() = default;

    void addCount(int id) {
        if (id >= 0 && id < COUNT_MAX) ++m_count[id].current;
    }
    // The frame step of the developer extras.
    void frameStep();

    // Seconds from an arbitrary origin, steady.
    static double clock() {
#if defined(__x86_64__) || defined(__i386__)
        const stTickRate& r = tickRate();
        if (r.counter) return double(__rdtsc() - r.origin) * r.secondsPerTick;
#endif
        return steadySeconds();
    }
    static double steadySeconds() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    struct stTickRate {
        bool counter = false;  // false: the steady clock serves
        uint64_t origin = 0;
        double secondsPerTick = 0.0;
    };
    // Measured on first use.
    static const stTickRate& tickRate();
    void start(int id) {
        if (id >= 0 && id < TIMER_MAX) m_timer[id].start = clock();
    }
    void stop(int id) {
        if (id >= 0 && id < TIMER_MAX) m_timer[id].current += clock() - m_timer[id].start;
    }
    // The last whole frame's time of a timer, in seconds; 0 outside 0..63.
    double getLast(int id) const { return id >= 0 && id < TIMER_MAX ? m_timer[id].last : 0.0; }

    int m_frame = 0;
    stTimer m_timer[TIMER_MAX];
    stCount m_count[COUNT_MAX];
    bool m_reset = false;
};

// The frame timers' numbers.
enum emPerformanceTimer {
    PERF_TOTAL = 0,
    PERF_JOB = 1,
    PERF_DRAW = 2,
    PERF_SWAP = 4,
    PERF_SPR_DRAW = 28,
    PERF_APPDRAW = 49,
    PERF_SHADOW = 50,
    PERF_MAP_DRAW_ALL = 51,
    PERF_MAP_DRAW_ALP = 52,
    PERF_CAR_DRAW_OPA = 53,
    PERF_CAR_DRAW_ALP = 54,
    PERF_BLACK_MARK = 55,
    PERF_CAR_EFF_DRAW = 56,
    PERF_DRAW_PARTI = 57,
    PERF_OTHER_CAR = 61,
};

// Times its scope into one timer; nothing without the monitor.
class clPerformanceScope {
public:
    explicit clPerformanceScope(int id) : m_pm(clPerformanceMonitor::getInstance()), m_id(id) {
        if (m_pm) m_pm->start(m_id);
    }
    ~clPerformanceScope() {
        if (m_pm) m_pm->stop(m_id);
    }
    clPerformanceScope(const clPerformanceScope&) = delete;
    clPerformanceScope& operator=(const clPerformanceScope&) = delete;

private:
    clPerformanceMonitor* m_pm;
    int m_id;
};
