// The sound library's front door: plain functions over one process-wide
// instance, called only from the main thread or the running fiber (the
// library takes no locks). Every image the library is handed comes with its
// size in bytes; the library copies the configuration and reads banks in
// place (a bank's images stay unchanged while it is registered).
#pragma once

#include <cstddef>

#include "sound/CvoSound2Fade.h"
#include "sound/CvoSound2_3DSurround.h"
#include "sound/VoSound2Bus.h"
#include "sound/VoSound2Types.h"
#include "sound/voSnd2MemMgr.h"

// Forward declarations are enough here because the two accessors only return pointers. Code that
// looks inside either class must include its own header.
class CvoSound2System;
class voSnd2;

// Start and configuration
voSINT32 voSound2Init(const void* pConfigData, size_t nConfigSize);
// Adds one untyped pointer to the arguments of voSound2Init. It comes without a size, unlike the
// configuration image before it.
voSINT32 voSound2InitEx(const void* pConfigData, size_t nConfigSize, void* pDependentData);
voSINT32 voSound2Quit();
voSINT32 voSound2SetConfig(const void* pConfigData, size_t nConfigSize);
voSINT32 voSound2DebugSetConfigText(void* pConfigText);
voSINT32 voSound2GetConfigBusNum();
voSINT32 voSound2GetConfigFxBusNum();
voSINT32 voSound2GetConfigFxTypeNum();
voSINT32 voSound2GetConfigOutputModeNum();
voSINT32 voSound2GetConfigCompNum();
voSINT32 voSound2GetConfigMicNum();
// This accessor and the next hand out raw pointers to the library's inner objects. The caller does
// not own them and must not delete them.
CvoSound2System* _voSound2GetCvoSound2System();
voSnd2* _voSound2GetvoSnd2();

// Frame step
voSINT32 voSound2Main(voUINT32 nTime);

// Levels and output
voSINT32 voSound2SetMasterVolume(voFLOAT fVol);
voFLOAT voSound2GetMasterVolume();
voSINT32 voSound2SetOutputMode(voSINT32 nMode);
voSINT32 voSound2GetOutputMode();
voSINT32 voSound2SetHeadRoom(voFLOAT fVolDecibel);
voFLOAT voSound2GetHeadRoom();
voSINT32 voSound2SetVolZeroDecibel(voFLOAT fVolDecibel);
voFLOAT voSound2GetVolZeroDecibel();
voSINT32 voSound2SetDownmixRearVolOfs(voFLOAT fVolDecibel);
voFLOAT voSound2GetDownmixRearVolOfs();
voSINT32 voSound2SetVolTargetDecibel(voFLOAT fVolDecibel);
voFLOAT voSound2GetVolTargetDecibel();
voSINT32 voSound2SetVolTargetPoint(voFLOAT fVolume);
voFLOAT voSound2GetVolTargetPoint();
voSINT32 voSound2SetWiiControllerGain(voFLOAT fVolDecibel);
voFLOAT voSound2GetWiiControllerGain();
// These two convert in opposite directions between the plain and the decibel scale. Decibels add
// where plain volumes multiply, so two cuts of 6 dB make one of 12 dB. Volume 0 has no finite
// decibel value, so it needs care on the way back.
voFLOAT voSound2DecibelsToVolume(voFLOAT fVolDecibel);
voFLOAT voSound2VolumeToDecibels(voFLOAT fVolume);
// The rear downmix offset for the panner; the default while not initialised.
voFLOAT _voSound2GetDownmixRearVolOfs();

// Compressor and microphone
voSINT32 voSound2CompSetEnable();
voSINT32 voSound2CompSetDisable();
// The caller supplies the info structure and keeps ownership of it; the return value is only the
// status.
voSINT32 voSound2CompGetInfo(voSINT32 nCompNo, VOS_SOUND2_COMP_INFO* info);
voFLOAT voSound2CompGetInputBusDecibel(voSINT32 nBus);
voSINT32 voSound2MicSetEnable();
voSINT32 voSound2MicSetDisable();

// Key-on
voSINT32 voSound2InitKeyOnParam(VOS_SOUND2_TONE_KEYON_PARAM* pParam);
// The return value is a status; the number of the new request comes back through nReqID. Keep that
// number, because the later stop, volume, pause and query calls name the sound by it and not by
// its bank and tone.
voSINT32 voSound2KeyOnHandle(voSINT32 nBankHandle, voSINT32 nToneNo, voUINT32* nReqID);
voSINT32 voSound2KeySetOnHandle(voSINT32 nBankHandle, voSINT32 nToneNo, voFLOAT fVol, voFLOAT fPan, voSINT32 nPitch,
                                voUINT32* nReqID);
