/* A scripted output plug-in for the sound core's device tests: pcmdrv_wait
   answers from a queue the test fills (0 after its timeout when the queue is
   empty), every written block is kept, and the calls are counted. The test
   reaches the controls through dlsym on the same library. */
#define _GNU_SOURCE
#include <pthread.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#define EXPORT __attribute__((visibility("default")))
/* Writes beyond this number are still counted, but their contents are not kept. */
#define MAX_BLOCKS 64
/* Size of a kept block in 32-bit words. pcmdrv_write copies this much whatever frame count it is
   given, so the caller's buffer must hold at least 1536 words, or 6144 bytes. */
#define BLOCK_WORDS (256 * 6)

typedef struct {
    uint32_t vol[16][2];
    uint32_t max[16];
    uint32_t flag[16];
} stHwmp;

static pthread_mutex_t s_mutex = PTHREAD_MUTEX_INITIALIZER;
/* Serves both the loop waiting for answers and the tests waiting for turns. Signals are therefore
   broadcasts, and each waiter checks its own condition again after waking. */
static pthread_cond_t s_cond = PTHREAD_COND_INITIALIZER;
/* A ring: head and tail only count up and are reduced modulo 256 on access, and equal values mean
   empty. No more than 256 answers may be pending, or the oldest is overwritten. */
static int s_queue[256];
static int s_head, s_tail;
static int s_writes, s_starts, s_turns, s_waits, s_terms;
static int s_writeFrames;
static int32_t s_blocks[MAX_BLOCKS][BLOCK_WORDS];
static int s_waitTid;
/* Starting at -1 lets stub_drain return at once when no answer was ever queued, since 0 turns is
   already more than -1. */
static int s_answerTurn = -1; /* the turn that took the last answer */
static uint32_t s_applied[16][2];
static int s_appliedCount[16];
static char s_card[64], s_pcm[64];
static int s_args[5];

/* Turns a timeout into the absolute real-time clock value that pthread_cond_timedwait expects by
   default. With 1500 ms and 700000000 ns on the clock, one second is added and the nanoseconds
   reach 1200000000, which becomes another second and 200000000. */
static void deadline(struct timespec* ts, int ms) {
    clock_gettime(CLOCK_REALTIME, ts);
    ts->tv_sec += ms / 1000;
    ts->tv_nsec += (long)(ms % 1000) * 1000000L;
    if (ts->tv_nsec >= 1000000000L) {
        ts->tv_sec += 1;
        ts->tv_nsec -= 1000000000L;
    }
}

EXPORT int pcmdrv_init(const char* card, const char* pcm, int channels, int bits, int rate, int period,
                       stHwmp* state) {
    if (getenv("STUB_PCMDRV_INIT_FAIL")) return -1;
    /* At most 63 characters are copied into the zeroed static array, so its last byte stays zero
       and ends the string. */
    strncpy(s_card, card, sizeof(s_card) - 1);
    strncpy(s_pcm, pcm, sizeof(s_pcm) - 1);
    s_args[0] = channels;
    s_args[1] = bits;
    s_args[2] = rate;
    s_args[3] = period;
    memset(state, 0, sizeof(*state));
    state->max[0] = 100;
    state->vol[0][0] = state->vol[0][1] = 90;
    return 0;
}

EXPORT int pcmdrv_term(const char* card) {
    (void)card;
    pthread_mutex_lock(&s_mutex);
    s_terms++;
    pthread_mutex_unlock(&s_mutex);
    return 0;
}

EXPORT int pcmdrv_wait(int timeoutMs) {
    struct timespec ts;
    int answer = 0;
    /* Computed before the lock is taken, so time spent waiting for the mutex counts towards the
       timeout. */
    deadline(&ts, timeoutMs);
    pthread_mutex_lock(&s_mutex);
    s_waitTid = (int)syscall(SYS_gettid);
    s_waits++;
    while (s_head == s_tail) {
        if (pthread_cond_timedwait(&s_cond, &s_mutex, &ts) != 0) break;
    }
    /* The queue is checked again rather than the wait result, so an answer that arrives just as
       the time runs out is still taken. */
    if (s_head != s_tail) {
        answer = s_queue[s_head++ % 256];
        /* Remembers the number of turns finished so far. An answer taken at 4 is dealt with once
           s_turns reaches 5. */
        s_answerTurn = s_turns;
    }
    pthread_mutex_unlock(&s_mutex);
    return answer;
}

EXPORT int pcmdrv_start(void) {
    pthread_mutex_lock(&s_mutex);
    s_starts++;
    pthread_mutex_unlock(&s_mutex);
    return 0;
}

