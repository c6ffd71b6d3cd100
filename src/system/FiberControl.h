// stFiberControl: one of the 16 fiber slots a sequence runs in. The slot's
// mutex and condition carry the hand-over between the main thread and the
// slot's thread; the sequence object itself lives in the slot's storage.
#pragma once

#include <pthread.h>

#include <cstddef>

namespace nsFiber {
constexpr int FIBER_MAX = 16;
constexpr std::size_t FIBER_STORAGE_SIZE = 204800;
constexpr std::size_t FIBER_STORAGE_ALIGN = 16;

// Slot states, as ASCII letters.
enum emFiberState {
    STATE_FREE = 'N',
    STATE_WAIT = 'W',      // built, thread parked before its first step
    STATE_RUN = 'R',       // stepped once per frame
    STATE_SUSPEND = 'S',   // not stepped
    STATE_FINISH = 'F',    // ended or killed; its thread ends or is about to
    STATE_DESTRUCT = 'D',  // the next manager pass joins and destroys it
};

// Whose move it is on the slot's hand-over; every hand-over wait loops on it.
enum emFiberTurn {
    TURN_MANAGER = 0,  // the main thread, or the thread that started the fiber
    TURN_FIBER = 1,
};
}  // namespace nsFiber

struct stFiberControl {
    pthread_t thread;  // 0 until the slot's first start
    pthread_mutex_t mutex;
    pthread_cond_t condition;
    void* arg;
    int state;  // nsFiber::emFiberState
    bool kill;  // set when another thread killed the fiber
    int save_state;
    int turn;  // nsFiber::emFiberTurn
    alignas(nsFiber::FIBER_STORAGE_ALIGN) unsigned char storage[nsFiber::FIBER_STORAGE_SIZE];
};

namespace nsFiber {
// With the slot mutex held: give the slot's turn to `to` and wait until it
// comes back. A spurious wake-up cannot end the wait.
void PassTurn(stFiberControl& c, int to);

// Debug accounting of the one-runner rule: a thread calls LeaveGame before it
// hands over and EnterGame when it goes on with game code afterwards.
void LeaveGame();
void EnterGame();
int GetOverlapCount();

// The fiber's own kill, on its thread: finished, control back to the manager,
// parked until the slot is reaped, then the thread ends.
[[noreturn]] void KillOwn(stFiberControl& c);

inline bool IsLive(int state) { return state == STATE_WAIT || state == STATE_RUN || state == STATE_SUSPEND; }
}  // namespace nsFiber
