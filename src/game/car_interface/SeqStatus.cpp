// The engine's three status records.
#include "engine/ekDebug.h"
#include "game/car_interface/SeqEndStatus.h"
#include "game/car_interface/SeqExecStatus.h"
#include "game/car_interface/SeqInitStatus.h"

namespace {

// Any non-zero byte counts as set, so 2 prints the same as 1.
const char* Err(uint8_t b) { return b ? "ERROR !!" : "ok."; }
const char* Warn(uint8_t b) { return b ? "WARNING." : "ok."; }
// The two halves are independent: error 0 with warning 1 prints "no error, WARNING.".
void PrintSummary(uint8_t error, uint8_t warning) {
    ek::MesPrint("%s, %s \n", error ? "ERROR !!" : "no error", warning ? "WARNING." : "no warning");
}
const char kRule[] = "-------------------------------\n";

}  // namespace

// Assigning an empty record clears the two summaries together with the cause flags.
void SSeqInitStatus::SetDefault() { *this = SSeqInitStatus{}; }

SSeqInitStatus SSeqInitStatus::CheckAll() {
    // Cleared first because the tests below only raise them; an earlier result would otherwise
    // stick.
    bError = bWarning = 0;
    if (bFrameRate || bDoubleInitialize) bError = 1;
    // One target is enough to decide: bCourse[6] = 1 alone gives bError = 1, while bIsCpu[6] = 1
    // alone raises only bWarning.
    for (int i = 0; i < kTargetNum; ++i) {
        if (bLoad[i] || bCourse[i]) bError = 1;
        if (bIsCpu[i]) bWarning = 1;
    }
    return *this;
}

void SSeqInitStatus::Print() const {
    ek::MesPrint("-------- SeqInitStatus --------\n");
    PrintSummary(bError, bWarning);
    ek::MesPrint("  Frame Rate : %s\n", Err(bFrameRate));
    ek::MesPrint("  Double Initialize : %s\n", Err(bDoubleInitialize));
    for (int i = 0; i < kTargetNum; ++i)
        ek::MesPrint("  target[%d]:  Load:%s  Course:%s  IsCpu:%s\n", i, Err(bLoad[i]), Err(bCourse[i]),
                     Warn(bIsCpu[i]));
    // Passed as an argument to "%s", so the text is never read as a format.
    ek::MesPrint("%s", kRule);
}

void SSeqExecStatus::SetDefault() { *this = SSeqExecStatus{}; }

SSeqExecStatus SSeqExecStatus::CheckAll() {
    // Reduces any non-zero cause to exactly 1.
    bError = bNotExecuted ? 1 : 0;
    bWarning = bLinkWaiting ? 1 : 0;
    return *this;
}

void SSeqExecStatus::Print() const {
    ek::MesPrint("-------- SeqExecStatus --------\n");
    PrintSummary(bError, bWarning);
    ek::MesPrint("  NotExecuted : %s\n", Err(bNotExecuted));
    ek::MesPrint("  Link Waiting : %s\n", Warn(bLinkWaiting));
    ek::MesPrint("%s", kRule);
}

void SSeqEndStatus::SetDefault() { *this = SSeqEndStatus{}; }

SSeqEndStatus SSeqEndStatus::CheckAll() {
    // Either cause alone is an error: a run that has ended but was not saved still gives 1.
    bError = (bNotEnded || bTargetSave) ? 1 : 0;
    bWarning = 0;
    return *this;
}

void SSeqEndStatus::Print() const {
    ek::MesPrint("-------- SeqEndStatus --------\n");
    PrintSummary(bError, bWarning);
    ek::MesPrint("  NotEnded : %s\n", Err(bNotEnded));
    ek::MesPrint("  Target Save : %s\n", Err(bTargetSave));
    ek::MesPrint("%s", kRule);
}
