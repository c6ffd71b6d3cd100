#include "system/PerformanceMonitor.h"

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
