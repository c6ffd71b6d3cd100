// The library's plain functions over its one instance.
#include <cmath>
#include <new>

#include "sound/CvoSound2BankStringInfo.h"
#include "sound/CvoSound2System.h"
#include "sound/VoSound2.h"
#include "sound/VoSound2Reader.h"
#include "sound/VoSound2Stream.h"
#include "sound/VoSound2_3D.h"
#include "sound/voSnd2.h"

namespace {
// The voice engine and the system object that holds config, channels, banks and the delay queue.
// voSound2InitEx sets both pointers and voSound2Quit clears them.
voSnd2* st_pTargetInstance = nullptr;
CvoSound2System* st_pSystem = nullptr;
// Sys(), Ch() and Common() dereference st_pSystem without a test, so a function built on them may
// run only between a successful init and voSound2Quit. Functions that must also answer outside
// that span test the pointer first.
CvoSound2System& Sys() { return *st_pSystem; }
CvoSound2VoiceCh& Ch() { return *st_pSystem->m_pVoiceCh; }
VOS_SOUND2_CONFIG_COMMON_PARAM& Common() { return st_pSystem->m_sCommonSetting; }
voSnd2VG* VG(voSINT32 ch) { return st_pTargetInstance ? st_pTargetInstance->VGMgr().GetVG(ch) : nullptr; }
}  // namespace

CvoSound2System* _voSound2GetCvoSound2System() { return st_pSystem; }
voSnd2* _voSound2GetvoSnd2() { return st_pTargetInstance; }

// ---------------------------------------------------------------- start-up
voSINT32 voSound2Init(const void* cfg, size_t size) { return voSound2InitEx(cfg, size, nullptr); }

// Builds the engine first, because the system's Init needs the engine's memory manager, and
// creates the effects last, because their presets come from the loaded config. A failure leaves
// the objects made so far in place: the next init then returns
// VOD_SOUND2_ERROR_ALREADY_INITIALIZED until voSound2Quit has run.
voSINT32 voSound2InitEx(const void* cfg, size_t size, void* dep) {
    const voSINT32 fxBusNum = voSound2BusGetFxBusNum();
    if (st_pTargetInstance) return VOD_SOUND2_ERROR_ALREADY_INITIALIZED;
    st_pTargetInstance = _voSound2New<voSnd2>();
    if (!st_pTargetInstance) return VOD_SOUND2_NG;
    if (st_pTargetInstance->Initialize(dep) != 1) return VOD_SOUND2_NG;
    if (!st_pSystem) {
        st_pSystem = _voSound2New<CvoSound2System>();
        if (!st_pSystem) return VOD_SOUND2_NG;
    }
    const voSINT32 r = Sys().Init(cfg, size, &st_pTargetInstance->MemMgr());
    if (r != VOD_SOUND2_OK) return r;
    st_pTargetInstance->CreateFx(fxBusNum);
    // Gives each effect bus its starting preset; voSound2Main later sends a preset again only when
    // the bus reports a change.
    for (voSINT32 i = 0; i < fxBusNum; ++i) st_pTargetInstance->SetFxPreset(i, Sys().GetFxPreset(i));
    _voSound2GetFade().Clear();
    return VOD_SOUND2_OK;
}

// Takes things down in the reverse order of init. Voices stop first, since they play from bank
// memory, then the queue and the banks end, and the system goes before the engine whose memory
// manager it was given.
voSINT32 voSound2Quit() {
    if (!st_pTargetInstance) return VOD_SOUND2_ERROR_NOT_INITIALIZED;
    if (st_pSystem) {
        voSound2KeyAllOffNonRelease();
        Ch().ResetMaskAll();
        Sys().m_pDelayLink->End();
        Sys().m_pBankMgr->End();
        _voSound2Delete(st_pSystem);
        st_pSystem = nullptr;
    } else {
        // Reached when init failed before the system object existed: there are no channels or
        // banks to shut down, only the engine's voices to free.
        for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch) st_pTargetInstance->VGMgr().Free(ch);
    }
    st_pTargetInstance->Release();
    _voSound2Delete(st_pTargetInstance);
    st_pTargetInstance = nullptr;
    return VOD_SOUND2_OK;
}

voSINT32 voSound2SetConfig(const void* cfg, size_t size) { return Sys().SetConfig(cfg, size); }
// Text configs are not accepted; the answer is VOD_SOUND2_NG whatever is passed.
voSINT32 voSound2DebugSetConfigText(void*) { return VOD_SOUND2_NG; }
voSINT32 voSound2GetConfigBusNum() { return Sys().m_pConfig->GetBusNum(); }
voSINT32 voSound2GetConfigFxBusNum() { return Sys().m_pConfig->GetFxBusNum(); }
voSINT32 voSound2GetConfigFxTypeNum() { return Sys().m_pConfig->GetFxTypeNum(); }
voSINT32 voSound2GetConfigOutputModeNum() { return Sys().m_pConfig->GetOutputModeNum(); }
voSINT32 voSound2GetConfigCompNum() { return Sys().m_pConfig->GetCompNum(); }
voSINT32 voSound2GetConfigMicNum() { return Sys().m_pConfig->GetMicNum(); }