// The Chgrp forms add a group number chosen by the caller. voSound2KeyGroupOff takes the same kind
// of number and can stop sounds without their request numbers.
voSINT32 voSound2KeyOnHandleChgrp(voSINT32 nBankHandle, voSINT32 nToneNo, voSINT32 nGroup, voUINT32* nReqID);
voSINT32 voSound2KeySetOnHandleChgrp(voSINT32 nBankHandle, voSINT32 nToneNo, voSINT32 nGroup, voFLOAT fVol,
                                     voFLOAT fPan, voSINT32 nPitch, voUINT32* nReqID);
// Passes the settings as one block instead of a growing list of arguments. The block is const, so
// one prepared block can serve several key-ons.
voSINT32 voSound2KeySetParamOnHandle(voSINT32 nBankHandle, voSINT32 nToneNo, const VOS_SOUND2_TONE_KEYON_PARAM* p,
                                     voUINT32* nReqID);
// The ID forms name the bank by the ID it carries, the handle forms by the number given at
// registration. Both are voSINT32, so the compiler will not notice when one is passed for the
// other.
voSINT32 voSound2KeyOnID(voSINT32 nBankID, voSINT32 nToneNo, voUINT32* nReqID);
voSINT32 voSound2KeySetOnID(voSINT32 nBankID, voSINT32 nToneNo, voFLOAT fVol, voFLOAT fPan, voSINT32 nPitch,
                            voUINT32* nReqID);
voSINT32 voSound2KeyOnIDChgrp(voSINT32 nBankID, voSINT32 nToneNo, voSINT32 nGroup, voUINT32* nReqID);
voSINT32 voSound2KeySetOnIDChgrp(voSINT32 nBankID, voSINT32 nToneNo, voSINT32 nGroup, voFLOAT fVol, voFLOAT fPan,
                                 voSINT32 nPitch, voUINT32* nReqID);
voSINT32 voSound2KeySetParamOnID(voSINT32 nBankID, voSINT32 nToneNo, const VOS_SOUND2_TONE_KEYON_PARAM* p,
                                 voUINT32* nReqID);
// Common entry for positioned sounds: the plain key-on values plus a listener and an emitter, both
// read through const pointers. Volume is a plain value here while the effect level is in decibels.
voSINT32 _voSound2_3DKeyOnHandleBase(voSINT32 nBankHandle, voSINT32 nToneNo, voSINT32 nGroup, voFLOAT fVol,
                                     voFLOAT fPan, voSINT32 nPitch, voFLOAT fFxDecibel, voFLOAT fLowPass,
                                     voFLOAT fHighPass, const VOS_SOUND2_3D_LISTENER* pListener,
                                     const VOS_SOUND2_3D_EMITTER* pEmitter, voUINT32* nReqID);
voSINT32 _voSound2_3DKeyOnIDBase(voSINT32 nBankID, voSINT32 nToneNo, voSINT32 nGroup, voFLOAT fVol, voFLOAT fPan,
                                 voSINT32 nPitch, voFLOAT fFxDecibel, voFLOAT fLowPass, voFLOAT fHighPass,
                                 const VOS_SOUND2_3D_LISTENER* pListener, const VOS_SOUND2_3D_EMITTER* pEmitter,
                                 voUINT32* nReqID);

// Stop
voSINT32 voSound2KeyOff(voUINT32 nReqID);
voSINT32 voSound2KeyOffNonRelease(voUINT32 nReqID);
voSINT32 voSound2KeyBankOffHandle(voSINT32 nBankHandle);
voSINT32 voSound2KeyBankOffID(voSINT32 nBankID);
voSINT32 _voSound2KeyBankOffNonRelease(voSINT32 nBankHandle);
voSINT32 voSound2KeyGroupOff(voSINT32 nGroup);
voSINT32 voSound2KeyAllOff();
voSINT32 voSound2KeyAllOffNonRelease();

