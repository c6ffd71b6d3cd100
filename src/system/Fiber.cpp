/*
 * Lets a sequence hand control back to the frame loop, and lets other code stop, pause or resume
 * it. Each call works on the slot's state under the slot mutex. Only Yield and a fiber's own kill
 * also pass the turn; the other calls change the state and leave it to a later manager pass to act
 * on it.
 */
#include "system/Fiber.h"

#include <pthread.h>

#include "system/FiberControl.h"

using namespace nsFiber;

namespace {
bool IsOwnThread(const stFiberControl& c) { return pthread_equal(pthread_self(), c.thread) != 0; }
}  // namespace

void clFiber::Yield() {
    stFiberControl& c = *m_control;
    pthread_mutex_lock(&c.mutex);
    c.save_state = c.state;
    // The first step runs in STATE_WAIT; the fiber counts as running from its first Yield on.
    if (c.state == STATE_WAIT) c.state = STATE_RUN;
    LeaveGame();
    PassTurn(c, TURN_MANAGER);
    const bool end = c.state == STATE_FINISH || c.state == STATE_DESTRUCT || c.kill;
    if (end) c.state = STATE_FINISH;
    pthread_mutex_unlock(&c.mutex);
    // A killed fiber is woken only to be reaped: the main thread waits in the
    // join meanwhile, so ending here runs no game code beside it.
    if (end) pthread_exit(nullptr);
    EnterGame();
}

void clFiber::Kill() {
    if (!m_control) return;
    stFiberControl& c = *m_control;
    pthread_mutex_lock(&c.mutex);
    if (c.state != STATE_RUN && c.state != STATE_SUSPEND) {
        pthread_mutex_unlock(&c.mutex);
        return;
    }
    if (IsOwnThread(c)) {
        // KillOwn takes the mutex itself and does not return, so the lock is released first.
        pthread_mutex_unlock(&c.mutex);
        KillOwn(c);
    }
    c.state = STATE_FINISH;
    c.kill = true;
    pthread_mutex_unlock(&c.mutex);
}

bool clFiber::IsKilled() const {
    if (!m_control) return true;
    pthread_mutex_lock(&m_control->mutex);
    const bool live = IsLive(m_control->state);
    pthread_mutex_unlock(&m_control->mutex);
    return !live;
}

bool clFiber::Suspend() {
    if (!m_control) return false;
    stFiberControl& c = *m_control;
    pthread_mutex_lock(&c.mutex);
    const bool ok = c.state == STATE_RUN || c.state == STATE_WAIT;
    if (ok) {
        c.save_state = c.state;
        c.state = STATE_SUSPEND;
    }
    pthread_mutex_unlock(&c.mutex);
    return ok;
}

bool clFiber::Resume() {
    if (!m_control) return false;
    stFiberControl& c = *m_control;
    pthread_mutex_lock(&c.mutex);
    const bool ok = c.state == STATE_SUSPEND;
    // A fiber suspended before its first Yield also comes back as running; the manager steps both
    // states alike.
    if (ok) c.state = STATE_RUN;
    pthread_mutex_unlock(&c.mutex);
    return ok;
}
