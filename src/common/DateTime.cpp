#include "common/DateTime.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <climits>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "common/PrintFormat.h"

namespace pt = boost::posix_time;
namespace gr = boost::gregorian;

const int clDateTime::Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const int clDateTime::LeapDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const char* const clDateTime::wday_str[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
const char* const clDateTime::wday_str_jpn[7] = {"日", "月", "火", "水", "木", "金", "土"};
const char* const clDateTime::wday_str_chn[7] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};

namespace {

const int64_t US_PER_DAY = 86400000000LL;
// The calendar of the date library: 1400-01-01 .. 9999-12-31.
const int64_t FIRST_DAY = 2232400;
const int64_t LAST_DAY = 5373484;

int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

int firstYear(int yearRange) { return yearRange == 0 ? 2011 : 1900; }

const int LAST_YEAR = 2099;

// Months with the library's rule: the last day of a month stays the last day.
// Throws std::out_of_range when the result leaves the library's calendar.
pt::ptime addMonths(const pt::ptime& t, long long months) {
    if (months < INT_MIN || months > INT_MAX) throw std::out_of_range("month amount");
    return t + gr::months(static_cast<int>(months));
}

void applyYearWindow(pt::ptime& t, int yearRange) {
    const int first = firstYear(yearRange);
    int year = t.date().year();
    if (year > LAST_YEAR) {
        t = addMonths(t, (static_cast<long long>(first) - year) * 12);
        year = t.date().year();
    }
    if (year < first) t = addMonths(t, (static_cast<long long>(LAST_YEAR) - year) * 12);
}

// Runs one add operation on a copy and keeps it only when it stayed inside
// the library's calendar.
template <class F>
void tryAdd(pt::ptime& value, F op) {
    if (value.is_special()) return;
    try {
        pt::ptime t = value;
        op(t);
        (void)t.date().year();  // a count past the calendar throws here
        value = t;
    } catch (const std::out_of_range&) {
    }
}

}  // namespace

clDateTime::clDateTime() { setLocalTime(); }

clDateTime::clDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                       int yearRange) {
    year = clampInt(year, firstYear(yearRange), LAST_YEAR);
    month = clampInt(month, 1, 12);
    day = clampInt(day, 1, getMonthDays(month, isLeapYear(year)));
    hour = clampInt(hour, 0, 23);
    minute = clampInt(minute, 0, 59);
    second = clampInt(second, 0, 59);
    millisecond = clampInt(millisecond, 0, 999);
    m_time =
        pt::ptime(gr::date(year, month, day), pt::hours(hour) + pt::minutes(minute) + pt::seconds(second) +
                                                  pt::microseconds(millisecond * 1000));
}

clDateTime clDateTime::noDate() { return clDateTime(pt::ptime(pt::not_a_date_time)); }