// ---------------------------------------------------------------- levels
voSINT32 voSound2SetMasterVolume(voFLOAT v) {
    // The master volume has no field of its own: it is the level of bus 0, stored in decibels, so
    // setting bus 0 directly also changes what voSound2GetMasterVolume returns.
    if (v < 0) return VOD_SOUND2_ERROR_INVALID_MASTER_VOL;
    return voSound2BusSetVol(0, voSound2VolumeToDecibels(v));
}
voFLOAT voSound2GetMasterVolume() { return voSound2DecibelsToVolume(voSound2BusGetVol(0)); }
voSINT32 voSound2SetOutputMode(voSINT32 m) { return Sys().SetOutputMode(m); }
voSINT32 voSound2GetOutputMode() { return Sys().m_nOutputMode; }
voSINT32 voSound2SetHeadRoom(voFLOAT d) {
    if (d < 0) return VOD_SOUND2_ERROR_INVALID_VOLUME;
    Common().fHeadRoom = d;
    return VOD_SOUND2_OK;
}
voFLOAT voSound2GetHeadRoom() { return Common().fHeadRoom; }
voSINT32 voSound2SetVolZeroDecibel(voFLOAT d) {
    // Z must stay below G, or the mapping would divide by zero.
    if (!(d < Common().fProgVolTargetGain)) return VOD_SOUND2_ERROR_INVALID_VOLUME;
    // The level in decibels at and below which voSound2DecibelsToVolume gives 0. A NaN is refused
    // too, because the test above is written as a negated comparison.
    Common().fZeroLevel = d;
    return VOD_SOUND2_OK;
}
// Usable before init, when it answers -90 dB; voSound2GetVolTargetDecibel has no such fallback and
// needs the system.
voFLOAT voSound2GetVolZeroDecibel() { return st_pSystem ? Common().fZeroLevel : -90.0f; }
voSINT32 voSound2SetDownmixRearVolOfs(voFLOAT d) {
    Common().fDownmixRearVolOfs = d;
    return VOD_SOUND2_OK;
}
voFLOAT voSound2GetDownmixRearVolOfs() { return Common().fDownmixRearVolOfs; }
// Same value as the function above, but with a fallback of -3 dB while there is no system object.
voFLOAT _voSound2GetDownmixRearVolOfs() { return st_pSystem ? Common().fDownmixRearVolOfs : -3.0f; }
voSINT32 voSound2SetVolTargetDecibel(voFLOAT d) {
    // G must lie above Z, which is the divisor G - Z in the lower segment of the mapping, and must
    // not be 0, because the upper segment divides by G.
    if (!(d > Common().fZeroLevel) || d == 0) return VOD_SOUND2_ERROR_INVALID_VOLUME;
    Common().fProgVolTargetGain = d;
    return VOD_SOUND2_OK;
}
voFLOAT voSound2GetVolTargetDecibel() { return Common().fProgVolTargetGain; }
voSINT32 voSound2SetVolTargetPoint(voFLOAT v) {
    // P = 1 would make the divisor P - 1 in voSound2VolumeToDecibels zero. P = 0 is allowed:
    // volumes of 0 or less return before the division by P is reached.
    if (!(v >= 0) || !(v < 1)) return VOD_SOUND2_ERROR_INVALID_VOLUME;
    Common().fProgVolTargetPoint = v;
    return VOD_SOUND2_OK;
}
voFLOAT voSound2GetVolTargetPoint() { return Common().fProgVolTargetPoint; }
voSINT32 voSound2SetWiiControllerGain(voFLOAT d) {
    Common().fWiiControllerGain = d;
    return VOD_SOUND2_OK;
}
voFLOAT voSound2GetWiiControllerGain() { return Common().fWiiControllerGain; }

// Maps decibels to volume with two straight segments that meet at G: Z gives 0, G gives P and 0 dB
// gives 1. With Z = -90, G = -20 and P = 0.5, -55 dB gives 0.5 * 35 / 70 = 0.25 and -10 dB gives 1
// + (-10 * -0.5) / -20 = 0.75. Levels above 0 dB go on along the upper segment, so +10 dB gives
// 1.25.
voFLOAT voSound2DecibelsToVolume(voFLOAT d) {
    const voFLOAT Z = Common().fZeroLevel, G = Common().fProgVolTargetGain, P = Common().fProgVolTargetPoint;
    if (d <= Z) return 0;
    if (d <= G) return P * (d - Z) / (G - Z);
    return 1 + d * (P - 1) / G;
}
// Inverse of the mapping above. With the same numbers, 0.25 gives -90 + 0.25 * 70 / 0.5 = -55 dB
// and 0.75 gives -20 * -0.25 / -0.5 = -10 dB. Levels below Z do not survive a round trip: they
// become volume 0, which comes back as Z. Change the two functions together.
voFLOAT voSound2VolumeToDecibels(voFLOAT v) {
    const voFLOAT Z = Common().fZeroLevel, G = Common().fProgVolTargetGain, P = Common().fProgVolTargetPoint;
    if (v <= 0) return Z;
    if (v <= P) return Z + v * (G - Z) / P;
    return G * (v - 1) / (P - 1);
}

// ---------------------------------------------------------------- compressor, microphone
voSINT32 voSound2CompSetEnable() {
    // Only sets a flag on the system object; no compressor state is touched here.
    Sys().m_bComp = 1;
    return VOD_SOUND2_OK;
}
voSINT32 voSound2CompSetDisable() {
    Sys().m_bComp = 0;
    return VOD_SOUND2_OK;
}
voSINT32 voSound2CompGetInfo(voSINT32 no, VOS_SOUND2_COMP_INFO* info) {
    if (!info || no < 0 || no >= VOD_SOUND2_COMP_MAX) return VOD_SOUND2_NG;
    const VOS_SOUND2_CONFIG_COMP_PARAM& c = Sys().m_pConfig->GetCompParam()[no];
    // These six fields are copied from the config; the compressor object is then handed the same
    // struct and decides the result code. They are therefore already written when that call fails.
    info->nInputBus = c.nInputBus;
    info->nCompBus = c.nCompBus;
    info->fThresholdLevel = c.fThresholdLevel;
    info->fAttackTime = c.fAttackTime;
    info->fReleaseTime = c.fReleaseTime;
    info->fGain = c.fGain;
    return Sys().m_pComp->GetInfo(no, info);
}
voFLOAT voSound2CompGetInputBusDecibel(voSINT32 b) {
    // The unsigned cast turns a negative bus into a huge number, so one comparison covers both
    // ends of the range. A bad bus reads as 0 dB, not as an error.
    return voUINT32(b) < VOD_SOUND2_BUS_NUM ? Sys().m_fInputBusDecibel[b] : 0.0f;
}
voSINT32 voSound2MicSetEnable() {
    Sys().m_bRecMic = 1;
    return VOD_SOUND2_OK;
}
voSINT32 voSound2MicSetDisable() {
    Sys().m_bRecMic = 0;
    return VOD_SOUND2_OK;
}

