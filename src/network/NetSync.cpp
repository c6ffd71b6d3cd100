// clNet: the master's clock hand-over with round-trip correction, the title
// sync and the test-mode triple.
#include <cmath>
#include <ctime>

#include "common/DateTime.h"
#include "common/Locale.h"
#include "network/NetPimpl.h"

namespace {

// Wall-clock seconds as a double; the nanoseconds become the fraction, so 5 s and 250000000 ns
// give 5.25.
double SystemRealClock() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
std::atomic<clNet::tdRealClock> g_realClock{nullptr};

// NaN, infinities, negative values and anything above ten seconds fail. The upper bound also keeps
// the milliseconds computed in setSyncTime at 10000 or less, well inside an int.
bool ValidCorrection(double c) { return std::isfinite(c) && c >= 0.0 && c <= 10.0; }

}  // namespace

void clNet::setRealClock(tdRealClock clock) { g_realClock = clock; }
// The pointer is loaded once, so a setRealClock(nullptr) on another thread between the test and
// the call cannot turn this into a null call.
double clNet::getRealClock() {
    const tdRealClock c = g_realClock.load();
    return c ? c() : SystemRealClock();
}

bool nsNet::SoundTime(const clProtocolTimeSyncData& t) {
    if (t.year < 2000 || t.year > 2037 || t.month < 1 || t.month > 12 || t.hour > 23 || t.minute > 59 ||
        t.second > 59 || t.millisecond > 999)
        return false;
    // The month was range-checked above, so getMonthDays gets 1 to 12. 29 February 2023 fails on
    // the next line, 29 February 2024 passes.
    const int days = clDateTime::getMonthDays(t.month, clDateTime::isLeapYear(t.year));
    if (t.day < 1 || t.day > days) return false;
    if (!std::isfinite(t.stamp) || !std::isfinite(t.roundTrip) || t.roundTrip < 0) return false;
    // A linked cabinet's clock is taken only near this one's: a date years
    // ahead would prune every guest record.
    const clDateTime date(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond, 1);
    const double apart = date - clDateTime();
    return std::fabs(apart) <= 24.0 * 3600.0;
}

void clNet::sendSyncTime(const clDateTime& date) {
    clPimpl& p = *m_pimpl;
    // Only a cabinet that is its own master hands out the time; on the others the call does
    // nothing.
    if (p.own().master != p.ownId()) return;
    clProtocolTimeSyncData& t = p.timeSync.payload();
    // timeSync is one message kept between calls, so the previous payload is wiped before the
    // fields are filled again.
    t = clProtocolTimeSyncData();
    t.hasTime = 1;
    t.year = static_cast<uint16_t>(nsNet::Clamp(date.getYear(), 2000, 2037));
    t.month = static_cast<uint8_t>(nsNet::Clamp(date.getMonth(), 1, 12));
    t.day = static_cast<uint8_t>(nsNet::Clamp(date.getDay(), 1, 31));
    t.hour = static_cast<uint8_t>(nsNet::Clamp(static_cast<int>(date.getHour()), 0, 23));
    t.minute = static_cast<uint8_t>(nsNet::Clamp(static_cast<int>(date.getMinute()), 0, 59));
    t.second = static_cast<uint8_t>(nsNet::Clamp(static_cast<int>(date.getSecond()), 0, 59));
    t.millisecond = static_cast<uint16_t>(nsNet::Clamp(static_cast<int>(date.getMilliSecond()), 0, 999));
    clMutexLock lock(getMutex());
    for (int k = 0; k < 4; ++k)
        if (k != p.ownId() && p.connected[k]) p.client[k].write(p.timeSync.frame());
}

bool clNet::hasSyncTime() const { return m_pimpl->timeAccepted.hasTime != 0; }

void clNet::setSyncTime() {
    clPimpl& p = *m_pimpl;
    const clProtocolTimeSyncData t = p.timeAccepted;
    // The flag drops before the checks, so an accepted time is used at most once, even when its
    // correction is then rejected.
    p.timeAccepted.hasTime = 0;
    if (!t.hasTime) return;
    const double correction = getRealClock() - t.stamp - 0.5 * t.roundTrip;
    if (!ValidCorrection(correction)) return;
    clDateTime date(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond, 0);
    // Fractions of a millisecond are cut off: a correction of 1.2507 s adds 1250 ms.
    date.addMilliSecond(static_cast<int>(correction * 1000.0));
    if (clLocale* locale = clLocale::getInstance()) locale->setDateTime(date, 0);
}