// Program parameters of a request
voSINT32 voSound2SetVolume(voUINT32 nReqID, voFLOAT fVolume);
voSINT32 voSound2SetDecibel(voUINT32 nReqID, voFLOAT fVolDecibel);
voSINT32 voSound2SetPan(voUINT32 nReqID, voFLOAT fPan);
// Pitch is a whole number of cents, where 100 make a semitone and 1200 an octave. Raising a sound
// by a fifth is therefore 700.
voSINT32 voSound2SetPitch(voUINT32 nReqID, voSINT32 nPitchCent);
voSINT32 voSound2SetFxVolDecibel(voUINT32 nReqID, voFLOAT fVolDecibel);
voSINT32 voSound2SetFxVolume(voUINT32 nReqID, voFLOAT fVolume);
voSINT32 voSound2SetLowPassFilter(voUINT32 nReqID, voFLOAT fLowPass);
voSINT32 voSound2SetHighPassFilter(voUINT32 nReqID, voFLOAT fHighPass);
// Sets four values in one call and mixes scales: fVol is a plain volume, fFxDecibel is in decibels
// and nPitch is a whole number.
voSINT32 voSound2SetVolPanPitchFxDecibel(voUINT32 nReqID, voFLOAT fVol, voFLOAT fPan, voSINT32 nPitch,
                                         voFLOAT fFxDecibel);
voSINT32 voSound2SetVolPanPitch(voUINT32 nReqID, voFLOAT fVol, voFLOAT fPan, voSINT32 nPitch);
voSINT32 voSound2SetDecibelPanPitch(voUINT32 nReqID, voFLOAT fVolDecibel, voFLOAT fPan, voSINT32 nPitch);
// The getters return a status and write the value through the pointer. Look at the status before
// using the value, because a stale request number is an ordinary case once a sound has ended.
voSINT32 voSound2GetProgVolume(voUINT32 nReqID, voFLOAT* p);
voSINT32 voSound2GetProgDecibel(voUINT32 nReqID, voFLOAT* p);
voSINT32 voSound2GetProgPan(voUINT32 nReqID, voFLOAT* p);
voSINT32 voSound2GetProgPitch(voUINT32 nReqID, voSINT32* p);
voSINT32 voSound2GetProgFxVolDecibel(voUINT32 nReqID, voFLOAT* p);
voSINT32 voSound2GetProgFxVolume(voUINT32 nReqID, voFLOAT* p);
voSINT32 voSound2GetProgLowPassFilter(voUINT32 nReqID, voFLOAT* p);
voSINT32 voSound2GetProgHighPassFilter(voUINT32 nReqID, voFLOAT* p);
voSINT32 _voSound2_3DSetUpdateBase(voUINT32 nReqID, voFLOAT fVol, voFLOAT fPan, voSINT32 nPitch, voFLOAT fFxDecibel,
                                   const VOS_SOUND2_3D_LISTENER* pListener, const VOS_SOUND2_3D_EMITTER* pEmitter);
// Same arguments as _voSound2_3DSetUpdateBase except that the volume is in decibels. The types are
// identical, so only the function name tells the two scales apart.
voSINT32 _voSound2_3DSetDecibelUpdateBase(voUINT32 nReqID, voFLOAT fVolDecibel, voFLOAT fPan, voSINT32 nPitch,
                                          voFLOAT fFxDecibel, const VOS_SOUND2_3D_LISTENER* pListener,
                                          const VOS_SOUND2_3D_EMITTER* pEmitter);

// Pause and loop
voSINT32 voSound2SetPauseOn();
voSINT32 voSound2SetPauseOff();
voBOOL voSound2IsPaused();
voSINT32 voSound2SetPauseFlagIgnore(voBOOL bIgnore);
voSINT32 voSound2VoiceSetPauseOn(voUINT32 nReqID);
voSINT32 voSound2VoiceSetPauseOff(voUINT32 nReqID);
voBOOL voSound2VoiceIsPaused(voUINT32 nReqID);
voSINT32 voSound2SetLoopCancel(voUINT32 nReqID);

// Voices
voBOOL voSound2VoiceIsPlaying(voUINT32 nReqID);
voBOOL voSound2VoiceIsFinished(voUINT32 nReqID);
voBOOL voSound2VoiceIsRelease(voUINT32 nReqID);
voBOOL voSound2VoiceIsLoop(voUINT32 nReqID);
voSINT32 voSound2VoiceGetChgrp(voUINT32 nReqID, voSINT32 nToneNo, voSINT32* nGroup);
voSINT32 voSound2VoiceGetState(voSINT32 nVoiceCh, voSINT32* nState);
voSINT32 voSound2VoiceGetChNum();
// Goes from a channel number to a request number, which makes it the link between code that walks
// the channels and the calls that want a request.
voUINT32 _voSound2GetRequestId(voSINT32 nVoiceCh);
voSINT32 _voSound2SetVoiceChMask(voSINT32 ch);
voSINT32 _voSound2SetVoiceChMaskOne(voSINT32* pCh);
voSINT32 _voSound2SetVoiceChUnmask(voSINT32 ch);

