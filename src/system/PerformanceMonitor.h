// clPerformanceMonitor: frame timers and draw counters that the drawing code
// records into and the developer overlay prints. Each frame the current
// values become the last ones; averages are taken over 30 frames.
#pragma once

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

    int m_frame = 0;
    stTimer m_timer[TIMER_MAX];
    stCount m_count[COUNT_MAX];
    bool m_reset = false;
};
