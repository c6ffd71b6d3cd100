// clSystemR5: the program's driver of the JVS I/O board. It starts the link
// (connection, master identification, PL command, the exchanged channels, the
// report texts), runs the per-tick exchange with the ten-key row scan, counts
// failures up to the I/O error, and stops the link. Everything is static; the
// game reads sm_jamma_flag, isError(), getTenKeySW() and the board's entry of
// the record r5jvio through getBoardRecord().
#pragma once

#include <string>

#include "system/r5Jvio.h"

class clSystemR5 {
public:
    enum emReportID {
        REPORT_MASTER = 0,           // node 0
        REPORT_IO_VERSION,           // node 1, 'V'
        REPORT_IO_FUNCTION,          // node 1, 'F'
        REPORT_IO_PCK,               // node 1, 'P'
        REPORT_IO_ID,                // identification string of node 1
        REPORT_MONITOR_MASTER,       // monitor node 0, kind 0
        REPORT_MONITOR_MASTER_ID,    // monitor node 0, kind 1
        REPORT_MONITOR_IO,           // monitor node 1, kind 0
        REPORT_MONITOR_IO_ID,        // monitor node 1, kind 1
        REPORT_MONITOR_IO_FUNCTION,  // monitor node 1, kind 2
        REPORT_MAX
    };

    static bool sm_jamma_flag;      // cabinet I/O in use and started
    static bool sm_init_flag;       // start-up finished
    static bool sm_call_init_flag;  // the port is open and final() must close it

    static bool init(bool cabinetIo, bool keepOutputs);
    static bool initSystemR5(bool keepOutputs);
    static bool final();
    static bool finalSystemR5();

    static bool execFirstStep();
    static bool execSystemR5Step1();
    static bool execSystemR5Step2(bool);
    static bool exec();  // for callers outside the tick, while the ticks are paused
    static bool execSystemR5();

    static bool isError();
    static bool isErrorConnectionCheck();
    static unsigned short getTenKeySW(int row);
    static bool isTenKeyFresh(int row);  // the row's last scan was answered with input data

    // What the main thread reads of the board: entry 1 of r5jvio and the
    // service error as one tick left them, copied under the lock the tick
    // holds while it writes the record (never for longer than one exchange,
    // not during a reconnection), so a frame never mixes two ticks.
    struct stBoardRecord {
        R5JVIO_IO io;
        int serviceError;
        // The last request was answered with input data: without it the
        // inputs read as released.
        bool fresh() const { return io.status == 2 && io.ct == 0; }
    };
    static stBoardRecord getBoardRecord();
    static std::string getPCBReport(emReportID id);

    static void lock() {}
    static void unlock() {}
};
