// The library's system object: request ids, the key-on batch, the level
// settings in force and the owned components (banks, channels, arithmetic,
// compressors, microphone tables, configuration copy, delay queue).
#pragma once

#include <cstddef>

#include "sound/CvoSound2BankMgr.h"
#include "sound/CvoSound2Calc.h"
#include "sound/CvoSound2Comp.h"
#include "sound/CvoSound2Config.h"
#include "sound/CvoSound2DelayLink.h"
#include "sound/CvoSound2Mic.h"
#include "sound/CvoSound2VoiceCh.h"
#include "sound/VoSound2Types.h"

class voSnd2;

class CvoSound2System {
public:
    CvoSound2System();
    ~CvoSound2System();
    // The components below are held by raw pointers, so a memberwise copy would leave two system
    // objects pointing at the same banks, channels and queue. Copying is therefore ruled out at
    // compile time.
    CvoSound2System(const CvoSound2System&) = delete;
    CvoSound2System& operator=(const CvoSound2System&) = delete;

    voSINT32 Init(const void* pConfig, size_t nSize, voSnd2MemMgr* pMemMgr);
    voSINT32 SetConfig(const void* pConfig, size_t nSize);
    voSINT32 SetOutputMode(voSINT32 nMode);
    voSINT32 GetFxPreset(voSINT32 nFxBus) const;

    voSINT32 KeyOnPrepareParam(voSINT32 nBankHandle, voSINT32 nToneNo, voSINT32 nGroup, voFLOAT fVol, voFLOAT fPan,
                               voSINT32 nPitch, voFLOAT fFxDecibel, voFLOAT fLowPass, voFLOAT fHighPass,
                               const VOS_SOUND2_3D_LISTENER* pListener, const VOS_SOUND2_3D_EMITTER* pEmitter,
                               voUINT32* nReqID, voSINT32* nKeyOnNum);
    voSINT32 CheckDelayLinkQue();
    // Hands out a pointer into m_sKeyParam itself, so it stays good only as long as this object
    // lives. The bound is the capacity of the array, not the number of entries a batch has filled;
    // a caller must keep that count itself. Any other index, negative ones included, gives null.
    VOS_SOUND2_KEYON_PARAM* KeyOnGetParam(voSINT32 i) {
        return (i >= 0 && i < VOD_SOUND2_KEYON_MAX) ? &m_sKeyParam[i] : nullptr;
    }
    void Main(voUINT32 nTime);
    voSINT32 GetUpdateParam(voSINT32 ch, VOS_SOUND2_UPDATE_PARAM* p);

    voUINT32 m_nMsecPerFrame = 16;
    // Unsigned, so it returns to 0 after 4294967295. CvoSound2VoiceCh writes request id 0 into
    // every channel it clears.
    voUINT32 m_nRequestCnt = 0;
    voSINT32 m_nOutputMode = 1;
    voBOOL m_bComp = 1;
    voBOOL m_bRecMic = 0;
    voBOOL m_bPause = 0;
    voBOOL m_bPauseFlagIgnore = 0;
    // Unlike the scalars above, this array has no default initialiser: its elements are
    // indeterminate until code assigns them.
    voFLOAT m_fInputBusDecibel[VOD_SOUND2_BUS_NUM];
    voSINT32 m_nBusInCnt[VOD_SOUND2_BUS_NUM];
    VOS_SOUND2_KEYON_PARAM m_sKeyParam[VOD_SOUND2_KEYON_MAX];
    VOS_SOUND2_CONFIG_COMMON_PARAM m_sCommonSetting;
    // This pointer and the six after it are plain pointers without initialisers: they must be set
    // before use, and destroying the members frees nothing by itself.
    CvoSound2BankMgr* m_pBankMgr;
    CvoSound2VoiceCh* m_pVoiceCh;
    CvoSound2Calc* m_pCalc;
    CvoSound2Comp* m_pComp;
    CvoSound2Mic* m_pMic;
    CvoSound2Config* m_pConfig;
    CvoSound2DelayLink* m_pDelayLink;

private:
    voSINT32 _keyOnPrepareOnce(const voUINT8* pHeader, voSINT32 nBankHandle, voSINT32 nToneNo, voSINT32 nGroup,
                               const VOS_SOUND2_VOICE_CH_PROG_PARAM& prog, voUINT32 nReqId, bool b3d,
                               const VOS_SOUND2_3D_LISTENER* pListener, const VOS_SOUND2_3D_EMITTER* pEmitter,
                               VOS_SOUND2_KEYON_PARAM* out);
    bool _micCorrection(const VOS_SOUND2_3D_LISTENER& l, voFLOAT angle, voFLOAT* db) const;
    void _doComp(voUINT32 nTime);
    void _compAddBusDecibel(voFLOAT level, voSINT32 bus);
    void _doDelayLink(voUINT32 nTime);
    bool _voiceIsKeyOffLinkOk(voSINT32 nBankHandle, voSINT32 nToneNo, voUINT32 nReqId) const;
};

// Starts one prepared voice on its channel's generator.
voSINT32 _voSound2KeyOnTarget(const VOS_SOUND2_KEYON_PARAM* p);
