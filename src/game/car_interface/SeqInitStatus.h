// What the race engine's Init reports: byte flags, folded by CheckAll into an
// error summary (the set-up was refused) and a warning summary.
#pragma once

#include <cstdint>

struct SSeqInitStatus {
    static constexpr int kTargetNum = 7;

    uint8_t bError;
    uint8_t bWarning;
    uint8_t bFrameRate;
    uint8_t bDoubleInitialize;
    uint8_t bLoad[kTargetNum];
    uint8_t bCourse[kTargetNum];
    uint8_t bIsCpu[kTargetNum];

    void SetDefault();
    SSeqInitStatus CheckAll();
    void Print() const;
};

static_assert(sizeof(SSeqInitStatus) == 25, "25 one-byte flags");
