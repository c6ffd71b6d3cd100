// The queue of delayed and key-off-linked tones: 64 entries, each waiting
// under the request id of its origin key-on until its delay has run (and,
// for a key-off link, its origin tone went into release).
#pragma once

#include "sound/VoSound2Types.h"

// One waiting tone, with the settings it will start with. The addresses are borrowed, not owned,
// and must stay valid while the entry waits.
struct VOS_SOUND2_DELAY_LINK_PARAM {
    voUINT32 nReqId;
    voSINT32 nBankHandle, nBankID, nToneNo;
    const voUINT8* nHeaderAddr;
    const voUINT8* nDataSheetAddr;
    const voUINT8* nVoiceAttrAddr;
    voSINT32 nVoiceGrp;
    voBOOL bFlag3d, bPause;
    VOS_SOUND2_3D_LISTENER sListener;
    VOS_SOUND2_3D_EMITTER sEmitter;
    VOS_SOUND2_VOICE_CH_PROG_PARAM sProgParam;
};
// Waiting state of the entry at the same index. nToneOrg is -1 for a plain delay; otherwise
// bKeyOnReq must become 1 before nDelayCnt runs. The delay is over at 0 or below.
struct VOS_SOUND2_DELAY_LINK_QUE {
    voSINT32 nToneOrg, nDelayCnt;
    voBOOL bKeyOnReq;
};

// Nothing here takes a lock, so calls must not overlap. A typical step is DoMain, followed by
// DequeReadyQue until it finds nothing.
class CvoSound2DelayLink {
public:
    static constexpr int kEntries = 64;
    CvoSound2DelayLink() { Init(); }
    voSINT32 Init();
    voSINT32 End() { return 0; }
    voSINT32 RequestDelayLink(const VOS_SOUND2_DELAY_LINK_PARAM& p, voSINT32 nDelayTime, voSINT32 nToneOrg);
    voSINT32 DoMain(voSINT32 nTime, bool bPause, bool bPauseFlagIgnore, const bool* pbKeyOffLink);
    voSINT32 DequeReadyQue(VOS_SOUND2_DELAY_LINK_PARAM* out);
    voSINT32 GetKeyOffLinkParam(voSINT32 i, voUINT32* reqId, voSINT32* bankHandle, voSINT32* toneOrg) const;
    voSINT32 DeleteLinkQue(voUINT32 nReqId, bool bDelete);
    voSINT32 KeyOff(voUINT32 nReqId);
    voSINT32 KeyGroupOff(voSINT32 nGroup);
    voSINT32 BankFree(voSINT32 nBankHandle);
    // Waiting key-off links are dropped as well, not released as KeyOff would do.
    voSINT32 KeyAllOff() { return Init(); }
    voSINT32 SetProgVolume(voUINT32 id, voFLOAT v);
    voSINT32 SetProgPan(voUINT32 id, voFLOAT v);
    voSINT32 SetProgPitch(voUINT32 id, voSINT32 v);
    voSINT32 SetProgFxVolDecibel(voUINT32 id, voFLOAT v);
    voSINT32 SetProgLowPassFilter(voUINT32 id, voFLOAT v);
    voSINT32 SetProgHighPassFilter(voUINT32 id, voFLOAT v);
    voSINT32 SetProgParam(voUINT32 id, const VOS_SOUND2_VOICE_CH_PROG_PARAM& p);
    voSINT32 SetProg3DParam(voUINT32 id, const VOS_SOUND2_3D_LISTENER* l, const VOS_SOUND2_3D_EMITTER* e);
    voSINT32 SetPauseOn(voUINT32 id);
    voSINT32 SetPauseOff(voUINT32 id);
    voSINT32 GetQueNumForReqId(voUINT32 id) const;
    voSINT32 GetQueNumForToneNo(voSINT32 nBankHandle, voSINT32 nToneNo) const;
    voSINT32 GetQueNumForWave(voSINT32 nBankHandle, voUINT32 nBankOffset) const;
    voSINT32 GetQueNumForBankId(voSINT32 nBankID) const;
    // Tones dropped because the queue was full.
    voUINT32 GetDropCount() const { return m_nDropCnt; }

private:
    void Free(int i);
    // The body is in the source file, so this can be used only there.
    template <class F>
    voSINT32 ForReq(voUINT32 id, F f);
    // The two arrays share their index; a slot is free when its nReqId is 0.
    VOS_SOUND2_DELAY_LINK_PARAM m_sParam[kEntries];
    VOS_SOUND2_DELAY_LINK_QUE m_sQue[kEntries];
    // Init does not reset this, so it counts over the object's whole life.
    voUINT32 m_nDropCnt = 0;
};
