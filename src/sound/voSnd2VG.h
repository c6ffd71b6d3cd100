// Voice generators: generator n ties voice channel n to at most one voice of
// the sound core. It binds a tone's wave with a small codec header, passes
// changed levels on and gives the core voice back once it has ended.
#pragma once

#include "sound/VoSound2Types.h"
#include "sound/voSnd2MemMgr.h"

class voSnd2VG {
public:
    voSINT32 Initialize(voSnd2MemMgr* pMem, voSINT32 channel);
    voSINT32 SetVoice(voSINT32 nType, voUINT32 nMemBlkNo, voBOOL bHudMute, voUINT32 nLoopStart,
                      voUINT32 nLoopLength);
    voSINT32 Play();
    voSINT32 Stop();
    voSINT32 Pause();
    voSINT32 Resume();
    voSINT32 PausePlay() { return m_bHandlingVoice ? 0 : -2; }
    voSINT32 SetVolume(voFLOAT v);
    voSINT32 SetPitch(voFLOAT cents);
    voSINT32 SetFxVol(voFLOAT wet, voFLOAT mix);
    voSINT32 SetFxBus(voSINT32 n);
    voSINT32 SetLowPassFilter(voFLOAT v);
    voSINT32 SetHighPassFilter(voFLOAT v);
    voSINT32 SetSpeakerVolChNum(const voFLOAT* fDryVol, voSINT32 nSpeakerNum, voSINT32 nWaveChNum);
    voSINT32 SetSpeakerVol(const voFLOAT* fDryVol, voSINT32 nSpeakerNum) {
        return SetSpeakerVolChNum(fDryVol, nSpeakerNum, 1);
    }
    voSINT32 SetLoop(bool b) {
        m_bLoop = b;
        return 0;
    }
    voSINT32 SetLoopCount(voSINT32) { return -1; }
    voSINT32 SetLoopCancel() { return -1; }
    voSINT32 GetLoopLeftCount() const { return 0; }
    bool IsPlay() const;
    bool IsHandlingVoice() const { return m_bHandlingVoice; }
    bool IsPaused() const { return m_bPaused; }
    void ReleaseVoice();
    void ReleaseVoiceInside();
    void Tick(voUINT32 LapseTime);
    voSINT32 GetVoiceNumber() const { return m_nVoiceNumber; }
    voFLOAT GetVolume() const { return m_fVol; }
    voFLOAT GetPitchRate() const { return m_fPitch; }

private:
    void FreeState();
    voSnd2MemMgr* m_pGlobal = nullptr;
    voSINT32 m_nVoiceNumber = -1;
    voUINT32 m_nUniqueID = 0;
    voSINT32 m_nFileType = -1;
    voUINT32 m_nMemBlkNo = 0;
    bool m_bLoop = false, m_bStream = false, m_bPaused = false, m_bHandlingVoice = false, m_bRelease = false;
    voFLOAT m_fVol = 1.0f, m_fFxWetVol = 0, m_fFxMixVol = 0;
    voSINT32 m_nFxBus = -1;
    voFLOAT m_fLowPass = 1.0f, m_fHighPass = 1.0f, m_fPitch = 1.0f;
    // The codec header lives with the generator for as long as its voice.
    alignas(8) voUINT8 m_Header[64] = {};
};

class voSnd2VGMgr {
public:
    voSINT32 Initialize(voSnd2MemMgr* pMem);
    voSnd2VG* GetVG(voSINT32 ch) { return voUINT32(ch) < VOD_SOUND2_VOICE_CH_NUM ? &VG[ch] : nullptr; }
    voSINT32 Alloc();
    bool Free(voSINT32 h);
    bool Tick(voUINT32 nLapseTime);
    void Release() {}

private:
    voSnd2VG VG[VOD_SOUND2_VOICE_CH_NUM];
};
