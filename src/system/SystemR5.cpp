/*
 * Drives the JVS board through the r5Jvio calls. init opens the port, waits for the connection and
 * sets up the channels; from then on each tick runs execSystemR5Step2, which takes the last
 * answer, updates the outputs, stores one ten-key row and sends the next request. A mutex covers
 * the tick's work on r5jvio and the copies made for other threads, while the error flags are
 * atomics read without it. Once l_jvs_error is set the exchange stays stopped until final() and a
 * new init().
 */
#include "system/SystemR5.h"

#include <time.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "system/KXJVDeviceLogger.h"
#include "system/Kickback.h"
#include "system/SystemR5Setting.h"
#include "system/r5Jvio.h"

bool clSystemR5::sm_jamma_flag = false;
bool clSystemR5::sm_init_flag = false;
bool clSystemR5::sm_call_init_flag = false;

namespace nsSystemR5 {

constexpr int TEXT_SIZE = 1024;
// One try follows each wait of 16.67 ms, so a board that stays silent is given up after about 3 s.
constexpr int CONNECTION_STEPS = 179;
// The count is raised before it is compared, so the 601st failed send without a success in between
// sets the error, about 10 s at 60 ticks a second.
constexpr int ERROR_LIMIT = 600;
const char* const MASTER_ID = "drelo ltd.;R5;Ver0.50;JPN";

char l_pcb_report[clSystemR5::REPORT_MAX][TEXT_SIZE];
// Read by the main thread every frame.
std::atomic<bool> l_jvs_error{false};
std::atomic<bool> l_jvs_error_connect_check{false};
int l_error_count = 0;
int l_tenkey_counter = 0;
unsigned short l_tenkey_sw[3] = {};
bool l_tenkey_fresh[3] = {};

// Held by the tick while it writes r5jvio, and by the main thread while it
// copies the board's entry (see getBoardRecord).
std::mutex l_record_mutex;

double MonotonicSeconds() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void Log(const char* function, int result) {
    if (clKXJVDeviceLogger* log = clKXJVDeviceLogger::getInstance())
        log->AddR5JVIOError({function, result, l_error_count});
}

// Taken once for each successful connection; getPCBReport later returns these stored texts and
// does not ask the board.
void FillReports() {
    char* t;
    t = l_pcb_report[clSystemR5::REPORT_MASTER];
    r5JvioReport(t, TEXT_SIZE, 0, 0);
    r5JvioReport(l_pcb_report[clSystemR5::REPORT_IO_VERSION], TEXT_SIZE, 1, 'V');
    r5JvioReport(l_pcb_report[clSystemR5::REPORT_IO_FUNCTION], TEXT_SIZE, 1, 'F');
    r5JvioReport(l_pcb_report[clSystemR5::REPORT_IO_PCK], TEXT_SIZE, 1, 'P');
    r5JvioGetIoId(1, 'A', l_pcb_report[clSystemR5::REPORT_IO_ID]);
    r5JvioGetIoMonitor(0, 0, l_pcb_report[clSystemR5::REPORT_MONITOR_MASTER], TEXT_SIZE);
    r5JvioGetIoMonitor(0, 1, l_pcb_report[clSystemR5::REPORT_MONITOR_MASTER_ID], TEXT_SIZE);
    r5JvioGetIoMonitor(1, 0, l_pcb_report[clSystemR5::REPORT_MONITOR_IO], TEXT_SIZE);
    r5JvioGetIoMonitor(1, 1, l_pcb_report[clSystemR5::REPORT_MONITOR_IO_ID], TEXT_SIZE);
    r5JvioGetIoMonitor(1, 2, l_pcb_report[clSystemR5::REPORT_MONITOR_IO_FUNCTION], TEXT_SIZE);
}

}  // namespace nsSystemR5

using namespace nsSystemR5;

