/*
 * Starts, steps and reaps the fibers, each on its own thread. A new thread checks in and parks;
 * each pass of Run then gives the turn to the slots in STATE_WAIT or STATE_RUN and blocks until it
 * comes back. An ended fiber goes through STATE_FINISH and STATE_DESTRUCT before its slot is free
 * again, and its thread is joined before its object is destroyed.
 */
#include "system/FiberManager.h"

#include <cstdio>
#include <cstring>

#include "system/KXJVDeviceLogger.h"

using namespace nsFiber;

clFiberManager::clFiberManager() {
    for (stFiberControl& c : m_fiber) {
        c.thread = 0;
        pthread_mutex_init(&c.mutex, nullptr);
        pthread_cond_init(&c.condition, nullptr);
        c.arg = nullptr;
        c.state = STATE_FREE;
        c.kill = false;
        c.save_state = STATE_FREE;
        c.turn = TURN_MANAGER;
        std::memset(c.storage, 0, sizeof c.storage);
    }
    for (clFiber*& f : m_draw_fiber) f = nullptr;
}

clFiberManager::~clFiberManager() {
    // Parked threads must not outlive the mutexes and conditions they wait on.
    EndAllFibers();
    for (stFiberControl& c : m_fiber) {
        pthread_cond_destroy(&c.condition);
        pthread_mutex_destroy(&c.mutex);
    }
}

void clFiberManager::Run() {
    for (int i = 0; i < FIBER_MAX; ++i) {
        stFiberControl& c = m_fiber[i];
        pthread_mutex_lock(&c.mutex);
        // This copy decides the rest of the visit, so a slot marked below is reaped one pass
        // later. If the fiber in slot 2 kills the running one in slot 5 during pass 10, slot 5 is
        // marked in pass 10 and reaped in pass 11. If it kills slot 1, which was already visited,
        // that happens in passes 11 and 12.
        const int state = c.state;
        if (state == STATE_WAIT || state == STATE_RUN) {
            LeaveGame();
            PassTurn(c, TURN_FIBER);
            EnterGame();
        } else if (state == STATE_FINISH) {
            c.state = STATE_DESTRUCT;
        }
        pthread_mutex_unlock(&c.mutex);
        if (state == STATE_DESTRUCT) {
            // Draw entries point into slot storage, so they go before the object there is
            // destroyed. Entries of other fibers that have ended are dropped along with them.
            for (clFiber*& f : m_draw_fiber) {
                if (!f) continue;
                stFiberControl* fc = f->getFiberControl();
                if (!fc || !IsLive(fc->state)) f = nullptr;
            }
            DestructFiber(i);
        }
    }
}

void clFiberManager::KillAll() {
    const pthread_t self = pthread_self();
    for (stFiberControl& c : m_fiber) {
        pthread_mutex_lock(&c.mutex);
        if (c.state == STATE_RUN || c.state == STATE_SUSPEND) {
            if (c.thread != 0 && pthread_equal(self, c.thread)) {
                pthread_mutex_unlock(&c.mutex);
                KillOwn(c);  // slots after this one are not visited
            }
            c.state = STATE_FINISH;
            c.kill = true;
        }
        pthread_mutex_unlock(&c.mutex);
    }
}

int clFiberManager::SearchFiberControl() const {
    for (int i = 0; i < FIBER_MAX; ++i)
        if (m_fiber[i].state == STATE_FREE) return i;
    return -1;
}

int clFiberManager::GetMember() const {
    int n = 0;
    for (const stFiberControl& c : m_fiber)
        if (c.state != STATE_FREE) ++n;
    return n;
}