// ---------------------------------------------------------------- key-on
voSINT32 _voSound2KeyOnTarget(const VOS_SOUND2_KEYON_PARAM* k) {
    // Starts one prepared voice, for a direct key-on as well as for one coming out of the delay
    // queue. The tone's memory handle is looked up first, and a negative one is already an error
    // code that goes straight back to the caller.
    const voSINT32 mem = Sys().m_pBankMgr->GetMemHandle(k->nBankHandle, k->nToneNo);
    if (mem < 0) return mem;
    voSnd2VG* vg = VG(k->nVoiceCh);
    if (!vg) return VOD_SOUND2_NG;
    vg->SetFxBus(k->nFxBus);
    vg->SetFxVol(k->sUpdate.fFxWetVol, k->sUpdate.fFxMixVol);
    const voSINT32 r = vg->SetVoice(k->nFileFormat, voUINT32(mem), k->bHudMute, k->nLoopStart, k->nLoopLength);
    // -3 is the one SetVoice failure passed on with its own code; other negative results become
    // VOD_SOUND2_NG. In both cases the voice is not started.
    if (r == -3) return VOD_SOUND2_ERROR_VOICE_INVALID_FORMAT;
    if (r < 0) return VOD_SOUND2_NG;
    // Volume, pitch, filters and speaker levels are set before Play, so the voice does not begin
    // with settings left from its previous use.
    vg->SetVolume(k->sUpdate.fVol);
    vg->SetPitch(k->sUpdate.fPitch);
    vg->SetLowPassFilter(k->sUpdate.fLowPassFilter);
    vg->SetHighPassFilter(k->sUpdate.fHighPassFilter);
    vg->SetSpeakerVolChNum(k->sUpdate.fSpeakerVol, 6, Ch().GetWaveChNum(k->nVoiceCh));
    // A voice keyed on during a system pause has to take on that pause, or it would sound while
    // the others are held. The test below then sees it as paused and starts it in the held state
    // instead of playing it.
    if (Ch().IsSystemPaused()) Ch().SetSystemPauseOn(k->nVoiceCh);
    if (Ch().IsPausedCh(k->nVoiceCh)) {
        vg->PausePlay();
        vg->Pause();
    } else {
        vg->Play();
    }
    return VOD_SOUND2_OK;
}

// The other key-on functions end up here. KeyOnPrepareParam turns one tone request into n voices
// and fills m_sKeyParam[0] to [n - 1], and each of them is then started. The first failure ends
// the loop and is returned, while voices started before it keep playing.
voSINT32 _voSound2_3DKeyOnHandleBase(voSINT32 h, voSINT32 tone, voSINT32 g, voFLOAT vol, voFLOAT pan, voSINT32 pitch,
                                     voFLOAT fx, voFLOAT lp, voFLOAT hp, const VOS_SOUND2_3D_LISTENER* l,
                                     const VOS_SOUND2_3D_EMITTER* e, voUINT32* id) {
    voSINT32 n = 0;
    const voSINT32 r = Sys().KeyOnPrepareParam(h, tone, g, vol, pan, pitch, fx, lp, hp, l, e, id, &n);
    if (r != VOD_SOUND2_OK) return r;
    for (voSINT32 i = 0; i < n; ++i) {
        const voSINT32 k = _voSound2KeyOnTarget(&Sys().m_sKeyParam[i]);
        if (k != VOD_SOUND2_OK) return k;
    }
    return VOD_SOUND2_OK;
}
voSINT32 _voSound2_3DKeyOnIDBase(voSINT32 bank, voSINT32 tone, voSINT32 g, voFLOAT vol, voFLOAT pan, voSINT32 pitch,
                                 voFLOAT fx, voFLOAT lp, voFLOAT hp, const VOS_SOUND2_3D_LISTENER* l,
                                 const VOS_SOUND2_3D_EMITTER* e, voUINT32* id) {
    // A negative handle is itself the error code, for an unknown bank as well as for a library not
    // yet initialised.
    const voSINT32 h = voSound2BankSearchHandle(bank);
    if (h < 0) return h;
    return _voSound2_3DKeyOnHandleBase(h, tone, g, vol, pan, pitch, fx, lp, hp, l, e, id);
}
// Fills in the same neutral values that voSound2KeyOnHandle passes: volume 1, both filters 1,
// group -1 and 0 for the rest. Call it before changing single fields, so that the others are not
// left undefined.
voSINT32 voSound2InitKeyOnParam(VOS_SOUND2_TONE_KEYON_PARAM* p) {
    if (!p) return VOD_SOUND2_NG;
    *p = {1.0f, 0.0f, 0, 0.0f, 1.0f, 1.0f, -1};
    return VOD_SOUND2_OK;
}
voSINT32 voSound2KeyOnHandle(voSINT32 h, voSINT32 t, voUINT32* id) {
    // The plain variants differ only in what they fix: group -1, volume 1, pan, pitch and effect
    // level 0, both filters 1, and no listener or emitter.
    return _voSound2_3DKeyOnHandleBase(h, t, -1, 1.0f, 0, 0, 0, 1.0f, 1.0f, nullptr, nullptr, id);
}
voSINT32 voSound2KeySetOnHandle(voSINT32 h, voSINT32 t, voFLOAT v, voFLOAT p, voSINT32 pi, voUINT32* id) {
    return _voSound2_3DKeyOnHandleBase(h, t, -1, v, p, pi, 0, 1.0f, 1.0f, nullptr, nullptr, id);
}
voSINT32 voSound2KeyOnHandleChgrp(voSINT32 h, voSINT32 t, voSINT32 g, voUINT32* id) {
    return _voSound2_3DKeyOnHandleBase(h, t, g, 1.0f, 0, 0, 0, 1.0f, 1.0f, nullptr, nullptr, id);
}
voSINT32 voSound2KeySetOnHandleChgrp(voSINT32 h, voSINT32 t, voSINT32 g, voFLOAT v, voFLOAT p, voSINT32 pi,
                                     voUINT32* id) {
    return _voSound2_3DKeyOnHandleBase(h, t, g, v, p, pi, 0, 1.0f, 1.0f, nullptr, nullptr, id);
}
voSINT32 voSound2KeySetParamOnHandle(voSINT32 h, voSINT32 t, const VOS_SOUND2_TONE_KEYON_PARAM* k, voUINT32* id) {
    // The parameter block is required here; a caller wanting the defaults uses voSound2KeyOnHandle
    // or fills the block with voSound2InitKeyOnParam.
    if (!k) return VOD_SOUND2_NG;
    return _voSound2_3DKeyOnHandleBase(h, t, k->nChGroup, k->fVol, k->fPan, k->nPitch, k->fFxDecibel, k->fLowPass,
                                       k->fHighPass, nullptr, nullptr, id);
}
voSINT32 voSound2KeyOnID(voSINT32 b, voSINT32 t, voUINT32* id) {
    return _voSound2_3DKeyOnIDBase(b, t, -1, 1.0f, 0, 0, 0, 1.0f, 1.0f, nullptr, nullptr, id);
}
voSINT32 voSound2KeySetOnID(voSINT32 b, voSINT32 t, voFLOAT v, voFLOAT p, voSINT32 pi, voUINT32* id) {
    return _voSound2_3DKeyOnIDBase(b, t, -1, v, p, pi, 0, 1.0f, 1.0f, nullptr, nullptr, id);
}
voSINT32 voSound2KeyOnIDChgrp(voSINT32 b, voSINT32 t, voSINT32 g, voUINT32* id) {
    return _voSound2_3DKeyOnIDBase(b, t, g, 1.0f, 0, 0, 0, 1.0f, 1.0f, nullptr, nullptr, id);
}
voSINT32 voSound2KeySetOnIDChgrp(voSINT32 b, voSINT32 t, voSINT32 g, voFLOAT v, voFLOAT p, voSINT32 pi,
                                 voUINT32* id) {
    return _voSound2_3DKeyOnIDBase(b, t, g, v, p, pi, 0, 1.0f, 1.0f, nullptr, nullptr, id);
}
voSINT32 voSound2KeySetParamOnID(voSINT32 b, voSINT32 t, const VOS_SOUND2_TONE_KEYON_PARAM* k, voUINT32* id) {
    if (!k) return VOD_SOUND2_NG;
    return _voSound2_3DKeyOnIDBase(b, t, k->nChGroup, k->fVol, k->fPan, k->nPitch, k->fFxDecibel, k->fLowPass,
                                   k->fHighPass, nullptr, nullptr, id);
}

