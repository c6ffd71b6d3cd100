// A scratch save tree as the working directory and a game clock the test sets.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

#include "common/DateTime.h"
#include "common/Locale.h"
#include "support/TestSupport.h"
#include "system/ProgramEntry.h"

namespace nsGhostTest {

// The static in an inline function is a single value for the whole program, so every source file
// that includes this header shares one clock.
inline unsigned long long& ClockSeconds() {
    static unsigned long long s = 0;
    return s;
}

inline unsigned long long Clock() { return ClockSeconds(); }

// timegm reads the fields as UTC, so the machine's time zone has no effect. The year counts from
// 1900 and the month from 0: June 2026 is stored as 126 and 5.
inline void SetClock(int y, int mo, int d, int h, int mi, int s) {
    std::tm t = {};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    ClockSeconds() = static_cast<unsigned long long>(timegm(&t));
    clLocale::setSystemClock(&Clock);
}

// A negative step works too, as unsigned addition wraps around to the earlier time.
inline void AdvanceClock(long long seconds) { ClockSeconds() += static_cast<unsigned long long>(seconds); }

inline clDateTime Ago(long long seconds) {
    clDateTime t;
    t.addSecond(static_cast<int>(-seconds), 1);
    return t;
}

class clSaveTreeTest : public ::testing::Test {
protected:
    explicit clSaveTreeTest(nsTest::clTempDir::emPlace place = nsTest::clTempDir::ON_DISK)
        : m_dir(place), m_cwd(m_dir.path()) {
        std::ostringstream sink;
        nsProgramEntry::CreateSaveDirectories(sink);
        SetClock(2026, 6, 1, 12, 0, 0);
    }
    ~clSaveTreeTest() override { clLocale::setSystemClock(nullptr); }

    // A missing file and an empty one both count as absent.
    bool Exists(const std::string& rel, int copy) const {
        return !nsTest::ReadFile(m_dir.file((copy ? "save1/" : "save0/") + rel)).empty();
    }
    bool ExistsBoth(const std::string& rel) const { return Exists(rel, 0) && Exists(rel, 1); }
    bool ExistsAny(const std::string& rel) const { return Exists(rel, 0) || Exists(rel, 1); }

    // m_dir must stay declared before m_cwd, which is built from its path and is destroyed before
    // it.
    nsTest::clTempDir m_dir;
    nsTest::clScopedCwd m_cwd;
};

}  // namespace nsGhostTest
