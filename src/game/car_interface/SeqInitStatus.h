// What the race engine's Init reports: byte flags, folded by CheckAll into an
// error summary (the set-up was refused) and a warning summary. The set-up flag
// follows the 25 flags of the record. Inline, so the
// engine returns it without linking the game.
#pragma once

#include <cstdint>

#include "game/car_interface/SeqStatusPrint.h"

struct SSeqInitStatus {
    static constexpr int kTargetNum = 7;

    uint8_t bError;
    uint8_t bWarning;
    uint8_t bFrameRate;
    uint8_t bDoubleInitialize;
    uint8_t bLoad[kTargetNum];
    uint8_t bCourse[kTargetNum];
    uint8_t bIsCpu[kTargetNum];
    uint8_t bSetUp;  // the cars or the course exceed what a race can hold

    void SetDefault() { *this = SSeqInitStatus{}; }

    SSeqInitStatus CheckAll() {
        bError = bWarning = 0;
        if (bFrameRate || bDoubleInitialize || bSetUp) bError = 1;
        for (int i = 0; i < kTargetNum; ++i) {
            if (bLoad[i] || bCourse[i]) bError = 1;
            if (bIsCpu[i]) bWarning = 1;
        }
        return *this;
    }

    void Print() const {
        using namespace nsSeqStatusPrint;
        ek::MesPrint("-------- SeqInitStatus --------\n");
        PrintSummary(bError, bWarning);
        ek::MesPrint("  Frame Rate : %s\n", Err(bFrameRate));
        ek::MesPrint("  Double Initialize : %s\n", Err(bDoubleInitialize));
        for (int i = 0; i < kTargetNum; ++i)
            ek::MesPrint("  target[%d]:  Load:%s  Course:%s  IsCpu:%s\n", i, Err(bLoad[i]), Err(bCourse[i]),
                         Warn(bIsCpu[i]));
        ek::MesPrint("  Set Up : %s\n", Err(bSetUp));
        PrintRule();
    }
};

static_assert(sizeof(SSeqInitStatus) == 26, "25 one-byte flags and the set-up flag");