// ---------------------------------------------------------------- frame step
voSINT32 voSound2Main(voUINT32 nTime) {
    // One frame of the library, with nTime as the time passed. The order matters: system state and
    // stream levels advance first, delayed key-ons that have come due start next, then the voices
    // tick, and last each channel's new levels go to its voice. Voices started from the queue thus
    // get their first update in the same frame.
    if (!st_pTargetInstance || !st_pSystem) return VOD_SOUND2_ERROR_NOT_INITIALIZED;
    Sys().Main(nTime);
    _voSound2StreamRefreshLevels();
    const voSINT32 n = Sys().CheckDelayLinkQue();
    // The entries sit in m_sKeyParam, the array direct key-ons also use, so they must be consumed
    // before another key-on is prepared. A voice that fails to start is passed over and the rest
    // still start.
    for (voSINT32 i = 0; i < n; ++i) _voSound2KeyOnTarget(&Sys().m_sKeyParam[i]);
    st_pTargetInstance->VGMgr().Tick(nTime);
    for (voSINT32 i = 0; i < voSound2BusGetFxBusNum(); ++i)
        if (_voSoundBusIsOutFxChange(i)) st_pTargetInstance->SetFxPreset(i, Sys().GetFxPreset(i));
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch) {
        voSnd2VG* vg = VG(ch);
        VOS_SOUND2_UPDATE_PARAM u;
        // Neutral values, set again for each channel so that nothing carries over from the one
        // before if GetUpdateParam leaves a field alone.
        u.fVol = 1.0f;
        u.fDecibel = 0;
        u.fPitch = 0;
        u.fFxWetVol = 0;
        u.fFxMixVol = 1.0f;
        u.fLowPassFilter = u.fHighPassFilter = 1.0f;
        for (auto& s : u.fSpeakerVol) s = 1.0f;
        u.bKeyOff = 0;
        // Tells the channel what its voice is really doing before the update is computed, so that
        // a voice which has ended by itself is noticed.
        Ch().ConvertState(ch, vg->IsPlay(), vg->IsHandlingVoice());
        if (Sys().GetUpdateParam(ch, &u) != VOD_SOUND2_OK) continue;
        // The channel has asked for its voice to end. The effect send is zeroed before Stop and
        // the remaining levels are not applied.
        if (u.bKeyOff) {
            vg->SetFxVol(0, 0);
            vg->Stop();
            continue;
        }
        vg->SetVolume(u.fVol);
        vg->SetPitch(u.fPitch);
        vg->SetFxVol(u.fFxWetVol, u.fFxMixVol);
        vg->SetLowPassFilter(u.fLowPassFilter);
        vg->SetHighPassFilter(u.fHighPassFilter);
        vg->SetSpeakerVolChNum(u.fSpeakerVol, 6, Ch().GetWaveChNum(ch));
    }
    // Done last, so 3D calculations made between this frame and the next work with the length of
    // this frame.
    voSound2_3DSetFrameTime(voFLOAT(nTime));
    return VOD_SOUND2_OK;
}

// ---------------------------------------------------------------- stopping
voSINT32 _voSound2ReleaseVoice(voSINT32 ch) {
    // Silences and gives back the voice only; the channel's own state is left to the caller. A
    // negative channel is refused before it reaches the voice manager.
    voSnd2VG* vg = ch >= 0 ? VG(ch) : nullptr;
    if (!vg) return VOD_SOUND2_ERROR_VOICE_INVALID_CH;
    vg->SetFxVol(0, 0);
    vg->Stop();
    vg->ReleaseVoice();
    return VOD_SOUND2_OK;
}
voSINT32 _voSound2KeyChOff(voSINT32 ch) {
    // A paused voice is dropped at once. For a voice that is running, only the channel is told
    // here, and voSound2Main stops the sound when that channel's update asks for key-off.
    if (Ch().IsPausedCh(ch)) _voSound2ReleaseVoice(ch);
    return Ch().OffParam(ch);
}
voSINT32 _voSound2KeyChOffNonRelease(voSINT32 ch) {
    // Immediate variant: the voice is taken away in the same call, but only if the channel
    // accepted the request.
    const voSINT32 r = Ch().OffParamForce(ch);
    if (r == VOD_SOUND2_OK) _voSound2ReleaseVoice(ch);
    return r;
}
namespace {
// One request id can own several channels, so the loop does not end at the first match. The delay
// queue is told as well, or voices still waiting would start later. The result reflects channels
// only: an id found just in the queue is cancelled there, yet the call returns
// VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID.
voSINT32 OffById(voUINT32 id, bool release) {
    if (id == 0) return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
    bool any = false;
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
        if (Ch().GetReqId(ch) == id) {
            any = true;
            release ? _voSound2KeyChOff(ch) : _voSound2KeyChOffNonRelease(ch);
        }
    Sys().m_pDelayLink->KeyOff(id);
    return any ? VOD_SOUND2_OK : VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
}
}  // namespace
voSINT32 voSound2KeyOff(voUINT32 id) { return OffById(id, true); }
voSINT32 voSound2KeyOffNonRelease(voUINT32 id) { return OffById(id, false); }
// Channels without a data sheet are passed over, so a bank handle is compared only where a tone is
// loaded. The queue is told too, so that waiting voices do not start from this bank. The result is
// VOD_SOUND2_OK even when nothing matched.
voSINT32 voSound2KeyBankOffHandle(voSINT32 h) {
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
        if (Ch().GetDataSheetAddr(ch) && Ch().GetBankHandle(ch) == h) _voSound2KeyChOff(ch);
    Sys().m_pDelayLink->BankFree(h);
    return VOD_SOUND2_OK;
}
voSINT32 voSound2KeyBankOffID(voSINT32 bank) {
    const voSINT32 h = voSound2BankSearchHandle(bank);
    return h < 0 ? h : voSound2KeyBankOffHandle(h);
}
// Used before a bank's memory goes away: an ordinary key-off could leave voices still reading from
// it.
voSINT32 _voSound2KeyBankOffNonRelease(voSINT32 h) {
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
        if (Ch().GetDataSheetAddr(ch) && Ch().GetBankHandle(ch) == h) _voSound2KeyChOffNonRelease(ch);
    Sys().m_pDelayLink->BankFree(h);
    return VOD_SOUND2_OK;
}
voSINT32 voSound2KeyGroupOff(voSINT32 g) {
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch) {
        voSINT32 grp;
        Ch().GetChGrp(ch, &grp);
        if (grp == g) _voSound2KeyChOff(ch);
    }
    // Voices of the group that still wait in the delay queue are not on a channel yet, so the loop
    // above cannot reach them.
    Sys().m_pDelayLink->KeyGroupOff(g);
    return VOD_SOUND2_OK;
}
voSINT32 voSound2KeyAllOff() {
    if (!st_pSystem) return VOD_SOUND2_ERROR_NOT_INITIALIZED;
    // Runs before OffParamAll for the same reason as in _voSound2KeyChOff: paused voices are
    // released directly.
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
        if (Ch().IsPausedCh(ch)) _voSound2ReleaseVoice(ch);
    Ch().OffParamAll();
    Sys().m_pDelayLink->KeyAllOff();
    return VOD_SOUND2_OK;
}
voSINT32 voSound2KeyAllOffNonRelease() {
    if (!st_pSystem) return VOD_SOUND2_ERROR_NOT_INITIALIZED;
    // Clears the channel side first, then takes away each voice, used or not. voSound2Quit and
    // voSound2BankFreeAll rely on no voice being left afterwards.
    Ch().OffParamForceOnMemory();
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch) _voSound2ReleaseVoice(ch);
    Sys().m_pDelayLink->KeyAllOff();
    return VOD_SOUND2_OK;
}