// Banks
voSINT32 voSound2BankRegister(const void* pBank, size_t nSize, voSINT32* nBankHandle);
voSINT32 voSound2BankPush(const void* pBank, size_t nSize, voSINT32* nBankHandle);
// Header and body may lie in separate memory, each with its own size. Both blocks must stay in
// place until the bank is freed.
voSINT32 voSound2SplitBankRegister(const void* pHeader, size_t nHdSize, const void* pBody, size_t nBdSize,
                                   voSINT32* nBankHandle);
voSINT32 voSound2SplitBankPush(const void* pHeader, size_t nHdSize, const void* pBody, size_t nBdSize,
                               voSINT32* nBankHandle);
// Takes no handle, so the caller cannot choose which bank goes. Pair it with the Push forms and
// use voSound2BankFree when one particular bank has to leave.
voSINT32 voSound2BankPop();
voSINT32 voSound2BankFree(voSINT32 nBankHandle);
voSINT32 voSound2BankFreeAll();
voSINT32 voSound2BankGetState(voSINT32 nBankHandle, voSINT32* nStatus);
voSINT32 voSound2BankGetID(voSINT32 nBankHandle, voSINT32* nBankID);
// Turns a bank ID into a handle, the reverse of voSound2BankGetID. The handle is the return value
// itself here and not an output argument.
voSINT32 voSound2BankSearchHandle(voSINT32 nBankID);
voSINT32 voSound2BankGetRegisteredNum();
voSINT32 voSound2BankGetMax();
voSINT32 voSound2BankGetToneMax();
// From here on a bank is named by a pointer to its header image instead of by its handle, so the
// caller must already hold that image.
voSINT32 voSound2BankGetToneNum(const void* pHeader);
voUINT32 voSound2BankGetHeaderFileSize(const void* pHeader);
voUINT32 voSound2BankGetBodyFileSize(const void* pHeader);
voBOOL voSound2BankIsLittleEndian(const void* pHeader);
voSINT32 voSound2BankGetWaveOffset(const void* pHeader, voSINT32 nToneNo, voUINT32* nOffset);
voSINT32 voSound2BankGetWaveSize(const void* pHeader, voSINT32 nToneNo, voUINT32* nWaveSize);
// The three setters write into the caller's header, hence the pointer without const. A registered
// image must stay unchanged, so patch the header before registering the bank.
voSINT32 voSound2BankSetWaveOffset(void* pHeader, voSINT32 nToneNo, voUINT32 nOffset);
voSINT32 voSound2BankSetWaveSize(void* pHeader, voSINT32 nToneNo, voUINT32 nWaveSize);
voSINT32 voSound2BankSetBodyFileSize(void* pHeader, voUINT32 nSize);

// Bank name tables
voSINT32 voSound2BankStringGetBankNum(const void* pBin, size_t nSize);
voSINT32 voSound2BankStringGetBankID(const void* pBin, size_t nSize, voSINT32 nIndex);
const char* voSound2BankStringGetBankNameIndex(const void* pBin, size_t nSize, voSINT32 nIndex);
const char* voSound2BankStringGetBankNameID(const void* pBin, size_t nSize, voSINT32 nBankID);

// Channel count of a wave by format code and format block (block size given).
voSINT32 voSound2WaveGetChNum(voSINT32 nFormat, const void* pFmt, voSINT32 nFmtSize);

