// The performance log of the test race: one record per race frame with the
// frame timers' last values in milliseconds and the course area the own car
// was in. The program-wide log reserves 400 seconds at 60 frames per second
// when the program starts, so a race's appends stay off the allocator; it
// grows past that when a race runs longer.
#pragma once

#include <cstdint>
#include <vector>

class clMap;

class clPerformanceLogger {
public:
    enum { RESERVE = 24000 };

    struct stLog {
        float total;         // ms, TOTAL
        float job;           // ms, JOB
        float draw;          // ms, DRAW
        float swap;          // ms, SWAP
        float map;           // ms, MAP DRAW ALL + MAP DRAW ALP
        float car;           // ms, CAR DRAW OPA + CAR DRAW ALP
        int32_t area;        // the own car's map area, -1 without a map
        char area_name[16];  // at most 14 characters, terminated; empty without a map
    };

    clPerformanceLogger();

    // Empties the log; the reserved room stays.
    void Clear() { m_log.clear(); }
    void Append(const stLog& record) { m_log.push_back(record); }
    // The record of the frame just ended: the monitor's timers (0 without
    // it) and the map's current area (none without a map).
    static stLog MakeRecord(const clMap* map);

    const std::vector<stLog>& GetLog() const { return m_log; }
    std::vector<stLog> m_log;
};
static_assert(sizeof(clPerformanceLogger::stLog) == 44, "the log record is 44 bytes");

extern clPerformanceLogger l_perf_logger;
