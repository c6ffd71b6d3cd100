/*
 * Tests the game clock, which is the system clock plus field-by-field offsets kept in a store. A
 * fake clock and a fake store replace the real ones, so a test sets the system time, changes the
 * setting or the offsets, and reads the game time through a default-constructed clDateTime. Clock
 * and store are static in clLocale and have to be reset after each test. Reading is not free of
 * effects: around the end of February it can change the stored day offset.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "common/ClockStore.h"
#include "common/DateTime.h"
#include "common/Locale.h"

namespace {

// A global, because the clock hook is a plain function pointer and can carry no state. It keeps
// its value between tests, so those that use the fake clock set it first.
unsigned long long s_now = 0;
unsigned long long FakeClock() { return s_now; }

void SetSystem(int y, int mo, int d, int h, int mi, int s) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    // timegm() reads the fields as UTC, so the results do not depend on the machine's time zone.
    s_now = static_cast<unsigned long long>(timegm(&t));
}

struct stFields {
    int y, mo, d, h, mi, s;
};

stFields Fields(const clDateTime& t) {
    return {t.getYear(),
            t.getMonth(),
            t.getDay(),
            static_cast<int>(t.getHour()),
            static_cast<int>(t.getMinute()),
            static_cast<int>(t.getSecond())};
}

// EXPECT_EQ needs this comparison and uses the output operator below to print readable dates when
// a check fails.
bool operator==(const stFields& a, const stFields& b) {
    return a.y == b.y && a.mo == b.mo && a.d == b.d && a.h == b.h && a.mi == b.mi && a.s == b.s;
}

std::ostream& operator<<(std::ostream& out, const stFields& f) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", f.y, f.mo, f.d, f.h, f.mi, f.s);
    return out << buf;
}

// Constructs a new clDateTime per call, so each call is a fresh reading of the clock with any
// effect that has on the store.
stFields GameTime() { return Fields(clDateTime()); }

// The getters hand out the arrays themselves, so the locale writes straight into them and a test
// can plant offsets without a setting. The order is year, month, day, hour, minute, second and a
// seventh value.
class clFakeStore : public clClockStore {
public:
    int offset[7] = {};
    int wanted[7] = {};
    clDateTime setTime{2011, 1, 1, 0, 0, 0, 0, 0};
    int saves = 0;
    int* getClockOffset() override { return offset; }
    int* getClockWanted() override { return wanted; }
    clDateTime* getClockSetTime() override { return &setTime; }
    int SaveClockDifference() override {
        ++saves;
        return 0;
    }
};

class LocaleTest : public testing::Test {
protected:
    // m_locale is already constructed when this body runs and has made itself the instance that
    // getInstance() returns.
    LocaleTest() { clLocale::setSystemClock(&FakeClock); }
    // The static store pointer must be cleared before m_store is destroyed, or later readings
    // would go through a dangling pointer. A null clock brings back the real one.
    ~LocaleTest() override {
        clLocale::setClockStore(nullptr);
        clLocale::setSystemClock(nullptr);
    }
    clLocale m_locale;
    clFakeStore m_store;
};

TEST_F(LocaleTest, WithoutAStoreTheGameTimeIsTheSystemTime) {
    EXPECT_EQ(clLocale::getInstance(), &m_locale);
    EXPECT_EQ(clLocale::m_time_count, 0);
    SetSystem(2011, 5, 1, 10, 20, 30);
    // The parentheses stop the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(GameTime(), (stFields{2011, 5, 1, 10, 20, 30}));
    // Outside the window it wraps, it is not pinned.
    SetSystem(2009, 3, 4, 5, 6, 7);
    // The year goes to the other end of the window, not round by the distance: 2009 gives 2099,
    // not 2098. The other fields stay.
    EXPECT_EQ(GameTime(), (stFields{2099, 3, 4, 5, 6, 7}));
    SetSystem(2100, 3, 15, 1, 2, 3);
    EXPECT_EQ(GameTime(), (stFields{2011, 3, 15, 1, 2, 3}));

    // A setting without a store changes nothing.
    SetSystem(2011, 6, 15, 12, 0, 45);
    m_locale.setDateTime(clDateTime(2012, 3, 10, 8, 30, 0, 0, 0), 0);
    EXPECT_EQ(GameTime(), (stFields{2011, 6, 15, 12, 0, 45}));
    EXPECT_EQ(m_store.saves, 0);
}

TEST_F(LocaleTest, RealClockReadsWholeSeconds) {
    clLocale::setSystemClock(nullptr);
    const clDateTime now;
    EXPECT_EQ(now.getMilliSecond(), 0);
    EXPECT_EQ(now.getMicroSecond(), 0);
    EXPECT_GE(now.getYear(), 2011);
}

TEST_F(LocaleTest, SettingStoresOffsetsAndTheClockRunsOn) {
    clLocale::setClockStore(&m_store);
    SetSystem(2011, 6, 15, 12, 0, 45);
    m_locale.setDateTime(clDateTime(2012, 3, 10, 8, 30, 0, 0, 0), 0);
    // Each offset is wanted minus system, with no borrowing between fields: month 3 - 6 = -3,
    // minute 30 - 0 = 30, second 0 - 45 = -45.
    EXPECT_EQ(std::vector<int>(m_store.offset, m_store.offset + 7),
              (std::vector<int>{1, -3, -5, -4, 30, -45, 0}));
    EXPECT_EQ(std::vector<int>(m_store.wanted, m_store.wanted + 7),
              (std::vector<int>{2012, 3, 10, 8, 30, 0, 0}));
    // The store also keeps the system time at which the setting was made.
    EXPECT_EQ(Fields(m_store.setTime), (stFields{2011, 6, 15, 12, 0, 45}));
    EXPECT_EQ(m_store.saves, 1);
    EXPECT_EQ(GameTime(), (stFields{2012, 3, 10, 8, 30, 0}));
    s_now += 90;
    // The system clock shows 12:02:15. Minute 2 + 30 = 32 and second 15 - 45 = -30 borrow to
    // 31:30, and hour 12 - 4 is 8.
    EXPECT_EQ(GameTime(), (stFields{2012, 3, 10, 8, 31, 30}));
    // The system clock is the game's only source; nothing here moved it.
    EXPECT_EQ(FakeClock(), s_now);

    // Mode 1: seconds are 0 at the moment of setting, whatever was wanted.
    m_locale.setDateTime(clDateTime(2013, 7, 1, 9, 0, 37, 0, 0), 1);
    EXPECT_EQ(GameTime(), (stFields{2013, 7, 1, 9, 0, 0}));
    // Mode 1 changes only the offset; the wanted seconds are stored as given.
    EXPECT_EQ(m_store.wanted[5], 37);
    EXPECT_EQ(m_store.saves, 2);
}

TEST_F(LocaleTest, SettingsLandOnTheWantedDayAtMonthEnds) {
    clLocale::setClockStore(&m_store);
    struct stCase {
        stFields system;
        stFields wanted;
    };
    // In the notes k is the system day minus the length of the wanted month. The month step
    // shortens a day the target month lacks, so plain differences can miss. From March 31 to
    // February 15, 2011, it gives day 28, and 28 + (15 - 31) = 12 is three short, which is k = 3.
    const stCase cases[] = {
        {{2011, 2, 28, 10, 0, 0}, {2011, 3, 10, 10, 0, 0}},  // k = -3
        {{2011, 4, 30, 1, 2, 3}, {2011, 2, 10, 4, 5, 6}},    // k = +2
        {{2011, 3, 31, 0, 0, 0}, {2012, 2, 15, 0, 0, 0}},    // k = +2, wanted leap
        {{2011, 3, 31, 0, 0, 0}, {2011, 2, 15, 0, 0, 0}},    // k = +3
        {{2011, 3, 30, 0, 0, 0}, {2011, 2, 20, 0, 0, 0}},    // k = +2
        {{2011, 3, 30, 0, 0, 0}, {2012, 2, 20, 0, 0, 0}},    // k = +1
        {{2011, 3, 29, 0, 0, 0}, {2011, 2, 20, 0, 0, 0}},    // k = +1
        {{2011, 3, 28, 0, 0, 0}, {2012, 2, 15, 0, 0, 0}},    // k = -1
        {{2011, 1, 31, 0, 0, 0}, {2011, 4, 15, 0, 0, 0}},    // short month, k = +1
        {{2012, 2, 29, 0, 0, 0}, {2013, 7, 4, 0, 0, 0}},     // k = -2
        {{2012, 2, 29, 0, 0, 0}, {2013, 6, 4, 0, 0, 0}},     // k = -1
        {{2011, 2, 28, 0, 0, 0}, {2011, 6, 4, 0, 0, 0}},     // k = -2
        {{2011, 2, 28, 0, 0, 0}, {2012, 1, 4, 0, 0, 0}},     // k = -3
        {{2011, 6, 30, 0, 0, 0}, {2013, 12, 31, 0, 0, 0}},   // a 30-day month's last day
        {{2011, 4, 30, 0, 0, 0}, {2011, 5, 30, 0, 0, 0}},
        {{2011, 9, 30, 0, 0, 0}, {2012, 3, 31, 0, 0, 0}},
        {{2012, 2, 29, 0, 0, 0}, {2013, 3, 31, 0, 0, 0}},
        {{2011, 6, 15, 12, 0, 45}, {2099, 12, 31, 23, 59, 59}},
        {{2011, 6, 15, 12, 0, 45}, {2011, 1, 1, 0, 0, 0}},
    };
    // The store keeps the offsets of the previous case, so a setting also has to replace whatever
    // was there.
    for (const auto& c : cases) {
        SetSystem(c.system.y, c.system.mo, c.system.d, c.system.h, c.system.mi, c.system.s);
        const auto& w = c.wanted;
        m_locale.setDateTime(clDateTime(w.y, w.mo, w.d, w.h, w.mi, w.s, 0, 0), 0);
        EXPECT_EQ(GameTime(), w) << "system " << c.system;
    }
}

TEST_F(LocaleTest, FebruaryCorrection) {
    clLocale::setClockStore(&m_store);
    // Two months back, so April on the system clock reads as February in the game.
    m_store.offset[1] = -2;
    // A February reading away from midnight raises the flag.
    SetSystem(2011, 4, 20, 10, 0, 0);
    EXPECT_EQ(GameTime(), (stFields{2011, 2, 20, 10, 0, 0}));

    SetSystem(2011, 4, 28, 0, 0, 0);
    // This reading still shows February 28, but it leaves a day offset of 1 for later ones. A
    // second later, February 28 plus one day is March 1, as 2011 is no leap year.
    EXPECT_EQ(GameTime(), (stFields{2011, 2, 28, 0, 0, 0}));
    EXPECT_EQ(m_store.offset[2], 1);
    SetSystem(2011, 4, 28, 0, 0, 1);
    EXPECT_EQ(GameTime(), (stFields{2011, 3, 1, 0, 0, 1}));

    // With the flag clear a midnight reading changes nothing.
    m_store.offset[2] = 0;
    SetSystem(2011, 4, 29, 0, 0, 0);
    // April 29 has no counterpart in February 2011, so the month step alone gives day 28.
    EXPECT_EQ(GameTime(), (stFields{2011, 2, 28, 0, 0, 0}));
    EXPECT_EQ(m_store.offset[2], 0);

    // A setting with seconds forced to 0 clears the flag too.
    SetSystem(2011, 4, 28, 0, 0, 0);
    m_locale.setDateTime(clDateTime(2011, 2, 28, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(GameTime(), (stFields{2011, 2, 28, 0, 0, 0}));
    EXPECT_EQ(m_store.offset[2], 0);
    SetSystem(2011, 4, 28, 12, 0, 0);
    EXPECT_EQ(GameTime(), (stFields{2011, 2, 28, 12, 0, 0}));  // flag set again
    SetSystem(2011, 4, 29, 0, 0, 0);
    EXPECT_EQ(GameTime(), (stFields{2011, 2, 28, 0, 0, 0}));
    EXPECT_EQ(m_store.offset[2], 1);
    SetSystem(2011, 4, 29, 0, 0, 1);
    EXPECT_EQ(GameTime(), (stFields{2011, 3, 1, 0, 0, 1}));

    // A leap game year against a common system year steps back a day.
    m_store.offset[0] = 1;  // 2012
    // The previous step left the day offset at 1, so it is cleared to start from a known state.
    m_store.offset[2] = 0;
    SetSystem(2011, 4, 27, 6, 0, 0);
    EXPECT_EQ(GameTime(), (stFields{2012, 2, 27, 6, 0, 0}));
    SetSystem(2011, 4, 28, 0, 0, 0);
    // The value is dropped; the call is made for its effect on the stored day offset.
    GameTime();
    EXPECT_EQ(m_store.offset[2], 1);
}

TEST_F(LocaleTest, OffsetsWrapAtTheWindow) {
    clLocale::setClockStore(&m_store);
    m_store.offset[5] = 45;
    SetSystem(2099, 12, 31, 23, 59, 30);
    // 23:59:30 plus 45 seconds runs into 2100, which wraps to 2011.
    EXPECT_EQ(GameTime(), (stFields{2011, 1, 1, 0, 0, 15}));
    m_store.offset[5] = 0;
    m_store.offset[4] = -1;
    SetSystem(2011, 1, 1, 0, 0, 0);
    // One minute before the window's start falls in 2010, which wraps to 2099.
    EXPECT_EQ(GameTime(), (stFields{2099, 12, 31, 23, 59, 0}));
}

}  // namespace