// ---------------------------------------------------------------- program parameters
namespace {
// Applies one change to a request wherever it lives: toQueue edits the waiting entries and returns
// 0 if it found any, toChannel edits the parameters of each channel with this id. Both always run,
// since a request may have some voices playing and others still delayed. It succeeds if either
// side matched.
template <class Q, class C>
voSINT32 SetProg(voUINT32 id, Q toQueue, C toChannel) {
    if (id == 0) return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
    bool any = toQueue(*Sys().m_pDelayLink) == 0;
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
        if (Ch().GetReqId(ch) == id) {
            toChannel(Ch().Ch(ch).sProgParam);
            any = true;
        }
    return any ? VOD_SOUND2_OK : VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
}
// Points into the live channel that SearchVoice returns for the id, so a later write to that
// channel shows through it. A request whose voices are all still in the delay queue gives null, as
// does id 0.
const VOS_SOUND2_VOICE_CH_PROG_PARAM* ProgOf(voUINT32 id) {
    if (id == 0) return nullptr;
    const voSINT32 ch = Ch().SearchVoice(id);
    return ch >= 0 ? &Ch().Ch(ch).sProgParam : nullptr;
}
}  // namespace
voSINT32 voSound2SetVolume(voUINT32 id, voFLOAT v) {
    // The id is tested before the value, here and in the setters below with a range check, so a
    // call with both wrong reports the bad id.
    if (id == 0) return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
    if (v < 0) return VOD_SOUND2_ERROR_VOICE_INVALID_VOL;
    return SetProg(
        id, [&](CvoSound2DelayLink& q) { return q.SetProgVolume(id, v); },
        [&](VOS_SOUND2_VOICE_CH_PROG_PARAM& p) { p.fVolume = v; });
}
// The program volume is stored as a linear volume, so the level goes through the mapping; at or
// below the zero level it becomes 0.
voSINT32 voSound2SetDecibel(voUINT32 id, voFLOAT d) { return voSound2SetVolume(id, voSound2DecibelsToVolume(d)); }
voSINT32 voSound2SetPan(voUINT32 id, voFLOAT v) {
    return SetProg(
        id, [&](CvoSound2DelayLink& q) { return q.SetProgPan(id, v); },
        [&](VOS_SOUND2_VOICE_CH_PROG_PARAM& p) { p.fPan = v; });
}
voSINT32 voSound2SetPitch(voUINT32 id, voSINT32 v) {
    return SetProg(
        id, [&](CvoSound2DelayLink& q) { return q.SetProgPitch(id, v); },
        [&](VOS_SOUND2_VOICE_CH_PROG_PARAM& p) { p.nPitch = v; });
}
voSINT32 voSound2SetFxVolDecibel(voUINT32 id, voFLOAT v) {
    return SetProg(
        id, [&](CvoSound2DelayLink& q) { return q.SetProgFxVolDecibel(id, v); },
        [&](VOS_SOUND2_VOICE_CH_PROG_PARAM& p) { p.fFxDecibel = v; });
}
voSINT32 voSound2SetFxVolume(voUINT32 id, voFLOAT v) {
    if (id == 0) return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
    if (v < 0) return VOD_SOUND2_ERROR_VOICE_INVALID_FX_VOL;
    // The effect level is stored in decibels, the opposite of the program volume, so here it is
    // the linear value that gets converted.
    return voSound2SetFxVolDecibel(id, voSound2VolumeToDecibels(v));
}
voSINT32 voSound2SetLowPassFilter(voUINT32 id, voFLOAT v) {
    if (id == 0) return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
    // Written as a negated range test so that NaN fails too. The stored value stays within 0 to 1.
    if (!(v >= 0 && v <= 1)) return VOD_SOUND2_NG;
    return SetProg(
        id, [&](CvoSound2DelayLink& q) { return q.SetProgLowPassFilter(id, v); },
        [&](VOS_SOUND2_VOICE_CH_PROG_PARAM& p) { p.fLowPass = v; });
}
voSINT32 voSound2SetHighPassFilter(voUINT32 id, voFLOAT v) {
    if (id == 0) return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
    if (!(v >= 0 && v <= 1)) return VOD_SOUND2_NG;
    return SetProg(
        id, [&](CvoSound2DelayLink& q) { return q.SetProgHighPassFilter(id, v); },
        [&](VOS_SOUND2_VOICE_CH_PROG_PARAM& p) { p.fHighPass = v; });
}
voSINT32 voSound2SetVolPanPitchFxDecibel(voUINT32 id, voFLOAT v, voFLOAT pan, voSINT32 pitch, voFLOAT fx) {
    if (id == 0) return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
    if (v < 0) return VOD_SOUND2_ERROR_VOICE_INVALID_VOL;
    // The whole parameter block is replaced, so the filters, which the caller does not give, are
    // carried over from the voice found for this id. A low-pass of 0.5 there stays 0.5 and is
    // written to the request's other voices and queue entries as well. With no voice playing, both
    // filters go to 1.
    const VOS_SOUND2_VOICE_CH_PROG_PARAM* cur = ProgOf(id);
    VOS_SOUND2_VOICE_CH_PROG_PARAM p;
    p.fVolume = v;
    p.fPan = pan;
    p.nPitch = pitch;
    p.fFxDecibel = fx;
    p.fLowPass = cur ? cur->fLowPass : 1.0f;
    p.fHighPass = cur ? cur->fHighPass : 1.0f;
    return SetProg(
        id, [&](CvoSound2DelayLink& q) { return q.SetProgParam(id, p); },
        [&](VOS_SOUND2_VOICE_CH_PROG_PARAM& c) { c = p; });
}
voSINT32 voSound2SetVolPanPitch(voUINT32 id, voFLOAT v, voFLOAT pan, voSINT32 pitch) {
    const VOS_SOUND2_VOICE_CH_PROG_PARAM* cur = ProgOf(id);
    // Keeps the current effect level in the same way, or uses 0 dB if no voice is playing. An id
    // of 0 gives no voice here and is then refused by the called function.
    return voSound2SetVolPanPitchFxDecibel(id, v, pan, pitch, cur ? cur->fFxDecibel : 0.0f);
}
voSINT32 voSound2SetDecibelPanPitch(voUINT32 id, voFLOAT d, voFLOAT pan, voSINT32 pitch) {
    return voSound2SetVolPanPitch(id, voSound2DecibelsToVolume(d), pan, pitch);
}
namespace {
// Reads from one voice only and does not look in the delay queue, so a request that has not
// started yet gives the invalid-id error although the setters accept it. The id is checked before
// out.
template <class T, class F>
voSINT32 GetProg(voUINT32 id, T* out, F f) {
    const VOS_SOUND2_VOICE_CH_PROG_PARAM* p = ProgOf(id);
    if (!p) return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
    if (!out) return VOD_SOUND2_NG;
    *out = f(*p);
    return VOD_SOUND2_OK;
}
}  // namespace
voSINT32 voSound2GetProgVolume(voUINT32 id, voFLOAT* o) {
    return GetProg(id, o, [](const VOS_SOUND2_VOICE_CH_PROG_PARAM& p) { return p.fVolume; });
}
voSINT32 voSound2GetProgDecibel(voUINT32 id, voFLOAT* o) {
    // Converts the stored volume back, so a volume of 0 reads as the zero level, not as minus
    // infinity.
    return GetProg(id, o, [](const VOS_SOUND2_VOICE_CH_PROG_PARAM& p) { return voSound2VolumeToDecibels(p.fVolume); });
}
voSINT32 voSound2GetProgPan(voUINT32 id, voFLOAT* o) {
    return GetProg(id, o, [](const VOS_SOUND2_VOICE_CH_PROG_PARAM& p) { return p.fPan; });
}
voSINT32 voSound2GetProgPitch(voUINT32 id, voSINT32* o) {
    return GetProg(id, o, [](const VOS_SOUND2_VOICE_CH_PROG_PARAM& p) { return p.nPitch; });
}
voSINT32 voSound2GetProgFxVolDecibel(voUINT32 id, voFLOAT* o) {
    return GetProg(id, o, [](const VOS_SOUND2_VOICE_CH_PROG_PARAM& p) { return p.fFxDecibel; });
}
voSINT32 voSound2GetProgFxVolume(voUINT32 id, voFLOAT* o) {
    return GetProg(id, o,
                   [](const VOS_SOUND2_VOICE_CH_PROG_PARAM& p) { return voSound2DecibelsToVolume(p.fFxDecibel); });
}
voSINT32 voSound2GetProgLowPassFilter(voUINT32 id, voFLOAT* o) {
    return GetProg(id, o, [](const VOS_SOUND2_VOICE_CH_PROG_PARAM& p) { return p.fLowPass; });
}
voSINT32 voSound2GetProgHighPassFilter(voUINT32 id, voFLOAT* o) {
    return GetProg(id, o, [](const VOS_SOUND2_VOICE_CH_PROG_PARAM& p) { return p.fHighPass; });
}