void clFiberManager::DestructFiber(int index) {
    if (index < 0 || index >= FIBER_MAX) return;
    stFiberControl& c = m_fiber[index];
    pthread_mutex_lock(&c.mutex);
    if (c.state == STATE_FREE) {
        pthread_mutex_unlock(&c.mutex);
        return;
    }
    // Whatever the thread is parked in, waking it now ends it: a fiber still
    // live here is killed, one never stepped skips its Run.
    c.kill = true;
    // STATE_DESTRUCT is the one state on which threadCheckIn skips Run.
    if (c.state == STATE_WAIT) c.state = STATE_DESTRUCT;
    c.turn = TURN_FIBER;
    pthread_cond_broadcast(&c.condition);
    pthread_mutex_unlock(&c.mutex);
    // The join happens with the mutex released, since the parked thread must take it again to wake
    // and end.
    pthread_join(c.thread, nullptr);
    clFiber* fiber = fiberOf(&c);
    // The name is taken while the object still exists; typeid through the virtual base gives the
    // sequence's own class.
    logSeqName(typeid(*fiber).name(), "destruct");
    fiber->~clFiber();
    pthread_mutex_lock(&c.mutex);
    c.state = STATE_FREE;
    c.turn = TURN_MANAGER;
    pthread_mutex_unlock(&c.mutex);
}

void clFiberManager::EndAllFibers() {
    // All are ended before the first is reaped: a fiber's destructor that
    // kills or waits for another then finds it ended, never still stepping.
    for (stFiberControl& c : m_fiber) {
        pthread_mutex_lock(&c.mutex);
        if (c.state == STATE_RUN || c.state == STATE_SUSPEND) {
            c.state = STATE_FINISH;
            c.kill = true;
        }
        pthread_mutex_unlock(&c.mutex);
    }
    for (int i = 0; i < FIBER_MAX; ++i)
        if (m_fiber[i].state != STATE_FREE) DestructFiber(i);
    for (clFiber*& f : m_draw_fiber) f = nullptr;
}

void clFiberManager::logSeqName(const char* typeName, const char* event) {
    clKXJVDeviceLogger* logger = clKXJVDeviceLogger::getInstance();
    if (!logger) return;
    char name[256];
    std::snprintf(name, sizeof name, "%s::%s", typeName, event);
    logger->SetSeqName(name);
}

int clFiberManager::getOverlapCount() { return GetOverlapCount(); }

bool clFiberManager::prepareSlot(int index) {
    stFiberControl& c = m_fiber[index];
    pthread_mutex_lock(&c.mutex);
    c.state = STATE_WAIT;
    c.kill = false;
    c.arg = nullptr;
    c.turn = TURN_MANAGER;
    pthread_mutex_unlock(&c.mutex);
    return true;
}

void clFiberManager::releaseSlot(stFiberControl& c) {
    pthread_mutex_lock(&c.mutex);
    c.state = STATE_FREE;
    c.turn = TURN_MANAGER;
    pthread_mutex_unlock(&c.mutex);
}

bool clFiberManager::startThread(stFiberControl& c, void* (*entry)(void*)) {
    // Holding the mutex across pthread_create keeps the new thread from checking in before
    // c.thread is written and this thread waits.
    pthread_mutex_lock(&c.mutex);
    c.turn = TURN_FIBER;  // the new thread's move: check in
    if (pthread_create(&c.thread, nullptr, entry, &c) != 0) {
        c.turn = TURN_MANAGER;
        pthread_mutex_unlock(&c.mutex);
        return false;
    }
    LeaveGame();
    while (c.turn == TURN_FIBER) pthread_cond_wait(&c.condition, &c.mutex);
    EnterGame();
    pthread_mutex_unlock(&c.mutex);
    return true;
}

bool clFiberManager::threadCheckIn(stFiberControl* c) {
    pthread_mutex_lock(&c->mutex);
    // This wakes startThread and parks the new thread until its first step or until DestructFiber.
    PassTurn(*c, TURN_MANAGER);
    const bool run = c->state != STATE_DESTRUCT;
    pthread_mutex_unlock(&c->mutex);
    if (run) EnterGame();
    return run;
}

void clFiberManager::threadFinish(stFiberControl* c, bool ran) {
    pthread_mutex_lock(&c->mutex);
    c->state = STATE_FINISH;
    // A thread that skipped Run did not call EnterGame in threadCheckIn, so leaving here would
    // take the count one too low.
    if (ran) LeaveGame();
    c->turn = TURN_MANAGER;
    pthread_cond_broadcast(&c->condition);
    pthread_mutex_unlock(&c->mutex);
}