void clDateTime::setDate(unsigned long long seconds, int* year, int* month, int* day, int* hour, int* minute,
                         int* second) {
    unsigned long long days = seconds / 86400;
    const unsigned long long rest = seconds - days * 86400;
    int y = 1970, m = 1;
    for (;;) {
        const int len = getMonthDays(m, isLeapYear(y));
        if (days < static_cast<unsigned long long>(len)) break;
        days -= len;
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    const unsigned long long h = rest / 3600;
    const unsigned long long mi = (rest - h * 3600) / 60;
    *year = y;
    *month = m;
    *day = static_cast<int>(days) + 1;
    *hour = static_cast<int>(h);
    *minute = static_cast<int>(mi);
    *second = static_cast<int>(rest - h * 3600 - mi * 60);
}

int clDateTime::getYear() const { return isNoDate() ? 0 : static_cast<int>(m_time.date().year()); }
int clDateTime::getMonth() const { return isNoDate() ? 0 : static_cast<int>(m_time.date().month()); }
int clDateTime::getDay() const { return isNoDate() ? 0 : static_cast<int>(m_time.date().day()); }
int clDateTime::getWDay() const { return isNoDate() ? 0 : static_cast<int>(m_time.date().day_of_week()); }
int64_t clDateTime::getHour() const { return isNoDate() ? 0 : m_time.time_of_day().hours(); }
int64_t clDateTime::getMinute() const { return isNoDate() ? 0 : m_time.time_of_day().minutes(); }
int64_t clDateTime::getSecond() const { return isNoDate() ? 0 : m_time.time_of_day().seconds(); }
int64_t clDateTime::getMilliSecond() const {
    return isNoDate() ? 0 : m_time.time_of_day().fractional_seconds() / 1000;
}
int64_t clDateTime::getMicroSecond() const {
    return isNoDate() ? 0 : m_time.time_of_day().total_microseconds() % 1000;
}
int64_t clDateTime::getTotalSecond() const { return isNoDate() ? 0 : m_time.time_of_day().total_seconds(); }

std::string clDateTime::toString() const {
    std::ostringstream out;
    const char* p = "%04d-%02d-%02d-%02d-%02d-%03d-%03d-%03d";
    p = PrintFormatApply(out, p);
    out << getYear();
    p = PrintFormatApply(out, p);
    out << getMonth();
    p = PrintFormatApply(out, p);
    out << getDay();
    p = PrintFormatApply(out, p);
    out << getHour();
    p = PrintFormatApply(out, p);
    out << getMinute();
    p = PrintFormatApply(out, p);
    out << getSecond();
    p = PrintFormatApply(out, p);
    out << getMilliSecond();
    p = PrintFormatApply(out, p);
    out << getMicroSecond();
    out << p;
    return out.str();
}

void clDateTime::addYear(int years, int yearRange) {
    tryAdd(m_time, [&](pt::ptime& t) {
        t = addMonths(t, static_cast<long long>(years) * 12);
        applyYearWindow(t, yearRange);
    });
}

void clDateTime::addMonth(int months, bool wrap, int yearRange) {
    tryAdd(m_time, [&](pt::ptime& t) {
        const int before = t.date().year();
        t = addMonths(t, months);
        if (wrap && t.date().year() != before) t = addMonths(t, -12);
        applyYearWindow(t, yearRange);
    });
}

void clDateTime::addDay(int days, bool wrap, int yearRange) {
    tryAdd(m_time, [&](pt::ptime& t) {
        // The whole calendar spans under four million days; a larger amount
        // would overflow the count before the calendar check could see it.
        if (days > 4000000 || days < -4000000) throw std::out_of_range("day amount");
        const int before = t.date().month();
        t += gr::days(days);
        if (wrap && t.date().month() != before) t = addMonths(t, -1);
        applyYearWindow(t, yearRange);
    });
}

void clDateTime::addHour(int hours, bool wrap, int yearRange) {
    tryAdd(m_time, [&](pt::ptime& t) {
        const int before = t.date().day();
        t += pt::hours(hours);
        if (wrap && t.date().day() != before) t -= gr::days(1);
        applyYearWindow(t, yearRange);
    });
}

void clDateTime::addMinute(int minutes, bool wrap, int yearRange) {
    tryAdd(m_time, [&](pt::ptime& t) {
        const int64_t before = t.time_of_day().hours();
        t += pt::minutes(minutes);
        if (wrap && t.time_of_day().hours() != before) t -= pt::hours(1);
        applyYearWindow(t, yearRange);
    });
}

void clDateTime::addSecond(int seconds, int yearRange) {
    tryAdd(m_time, [&](pt::ptime& t) {
        t += pt::seconds(seconds);
        applyYearWindow(t, yearRange);
    });
}

void clDateTime::addMilliSecond(int milliseconds) {
    tryAdd(m_time, [&](pt::ptime& t) {
        t += pt::microseconds(static_cast<int64_t>(milliseconds) * 1000);
        applyYearWindow(t, 0);
    });
}

void clDateTime::boundYear(int yearRange) {
    tryAdd(m_time, [&](pt::ptime& t) { applyYearWindow(t, yearRange); });
}

bool clDateTime::isLeapYear(teBound<int, 0, 9999, 2011> year) {
    const int y = year;
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int clDateTime::getMonthDays(teBound<int, 1, 12, 1> month, bool leap) {
    return leap ? LeapDays[month - 1] : Days[month - 1];
}

double clDateTime::operator-(const clDateTime& o) const {
    if (isNoDate() || o.isNoDate()) return 0.0;
    const int64_t days = static_cast<int64_t>(m_time.date().day_number()) - o.m_time.date().day_number();
    const int64_t secs = m_time.time_of_day().total_seconds() - o.m_time.time_of_day().total_seconds();
    return static_cast<double>(days * 86400 + secs);
}

int64_t clDateTime::getTimeCount() const {
    if (isNoDate()) return NO_DATE;
    return static_cast<int64_t>(m_time.date().day_number()) * US_PER_DAY +
           m_time.time_of_day().total_microseconds();
}

void clDateTime::toStored(unsigned char* out) const {
    const uint64_t c = static_cast<uint64_t>(getTimeCount());
    for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(c >> (8 * i));
    for (int i = 8; i < STORED_SIZE; ++i) out[i] = 0;
}

bool clDateTime::fromStored(const unsigned char* in, clDateTime* out) {
    uint64_t c = 0;
    for (int i = 0; i < 8; ++i) c |= static_cast<uint64_t>(in[i]) << (8 * i);
    const int64_t count = static_cast<int64_t>(c);
    *out = noDate();
    if (count == NO_DATE) return true;
    if (count < FIRST_DAY * US_PER_DAY || count >= (LAST_DAY + 1) * US_PER_DAY) return false;
    const int64_t day = count / US_PER_DAY;
    const gr::gregorian_calendar::ymd_type ymd =
        gr::gregorian_calendar::from_day_number(static_cast<gr::date::date_int_type>(day));
    out->m_time =
        pt::ptime(gr::date(ymd.year, ymd.month, ymd.day), pt::microseconds(count - day * US_PER_DAY));
    return true;
}

std::ostream& operator<<(std::ostream& out, const clDateTime& t) {
    // Formatted in a stream of its own (boost adds its default time facet
    // there), so the caller's stream settings do not shape the text.
    std::ostringstream ss;
    ss << t.getPtime();
    const std::string s = ss.str();
    out.write(s.data(), static_cast<std::streamsize>(s.size()));
    return out;
}