bool clSystemR5::init(bool cabinetIo, bool keepOutputs) {
    // A link that is already up is left untouched, outputs and error state included.
    if (sm_init_flag) return true;
    sm_jamma_flag = cabinetIo;
    if (!cabinetIo) return true;
    l_jvs_error = false;
    l_jvs_error_connect_check = false;
    l_error_count = 0;
    if (!initSystemR5(keepOutputs)) {
        // With the flag false the ticks do nothing, and l_jvs_error stays behind to tell a failed
        // start from a cabinet set to run without the board.
        sm_jamma_flag = false;
        l_jvs_error = true;
        return false;
    }
    return true;
}

bool clSystemR5::initSystemR5(bool keepOutputs) {
    std::unique_lock<std::mutex> record(l_record_mutex);
    // Copied before r5JvioInit so that the entry can be put back after it. The old inputs come
    // back as well, which is why status is then set to 0: fresh() needs a 2.
    const R5JVIO_IO kept = r5jvio[1];
    // Set before the port is opened, so that final() also closes after a start that failed
    // halfway.
    sm_call_init_flag = true;
    char text[TEXT_SIZE] = {};
    r5JvioSetDevicePath(nsSystemR5Setting::Get().device_path.c_str());
    if (r5JvioInit("R", text, TEXT_SIZE) < 0) return false;
    if (keepOutputs) r5jvio[1] = kept;
    r5jvio[1].status = 0;  // no reading yet
    // The connection loop can take seconds, so it runs unlocked and getBoardRecord is not held up
    // by it.
    record.unlock();

    bool connected = false;
    for (int step = 0; step < CONNECTION_STEPS; ++step) {
        // The tries are spaced by spinning on the monotonic clock, which a change of the system
        // time does not disturb.
        const double begin = MonotonicSeconds();
        while (MonotonicSeconds() - begin < 0.0166666675) {
        }
        if (r5JvioConnection(text, TEXT_SIZE) == 0) {
            connected = true;
            break;
        }
    }
    if (!connected) return false;

    r5JvioTxMasterId(0, MASTER_ID);
    r5JvioTxPl(0, 0x14, 0xFE, R5JVIO_PL_FORCE);
    r5JvioSetFuncIo(1, 'P', 2);
    r5JvioSetFuncIo(1, 'B', 64);
    r5JvioSetFuncIo(1, 'C', 2);
    r5JvioSetFuncIo(1, 'A', 8);
    r5JvioSetFuncIo(1, 'G', 32);
    r5JvioSetFuncIo(1, 'O', 4);
    r5JvioSetFuncIo(1, 'W', 64);
    FillReports();
    record.lock();
    r5jvio[1].gout[0] = 0;
    r5jvio[1].gout[1] = 0;
    r5jvio[1].aout[0] = 0;
    r5jvio[1].aout[1] = 0;
    r5JvioTxVsync(1);
    sm_init_flag = true;
    return true;
}

bool clSystemR5::final() {
    if (sm_call_init_flag) {
        r5JvioEnd();
        sm_init_flag = false;
        sm_call_init_flag = false;
        // The record's last inputs are no reading any more.
        std::lock_guard<std::mutex> record(l_record_mutex);
        r5jvio[1].status = 0;
    }
    return true;
}

bool clSystemR5::finalSystemR5() { return final(); }

bool clSystemR5::execFirstStep() {
    r5JvioTxPl(1, 0x14, 0xFE, 0);
    r5JvioTxVsync(1);
    return true;
}

bool clSystemR5::execSystemR5Step1() { return true; }

