// What the race engine's End reports: not ended or the own run not saved.
#pragma once

#include <cstdint>

struct SSeqEndStatus {
    uint8_t bError;
    uint8_t bWarning;
    uint8_t bNotEnded;
    uint8_t bTargetSave;

    void SetDefault();
    SSeqEndStatus CheckAll();
    void Print() const;
};

static_assert(sizeof(SSeqEndStatus) == 4, "four one-byte flags");
