// The game time without the operator's clock offsets: the system clock in
// whole seconds, split by the game's own calendar walk, with the year window.
#include <sys/time.h>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include "common/DateTime.h"

void clDateTime::setLocalTime() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    int y, mo, d, h, mi, s;
    setDate(static_cast<unsigned long long>(tv.tv_sec), &y, &mo, &d, &h, &mi, &s);
    namespace pt = boost::posix_time;
    // Built without clamping: a clock before 2011 wraps to 2099, it is not pinned to 2011.
    m_time = pt::ptime(boost::gregorian::date(y, mo, d), pt::hours(h) + pt::minutes(mi) + pt::seconds(s));
    boundYear(0);
}