bool clSystemR5::execSystemR5Step2(bool) {
    if (!sm_jamma_flag) return true;
    std::lock_guard<std::mutex> record(l_record_mutex);
    bool check = false;
    bool reconnecting = false;
    if (!l_jvs_error) {
        int r;
        // A result of 0 repeats the call with the record mutex still held, so readers wait until
        // it turns positive or negative.
        do r = r5JvioAckTxVsync();
        while (r == 0);
        // An answer to another sender's request is no failed exchange.
        if (r < 0 && r != -26) {
            reconnecting = r == -19;
            Log("r5JvioAckTxVsync", r);
            check = true;
        } else if (r > 0) {
            l_error_count = 0;
        }
        r5JvioService();
    }
    if (clKickback* drive = clKickback::getInstance()) drive->exec();
    // Done after the drive has run, so that a bit 0x80 it may have set does not stand while the
    // link is reconnecting.
    if (reconnecting) r5jvio[1].gout[0] &= static_cast<uint8_t>(~0x80);

    // The switches read in this tick belong to the row selected in the previous one. With the
    // counter at 0, row 1 is selected now (0x40) and the answer is stored as row 0. Each row is
    // therefore renewed every third tick.
    const int previous = l_tenkey_counter;
    l_tenkey_counter = (previous + 1) % 3;
    static const uint8_t ROW_BIT[3] = {0x80, 0x40, 0x20};
    uint8_t& select = r5jvio[1].gout[1];
    // Only the top three bits change: 0x85 with row 1 next becomes 0x05 | 0x40 = 0x45.
    select = static_cast<uint8_t>((select & ~0xE0) | ROW_BIT[l_tenkey_counter]);

    r5JvioService2();

    if (!l_jvs_error && clKXJVDeviceLogger::getInstance() && r5jvio[1].coin[1].coin == 0xFFFF &&
        r5jvio_data[1].pck.coin >= 2)
        Log("no recv", 0);

    // A row without a fresh answer reads as no key down.
    l_tenkey_fresh[previous] = r5jvio[1].status == 2 && r5jvio[1].ct == 0;
    l_tenkey_sw[previous] = l_tenkey_fresh[previous] ? r5jvio[1].sw[0][1] : 0;
    if (r5jvio_info.coin_jump > 0) {
        Log("coin jump", r5jvio_info.coin_jump);
        r5jvio_info.coin_jump = 0;
    }

    if (!l_jvs_error) {
        // 0xFFFF is put in as a marker before the request; a count that still shows it at the test
        // above is logged as "no recv".
        if (clKXJVDeviceLogger::getInstance() && r5jvio_data[1].pck.coin >= 2)
            r5jvio_data[1].coin[1].coin = 0xFFFF;
        const int r = r5JvioTxVsync(1);
        if (r < 0) {
            if (++l_error_count > ERROR_LIMIT) {
                l_jvs_error = true;
                // The failure that raises the final error ends the connection check, so the two
                // states are not reported together after this tick.
                check = false;
            }
            Log("r5JvioTxVsync", r);
            if (!l_jvs_error) check = true;
        } else {
            l_error_count = 0;
        }
    }
    // Stored once at the end, so the main thread does not see a value that changes during the
    // tick.
    l_jvs_error_connect_check = check;
    return true;
}

// Stops at a raised error, unlike execSystemR5: the step itself then skips the exchange but still
// runs the drive and the row scan.
bool clSystemR5::exec() {
    if (!sm_jamma_flag) return true;
    if (l_jvs_error) return false;
    return execSystemR5Step2(true);
}

bool clSystemR5::execSystemR5() { return execSystemR5Step2(true); }

bool clSystemR5::isError() { return l_jvs_error; }
bool clSystemR5::isErrorConnectionCheck() { return l_jvs_error_connect_check; }

unsigned short clSystemR5::getTenKeySW(int row) {
    if (!sm_jamma_flag || row < 0 || row > 2) return 0;
    std::lock_guard<std::mutex> record(l_record_mutex);
    return l_tenkey_sw[row];
}

bool clSystemR5::isTenKeyFresh(int row) {
    if (!sm_jamma_flag || row < 0 || row > 2) return false;
    std::lock_guard<std::mutex> record(l_record_mutex);
    return l_tenkey_fresh[row];
}

clSystemR5::stBoardRecord clSystemR5::getBoardRecord() {
    std::lock_guard<std::mutex> record(l_record_mutex);
    return {r5jvio[1], r5JvioGetServiceError()};
}

// An id out of range gives an empty string, and strnlen ends the copy at 1024 characters if a text
// has no terminating zero.
std::string clSystemR5::getPCBReport(emReportID id) {
    if (id < 0 || id >= REPORT_MAX) return std::string();
    return std::string(l_pcb_report[id], strnlen(l_pcb_report[id], TEXT_SIZE));
}
