// A fiber the boot started, held together with its slot. The frame loop
// destroys an ended fiber two passes after it ends (and the test switch kills
// every fiber at once, reaped in slot order), so whether the object may still
// be touched is read from the slot, never from the object itself.
#pragma once

#include <pthread.h>

#include "system/FiberControl.h"

template <class T>
class teBootFiberRef {
public:
    void set(T* fiber) {
        m_fiber = fiber;
        m_control = fiber ? fiber->getFiberControl() : nullptr;
    }
    void reset() { set(nullptr); }
    bool empty() const { return !m_fiber; }
    // Running, suspended or waiting to start.
    bool live() const { return state() != 0 && nsFiber::IsLive(state()); }
    // The object, while its slot still holds it (ended fibers until reaped).
    T* get() const { return state() != 0 && state() != nsFiber::STATE_FREE ? m_fiber : nullptr; }

private:
    int state() const {
        if (!m_control) return 0;
        pthread_mutex_lock(&m_control->mutex);
        const int s = m_control->state;
        pthread_mutex_unlock(&m_control->mutex);
        return s;
    }
    T* m_fiber = nullptr;
    stFiberControl* m_control = nullptr;
};