// Replaces the program parameters of a request and, given both a listener and an emitter,
// recomputes its 3D result. The queue is updated first. Each voice then uses its own wave channel
// count and data sheet, because the voices of one request may differ.
voSINT32 _voSound2_3DSetUpdateBase(voUINT32 id, voFLOAT v, voFLOAT pan, voSINT32 pitch, voFLOAT fx,
                                   const VOS_SOUND2_3D_LISTENER* l, const VOS_SOUND2_3D_EMITTER* e) {
    if (v < 0) return VOD_SOUND2_ERROR_VOICE_INVALID_VOL;
    if (id == 0) return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
    const VOS_SOUND2_VOICE_CH_PROG_PARAM* cur = ProgOf(id);
    VOS_SOUND2_VOICE_CH_PROG_PARAM p;
    p.fVolume = v;
    p.fPan = pan;
    p.nPitch = pitch;
    p.fFxDecibel = fx;
    p.fLowPass = cur ? cur->fLowPass : 1.0f;
    p.fHighPass = cur ? cur->fHighPass : 1.0f;
    bool any = Sys().m_pDelayLink->SetProgParam(id, p) == 0;
    Sys().m_pDelayLink->SetProg3DParam(id, l, e);
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch) {
        VOS_SOUND2_VOICE_CH_PARAM& c = Ch().Ch(ch);
        if (c.nReqId != id) continue;
        any = true;
        // With either pointer missing the voice keeps its previous 3D result and only the program
        // parameters change.
        if (l && e) {
            if (!c.nDataSheetAddr) return VOD_SOUND2_NG;
            const VOS_SOUND2_BANK_VOICE_DATA_SHEET s = _voSound2ReadDataSheet(c.nDataSheetAddr);
            // Computed into a local and copied on success, so a failed calculation leaves this
            // voice's old 3D result whole. The return ends the loop, though: the queue and the
            // voices handled before it keep their new values.
            VOS_SOUND2_3D_RETPARAM r;
            if (voSound2_3DGetParameterChNum(c.nWaveChNum, l, e, s.nType3D, s.fStereoWide, c.fBaseSpDist,
                                             s.fCenterBalance, &r) != VOD_SOUND2_OK)
                return VOD_SOUND2_ERROR_3D_NOT_GET_PARAM;
            c.s3dParam = r;
        }
        c.sProgParam = p;
    }
    return any ? VOD_SOUND2_OK : VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
}
voSINT32 _voSound2_3DSetDecibelUpdateBase(voUINT32 id, voFLOAT d, voFLOAT pan, voSINT32 pitch, voFLOAT fx,
                                          const VOS_SOUND2_3D_LISTENER* l, const VOS_SOUND2_3D_EMITTER* e) {
    return _voSound2_3DSetUpdateBase(id, voSound2DecibelsToVolume(d), pan, pitch, fx, l, e);
}

