// The 192 voice channels: which request and tone holds each, its state,
// the values fixed at key-on, the last computed levels and the caller's
// program values; and the choice of a channel for a new tone (group
// limits, priority, releasing voices first, oldest request).
#pragma once

#include "sound/VoSound2Types.h"

// A voice normally goes FREE, START, PLAY, RELEASE and back to FREE. PAUSE can interrupt any of
// the used states, and MASK keeps a channel out of selection until the mask is lifted.
enum {
    VOD_SOUND2_CH_FREE = 0,
    VOD_SOUND2_CH_PLAY = 1,
    VOD_SOUND2_CH_START = 2,
    VOD_SOUND2_CH_FREE2 = 3,
    VOD_SOUND2_CH_RELEASE = 4,
    VOD_SOUND2_CH_PAUSE = 5,
    VOD_SOUND2_CH_MASK = 6,
};

struct VOS_SOUND2_VOICE_CH_PARAM {
    voUINT32 nReqId;
    voSINT32 nBankHandle;
    voSINT32 nState;
    // The state to return to, meaningful only while nState is PAUSE: a voice paused during RELEASE
    // resumes in RELEASE.
    voSINT32 nPauseState;
    voBOOL bLoopCancel;
    // The caller's own pause, kept apart from the system pause so that ending one does not end the
    // other.
    voBOOL bPause;
    // A pointer despite its prefix. The record does not own the data, and null means that no tone
    // is held.
    const voUINT8* nDataSheetAddr;
    const voUINT8* nAttrAddr;
    voFLOAT fBaseDecibel, fBasePan, fBasePitch, fBaseSpDist, fCenterSp;
    voSINT32 nVoiceGrp;
    // _chPrior applies s3dParam.fPrior only when this is set.
    voBOOL bFlag3d;
    voSINT32 nWaveChNum;
    voFLOAT fCurVol, fCurDecibelForComp, fCurPan, fCurPitch, fLastPan;
    voBOOL bReversePhase;
    // Sums of the times given to CheckAdsr, in the caller's unit: the first grows in PLAY, the
    // second in RELEASE.
    voSINT32 nAttackCnt, nReleaseCnt;
    VOS_SOUND2_3D_RETPARAM s3dParam;
    VOS_SOUND2_3D_LISTENER sListener;
    VOS_SOUND2_3D_EMITTER sEmitter;
    VOS_SOUND2_VOICE_CH_PROG_PARAM sProgParam;
};

class CvoSound2VoiceCh {
public:
    // Stands for the group named in the tone's data sheet; _setParamBase replaces it before any
    // group check.
    static constexpr voSINT32 GROUP_DEFAULT = -1;
    CvoSound2VoiceCh();

    voSINT32 SetParamNormal(voUINT32 nReqId, const voUINT8* pSheet, const voUINT8* pAttr);
    voSINT32 SetParamGroup(voUINT32 nReqId, const voUINT8* pSheet, const voUINT8* pAttr, voSINT32 nGroup);
    // fPrior3d scales the priority for this request only. It is not stored in the channel, so
    // later comparisons use s3dParam.fPrior instead.
    voSINT32 SetParam3D(voUINT32 nReqId, const voUINT8* pSheet, const voUINT8* pAttr, voSINT32 nGroup,
                        voFLOAT fPrior3d);
    voSINT32 OffParam(voSINT32 ch);
    voSINT32 OffParamForce(voSINT32 ch);
    void OffParamAll();
    void OffParamOnMemory() { OffParamAll(); }
    void OffParamForceOnMemory();
    void ConvertState(voSINT32 ch, bool bPlay, bool bHandling);
    void CheckAdsr(voSINT32 nTime);

    voSINT32 SetMaskOne(voSINT32* pCh);
    voSINT32 SetMask(voSINT32 ch);
    voSINT32 ResetMask(voSINT32 ch);
    void ResetMaskAll();

    voSINT32 SetSystemPauseOnAll();
    voSINT32 SetSystemPauseOffAll();
    voSINT32 SetSystemPauseOn(voSINT32 ch);
    voSINT32 SetPauseOn(voSINT32 ch);
    voSINT32 SetPauseOff(voSINT32 ch);
    bool IsPausedCh(voSINT32 ch) const { return Valid(ch) && m_sParam[ch].nState == VOD_SOUND2_CH_PAUSE; }
    bool IsSystemPaused() const { return m_bSystemPause; }
    void SetPauseFlagIgnore(bool b) { m_bPauseFlagIgnore = b; }

    // There is no counterpart that clears the flag; it goes when the channel is reset.
    void SetLoopCancel(voSINT32 ch) {
        if (Valid(ch)) m_sParam[ch].bLoopCancel = 1;
    }
    bool IsLoopCancel(voSINT32 ch) const { return Valid(ch) && m_sParam[ch].bLoopCancel; }
    voSINT32 SetGroupParam(const voSINT32* nChMax, const voSINT32* nAheadFlag, voSINT32 nGroupNum);
    bool IsAllChFreeExceptMask() const;

