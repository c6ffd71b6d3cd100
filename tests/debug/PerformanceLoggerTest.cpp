// The performance log's record from the frame timers, and its appends staying
// off the allocator within the room reserved at program start.
#include <gtest/gtest.h>

#include "debug/PerformanceLogger.h"
#include "support/CountingNew.h"
#include "system/PerformanceMonitor.h"

namespace {

// MakeRecord gets no monitor as an argument, so it must find the live pm by itself. Its null
// argument is the map.
TEST(PerformanceLoggerTest, RecordTakesTheLastFrameTimesInMillisecondsAndNoAreaWithoutAMap) {
    clPerformanceMonitor pm;
    const struct {
        int timer;
        double seconds;
    } set[] = {{PERF_TOTAL, 0.016},        {PERF_JOB, 0.004},           {PERF_DRAW, 0.008},
               {PERF_SWAP, 0.002},         {PERF_MAP_DRAW_ALL, 0.003},  {PERF_MAP_DRAW_ALP, 0.0005},
               {PERF_CAR_DRAW_OPA, 0.001}, {PERF_CAR_DRAW_ALP, 0.00025}};
    // The timers hold seconds and the record milliseconds, so 0.016 must come out as 16.
    for (const auto& s : set) pm.m_timer[s.timer].current = s.seconds;
    pm.frameStep();
    const clPerformanceLogger::stLog r = clPerformanceLogger::MakeRecord(nullptr);
    EXPECT_FLOAT_EQ(r.total, 16.0f);
    EXPECT_FLOAT_EQ(r.job, 4.0f);
    EXPECT_FLOAT_EQ(r.draw, 8.0f);
    EXPECT_FLOAT_EQ(r.swap, 2.0f);
    // Two timers add up here: 3 ms for all and 0.5 ms for alp. The car time is likewise 1 + 0.25
    // ms.
    EXPECT_FLOAT_EQ(r.map, 3.5f);
    EXPECT_FLOAT_EQ(r.car, 1.25f);
    EXPECT_EQ(r.area, -1);
    EXPECT_STREQ(r.area_name, "");
}

TEST(PerformanceLoggerTest, WithoutTheMonitorTheTimesAreZero) {
    // The monitor of the test above was a local and is gone by now.
    const clPerformanceLogger::stLog r = clPerformanceLogger::MakeRecord(nullptr);
    EXPECT_EQ(r.total, 0.0f);
    EXPECT_EQ(r.car, 0.0f);
}

TEST(PerformanceLoggerTest, AppendsWithinTheReserveDoNotAllocateAndClearKeepsTheRoom) {
    ASSERT_GE(l_perf_logger.m_log.capacity(), size_t(clPerformanceLogger::RESERVE));
    // The log is a global shared by the whole program, so it is emptied before its size is
    // checked.
    l_perf_logger.Clear();
    clPerformanceLogger::stLog r{};
    // Taken after the record is built, so the difference covers the appends alone.
    const long before = g_allocs;
    for (int i = 0; i < clPerformanceLogger::RESERVE; ++i) {
        r.area = i;
        l_perf_logger.Append(r);
    }
    EXPECT_EQ(g_allocs - before, 0);
    EXPECT_EQ(l_perf_logger.GetLog().size(), size_t(clPerformanceLogger::RESERVE));
    // Each record carries its index as area, so the last one shows that the order was kept.
    EXPECT_EQ(l_perf_logger.GetLog().back().area, clPerformanceLogger::RESERVE - 1);
    // Past the reserve the log grows rather than dropping records.
    l_perf_logger.Append(r);
    EXPECT_EQ(l_perf_logger.GetLog().size(), size_t(clPerformanceLogger::RESERVE) + 1);
    l_perf_logger.Clear();
    EXPECT_TRUE(l_perf_logger.GetLog().empty());
    // Clear drops the records but not the storage, so the next run can append without allocating.
    EXPECT_GE(l_perf_logger.m_log.capacity(), size_t(clPerformanceLogger::RESERVE));
}

}  // namespace
