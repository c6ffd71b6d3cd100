/*
 * Hands a slot's turn between two threads and counts how many threads are in game code. The
 * counters are atomic because fibers of different slots share them while each slot has its own
 * mutex.
 */
#include "system/FiberControl.h"

#include <atomic>

namespace {
// The main thread runs game code from the start.
std::atomic<int> g_active{1};
std::atomic<int> g_overlap{0};
}  // namespace

void nsFiber::PassTurn(stFiberControl& c, int to) {
    c.turn = to;
    pthread_cond_broadcast(&c.condition);
    while (c.turn == to) pthread_cond_wait(&c.condition, &c.mutex);
}

void nsFiber::KillOwn(stFiberControl& c) {
    pthread_mutex_lock(&c.mutex);
    c.state = STATE_FINISH;
    LeaveGame();
    PassTurn(c, TURN_MANAGER);
    pthread_mutex_unlock(&c.mutex);
    pthread_exit(nullptr);
}

void nsFiber::LeaveGame() { --g_active; }

void nsFiber::EnterGame() {
    if (++g_active > 1) ++g_overlap;
}

int nsFiber::GetOverlapCount() { return g_overlap; }
