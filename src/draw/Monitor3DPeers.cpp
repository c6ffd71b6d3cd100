/*
 * Inert answers for callers of the effect hub, plus the pointer that chooses who answers. While
 * s_current is null, get gives the static default; set stores the pointer without owning it, so
 * installed peers must outlive their use.
 */
#include "draw/Monitor3DPeers.h"

namespace {
clMonitor3DPeers s_default;
clMonitor3DPeers* s_current = nullptr;
}  // namespace

void clMonitor3DPeers::ResetMultiBuffer(int, int, int) {}

bool clMonitor3DPeers::LoadNitro(bool, stNitroEffectParam* nitro, stDOFEffectParam* dof) {
    if (nitro) *nitro = stNitroEffectParam();
    if (dof) *dof = stDOFEffectParam();
    return false;
}

bool clMonitor3DPeers::SaveNitro(bool, const stNitroEffectParam&, const stDOFEffectParam&) { return false; }

void clMonitor3DPeers::SetNitro(bool, const stNitroEffectParam&, const stDOFEffectParam&) {}

clMonitor3DPeers& clMonitor3DPeers::get() { return s_current ? *s_current : s_default; }
void clMonitor3DPeers::set(clMonitor3DPeers* peers) { s_current = peers; }
