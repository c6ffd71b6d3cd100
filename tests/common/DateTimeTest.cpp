/*
 * Checks clDateTime, whose value is one count of microseconds that runs from day number zero, so
 * that 2011-01-01 is day 2455563. Most tests build a value with At, from calendar fields, or with
 * FromCount, from raw stored bytes, then compare its text from toString with a literal. Several
 * operations take a range number: 0 keeps the year in 2011..2099 and 1 in 1900..2099. The reserved
 * "no date" value passes through the same calls and has its own expected results. Expected texts
 * hold year, month, day, hour, minute, then three digits each for second, millisecond and
 * microsecond.
 */
#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <climits>
#include <cstring>
#include <ctime>
#include <functional>
#include <iomanip>
#include <sstream>

#include "common/DateTime.h"

namespace {

const int64_t US_PER_DAY = 86400000000LL;

// A value straight from its count, the way a record file delivers it.
clDateTime FromCount(int64_t count) {
    // Sixteen bytes are the stored size: eight for the count and eight of padding, which stay zero
    // here.
    unsigned char b[16] = {};
    // The low byte goes first. The cast to unsigned makes the right shift bring in zeros, so a
    // negative count would be split into bytes just as well.
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(static_cast<uint64_t>(count) >> (8 * i));
    // This date is only a placeholder that fromStored overwrites. A count for 2010 or 2100
    // therefore keeps its year, which the field constructor with range 0 would clamp.
    clDateTime t(2011, 1, 1, 0, 0, 0, 0, 0);
    EXPECT_TRUE(clDateTime::fromStored(b, &t));
    return t;
}

// The last constructor argument is the range, not microseconds, so values made here have zero
// microseconds and a year forced into 2011..2099. Use FromCount for anything finer or outside that
// window.
clDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return clDateTime(y, mo, d, h, mi, s, ms, 0);
}

// Gives lambdas of different types one common type, so that they can sit in a table of cases.
typedef std::function<void(clDateTime&)> Op;

// Goes through the stream operator, whose format differs from that of toString.
std::string Text(const clDateTime& t) {
    std::ostringstream s;
    s << t;
    return s.str();
}

}  // namespace

// Out-of-range fields move to the nearest limit and do not carry into the next field: hour 25
// becomes 23 on the same day, and 1500 ms becomes 999. The day is limited last, by the month and
// year already clamped, so 30 February gives 29 in 2012 and 28 in 2013.
TEST(DateTimeTest, FieldConstructorClampsEveryField) {
    const struct {
        int y, mo, d, h, mi, s, ms, range;
        const char* want;
    } cases[] = {
        {2010, 1, 1, 0, 0, 0, 0, 0, "2011-01-01-00-00-000-000-000"},
        {2010, 1, 1, 0, 0, 0, 0, 1, "2010-01-01-00-00-000-000-000"},
        {1800, 6, 15, 0, 0, 0, 0, 1, "1900-06-15-00-00-000-000-000"},
        {2200, 13, 40, 25, 61, -5, 1500, 0, "2099-12-31-23-59-000-999-000"},
        {2012, 2, 30, 1, 2, 3, 4, 0, "2012-02-29-01-02-003-004-000"},
        {2013, 2, 30, 1, 2, 3, 4, 0, "2013-02-28-01-02-003-004-000"},
        {2011, 0, 0, -1, -1, -1, -1, 0, "2011-01-01-00-00-000-000-000"},
    };
    // The same year 2010 appears with both ranges, so those two rows differ only by the window:
    // range 0 lifts it to 2011 and range 1 leaves it.
    for (const auto& c : cases) {
        EXPECT_EQ(clDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms, c.range).toString(), c.want);
    }
}