// ---------------------------------------------------------------- pause, loop
voSINT32 voSound2SetPauseOn() {
    // The channels are marked first, because IsPausedCh then picks which voices to hold. m_bPause
    // is set only after the marking succeeded.
    if (Ch().SetSystemPauseOnAll() != VOD_SOUND2_OK) return VOD_SOUND2_NG;
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
        if (Ch().IsPausedCh(ch)) VG(ch)->Pause();
    Sys().m_bPause = 1;
    return VOD_SOUND2_OK;
}
voSINT32 voSound2SetPauseOff() {
    if (Ch().SetSystemPauseOffAll() != VOD_SOUND2_OK) return VOD_SOUND2_NG;
    // Resumes only channels that no longer count as paused, so a voice paused on its own with
    // voSound2VoiceSetPauseOn stays held when the system pause ends.
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
        if (!Ch().IsPausedCh(ch)) VG(ch)->Resume();
    Sys().m_bPause = 0;
    return VOD_SOUND2_OK;
}
voBOOL voSound2IsPaused() { return Ch().IsSystemPaused(); }
voSINT32 voSound2SetPauseFlagIgnore(voBOOL b) {
    // The setting is kept in two places, on the system and on the voice channels, and both must
    // change together.
    Sys().m_bPauseFlagIgnore = b ? 1 : 0;
    Ch().SetPauseFlagIgnore(b != 0);
    return VOD_SOUND2_OK;
}
namespace {
// Refuses 0 and ids above the request counter, which have not been given out yet: with the counter
// at 5, id 6 is bad. It reads the system object, so it needs an initialised library.
bool BadId(voUINT32 id) { return id == 0 || id > Sys().m_nRequestCnt; }
}  // namespace
voSINT32 voSound2VoiceSetPauseOn(voUINT32 id) {
    if (BadId(id)) return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
    // The queue comes first, so voices of this request that have not started are marked as well.
    // The result still depends on the channels: with none playing, the call returns the invalid-id
    // error.
    Sys().m_pDelayLink->SetPauseOn(id);
    bool any = false;
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
        if (Ch().GetReqId(ch) == id) {
            Ch().SetPauseOn(ch);
            any = true;
        }
    if (!any) return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
        if (Ch().GetReqId(ch) == id) VG(ch)->Pause();
    return VOD_SOUND2_OK;
}
voSINT32 voSound2VoiceSetPauseOff(voUINT32 id) {
    if (BadId(id)) return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
    Sys().m_pDelayLink->SetPauseOff(id);
    bool any = false;
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
        if (Ch().GetReqId(ch) == id) {
            Ch().SetPauseOff(ch);
            any = true;
        }
    if (!any) return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
    // The pause check keeps a voice held when something else, such as the system pause, still
    // applies to its channel.
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
        if (Ch().GetReqId(ch) == id && !Ch().IsPausedCh(ch)) VG(ch)->Resume();
    return VOD_SOUND2_OK;
}
voBOOL voSound2VoiceIsPaused(voUINT32 id) {
    if (BadId(id)) return 0;
    const voSINT32 ch = Ch().SearchVoice(id);
    return ch >= 0 && Ch().IsPausedCh(ch);
}
voSINT32 voSound2SetLoopCancel(voUINT32 id) {
    if (id == 0) return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
    bool any = false;
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch)
        if (Ch().GetReqId(ch) == id) {
            // Both calls are needed: the first ends the loop in the sounding voice, the second
            // sets the channel flag that voSound2VoiceIsLoop reads.
            VG(ch)->SetLoopCancel();
            Ch().SetLoopCancel(ch);
            any = true;
        }
    return any ? VOD_SOUND2_OK : VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
}

// ---------------------------------------------------------------- voice queries
voBOOL voSound2VoiceIsPlaying(voUINT32 id) {
    // Counts a request as playing while it is on a channel or still waiting in the delay queue.
    // voSound2VoiceIsFinished asks the reverse, but a bad id gives 0 from both, so 0 here does not
    // by itself mean finished.
    if (BadId(id)) return 0;
    if (Ch().SearchVoice(id) >= 0) return 1;
    return Sys().m_pDelayLink->GetQueNumForReqId(id) > 0;
}
voBOOL voSound2VoiceIsFinished(voUINT32 id) {
    if (BadId(id)) return 0;
    if (Ch().SearchVoice(id) >= 0) return 0;
    return Sys().m_pDelayLink->GetQueNumForReqId(id) == 0;
}
voBOOL voSound2VoiceIsRelease(voUINT32 id) {
    if (BadId(id)) return 0;
    const voSINT32 ch = Ch().SearchVoice(id);
    // Looks at one voice of the request, the one SearchVoice returns; other voices may be in a
    // different state.
    return ch >= 0 && Ch().Ch(ch).nState == VOD_SOUND2_CH_RELEASE;
}
voBOOL voSound2VoiceIsLoop(voUINT32 id) {
    if (BadId(id)) return 0;
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch) {
        if (Ch().GetReqId(ch) != id) continue;
        const voUINT8* a = Ch().GetAttrAddr(ch);
        if (!a) return 0;
        // Bit 0 of the attribute word at byte 40 marks a looping tone. One voice that loops and
        // has not been cancelled is enough for 1, while a voice without attribute data ends the
        // search with 0.
        if ((nsVoSound2Reader::S32(a, 40) & 1) && !Ch().IsLoopCancel(ch)) return 1;
    }
    return 0;
}
voSINT32 voSound2VoiceGetChgrp(voUINT32 id, voSINT32 tone, voSINT32* g) {
    if (BadId(id)) return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
    for (voSINT32 ch = 0; ch < VOD_SOUND2_VOICE_CH_NUM; ++ch) {
        if (Ch().GetReqId(ch) != id) continue;
        const voUINT8* a = Ch().GetAttrAddr(ch);
        // A negative tone accepts the first voice of the request. Otherwise the attribute word at
        // byte 8 must equal it, and voices without attribute data are passed over.
        if (tone >= 0 && (!a || nsVoSound2Reader::S32(a, 8) != tone)) continue;
        if (!g) return VOD_SOUND2_NG;
        return Ch().GetChGrp(ch, g);
    }
    return VOD_SOUND2_ERROR_VOICE_INVALID_REQUESTID;
}
voSINT32 voSound2VoiceGetState(voSINT32 ch, voSINT32* s) { return Ch().GetState(ch, s); }
voSINT32 voSound2VoiceGetChNum() { return VOD_SOUND2_VOICE_CH_NUM; }
// Before init the answer is 0, which the other functions treat as an invalid id.
voUINT32 _voSound2GetRequestId(voSINT32 ch) { return st_pSystem ? Ch().GetReqId(ch) : 0; }
voSINT32 _voSound2SetVoiceChMask(voSINT32 ch) { return Ch().SetMask(ch); }
voSINT32 _voSound2SetVoiceChMaskOne(voSINT32* p) { return Ch().SetMaskOne(p); }
voSINT32 _voSound2SetVoiceChUnmask(voSINT32 ch) { return Ch().ResetMask(ch); }

