#include "system/PerformanceMonitor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// The timers' clock keeps the steady clock's seconds: a sleep read on both
// lies within the steady reads taken round each of the timer's reads, so a
// rate measured wrongly (or a counter that is not steady) shows however
// loaded the machine is.
TEST(PerformanceMonitorClock, KeepsTheSteadyClocksSeconds) {
    for (int ms : {1, 30, 120}) {
        const double s0 = clPerformanceMonitor::steadySeconds();
        const double c0 = clPerformanceMonitor::clock();
        const double s1 = clPerformanceMonitor::steadySeconds();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        const double s2 = clPerformanceMonitor::steadySeconds();
        const double c1 = clPerformanceMonitor::clock();
        const double s3 = clPerformanceMonitor::steadySeconds();
        const double elapsed = c1 - c0;
        // A rate good to 1e-4 and a few reads' rounding either side.
        EXPECT_GE(elapsed, (s2 - s1) * (1 - 1e-4) - 1e-7) << ms;
        EXPECT_LE(elapsed, (s3 - s0) * (1 + 1e-4) + 1e-7) << ms;
    }
}

TEST(PerformanceMonitorClock, APairAddsItsTimeAndTheFrameStepMakesItTheLast) {
    clPerformanceMonitor pm;
    const double s0 = clPerformanceMonitor::steadySeconds();
    pm.start(PERF_MAP_DRAW_ALL);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    pm.stop(PERF_MAP_DRAW_ALL);
    pm.start(PERF_MAP_DRAW_ALL);
    pm.stop(PERF_MAP_DRAW_ALL);
    const double s1 = clPerformanceMonitor::steadySeconds();
    pm.frameStep();
    EXPECT_GE(pm.m_timer[PERF_MAP_DRAW_ALL].last, 0.005 * (1 - 1e-4));
    EXPECT_LE(pm.m_timer[PERF_MAP_DRAW_ALL].last, (s1 - s0) * (1 + 1e-4));
    EXPECT_EQ(pm.m_timer[PERF_MAP_DRAW_ALL].current, 0.0);
    pm.stop(-1);  // outside the timers: nothing
    pm.start(clPerformanceMonitor::TIMER_MAX);
}

}  // namespace
