// What one race engine step reports: not executed (error), link waiting (warning).
#pragma once

#include <cstdint>

#include "game/car_interface/SeqStatusPrint.h"

struct SSeqExecStatus {
    uint8_t bError;
    uint8_t bWarning;
    uint8_t bNotExecuted;
    uint8_t bLinkWaiting;

    void SetDefault() { *this = SSeqExecStatus{}; }

    // Derives both summaries afresh from the causes, so it can be called again after a flag
    // changes. A step that only waits for the link (bLinkWaiting = 1, bNotExecuted = 0) gives
    // bError = 0 and bWarning = 1.
    SSeqExecStatus CheckAll() {
        bError = bNotExecuted ? 1 : 0;
        bWarning = bLinkWaiting ? 1 : 0;
        return *this;
    }

    void Print() const {
        using namespace nsSeqStatusPrint;
        ek::MesPrint("-------- SeqExecStatus --------\n");
        // Shows the stored summary, which is current only after CheckAll.
        PrintSummary(bError, bWarning);
        ek::MesPrint("  NotExecuted : %s\n", Err(bNotExecuted));
        ek::MesPrint("  Link Waiting : %s\n", Warn(bLinkWaiting));
        PrintRule();
    }
};

static_assert(sizeof(SSeqExecStatus) == 4, "four one-byte flags");
