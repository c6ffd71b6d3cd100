// clDateTime: the one date-and-time value of the game, to the microsecond.
// A default-constructed value is the current game time. Every value the game
// keeps lies in 2011..2099: the field constructor clamps into that window and
// the add operations wrap around it.
// The value is one 64-bit count (Julian day number x 86,400,000,000 +
// microseconds of the day); records, settings files and link packets carry it
// as 16 bytes (the count little-endian, then 8 bytes of nothing), which
// toStored/fromStored convert exactly.
#pragma once

#include <boost/date_time/posix_time/ptime.hpp>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "common/Bound.h"

class clDateTime {
public:
    static constexpr int64_t NO_DATE = 0x7FFFFFFFFFFFFFFELL;  // stored count of "no date"
    static constexpr int STORED_SIZE = 16;

    static const int Days[12];
    static const int LeapDays[12];
    static const char* const wday_str[7];
    static const char* const wday_str_jpn[7];
    static const char* const wday_str_chn[7];

    clDateTime();  // the current game time
    // Each field is clamped, never rejected. yearRange 0: 2011..2099, else 1900..2099.
    clDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
               int yearRange);
    clDateTime(const clDateTime& o) : m_time(o.m_time) {}
    clDateTime& operator=(const clDateTime& o) {
        m_time = o.m_time;
        return *this;
    }
    ~clDateTime() {}

    static clDateTime noDate();
    bool isNoDate() const { return m_time.is_not_a_date_time(); }

    // Splits seconds since 1970-01-01 00:00:00 by walking the months from 1970.
    static void setDate(unsigned long long seconds, int* year, int* month, int* day, int* hour, int* minute,
                        int* second);
    void setLocalTime();

    // Fields of "no date" read as 0.
    int getYear() const;
    int getMonth() const;
    int getDay() const;
    int getWDay() const;  // 0 Sunday .. 6 Saturday
    int64_t getHour() const;
    int64_t getMinute() const;
    int64_t getSecond() const;
    int64_t getMilliSecond() const;
    int64_t getMicroSecond() const;  // within the millisecond
    int64_t getTotalSecond() const;  // whole seconds since midnight
    const char* getWdayStr() const { return wday_str[getWDay()]; }
    const char* getWdayStrJpn() const { return wday_str_jpn[getWDay()]; }
    const char* getWdayStrChn() const { return wday_str_chn[getWDay()]; }
    boost::posix_time::ptime getPtime() const { return m_time; }
    std::string toString() const;  // "%04d-%02d-%02d-%02d-%02d-%03d-%03d-%03d"

    // Each adds with carry, rolls the changed larger field back when wrap is
    // set, then applies the year window. An amount that would leave the
    // calendar altogether (thousands of years) leaves the value unchanged, as
    // do all of them on "no date".
    void addYear(int years, int yearRange);
    void addMonth(int months, bool wrap, int yearRange);
    void addDay(int days, bool wrap, int yearRange);
    void addHour(int hours, bool wrap, int yearRange);
    void addMinute(int minutes, bool wrap, int yearRange);
    void addSecond(int seconds, int yearRange);
    void addMilliSecond(int milliseconds);
    void boundYear(int yearRange);

    static bool isLeapYear(teBound<int, 0, 9999, 2011> year);
    static int getMonthDays(teBound<int, 1, 12, 1> month, bool leap);

    bool operator==(const clDateTime& o) const { return getTimeCount() == o.getTimeCount(); }
    bool operator!=(const clDateTime& o) const { return getTimeCount() != o.getTimeCount(); }
    bool operator<(const clDateTime& o) const { return getTimeCount() < o.getTimeCount(); }
    bool operator<=(const clDateTime& o) const { return getTimeCount() <= o.getTimeCount(); }
    bool operator>(const clDateTime& o) const { return getTimeCount() > o.getTimeCount(); }
    bool operator>=(const clDateTime& o) const { return getTimeCount() >= o.getTimeCount(); }
    // Seconds, with the sub-second parts dropped first; 0 when either is "no date".
    double operator-(const clDateTime& o) const;

    int64_t getTimeCount() const;
    void toStored(unsigned char* out) const;  // STORED_SIZE bytes
    // False for a count that is no date of the calendar (a damaged record):
    // out then becomes "no date".
    static bool fromStored(const unsigned char* in, clDateTime* out);

private:
    explicit clDateTime(const boost::posix_time::ptime& t) : m_time(t) {}

    boost::posix_time::ptime m_time;
};

// boost.date_time's default text form, e.g. "2011-Mar-01 19:08:26".
std::ostream& operator<<(std::ostream& out, const clDateTime& t);