// Tone queries
voSINT32 voSound2ToneGetFileFormatHandle(voSINT32 nBankHandle, voSINT32 nToneNo);
voSINT32 voSound2ToneGetFileFormatID(voSINT32 nBankID, voSINT32 nToneNo);
voBOOL voSound2ToneIsLoopHandle(voSINT32 nBankHandle, voSINT32 nToneNo);
voBOOL voSound2ToneIsLoopID(voSINT32 nBankID, voSINT32 nToneNo);
voSINT32 voSound2ToneGetTotalSamplesHandle(voSINT32 nBankHandle, voSINT32 nToneNo, voUINT32* pSamples);
voSINT32 voSound2ToneGetTotalSamplesID(voSINT32 nBankID, voSINT32 nToneNo, voUINT32* pSamples);
voSINT32 voSound2ToneGetTotalTimeHandle(voSINT32 nBankHandle, voSINT32 nToneNo, voUINT32* pTime);
voSINT32 voSound2ToneGetTotalTimeID(voSINT32 nBankID, voSINT32 nToneNo, voUINT32* pTime);
// Tone volume can be read in three ways: from a header image, by handle or by ID. Setting it is
// offered only by handle or by ID.
voSINT32 voSound2ToneGetVol(const void* pHeader, voSINT32 nToneNo, voFLOAT* pVol);
voSINT32 voSound2ToneGetVolHandle(voSINT32 nBankHandle, voSINT32 nToneNo, voFLOAT* pVol);
voSINT32 voSound2ToneGetVolID(voSINT32 nBankID, voSINT32 nToneNo, voFLOAT* pVol);
voSINT32 voSound2ToneSetVolHandle(voSINT32 nBankHandle, voSINT32 nToneNo, voFLOAT fVol);
voSINT32 voSound2ToneSetVolID(voSINT32 nBankID, voSINT32 nToneNo, voFLOAT fVol);
voSINT32 voSound2ToneGetChgrpHandle(voSINT32 nBankHandle, voSINT32 nToneNo, voSINT32* pGroup);
voSINT32 voSound2ToneGetChgrpID(voSINT32 nBankID, voSINT32 nToneNo, voSINT32* pGroup);
voSINT32 voSound2ToneGetLinkInfoHandle(voSINT32 nBankHandle, voSINT32 nToneNo, voSINT32* pnLinkToneNo,
                                       voSINT32* nLinkNum);
voSINT32 voSound2ToneGetLinkInfoID(voSINT32 nBankID, voSINT32 nToneNo, voSINT32* pnLinkToneNo, voSINT32* nLinkNum);
// nUser selects one of the tone's user values; the value goes out through pValue so that any
// number can be stored without clashing with a status code.
voSINT32 voSound2ToneGetUserParam(const void* pHeader, voSINT32 nToneNo, voSINT32 nUser, voSINT32* pValue);
voSINT32 voSound2ToneGetUserParamHandle(voSINT32 nBankHandle, voSINT32 nToneNo, voSINT32 nUser, voSINT32* pValue);
voSINT32 voSound2ToneGetUserParamID(voSINT32 nBankID, voSINT32 nToneNo, voSINT32 nUser, voSINT32* pValue);
// Returns the number directly, so unlike the user parameter queries there is no separate status to
// test.
voSINT32 voSound2ToneGet3DParamNo(const void* pHeader, voSINT32 nToneNo);
voSINT32 voSound2ToneGet3DParamNoHandle(voSINT32 nBankHandle, voSINT32 nToneNo);
voSINT32 voSound2ToneGet3DParamNoID(voSINT32 nBankID, voSINT32 nToneNo);
voFLOAT voSound2ToneGetCenterSpeakerHandle(voSINT32 nBankHandle, voSINT32 nToneNo);
voFLOAT voSound2ToneGetCenterSpeakerID(voSINT32 nBankID, voSINT32 nToneNo);
// Takes a bank ID, although its name has no suffix to say so. The wave queries below exist in both
// forms and spell out which one they want.
voBOOL voSound2ToneIsPlaying(voSINT32 nBankID, voSINT32 nToneNo);
voBOOL voSound2ToneWaveIsPlayingHandle(voSINT32 nBankHandle, voSINT32 nToneNo);
voBOOL voSound2ToneWaveIsPlayingID(voSINT32 nBankID, voSINT32 nToneNo);
voBOOL voSound2ToneLinkIsPlaying(voSINT32 nBankID, voSINT32 nToneNo);
voBOOL voSound2ToneBankIsPlaying(voSINT32 nBankID);

// Tone name tables
voSINT32 voSound2ToneStringGetBankID(const void* pBin, size_t nSize);
voSINT32 voSound2ToneStringGetToneNum(const void* pBin, size_t nSize);
const char* voSound2ToneStringGetBankName(const void* pBin, size_t nSize);
const char* voSound2ToneStringGetToneName(const void* pBin, size_t nSize, voSINT32 nToneNo);
const char* voSound2ToneStringGetWaveName(const void* pBin, size_t nSize, voSINT32 nToneNo);
