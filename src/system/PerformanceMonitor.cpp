#include "system/PerformanceMonitor.h"

#include <fstream>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

// An invariant counter keeps its rate through frequency and sleep states and
// is the same on every core.
bool InvariantCounter() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(0x80000000u, &a, &b, &c, &d) || a < 0x80000007u) return false;
    if (!__get_cpuid(0x80000007u, &a, &b, &c, &d)) return false;
    return (d & (1u << 8)) != 0;
#else
    return false;
#endif
}

// The kernel keeps the counter as its own clock only when it found it steady
// and the same on every processor.
bool KernelClockIsTheCounter() {
    std::ifstream f("/sys/devices/system/clocksource/clocksource0/current_clocksource");
    std::string name;
    return f >> name && name == "tsc";
}

clPerformanceMonitor::stTickRate MeasureTickRate() {
    clPerformanceMonitor::stTickRate r;
#if defined(__x86_64__) || defined(__i386__)
    if (!InvariantCounter() || !KernelClockIsTheCounter()) return r;
    // Each end is a counter read between two steady reads, the narrowest of a
    // few tries (a preempted try is wide): over 10 ms the rate is good to a
    // few parts in a million.
    auto stamp = [](double& seconds, uint64_t& ticks) {
        double width = 1e9;
        for (int i = 0; i < 100 && width > 1e-6; ++i) {
            const double before = clPerformanceMonitor::steadySeconds();
            const uint64_t t = __rdtsc();
            const double after = clPerformanceMonitor::steadySeconds();
            if (after - before < width) {
                width = after - before;
                ticks = t;
                seconds = (before + after) * 0.5;
            }
        }
    };
    double s0 = 0, s1 = 0;
    uint64_t t0 = 0, t1 = 0;
    stamp(s0, t0);
    while (clPerformanceMonitor::steadySeconds() - s0 < 0.01) {
    }
    stamp(s1, t1);
    if (t1 <= t0 || s1 <= s0) return r;
    r.counter = true;
    r.origin = t0;
    r.secondsPerTick = (s1 - s0) / double(t1 - t0);
#endif
    return r;
}

}  // namespace

const clPerformanceMonitor::stTickRate& clPerformanceMonitor::tickRate() {
    static const stTickRate rate = MeasureTickRate();
    return rate;
}

void clPerformanceMonitor::frameStep() {
    if (m_reset) {
        m_frame = 0;
        for (stTimer& t : m_timer) t = stTimer();
        for (stCount& c : m_count) c = stCount();
        m_reset = false;
        return;
    }
    for (stTimer& t : m_timer) {
        t.last = t.current;
        t.sum += t.current;
        if (t.current < t.minimum) t.minimum = t.current;
        if (t.current > t.maximum) t.maximum = t.current;
        t.start = t.current = 0.0;
    }
    if (++m_frame >= AVERAGE_FRAMES) {
        for (stTimer& t : m_timer) {
            t.average = t.sum / AVERAGE_FRAMES;
            t.sum = 0.0;
        }
        m_frame = 0;
    }
    for (stCount& c : m_count) {
        c.last = c.current;
        c.current = 0;
    }
}
