/*
 * Raises single detail flags in the init, exec and end status structs and checks that CheckAll
 * rebuilds the error and warning summaries from them. Old summary values must not survive the
 * call, and the returned copy carries the new ones.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/car_interface/SeqEndStatus.h"
#include "game/car_interface/SeqExecStatus.h"
#include "game/car_interface/SeqInitStatus.h"

TEST(SeqInitStatus, FoldsDetailFlagsIntoSummaries) {
    SSeqInitStatus s;
    // Filled with a non-zero pattern first, so that any byte SetDefault misses shows up below.
    std::memset(&s, 0x5A, sizeof s);
    s.SetDefault();
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&s);
    for (size_t i = 0; i < sizeof s; ++i) EXPECT_EQ(raw[i], 0) << i;

    // Each case raises one flag, either a scalar through flag or element target of the array arr,
    // and names the summary it must reach.
    struct {
        uint8_t SSeqInitStatus::*flag;
        int target;  // -1: a scalar flag
        uint8_t (SSeqInitStatus::*arr)[7];
        int error, warning;
    } cases[] = {
        {&SSeqInitStatus::bFrameRate, -1, nullptr, 1, 0},
        {&SSeqInitStatus::bDoubleInitialize, -1, nullptr, 1, 0},
        {nullptr, 6, &SSeqInitStatus::bLoad, 1, 0},
        {nullptr, 0, &SSeqInitStatus::bCourse, 1, 0},
        {nullptr, 3, &SSeqInitStatus::bIsCpu, 0, 1},
    };
    for (const auto& c : cases) {
        SSeqInitStatus t;
        t.SetDefault();
        t.bError = t.bWarning = 1;  // stale summaries are cleared first
        if (c.flag)
            t.*c.flag = 1;
        else
            (t.*c.arr)[c.target] = 1;
        SSeqInitStatus copy = t.CheckAll();
        EXPECT_EQ(t.bError, c.error);
        EXPECT_EQ(t.bWarning, c.warning);
        EXPECT_EQ(std::memcmp(&copy, &t, sizeof t), 0);
        t.Print();
    }
}

TEST(SeqExecEndStatus, FoldDetailFlags) {
    SSeqExecStatus e{1, 1, 0, 0};
    e.CheckAll();
    EXPECT_EQ(e.bError + e.bWarning, 0);
    e.bNotExecuted = 1;
    EXPECT_EQ(e.CheckAll().bError, 1);
    // Clears bNotExecuted, which would otherwise keep bError at 1 in the warning check below.
    e.SetDefault();
    e.bLinkWaiting = 1;
    SSeqExecStatus c = e.CheckAll();
    EXPECT_EQ(c.bError, 0);
    EXPECT_EQ(c.bWarning, 1);
    c.Print();

    SSeqEndStatus n{0, 1, 0, 1};
    SSeqEndStatus d = n.CheckAll();
    EXPECT_EQ(d.bError, 1);
    EXPECT_EQ(d.bWarning, 0);
    n.SetDefault();
    n.bNotEnded = 1;
    EXPECT_EQ(n.CheckAll().bError, 1);
    n.Print();
}
