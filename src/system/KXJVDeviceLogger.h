// clKXJVDeviceLogger: the log of failed exchanges with the JVS I/O board. The
// 60 Hz tick hands it one record per failure; it keeps the last 10 lines for an
// on-screen overlay and appends every line to this run's file
// <base>/<start time>/kxjv-log-00.log. It exists only while the configuration
// switch USE_KXJV_DEVICE_LOG is on. A healthy board writes nothing; a sick one
// cannot fill the save partition: a run's file stops at 1 MiB after one line
// saying so, and only the newest 8 run directories are kept.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/Singleton.h"

class clKXJVDeviceLogger : public teSingleton<clKXJVDeviceLogger> {
public:
    struct stR5JVIOError {
        const char* function;  // may be null
        int result;
        int count;
    };

    struct stDrawLine {
        float x, y;
        std::string text;
    };

    static constexpr int LINE_MAX = 10;
    static constexpr long FILE_LIMIT = 1L << 20;
    static constexpr int RUN_DIRECTORIES_KEPT = 8;

    // Where the operator's clock adjustment comes from (years, months, days,
    // hours, minutes, seconds, unused): the game clock's store by default,
    // zeros while there is none.
    using tdClockOffsetSource = void (*)(int offset[7]);
    static tdClockOffsetSource sm_clock_offset_source;

    explicit clKXJVDeviceLogger(std::string baseDirectory);
    ~clKXJVDeviceLogger();

    void AddR5JVIOError(const stR5JVIOError& error);
    void SetSeqName(const char* name);
    void Update();
    void Draw();

    // The ring, newest first, with its screen places (the newest lowest).
    std::vector<stDrawLine> getDrawLines() const;
    const std::string& getLogDirectory() const;
    std::string getLogFilePath() const;

    // "M/D hh:mm:ss.mmm" of a time of day shifted by the clock offsets.
    static std::string FormatStamp(long long seconds, int microseconds, const int offset[7]);

private:
    struct stPimpl;
    std::unique_ptr<stPimpl> m_pimpl;
};
