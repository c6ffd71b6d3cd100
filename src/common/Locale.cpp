#include "common/Locale.h"

#include <sys/time.h>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <atomic>
#include <clocale>

#include "common/ClockStore.h"
#include "common/DateTime.h"

int clLocale::m_time_count = 0;

namespace {

// Read by the link's threads too (a linked cabinet's time is checked against
// this one's), while the test mode or a test sets them.
std::atomic<clClockStore*> s_store{nullptr};
std::atomic<clLocale::tdSystemClock> s_clock{nullptr};
// Midnight-pending flag of the February correction: set by a February game
// time that is not exactly midnight, cleared by a correction or a setting
// with seconds forced to 0.
bool s_time_flag = true;

enum emOffset { OFS_YEAR, OFS_MONTH, OFS_DAY, OFS_HOUR, OFS_MINUTE, OFS_SECOND };

bool IsLeap(int year) { return clDateTime::isLeapYear(year); }
bool IsShortMonth(int month) { return month == 4 || month == 6 || month == 9 || month == 11; }

struct stSystemTime {
    int year, month, day, hour, minute, second;
};

stSystemTime ReadSystemClock() {
    stSystemTime t;
    clDateTime::setDate(clLocale::getSystemSeconds(), &t.year, &t.month, &t.day, &t.hour, &t.minute,
                        &t.second);
    return t;
}

// The month offset maps the last days of a longer system month onto the
// same February day; at a February game midnight the day offset is moved so
// that the game calendar does not stand still or skip a day.
int FebruaryCorrection(const stSystemTime& sys, int gameYear) {
    const bool gameLeap = IsLeap(gameYear);
    const bool sysLeap = IsLeap(sys.year);
    const int d = sys.day;
    if (sys.month == 2) {
        if (!gameLeap && sysLeap && d == 28) return 1;
        if (!gameLeap && sysLeap && d == 27) return -1;
        if (gameLeap && !sysLeap && d == 27) return -1;
        return 0;
    }
    if (IsShortMonth(sys.month)) {
        if (!gameLeap && (d == 28 || d == 29)) return 1;
        if (gameLeap && !sysLeap && (d == 28 || d == 29)) return 1;
        if (gameLeap && !sysLeap && d == 27) return -1;
        if (gameLeap && sysLeap && d == 29) return 1;
        return 0;
    }
    if (!gameLeap && (d == 28 || d == 29 || d == 30)) return 1;
    if (gameLeap && !sysLeap && (d == 28 || d == 29 || d == 30)) return 1;
    if (gameLeap && !sysLeap && d == 27) return -1;
    if (gameLeap && sysLeap && (d == 29 || d == 30)) return 1;
    return 0;
}

}  // namespace

clLocale::clLocale() {
    std::setlocale(LC_MESSAGES, "ja_JP.UTF-8");
    std::setlocale(LC_ALL, "");
}

clLocale::~clLocale() = default;

void clLocale::setClockStore(clClockStore* store) { s_store = store; }
clClockStore* clLocale::getClockStore() { return s_store; }

void clLocale::setSystemClock(tdSystemClock clock) { s_clock = clock; }

unsigned long long clLocale::getSystemSeconds() {
    if (const tdSystemClock clock = s_clock.load()) return clock();
    timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<unsigned long long>(tv.tv_sec);
}

void clDateTime::setLocalTime() {
    const stSystemTime sys = ReadSystemClock();
    namespace pt = boost::posix_time;
    // Not clamped: a clock before 2011 wraps to 2099 through the year window.
    m_time = pt::ptime(boost::gregorian::date(sys.year, sys.month, sys.day),
                       pt::hours(sys.hour) + pt::minutes(sys.minute) + pt::seconds(sys.second));
    clClockStore* const store = s_store.load();
    if (store) {
        const int* ofs = store->getClockOffset();
        addSecond(ofs[OFS_SECOND], 0);
        addMinute(ofs[OFS_MINUTE], false, 0);
        addHour(ofs[OFS_HOUR], false, 0);
        addMonth(ofs[OFS_MONTH], false, 0);
        addYear(ofs[OFS_YEAR], 0);
        addDay(ofs[OFS_DAY], false, 0);
    }
    if (getMonth() == 2) {
        if (getHour() != 0 || getMinute() != 0 || getSecond() != 0) {
            s_time_flag = true;
        } else if (store && s_time_flag) {
            // Counts from the next reading; this one stays as it is.
            const int delta = FebruaryCorrection(sys, getYear());
            if (delta != 0) {
                store->getClockOffset()[OFS_DAY] += delta;
                s_time_flag = false;
            }
        }
    }
    boundYear(0);
}

void clLocale::setDateTime(const clDateTime& wanted, int mode) {
    { clDateTime discard; }  // brings the February flag up to date
    const stSystemTime sys = ReadSystemClock();
    const int wy = wanted.getYear(), wmo = wanted.getMonth(), wd = wanted.getDay();
    const int wh = static_cast<int>(wanted.getHour()), wmi = static_cast<int>(wanted.getMinute());
    const int ws = static_cast<int>(wanted.getSecond());

    int seconds = ws - sys.second;
    if (mode != 0) {
        seconds = -sys.second;
        s_time_flag = false;
    }
    clClockStore* const store = s_store.load();
    if (!store) return;
    int* ofs = store->getClockOffset();
    ofs[OFS_YEAR] = wy - sys.year;
    ofs[OFS_MONTH] = wmo - sys.month;
    // A reading moves the system date by the month and year offsets before it
    // adds the day offset, and that move keeps a month's last day the last day
    // of the new month. Measure where it leaves the day, so the reading lands
    // on the wanted day whatever the month lengths.
    clDateTime probe(sys.year, sys.month, sys.day, 0, 0, 0, 0, 0);
    probe.addMonth(ofs[OFS_MONTH], false, 0);
    probe.addYear(ofs[OFS_YEAR], 0);
    ofs[OFS_DAY] = wd - probe.getDay();
    ofs[OFS_HOUR] = wh - sys.hour;
    ofs[OFS_MINUTE] = wmi - sys.minute;
    ofs[OFS_SECOND] = seconds;
    ofs[6] = 0;
    int* w = store->getClockWanted();
    w[0] = wy;
    w[1] = wmo;
    w[2] = wd;
    w[3] = wh;
    w[4] = wmi;
    w[5] = ws;
    w[6] = 0;
    *store->getClockSetTime() =
        clDateTime(sys.year, sys.month, sys.day, sys.hour, sys.minute, sys.second, 0, 0);
    store->SaveClockDifference();
}
