// What one race engine step reports: not executed (error), link waiting (warning).
#pragma once

#include <cstdint>

struct SSeqExecStatus {
    uint8_t bError;
    uint8_t bWarning;
    uint8_t bNotExecuted;
    uint8_t bLinkWaiting;

    void SetDefault();
    SSeqExecStatus CheckAll();
    void Print() const;
};

static_assert(sizeof(SSeqExecStatus) == 4, "four one-byte flags");