void clNet::sendTitleSync(bool on) {
    clPimpl& p = *m_pimpl;
    // Switching off ends the countdown on this cabinet alone; nothing is sent.
    if (!on) {
        p.titleCountdown = 0;
        return;
    }
    // The count stays in 0..255, with 0 following 255, and advances even when no other cabinet is
    // connected.
    const int count = (p.demoLoopCount + 1) % 256;
    p.demoLoopCount = count;
    clProtocol<clProtocolTitleSyncData> m(NET_MSG_TITLE_SYNC);
    m.payload().loopCount = count;
    clMutexLock lock(getMutex());
    for (int k = 0; k < 4; ++k)
        if (k != p.ownId() && p.connected[k]) p.client[k].write(m.frame());
}

bool clNet::isTitleSync() const { return m_pimpl->titleCountdown != 0; }
int clNet::getDemoLoopCount() const { return m_pimpl->demoLoopCount; }
void clNet::setDemoLoopCount(int count) { m_pimpl->demoLoopCount = nsNet::Clamp(count, 0, 255); }

void clNet::getTestModeSync(uint8_t out[3]) const {
    const clProtocolTestModeData& t = m_pimpl->testModeCurrent;
    out[0] = t.changed;
    out[1] = t.owner;
    out[2] = t.value;
}

void clNet::clPimpl::updateTestMode() {
    clMutexLock lock(*linkMutex);
    if (!testMode.changed) return;
    // The copy is made before the flag is cleared, so getTestModeSync still reports the record as
    // changed.
    testModeCurrent = testMode;
    testMode.changed = 0;
}

void clNet::clPimpl::updateSync() {
    {
        clMutexLock lock(*linkMutex);
        if (timeReceived.hasTime) {
            // A newer time replaces an accepted one that setSyncTime has not consumed yet.
            timeAccepted = timeReceived;
            timeReceived.hasTime = 0;
        }
    }
    int c = titleCountdown;
    // If another thread stores a new countdown after the load, the exchange fails and the new
    // value stays instead of being overwritten by the old one less one.
    if (c > 0) titleCountdown.compare_exchange_strong(c, c - 1);
}

// --- receive, on the LAN threads under the link mutex ----------------------------

void clNet::clPimpl::receiveTime(clLanSession& session, clLanBuffer& buffer) {
    clProtocolTimeSyncData t;
    std::memcpy(&t, buffer.data() + nsNetProtocol::HEADER_SIZE, sizeof t);
    // One frame travels back and forth and its hop count tells the legs apart. At 1 a cabinet
    // other than the master puts its clock into stamp and returns the frame, at 2 the frame is
    // returned unchanged, at 3 the trip is measured and the time kept for updateSync.
    switch (buffer.getHop()) {
        case 1:
            if (masterCopy == ownId()) return;
            t.stamp = clNet::getRealClock();
            std::memcpy(buffer.data() + nsNetProtocol::HEADER_SIZE, &t, sizeof t);
            session.write(buffer);
            return;
        case 2:
            session.write(buffer);
            return;
        case 3:
            // Both readings come from the stamping cabinet, so the two clocks need not agree:
            // stamp 100.00 and now 100.04 give 0.04 s. It is set before SoundTime, which tests it.
            t.roundTrip = clNet::getRealClock() - t.stamp;
            if (!t.hasTime || !nsNet::SoundTime(t) || !ValidCorrection(0.5 * t.roundTrip)) return;
            timeReceived = t;
            return;
        default:
            return;
    }
}

void clNet::clPimpl::receiveTestMode(clLanSession& session, clLanBuffer& buffer, int cabinet) {
    clProtocolTestModeData in;
    std::memcpy(&in, buffer.data() + nsNetProtocol::HEADER_SIZE, sizeof in);
    // Lower ids win. With own id 1 and owner 0, a record from cabinet 2 is refused and answered
    // with the record held here, while one from cabinet 0 or 1 is adopted. An owner of 4 lets
    // cabinets 0 to 3 through.
    if (testMode.owner >= cabinet || ownId() >= cabinet) {
        testMode = in;
        if (testMode.owner > 4) testMode.owner = 4;
        return;
    }
    std::memcpy(buffer.data() + nsNetProtocol::HEADER_SIZE, &testMode, sizeof testMode);
    session.write(buffer.getEndPoint(), buffer);
}
