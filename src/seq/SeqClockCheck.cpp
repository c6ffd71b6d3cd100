/*
 * Reads the UTC year and returns at once when it is 2011 or later, clearing the stored clock error
 * and the next sequence code. Otherwise the first pass raises the error, sets both clocks through
 * root commands and, only if both succeed, zeroes and saves the operator's offsets. After that Run
 * does nothing but yield and Draw shows the message, so the screen has to be ended from outside
 * Run.
 */
#include "seq/SeqClockCheck.h"

#include <time.h>

#include <cstdio>

#include "common/CommandRunner.h"
#include "common/DateTime.h"
#include "common/Locale.h"
#include "common/Log.h"
#include "common/ScreenSize.h"
#include "seq/ViewerCamera.h"
#include "system/Application.h"
#include "testmode/TestMode.h"

namespace nsClockCheck {

const char* const kMessage = "時計の設定がずれていますテストモードで設定を行ってください";

bool SetClocks(int year, int month, int day, int hour, int minute, int second) {
    char arg[32];
    // date takes month, day, hour, minute, year, then seconds: 2011-01-01 00:00:00 becomes
    // 010100002011.00.
    std::snprintf(arg, sizeof arg, "%02d%02d%02d%02d%04d.%02d", month, day, hour, minute, year, second);
    clCommandRunner& runner = clCommandRunner::getInstance();
    const int date = runner.runRoot({"date", arg});
    // Runs even when date failed, because both results are joined only afterwards; the hardware
    // clock then takes whatever time the system has.
    const int hwclock = runner.runRoot({"hwclock", "--systohc"});
    return date == 0 && hwclock == 0;
}

}  // namespace nsClockCheck

struct clSeqClockCheckThread::stPimpl {
    unsigned char clockWrong = 0;
    unsigned char setClock = 1;
};

clSeqClockCheckThread::clSeqClockCheckThread() : m_pimpl(new stPimpl) {}
clSeqClockCheckThread::~clSeqClockCheckThread() = default;

bool clSeqClockCheckThread::IsClockWrong() const { return m_pimpl->clockWrong != 0; }

void clSeqClockCheckThread::Run(void*) {
    clApplication* app = clApplication::getInstance();
    clTestMode* store = clTestMode::getInstance();
    for (;;) {
        const time_t now = time_t(clLocale::getSystemSeconds());
        struct tm utc {};
        gmtime_r(&now, &utc);
        // Once set, the flag keeps the year from being tested again. Without it the corrected
        // clock would pass on the next frame and the message would vanish.
        if (!m_pimpl->clockWrong) {
            if (utc.tm_year + 1900 >= 2011) {
                if (store) store->m_clockError = 0;
                if (app) app->m_next_seq = 0;
                return;
            }
            if (app) app->m_no_error_check = false;
            m_pimpl->clockWrong = 1;
            if (store) store->m_clockError = 1;
            if (m_pimpl->setClock) {
                const clDateTime fixed(2011, 1, 1, 0, 0, 0, 0, 0);
                if (nsClockCheck::SetClocks(fixed.getYear(), fixed.getMonth(), fixed.getDay(),
                                            fixed.getHour(), fixed.getMinute(), fixed.getSecond())) {
                    if (store) {
                        for (int32_t& v : store->m_clockDifference) v = 0;
                        store->m_clockSetSystemTime = fixed;
                        for (int32_t& v : store->m_clockSetTime) v = 0;
                        store->SaveClockDifference();
                    }
                } else {
                    // The offsets still match the clock as it is.
                    nsLog::Error("clock", "setting the clock failed: the clock offsets are kept");
                }
            }
        }
        Yield();
    }
}

void clSeqClockCheckThread::Draw() {
    if (!m_pimpl->clockWrong) return;
    nsKOstrum::DrawPrintEx(clPoint2f(float(SCREEN_W) / 2, float(SCREEN_H) / 2), nsClockCheck::kMessage, -1, 4,
                           5);
}

int SeqClockCheckThread() {
    clApplication* app = clApplication::getInstance();
    if (!app) return 0;
    return app->RunSequence<clSeqClockCheckThread>();
}
