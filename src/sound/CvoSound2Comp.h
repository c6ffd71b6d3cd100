// Bus compressors: while the level entering a compressor's input bus is at
// or above its threshold, a gain change moves onto its controlled bus with
// the attack time, and back to 0 with the release time.
#pragma once

#include "sound/VoSound2Types.h"

class CvoSound2Comp {
public:
    CvoSound2Comp() { ResetRecords(); }
    voSINT32 Init(const VOS_SOUND2_CONFIG_COMP_PARAM*, voSINT32) { return 0; }
    void Reset(const VOS_SOUND2_CONFIG_COMP_PARAM* pComp, voSINT32 nCompNum);
    void Main(voSINT32 nTime, const voFLOAT* fBusTotalDecibel, const VOS_SOUND2_CONFIG_COMP_PARAM* pComp,
              voSINT32 nCompNum);
    voSINT32 GetInfo(voSINT32 nCompNo, VOS_SOUND2_COMP_INFO* sInfo) const;
    static bool IsInputBus(const VOS_SOUND2_CONFIG_COMP_PARAM* pComp, voSINT32 nCompNum, voSINT32 nBusId);

private:
    struct SCompParam {
        voFLOAT fCurGain, fInputDecibel;
        bool bComp, bLastComp, bRelease, bUpdate;
        voSINT32 nOtherNo;
    };
    void ResetRecords();
    SCompParam m_sParam[VOD_SOUND2_COMP_MAX];
};