TEST(DateTimeTest, GettersAndTextForms) {
    // 43,200,123,456 is 12 hours of 3,600,000,000 microseconds plus 123,456. The value comes from
    // a count because the constructor cannot set microseconds.
    const clDateTime t = FromCount(2455563 * US_PER_DAY + 43200123456LL);  // 2011-01-01 12:00:00.123456
    EXPECT_EQ(t.getYear(), 2011);
    EXPECT_EQ(t.getMonth(), 1);
    EXPECT_EQ(t.getDay(), 1);
    EXPECT_EQ(t.getHour(), 12);
    EXPECT_EQ(t.getMilliSecond(), 123);
    EXPECT_EQ(t.getMicroSecond(), 456);
    // Counts from midnight, not from an epoch: 12 x 3600 = 43200.
    EXPECT_EQ(t.getTotalSecond(), 43200);
    // Weekdays run from 0 for Sunday to 6 for Saturday; the next day, 2 January, wraps to 0.
    EXPECT_EQ(t.getWDay(), 6);
    EXPECT_STREQ(t.getWdayStr(), "SAT");
    EXPECT_STREQ(t.getWdayStrJpn(), "土");
    EXPECT_STREQ(t.getWdayStrChn(), "周六");
    EXPECT_EQ(At(2011, 1, 2).getWDay(), 0);
    EXPECT_STREQ(At(2011, 1, 3).getWdayStrChn(), "周一");
    EXPECT_EQ(At(2011, 1, 1, 23, 59, 59, 999).getTotalSecond(), 86399);

    EXPECT_EQ(At(2011, 3, 4, 5, 6, 7, 8).toString(), "2011-03-04-05-06-007-008-000");
    // Day 2488069 is 2099-12-31, 32506 days after 2011-01-01. Adding a day less one microsecond
    // gives the last instant of the range 0 window.
    EXPECT_EQ(FromCount(2488069 * US_PER_DAY + US_PER_DAY - 1).toString(), "2099-12-31-23-59-059-999-999");

    // The stream form leaves out the fraction when it is zero and otherwise writes six digits, so
    // 5 ms reads as .005000.
    EXPECT_EQ(Text(At(2011, 3, 1, 19, 8, 26)), "2011-Mar-01 19:08:26");
    EXPECT_EQ(Text(At(2011, 3, 1, 19, 8, 26, 5)), "2011-Mar-01 19:08:26.005000");
    std::ostringstream wide;
    wide << std::setw(30) << std::setfill('*') << At(2011, 3, 1);  // the caller's width does not pad it
    EXPECT_EQ(wide.str(), "2011-Mar-01 00:00:00");
}

// A year that leaves the window goes to the opposite end, not round by modulo: 2011 - 200 = 1811
// lies below 1900 and becomes 2099. The flag before the range stops the carry, so 10:59 plus one
// minute gives 10:00 with true and 11:00 with false. Month and year steps keep a last day of the
// month last: 30 April goes to 31 May, and 28 February 2011 to 29 February 2012.
TEST(DateTimeTest, AddOperationsCarryWrapAndKeepTheYearWindow) {
    const struct {
        clDateTime start;
        Op op;
        const char* want;
    } cases[] = {
        {At(2099, 12, 31, 23, 59, 30), [](clDateTime& t) { t.addSecond(45, 0); },
         "2011-01-01-00-00-015-000-000"},
        {At(2011, 1, 1), [](clDateTime& t) { t.addMinute(-1, false, 0); }, "2099-12-31-23-59-000-000-000"},
        {At(2011, 1, 1), [](clDateTime& t) { t.addDay(-1, false, 0); }, "2099-12-31-00-00-000-000-000"},
        {At(2012, 1, 31), [](clDateTime& t) { t.addMonth(1, false, 0); }, "2012-02-29-00-00-000-000-000"},
        {At(2011, 4, 30), [](clDateTime& t) { t.addMonth(1, false, 0); }, "2011-05-31-00-00-000-000-000"},
        {At(2012, 2, 29), [](clDateTime& t) { t.addMonth(12, false, 0); }, "2013-02-28-00-00-000-000-000"},
        {At(2012, 2, 29), [](clDateTime& t) { t.addYear(1, 0); }, "2013-02-28-00-00-000-000-000"},
        {At(2011, 2, 28), [](clDateTime& t) { t.addYear(1, 0); }, "2012-02-29-00-00-000-000-000"},
        {At(2099, 3, 15, 8), [](clDateTime& t) { t.addYear(1, 0); }, "2011-03-15-08-00-000-000-000"},
        {At(2011, 12, 31, 23), [](clDateTime& t) { t.addYear(-1, 0); }, "2099-12-31-23-00-000-000-000"},
        {At(2011, 6, 1), [](clDateTime& t) { t.addYear(-200, 1); }, "2099-06-01-00-00-000-000-000"},
        {At(2011, 1, 31, 23, 30), [](clDateTime& t) { t.addHour(1, false, 0); },
         "2011-02-01-00-30-000-000-000"},
        {At(2011, 3, 1, 1), [](clDateTime& t) { t.addHour(-2, false, 0); }, "2011-02-28-23-00-000-000-000"},
        {At(2011, 5, 5, 10, 59), [](clDateTime& t) { t.addMinute(1, true, 0); },
         "2011-05-05-10-00-000-000-000"},
        {At(2011, 5, 5, 23, 10), [](clDateTime& t) { t.addHour(2, true, 0); },
         "2011-05-05-01-10-000-000-000"},
        {At(2011, 1, 31, 7), [](clDateTime& t) { t.addDay(1, true, 0); }, "2011-01-01-07-00-000-000-000"},
        {At(2011, 12, 10), [](clDateTime& t) { t.addMonth(1, true, 0); }, "2011-01-10-00-00-000-000-000"},
        {At(2011, 5, 5, 10, 59), [](clDateTime& t) { t.addMinute(1, false, 0); },
         "2011-05-05-11-00-000-000-000"},
        {At(2011, 5, 5, 0, 0, 0, 900), [](clDateTime& t) { t.addMilliSecond(1200); },
         "2011-05-05-00-00-002-100-000"},
        {At(2011, 1, 1), [](clDateTime& t) { t.addMilliSecond(-1); }, "2099-12-31-23-59-059-999-000"},
    };
    for (const auto& c : cases) {
        // The operations change the value in place, so each runs on a copy; the untouched start is
        // still needed for the failure message.
        clDateTime t = c.start;
        c.op(t);
        EXPECT_EQ(t.toString(), c.want) << "from " << c.start.toString();
    }
}

