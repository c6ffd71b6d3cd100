// The status records' printing helpers (the engine's message printer shows nothing).
#pragma once

#include <cstdint>

#include "engine/ekDebug.h"

namespace nsSeqStatusPrint {
inline const char* Err(uint8_t b) { return b ? "ERROR !!" : "ok."; }
inline const char* Warn(uint8_t b) { return b ? "WARNING." : "ok."; }
inline void PrintSummary(uint8_t error, uint8_t warning) {
    ek::MesPrint("%s, %s \n", error ? "ERROR !!" : "no error", warning ? "WARNING." : "no warning");
}
inline void PrintRule() { ek::MesPrint("%s", "-------------------------------\n"); }
}  // namespace nsSeqStatusPrint