    voSINT32 GetState(voSINT32 ch, voSINT32* pState) const;
    voSINT32 GetChGrp(voSINT32 ch, voSINT32* pGroup) const;
    voSINT32 GetBankHandle(voSINT32 ch) const { return Valid(ch) ? m_sParam[ch].nBankHandle : -1; }
    const voUINT8* GetDataSheetAddr(voSINT32 ch) const { return Valid(ch) ? m_sParam[ch].nDataSheetAddr : nullptr; }
    const voUINT8* GetAttrAddr(voSINT32 ch) const { return Valid(ch) ? m_sParam[ch].nAttrAddr : nullptr; }
    voSINT32 GetWaveChNum(voSINT32 ch) const { return Valid(ch) ? m_sParam[ch].nWaveChNum : 0; }
    voSINT32 GetChNum() const { return VOD_SOUND2_VOICE_CH_NUM; }
    voSINT32 SearchVoice(voUINT32 nReqId) const;
    voSINT32 SearchVoiceTone(voUINT32 nReqId, const voUINT8* pSheet) const;
    voSINT32 GetChParam(voSINT32 ch, VOS_SOUND2_VOICE_CH_PARAM* p) const;
    voSINT32 SetChParam(voSINT32 ch, const VOS_SOUND2_VOICE_CH_PARAM& p);
    // Direct access for the library's own per-frame loops (no copy).
    VOS_SOUND2_VOICE_CH_PARAM& Ch(voSINT32 ch) { return m_sParam[ch]; }
    // Neither form checks ch, unlike the getters around it: the caller must stay within 0 to 191.
    const VOS_SOUND2_VOICE_CH_PARAM& Ch(voSINT32 ch) const { return m_sParam[ch]; }
    // An invalid channel gives 0, the same as a cleared one.
    voUINT32 GetReqId(voSINT32 ch) const { return Valid(ch) ? m_sParam[ch].nReqId : 0; }

    // The caller's program parameters of a channel, whole or one field.
    voSINT32 SetProgParam(voSINT32 ch, const VOS_SOUND2_VOICE_CH_PROG_PARAM& p);
    voSINT32 GetProgParam(voSINT32 ch, VOS_SOUND2_VOICE_CH_PROG_PARAM* p) const;
    voSINT32 SetProgVol(voSINT32 ch, voFLOAT v);
    voSINT32 GetProgVol(voSINT32 ch, voFLOAT* v) const;
    voSINT32 SetProgPan(voSINT32 ch, voFLOAT v);
    voSINT32 GetProgPan(voSINT32 ch, voFLOAT* v) const;
    voSINT32 SetProgPitch(voSINT32 ch, voSINT32 v);
    voSINT32 GetProgPitch(voSINT32 ch, voSINT32* v) const;
    voSINT32 SetProgFxDecibel(voSINT32 ch, voFLOAT v);
    voSINT32 GetProgFxDecibel(voSINT32 ch, voFLOAT* v) const;
    voSINT32 SetProgLowPassFilter(voSINT32 ch, voFLOAT v);
    voSINT32 GetProgLowPassFilter(voSINT32 ch, voFLOAT* v) const;
    voSINT32 SetProgHighPassFilter(voSINT32 ch, voFLOAT v);
    voSINT32 GetProgHighPassFilter(voSINT32 ch, voFLOAT* v) const;

    // Leaves out MASK as well as both free states, so a masked channel neither counts towards a
    // group nor can be taken over.
    static bool Used(voSINT32 s) {
        return s == VOD_SOUND2_CH_PLAY || s == VOD_SOUND2_CH_START || s == VOD_SOUND2_CH_RELEASE ||
               s == VOD_SOUND2_CH_PAUSE;
    }

private:
    // The unsigned cast covers both ends in one comparison: -1 becomes 4294967295 and fails.
    static bool Valid(voSINT32 ch) { return voUINT32(ch) < VOD_SOUND2_VOICE_CH_NUM; }
    voSINT32 _setParamBase(voUINT32 nReqId, const voUINT8* pSheet, const voUINT8* pAttr, voSINT32 nGroup,
                           voFLOAT fPrior);
    voSINT32 _selectRequestCh(voSINT32 first, voSINT32 last, voSINT32 prior, voSINT32 group) const;
    voSINT32 _chPrior(voSINT32 ch) const;
    bool _pausable(voSINT32 ch) const;
    void _reset(voSINT32 ch);

    // Has no initialiser; the constructor brings each entry to its defaults through _reset.
    VOS_SOUND2_VOICE_CH_PARAM m_sParam[VOD_SOUND2_VOICE_CH_NUM];
    // Guards against a second system pause. Key-on does not look at it, so a tone started
    // meanwhile begins in START, not PAUSE.
    bool m_bSystemPause = false;
    bool m_bPauseFlagIgnore = false;
    voSINT32 m_nGroupChMax[VOD_SOUND2_GROUP_MAX];
    voSINT32 m_nGroupAheadFlag[VOD_SOUND2_GROUP_MAX];
    // Starts at the full range, yet every group is still refused until SetGroupParam gives it a
    // limit of at least 1.
    voSINT32 m_nGroupNum = VOD_SOUND2_GROUP_MAX;
};