// Results outside the years 1400..9999 are refused and not wrapped. From 2050, -700 years would be
// 1350, so nothing changes, whereas a result such as 1811 is still in the calendar and is brought
// into the window.
TEST(DateTimeTest, AmountsBeyondTheCalendarLeaveTheValueUnchanged) {
    const Op ops[] = {
        [](clDateTime& t) { t.addDay(INT_MAX, false, 0); },
        [](clDateTime& t) { t.addDay(INT_MIN, false, 0); },
        [](clDateTime& t) { t.addYear(INT_MAX, 0); },
        [](clDateTime& t) { t.addMonth(INT_MIN, false, 0); },
        [](clDateTime& t) { t.addHour(INT_MAX, false, 0); },
        [](clDateTime& t) { t.addYear(-700, 0); },
    };
    for (const auto& op : ops) {
        // Month, day, hour, minute and second all differ from their lowest values, so a partly
        // applied operation would show up in the comparison.
        clDateTime t = At(2050, 6, 7, 8, 9, 10);
        op(t);
        EXPECT_EQ(t, At(2050, 6, 7, 8, 9, 10));
    }
}

// setDate splits seconds since 1970-01-01 and applies no year window, so 1970 and 2100 come back
// as they are. The cases sit on leap days and on both sides of a year change.
TEST(DateTimeTest, CalendarSplitFromSeconds) {
    const struct {
        unsigned long long secs;
        int y, mo, d, h, mi, s;
    } cases[] = {
        {0, 1970, 1, 1, 0, 0, 0},
        {951782400, 2000, 2, 29, 0, 0, 0},
        {1293839999, 2010, 12, 31, 23, 59, 59},
        {1293840000, 2011, 1, 1, 0, 0, 0},
        {4102444799ULL, 2099, 12, 31, 23, 59, 59},
        {4107542400ULL, 2100, 3, 1, 0, 0, 0},  // 2100 is no leap year
    };
    for (const auto& c : cases) {
        int y, mo, d, h, mi, s;
        clDateTime::setDate(c.secs, &y, &mo, &d, &h, &mi, &s);
        EXPECT_EQ(y, c.y) << c.secs;
        EXPECT_EQ(mo, c.mo) << c.secs;
        EXPECT_EQ(d, c.d) << c.secs;
        EXPECT_EQ(h, c.h) << c.secs;
        EXPECT_EQ(mi, c.mi) << c.secs;
        EXPECT_EQ(s, c.s) << c.secs;
    }
    // Against the date library over a century of irregular steps.
    for (unsigned long long secs = 0; secs < 4200000000ULL; secs += 7777777ULL) {
        // The step of 7,777,777 seconds is 90 days, 29 minutes and 37 seconds, so both the date
        // and the time of day shift from one sample to the next.
        int y, mo, d, h, mi, s;
        clDateTime::setDate(secs, &y, &mo, &d, &h, &mi, &s);
        // The samples run past 2038, so this cast relies on a time_t wider than 32 bits.
        const boost::posix_time::ptime p = boost::posix_time::from_time_t(static_cast<time_t>(secs));
        // ASSERT ends the test at the first mismatch, where EXPECT could print hundreds of
        // failures from one wrong rule.
        ASSERT_EQ(y, p.date().year()) << secs;
        ASSERT_EQ(mo, p.date().month()) << secs;
        ASSERT_EQ(d, p.date().day()) << secs;
        ASSERT_EQ(h * 3600 + mi * 60 + s, p.time_of_day().total_seconds()) << secs;
    }
}

