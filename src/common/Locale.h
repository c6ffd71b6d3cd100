// clLocale: owner of the game clock. The game time is the system clock (whole
// seconds, UTC) moved by the operator's per-field clock offsets, which live in
// the test-mode store; the system clock itself is never changed. A default
// clDateTime reads the game time; setDateTime makes the game time run from a
// wanted time by computing new offsets against the system clock.
#pragma once

#include "common/Singleton.h"

class clClockStore;
class clDateTime;

class clLocale : public teSingleton<clLocale> {
public:
    // Also sets the process locale: messages in Japanese, the rest from the
    // environment.
    clLocale();
    ~clLocale();

    // Mode 0 takes the wanted time to the second; any other mode sets the
    // seconds to 0 now. Without a store nothing is stored and nothing changes.
    void setDateTime(const clDateTime& wanted, int mode);

    // Consecutive frames on which the game time read 2011-01-01 00:00:00.
    static int m_time_count;

    // The store holding the offsets; null while there is none.
    static void setClockStore(clClockStore* store);
    static clClockStore* getClockStore();

    // Seconds since 1970 of the system clock; tests put their own clock here
    // (null restores gettimeofday).
    using tdSystemClock = unsigned long long (*)();
    static void setSystemClock(tdSystemClock clock);
    static unsigned long long getSystemSeconds();
};
