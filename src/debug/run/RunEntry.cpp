// The names of this library's developer screens in the developer entry.
#include "debug/DevEntry.h"
#include "debug/run/SeqDebugKOstrum.h"
#include "debug/run/SeqFlowRun.h"

namespace nsRunEntry {

void Install() {
    nsDevEntry::Install("run", &SeqFlowRun);
    nsDevEntry::Install("kostrum", &SeqDebugKOstrum);
}

}  // namespace nsRunEntry
