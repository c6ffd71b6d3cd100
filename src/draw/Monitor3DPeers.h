// clMonitor3DPeers: what the stereoscopic display and its adjustment menus ask
// of the effect hub, which lives above them: the per-view buffers after a
// type change, and the nitro records of a view (the nitro table and the hub's
// copy). The race effects library implements it and the programs that build
// a hub install it; the default does nothing, its loads give the records'
// defaults and its saves fail.
#pragma once

#include "draw/NitroEffectParam.h"

class clMonitor3DPeers {
public:
    virtual ~clMonitor3DPeers() = default;
    virtual void ResetMultiBuffer(int count, int width, int height);
    // The stored records of a view; false (records at their defaults) without a table.
    virtual bool LoadNitro(bool firstView, stNitroEffectParam* nitro, stDOFEffectParam* dof);
    // Rewrites the table with this view's records, the other view's as stored.
    virtual bool SaveNitro(bool firstView, const stNitroEffectParam& nitro, const stDOFEffectParam& dof);
    // Hands a view's records to the hub, when one exists.
    virtual void SetNitro(bool firstView, const stNitroEffectParam& nitro, const stDOFEffectParam& dof);

    // The installed peers, or the inert default. set(null) puts the default back.
    static clMonitor3DPeers& get();
    static void set(clMonitor3DPeers* peers);
};