// 2000 is a leap year because it divides by 400, while 2100 divides only by 100. getMonthDays
// takes the leap flag, not the year, so the caller has to work that out first.
TEST(DateTimeTest, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(clDateTime::isLeapYear(2012));
    EXPECT_TRUE(clDateTime::isLeapYear(2000));
    EXPECT_FALSE(clDateTime::isLeapYear(2100));
    EXPECT_FALSE(clDateTime::isLeapYear(2011));
    EXPECT_EQ(clDateTime::getMonthDays(2, true), 29);
    EXPECT_EQ(clDateTime::getMonthDays(2, false), 28);
    EXPECT_EQ(clDateTime::getMonthDays(12, false), 31);
    EXPECT_EQ(clDateTime::getMonthDays(13, false), 31);  // bounded to December
    EXPECT_EQ(clDateTime::getMonthDays(0, true), 31);    // bounded to January
}

TEST(DateTimeTest, ComparisonAndDifference) {
    // The difference is in seconds: 32506 days x 86400 = 2,808,518,400.
    EXPECT_EQ(At(2099, 12, 31) - At(2011, 1, 1), 2808518400.0);
    EXPECT_EQ(At(2011, 1, 1) - At(2099, 12, 31), -2808518400.0);
    // The true gap is 1.8 seconds; the result is 1.0 and is not rounded up to 2.
    EXPECT_EQ(At(2011, 5, 5, 10, 0, 0, 900) - At(2011, 5, 5, 9, 59, 59, 100), 1.0);  // sub-seconds dropped
    // A difference with "no date" is zero, so a zero result does not prove that two values are
    // equal.
    EXPECT_EQ(At(2011, 5, 5, 10) - clDateTime::noDate(), 0.0);

    // These differ by one millisecond, which the comparison operators see although subtraction
    // works in whole seconds.
    const clDateTime a = At(2011, 5, 5, 10, 0, 0, 1), b = At(2011, 5, 5, 10, 0, 0, 2);
    EXPECT_TRUE(a < b && a <= b && b > a && b >= a && a != b);
    EXPECT_FALSE(a == b || a > b);
    clDateTime c = a;
    EXPECT_TRUE(c == a && c <= a && c >= a);
    c = b;
    EXPECT_EQ(c, b);
    EXPECT_LT(b, clDateTime::noDate());  // "no date" sorts after every date, as its count does
}

TEST(DateTimeTest, StoredFormIsTheCountLittleEndianThenPadding) {
    unsigned char b[16];
    // Filling with 0xAA first proves that toStored writes the padding as zeros and does not just
    // leave it alone.
    std::memset(b, 0xAA, sizeof b);
    At(2011, 1, 1).toStored(b);
    const unsigned char want2011[16] = {0x00, 0x20, 0x41, 0x1d, 0xfb, 0xbe, 0xf1, 0x02,
                                        0,    0,    0,    0,    0,    0,    0,    0};
    EXPECT_EQ(std::memcmp(b, want2011, 16), 0);  // day 2455563 x 86,400,000,000
    EXPECT_EQ(At(2011, 1, 1).getTimeCount(), 2455563 * US_PER_DAY);

    // "No date" is stored as 0x7FFFFFFFFFFFFFFE, one below the largest count.
    clDateTime::noDate().toStored(b);
    const unsigned char wantNone[16] = {0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f,
                                        0,    0,    0,    0,    0,    0,    0,    0};
    EXPECT_EQ(std::memcmp(b, wantNone, 16), 0);

    // Round trips, whatever the padding holds.
    const clDateTime values[] = {At(2011, 1, 1), At(2099, 12, 31, 23, 59, 59, 999),
                                 At(2040, 2, 29, 12, 34, 56, 789),
                                 FromCount(2455563 * US_PER_DAY + 43200123456LL), clDateTime::noDate()};
    // The padding is spoiled after writing, so reading must depend on the first eight bytes alone.
    // "No date" is in the list because its own count is valid input: fromStored returns true for
    // it.
    for (const clDateTime& v : values) {
        v.toStored(b);
        std::memset(b + 8, 0x5C, 8);
        clDateTime back(2050, 1, 1, 0, 0, 0, 0, 0);
        ASSERT_TRUE(clDateTime::fromStored(b, &back));
        EXPECT_EQ(back, v);
        EXPECT_EQ(back.getTimeCount(), v.getTimeCount());
    }
    const boost::posix_time::ptime p = At(2040, 2, 29, 12, 34, 56, 789).getPtime();
    EXPECT_EQ(p, boost::posix_time::time_from_string("2040-02-29 12:34:56.789"));
}

