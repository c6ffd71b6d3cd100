/*
 * Packs the monitor's last timer values and the map's current area into one record; storing it is
 * left to the caller, as MakeRecord touches no log.
 */
#include "debug/PerformanceLogger.h"

#include <cstring>

#include "race_draw/Map.h"
#include "system/PerformanceMonitor.h"

clPerformanceLogger l_perf_logger;

clPerformanceLogger::clPerformanceLogger() { m_log.reserve(RESERVE); }

clPerformanceLogger::stLog clPerformanceLogger::MakeRecord(const clMap* map) {
    stLog r{};
    if (const clPerformanceMonitor* pm = clPerformanceMonitor::getInstance()) {
        auto ms = [pm](int id) { return static_cast<float>(pm->getLast(id) * 1000.0); };
        r.total = ms(PERF_TOTAL);
        r.job = ms(PERF_JOB);
        r.draw = ms(PERF_DRAW);
        r.swap = ms(PERF_SWAP);
        r.map =
            static_cast<float>((pm->getLast(PERF_MAP_DRAW_ALL) + pm->getLast(PERF_MAP_DRAW_ALP)) * 1000.0);
        r.car =
            static_cast<float>((pm->getLast(PERF_CAR_DRAW_OPA) + pm->getLast(PERF_CAR_DRAW_ALP)) * 1000.0);
    }
    // Zeroing gave area 0, a valid index, so "none" needs its own value.
    r.area = -1;
    // A map without models has no areas: its name would read "unknwon".
    if (map && map->GetModelCount() > 0 && map->GetAreaIndex() >= 0) {
        r.area = map->GetAreaIndex();
        // r was zeroed, so bytes 14 and 15 stay 0 and end a name that strncpy cuts at 14 without a
        // terminator.
        if (const char* name = map->GetAreaName()) std::strncpy(r.area_name, name, 14);
    }
    return r;
}
