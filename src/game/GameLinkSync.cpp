// What the game state runs over the link besides races: the clock sync that
// gives every linked cabinet the date of the lowest found one, and the check
// that keeps a newly registered PIN unique across the link group.
#include <cmath>
#include <cstring>

#include "common/DateTime.h"
#include "common/Locale.h"
#include "common/Log.h"
#include "game/Game.h"
#include "game/GameLink.h"
#include "game/ghost/GhostManager.h"
#include "testmode/TestMode.h"

namespace {

// A linked cabinet's date moves this clock by at most this much at once, so a
// hostile cabinet, or one whose clock fell back after a power loss, cannot
// age a whole database past its pruning limits in one step.
constexpr double kSyncBoundSeconds = 24.0 * 3600.0;

bool IsSyncScene(int scene) {
    return (scene >= 1 && scene <= 14) || scene == 30 || scene == 32 || scene == 33;
}

bool ReportsFound(const clGameLink& net, int id) { return net.CheckFound(id) && net.isFound(id); }

int InRange(int v, int lo, int hi, int local) { return (v < lo || v > hi) ? local : v; }

}  // namespace

void clGame::UpdateClockSync() {
    stClockSync& c = m_clockSync;

    if (m_pcbId < 0) return;
    clGameLink* net = clGameLink::get();
    if (IsSyncScene(m_scene)) {
        if (m_scene != c.saveScene) {
            c.judge = true;
            c.saveScene = m_scene;
        }
        if (c.judge) {
            c.one = true;
            c.judge = false;
        }
        if (net && net->getFoundCount() >= 2) {
            if (c.one) {
                for (int j = 0; j < 4; ++j) {
                    if (ReportsFound(*net, j) && j < m_syncPcbMin) m_syncPcbMin = int8_t(j);
                    const int r = m_syncPcbMin;
                    if (r == m_pcbId || !ReportsFound(*net, j) || !IsSyncScene(net->getJoinState(j)) ||
                        r >= 4)
                        continue;
                    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
                    if (net->getJoinDate(r, &y, &mo, &d, &h, &mi, &s) && y != 0) {
                        const clDateTime now;
                        c.year = InRange(y, 2011, 2099, now.getYear());
                        c.month = InRange(mo, 1, 12, now.getMonth());
                        c.day = InRange(d, 1, 31, now.getDay());
                        c.hour = InRange(h, 0, 23, int(now.getHour()));
                        c.minute = InRange(mi, 0, 59, int(now.getMinute()));
                        c.second = InRange(s, 0, 59, int(now.getSecond()));
                        c.pending = true;
                    }
                    break;
                }
            }
            net->setJoinDate(clDateTime());
        }
    }

    if (!(m_mergeIdleScreen && c.pending)) return;
    // One date: the stored values (a day past the month's end cut to it) with
    // the current time's part below a second.
    const clDateTime now;
    const clDateTime wanted(c.year, c.month, c.day, c.hour, c.minute, c.second, int(now.getMilliSecond()), 0);
    const bool apply = std::fabs(wanted - now) <= kSyncBoundSeconds;
    clTestMode* store = clTestMode::getInstance();
    if (apply) {
        if (store) store->SetPowerOnTimes();
        if (clLocale* locale = clLocale::getInstance()) locale->setDateTime(wanted, 0);
    } else {
        nsLog::Error("link",
                     "clock of cabinet %d not taken: %04d-%02d-%02d %02d:%02d:%02d is more than 24 h away",
                     m_syncPcbMin + 1, c.year, c.month, c.day, c.hour, c.minute, c.second);
    }
    c.one = false;
    if (apply && store) store->ResettingPowerOnTimes();
    m_syncPcbMin = 4;
    c.pending = false;
}

void clGame::SetNewPinCode(const char* pin) {
    if (!pin) return;
    for (int i = 0; i < 12; ++i) m_newPin[i] = int8_t(pin[i]);
    if (++m_newPinCounter >= 99) m_newPinCounter = 1;
    if (clGameLink* net = clGameLink::get()) net->setNewPinCode(m_newPinCounter, pin);
}

void clGame::ClearNewPinCode() {
    for (auto& d : m_newPin) d = -1;
}

void clGame::UpdateNewPinCode() {
    clGameLink* net = clGameLink::get();
    if (m_pcbId < 0 || !net) return;
    for (int i = 0; i < 4; ++i) {
        if (i == m_pcbId || !ReportsFound(*net, i)) continue;
        const int c = net->getNewPinCodeNum(i);
        if (c == 0 || c == uint8_t(m_newPinSeen[i])) continue;
        char raw[12];
        std::memset(raw, -1, sizeof raw);
        net->getNewPinCode(i, raw);
        bool same = true;
        int8_t digits[12];
        for (int k = 0; k < 12; ++k) {
            same = same && int8_t(raw[k]) == m_newPin[k];
            digits[k] = teBound<int8_t, -1, 9, -1>(int8_t(raw[k]));
        }
        const clGhostManager* store = clGhostManager::getInstance();
        const bool taken = same || (store && store->has(digits));
        net->setCheckNewPinCode(i, c, taken);
        m_newPinSeen[i] = int8_t(c);
    }
}

bool clGame::CheckPinCodeUse(char* pin) {
    clGameLink* net = clGameLink::get();
    if (!pin || !net) return false;
    for (int i = 0; i < 4; ++i) {
        if (i == m_pcbId || !net->CheckFound(i)) continue;
        char code[12];
        std::memset(code, -1, sizeof code);
        net->getJoinPinCode(i, code);
        if (std::memcmp(code, pin, sizeof code) == 0) return true;
    }
    return false;
}