TEST(DateTimeTest, DamagedStoredCountsBecomeNoDateAndStaySafe) {
    // Valid counts run from day 2232400, the start of 1400, up to but not including day 5373485,
    // the start of year 10000. The list holds the nearest count outside each end, and INT64_MAX,
    // which lies just above the "no date" count.
    const int64_t bad[] = {
        0, -1, INT64_MIN, INT64_MAX, 2232400 * US_PER_DAY - 1, 5373485 * US_PER_DAY, 0x0123456789ABCDEFLL};
    for (int64_t count : bad) {
        unsigned char b[16] = {};
        for (int i = 0; i < 8; ++i)
            b[i] = static_cast<unsigned char>(static_cast<uint64_t>(count) >> (8 * i));
        // Starting from a real date shows that a failed read replaces the old value with "no date"
        // and does not keep it.
        clDateTime t = At(2050, 1, 1);
        EXPECT_FALSE(clDateTime::fromStored(b, &t)) << count;
        EXPECT_TRUE(t.isNoDate());
    }
    // Every operation on "no date" is harmless.
    clDateTime n = clDateTime::noDate();
    // The numeric getters give 0, and weekday 0 is why the name below reads SUN; callers must ask
    // isNoDate to tell this from a real Sunday.
    EXPECT_EQ(n.getYear(), 0);
    EXPECT_EQ(n.getHour(), 0);
    EXPECT_STREQ(n.getWdayStr(), "SUN");
    EXPECT_EQ(n.toString(), "0000-00-00-00-00-000-000-000");
    EXPECT_EQ(Text(n), "not-a-date-time");
    // Neither adding nor bounding the year turns "no date" into a real date.
    n.addDay(3, false, 0);
    n.addMonth(1, true, 0);
    n.addSecond(5, 0);
    n.boundYear(0);
    EXPECT_TRUE(n.isNoDate());
    // The oldest and newest dates of the calendar still read.
    EXPECT_EQ(FromCount(2232400 * US_PER_DAY).getYear(), 1400);
    EXPECT_EQ(FromCount(5373485 * US_PER_DAY - 1).getYear(), 9999);
}

TEST(DateTimeTest, DefaultValueIsTheSystemTimeInWholeSeconds) {
    // The two clock readings bracket the construction, so the checks allow for a second passing in
    // between.
    const time_t before = time(nullptr);
    const clDateTime now;
    const time_t after = time(nullptr);
    struct tm tm;
    gmtime_r(&before, &tm);
    // Outside the window the year of lo would be clamped and the comparison would mean nothing, so
    // the test is skipped.
    if (tm.tm_year + 1900 < 2011 || tm.tm_year + 1900 > 2099)
        GTEST_SKIP() << "system clock outside 2011..2099";
    EXPECT_EQ(now.getMilliSecond(), 0);
    EXPECT_EQ(now.getMicroSecond(), 0);
    // The tm fields count years from 1900 and months from 0, hence the two corrections. gmtime_r
    // gives UTC, so the default value is expected in UTC too.
    const clDateTime lo = At(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    EXPECT_GE(now, lo);
    // time() reads the kernel's coarse clock, which can still show the last
    // second for a few milliseconds after the fine clock has passed it.
    EXPECT_LE(now - lo, double(after - before) + 1.0);
}
