// The voice layer object: the wave descriptors, the 192 voice generators and
// the reverb work buffer of the core's effect bus 0.
#pragma once

#include "sound/voSnd2MemMgr.h"
#include "sound/voSnd2VG.h"

class voSnd2;

struct voSnd2Global {
    voSnd2* pvoSnd2 = nullptr;
    voSnd2MemMgr MemMgr;
    voSnd2VGMgr VGMgr;
};

class voSnd2 {
public:
    voSnd2() { m_Global.pvoSnd2 = this; }
    // Starts the core and installs the reverb; 1 on success.
    voSINT32 Initialize(void* pDependentData);
    // Stops the core, then frees the reverb buffer no block can run any more.
    void Release();
    voSINT32 CreateFx(voSINT32) { return 0; }
    voSINT32 SetFxPreset(voSINT32, voSINT32) { return 0; }
    voSnd2MemMgr& MemMgr() { return m_Global.MemMgr; }
    voSnd2VGMgr& VGMgr() { return m_Global.VGMgr; }

    voSINT32 m_nFxBusNum = 4;
    voSnd2Global m_Global;
    void* m_pFRVBBuffer = nullptr;

private:
    bool m_bDefaultFileLayer = false;
};