// ---------------------------------------------------------------- banks
voSINT32 voSound2BankRegister(const void* b, size_t n, voSINT32* h) { return Sys().m_pBankMgr->Register(b, n, h); }
voSINT32 voSound2BankPush(const void* b, size_t n, voSINT32* h) { return Sys().m_pBankMgr->Push(b, n, h); }
voSINT32 voSound2SplitBankRegister(const void* hd, size_t hn, const void* bd, size_t bn, voSINT32* h) {
    return Sys().m_pBankMgr->RegisterSplit(hd, hn, bd, bn, h);
}
voSINT32 voSound2SplitBankPush(const void* hd, size_t hn, const void* bd, size_t bn, voSINT32* h) {
    return Sys().m_pBankMgr->PushSplit(hd, hn, bd, bn, h);
}
voSINT32 voSound2BankPop() {
    // GetPopHandle returns the handle plus one, so 3 means bank handle 2, and 0 or less means
    // there is no bank whose voices need stopping. Pop is called in any case and its result is
    // returned.
    const voSINT32 top = Sys().m_pBankMgr->GetPopHandle();
    if (top > 0) _voSound2KeyBankOffNonRelease(top - 1);
    return Sys().m_pBankMgr->Pop();
}
voSINT32 voSound2BankFree(voSINT32 h) {
    // Must come before Release, since voices still playing would read from the bank being given
    // up.
    _voSound2KeyBankOffNonRelease(h);
    return Sys().m_pBankMgr->Release(h);
}
voSINT32 voSound2BankFreeAll() {
    if (!st_pSystem) return VOD_SOUND2_ERROR_NOT_INITIALIZED;
    voSound2KeyAllOffNonRelease();
    return Sys().m_pBankMgr->ReleaseAll();
}
voSINT32 voSound2BankGetState(voSINT32 h, voSINT32* s) { return Sys().m_pBankMgr->GetState(h, s); }
voSINT32 voSound2BankGetID(voSINT32 h, voSINT32* id) { return Sys().m_pBankMgr->GetID(h, id); }
voSINT32 voSound2BankSearchHandle(voSINT32 id) {
    // The key-on by bank id comes through here: before Init there is no bank.
    if (!st_pSystem) return VOD_SOUND2_ERROR_NOT_INITIALIZED;
    return Sys().m_pBankMgr->SearchHandle(id);
}
voSINT32 voSound2BankGetRegisteredNum() { return Sys().m_pBankMgr->GetRegisteredNum(); }
voSINT32 voSound2BankGetMax() { return VOD_SOUND2_BANK_MAX; }
voSINT32 voSound2BankGetToneMax() { return VOD_SOUND2_TONE_MAX; }
// The header functions from here on work on the memory passed in and not on a registered bank, so
// they do not go through the system object.
voSINT32 voSound2BankGetToneNum(const void* h) { return CvoSound2BankInfo::GetToneNum(h); }
voUINT32 voSound2BankGetHeaderFileSize(const void* h) { return CvoSound2BankInfo::GetHeaderFileSize(h); }
voUINT32 voSound2BankGetBodyFileSize(const void* h) { return CvoSound2BankInfo::GetBodyFileSize(h); }
voBOOL voSound2BankIsLittleEndian(const void* h) { return CvoSound2BankInfo::GetEndian(h) == 1; }
voSINT32 voSound2BankGetWaveOffset(const void* h, voSINT32 t, voUINT32* o) {
    return CvoSound2BankInfo::GetBankOffset(h, t, o);
}
voSINT32 voSound2BankGetWaveSize(const void* h, voSINT32 t, voUINT32* o) {
    return CvoSound2BankInfo::GetWaveSize(h, t, o);
}
voSINT32 voSound2BankSetWaveOffset(void* h, voSINT32 t, voUINT32 o) { return CvoSound2BankInfo::SetBankOffset(h, t, o); }
voSINT32 voSound2BankSetWaveSize(void* h, voSINT32 t, voUINT32 s) { return CvoSound2BankInfo::SetWaveSize(h, t, s); }
voSINT32 voSound2BankSetBodyFileSize(void* h, voUINT32 s) { return CvoSound2BankInfo::SetBodyFileSize(h, s); }

voSINT32 voSound2BankStringGetBankNum(const void* p, size_t n) { return CvoSound2BankStringInfo::GetBankNum(p, n); }
voSINT32 voSound2BankStringGetBankID(const void* p, size_t n, voSINT32 i) {
    return CvoSound2BankStringInfo::GetBankID(p, n, i);
}
const char* voSound2BankStringGetBankNameIndex(const void* p, size_t n, voSINT32 i) {
    return CvoSound2BankStringInfo::GetBankNameIndex(p, n, i);
}
const char* voSound2BankStringGetBankNameID(const void* p, size_t n, voSINT32 id) {
    return CvoSound2BankStringInfo::GetBankNameID(p, n, id);
}

// Wraps a bare format block in a temporary tone so that the common channel count routine can read
// it. The remaining fields stay zero. pFmt is set only for a non-null block of positive size; it
// borrows the caller's memory, which must last until the call returns.
voSINT32 voSound2WaveGetChNum(voSINT32 fmt, const void* block, voSINT32 size) {
    stVoSound2Tone t = {};
    t.attr.nFileFormat = fmt;
    t.attr.nFmtChunkSize = block ? size : 0;
    t.pFmt = block && size > 0 ? static_cast<const voUINT8*>(block) : nullptr;
    return _voSound2WaveGetChNum(t);
}
