// What the race engine's End reports: not ended or the own run not saved.
#pragma once

#include <cstdint>

#include "game/car_interface/SeqStatusPrint.h"

struct SSeqEndStatus {
    uint8_t bError;
    uint8_t bWarning;
    uint8_t bNotEnded;
    uint8_t bTargetSave;

    void SetDefault() { *this = SSeqEndStatus{}; }

    // Run it after the cause flags are set and before Print, which shows the summary as stored.
    // bTargetSave = 1 alone gives bError = 1.
    SSeqEndStatus CheckAll() {
        bError = (bNotEnded || bTargetSave) ? 1 : 0;
        // Neither cause is a mere warning, so this is cleared to drop any stale value.
        bWarning = 0;
        return *this;
    }

    void Print() const {
        using namespace nsSeqStatusPrint;
        ek::MesPrint("-------- SeqEndStatus --------\n");
        PrintSummary(bError, bWarning);
        ek::MesPrint("  NotEnded : %s\n", Err(bNotEnded));
        ek::MesPrint("  Target Save : %s\n", Err(bTargetSave));
        PrintRule();
    }
};

static_assert(sizeof(SSeqEndStatus) == 4, "four one-byte flags");