EXPORT int pcmdrv_write(const void* frames, int count) {
    pthread_mutex_lock(&s_mutex);
    if (s_writes < MAX_BLOCKS) memcpy(s_blocks[s_writes], frames, sizeof(s_blocks[0]));
    s_writes++;
    s_writeFrames = count;
    pthread_mutex_unlock(&s_mutex);
    return 0;
}

EXPORT int pcmdrv_mixup(stHwmp* state) {
    pthread_mutex_lock(&s_mutex);
    for (int i = 0; i < 16; ++i) {
        /* The acquire load makes volumes written before a releasing store of the flag visible
           here. Clearing the flag afterwards lets one request be applied and counted only once. */
        if (__atomic_load_n(&state->flag[i], __ATOMIC_ACQUIRE)) {
            s_applied[i][0] = state->vol[i][0];
            s_applied[i][1] = state->vol[i][1];
            s_appliedCount[i]++;
            __atomic_store_n(&state->flag[i], 0, __ATOMIC_RELAXED);
        }
    }
    /* Counted after the volumes are taken over and under the same lock, so a test that has waited
       for this turn sees them. */
    s_turns++;
    pthread_cond_broadcast(&s_cond);
    pthread_mutex_unlock(&s_mutex);
    return 0;
}

#ifndef STUB_NO_MIXSTS
/* Building with STUB_NO_MIXSTS leaves this symbol out, so looking it up with dlsym finds nothing. */
EXPORT int pcmdrv_mixsts(int slot) { return slot == 0 ? 1 : 0; }
#endif

/* Test controls. */
EXPORT void stub_push_wait(int answer) {
    pthread_mutex_lock(&s_mutex);
    s_queue[s_tail++ % 256] = answer;
    pthread_cond_broadcast(&s_cond);
    pthread_mutex_unlock(&s_mutex);
}

/* Waits until the loop has finished `turns` turns in all; 1 when it did. */
EXPORT int stub_wait_turns(int turns, int timeoutMs) {
    struct timespec ts;
    int ok = 1;
    deadline(&ts, timeoutMs);
    pthread_mutex_lock(&s_mutex);
    while (s_turns < turns) {
        if (pthread_cond_timedwait(&s_cond, &s_mutex, &ts) != 0) {
            /* A timed-out wait may still have seen the last turn finish, so the result comes from
               the counter. */
            ok = s_turns >= turns;
            break;
        }
    }
    pthread_mutex_unlock(&s_mutex);
    return ok;
}

/* Waits until every queued answer has been taken and its turn finished. */
EXPORT int stub_drain(int timeoutMs) {
    struct timespec ts;
    int ok = 1;
    deadline(&ts, timeoutMs);
    pthread_mutex_lock(&s_mutex);
    /* An empty queue is not enough: the loop may have taken the last answer and still be working
       on it, so its turn must have ended too. */
    while (s_head != s_tail || s_turns <= s_answerTurn) {
        if (pthread_cond_timedwait(&s_cond, &s_mutex, &ts) != 0) {
            ok = s_head == s_tail && s_turns > s_answerTurn;
            break;
        }
    }
    pthread_mutex_unlock(&s_mutex);
    return ok;
}

EXPORT int stub_counter(const char* name) {
    /* Stays -1 for a name not in the list, so a misspelt counter does not read as 0. */
    int v = -1;
    pthread_mutex_lock(&s_mutex);
    if (!strcmp(name, "writes")) v = s_writes;
    else if (!strcmp(name, "starts")) v = s_starts;
    else if (!strcmp(name, "turns")) v = s_turns;
    else if (!strcmp(name, "waits")) v = s_waits;
    else if (!strcmp(name, "terms")) v = s_terms;
    else if (!strcmp(name, "writeFrames")) v = s_writeFrames;
    else if (!strcmp(name, "waitTid")) v = s_waitTid;
    else if (!strcmp(name, "channels")) v = s_args[0];
    else if (!strcmp(name, "bits")) v = s_args[1];
    else if (!strcmp(name, "rate")) v = s_args[2];
    else if (!strcmp(name, "period")) v = s_args[3];
    pthread_mutex_unlock(&s_mutex);
    return v;
}

EXPORT const char* stub_text(const char* name) { return !strcmp(name, "card") ? s_card : s_pcm; }

/* Returns a pointer into the static storage without locking, so read a block only after waiting
   for the turn that wrote it. */
EXPORT const int32_t* stub_block(int index) { return index < MAX_BLOCKS ? s_blocks[index] : NULL; }

EXPORT int stub_applied(int slot, uint32_t* left, uint32_t* right) {
    pthread_mutex_lock(&s_mutex);
    int n = s_appliedCount[slot];
    *left = s_applied[slot][0];
    *right = s_applied[slot][1];
    pthread_mutex_unlock(&s_mutex);
    return n;
}
