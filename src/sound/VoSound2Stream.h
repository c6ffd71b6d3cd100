// The stream interface: up to eight streamed voices addressed by a stream
// number, created by voSound2StreamInit and destroyed by voSound2StreamQuit.
// Every call comes from the main thread; a bad number answers
// VOD_SOUND2_ERROR_STREAM_INVALID_ID (the boolean queries too, which is not 0).
#pragma once

#include "sound/CvoSound2Stream.h"
#include "sound/VoSound2Types.h"

voSINT32 voSound2StreamInit(voSINT32 nCount);
voSINT32 voSound2StreamSetBuffer(voSINT32 Stream_No, voUINT32 Buffer_Size1, voUINT32 Buffer_Size2,
                                 voSINT32 nChannel, voSINT32 nFileFormat, voUINT32 nPacketNum);
voSINT32 voSound2StreamAllocate();
voSINT32 voSound2StreamQuit();

voSINT32 voSound2StreamStart(voSINT32 n, const char* file, voUINT32 offset);
voSINT32 voSound2StreamStartEx(voSINT32 n, const char* file, voUINT32 offset, voSINT32 tone);
voSINT32 voSound2StreamOffsetStart(voSINT32 n, const char* file, voUINT32 offset, voUINT32 samples);
voSINT32 voSound2StreamOffsetStartEx(voSINT32 n, const char* file, voUINT32 offset, voSINT32 tone,
                                     voUINT32 samples);
voSINT32 voSound2StreamReady(voSINT32 n, const char* file, voUINT32 offset);
voSINT32 voSound2StreamReadyEx(voSINT32 n, const char* file, voUINT32 offset, voSINT32 tone);
voSINT32 voSound2StreamOffsetReady(voSINT32 n, const char* file, voUINT32 offset, voUINT32 samples);
voSINT32 voSound2StreamOffsetReadyEx(voSINT32 n, const char* file, voUINT32 offset, voSINT32 tone,
                                     voUINT32 samples);
voSINT32 voSound2StreamFadeStart(voSINT32 n, const char* file, voUINT32 offset, voSINT32 ms);
voSINT32 voSound2StreamFadeStartEx(voSINT32 n, const char* file, voUINT32 offset, voSINT32 tone, voSINT32 ms);
voSINT32 voSound2StreamFadeOffsetStart(voSINT32 n, const char* file, voUINT32 offset, voSINT32 ms,
                                       voUINT32 samples);
voSINT32 voSound2StreamFadeOffsetStartEx(voSINT32 n, const char* file, voUINT32 offset, voSINT32 tone,
                                         voSINT32 ms, voUINT32 samples);
voSINT32 voSound2StreamGo(voSINT32 n);
voSINT32 voSound2StreamFadeGo(voSINT32 n, voSINT32 ms);

voSINT32 voSound2StreamStop(voSINT32 n);
voSINT32 voSound2StreamFadeOut(voSINT32 n, voSINT32 ms);
voSINT32 voSound2StreamFade(voSINT32 n, voFLOAT volume, voSINT32 ms);
voSINT32 voSound2StreamFadeStop(voSINT32 n);
voSINT32 voSound2StreamSetPause(voSINT32 n, voSINT32 mode);
voSINT32 voSound2StreamSetPauseFlagIgnore(voSINT32 flag);
voSINT32 voSound2StreamSetPlayCursor(voSINT32 n, voUINT32 sample);

voSINT32 voSound2StreamSetVolume(voSINT32 n, voFLOAT volume);
voSINT32 voSound2StreamSetVolDecibel(voSINT32 n, voFLOAT db);
voSINT32 voSound2StreamGetVolume(voSINT32 n, voFLOAT* out);
voSINT32 voSound2StreamGetVolDecibel(voSINT32 n, voFLOAT* out);
voSINT32 voSound2StreamSetFxVolume(voSINT32 n, voFLOAT volume);
voSINT32 voSound2StreamSetFxVolDecibel(voSINT32 n, voFLOAT db);
voSINT32 voSound2StreamSetBus(voSINT32 n, voSINT32 bus);
voSINT32 voSound2StreamChangeBus(voSINT32 n, voSINT32 bus);
voSINT32 voSound2StreamSetFxBus(voSINT32 n, voSINT32 bus);
voSINT32 voSound2StreamSetPan(voSINT32 n, voFLOAT degrees);
voSINT32 voSound2StreamSetPitch(voSINT32 n, voSINT32 cents);
voSINT32 voSound2StreamSetSpeakerVolume(voSINT32 n, const voFLOAT* gains, voSINT32 count);
voSINT32 voSound2StreamSetSpeakerVolumeCh(voSINT32 n, const voFLOAT* gains, voSINT32 count, voSINT32 ch);
voSINT32 voSound2StreamSetLowPassFilter(voSINT32 n, voFLOAT value);
voSINT32 voSound2StreamSetHighPassFilter(voSINT32 n, voFLOAT value);
voSINT32 voSound2StreamSetCallback(voSINT32 n, VOS_SOUND2_STREAM_CALLBACK f, void* arg);
voSINT32 voSound2StreamSetLoopCallback(voSINT32 n, VOS_SOUND2_STREAM_CALLBACK f, void* arg);
voSINT32 voSound2StreamSetKey(voSINT32 n, void* key);

voSINT32 voSound2StreamGetStatus(voSINT32 n);
voSINT32 voSound2StreamIsPaused(voSINT32 n);
voSINT32 voSound2StreamIsPlaying(voSINT32 n);
voSINT32 voSound2StreamIsReady(voSINT32 n);
voSINT32 voSound2StreamGetTotalSamples(voSINT32 n);
voSINT32 voSound2StreamGetPlaySamples(voSINT32 n);
voSINT32 voSound2StreamGetTotalTime(voSINT32 n);
voSINT32 voSound2StreamGetPlayTime(voSINT32 n);
voSINT32 voSound2StreamGetBufferedSize(voSINT32 n);
voSINT32 voSound2StreamGetBufferedSamples(voSINT32 n);
voSINT32 voSound2StreamGetBufferedTime(voSINT32 n);
voSINT32 voSound2StreamGetToneNum(voSINT32 n, const char* file, voUINT32 offset);
voSINT32 voSound2StreamGet3DParamNo(voSINT32 n);
voSINT32 voSound2StreamGetLastError(voSINT32 n);

// For the library itself.
voSINT32 _voSound2StreamGetStreamNum();
voSINT32 _voSound2StreamGetBusNo(voSINT32 n);
voSINT32 _voSound2StreamGetDecibelForComp(voSINT32 n, voFLOAT* pDecibel);
voSINT32 _voSound2StreamSetThreadPriority(voSINT32 p);

// The bus levels the streams' voices follow, taken from the library on the
// main thread (every frame step and every stream start) and read by the
// mixing thread. Silence while the library is not running.
void _voSound2StreamRefreshLevels();
struct stVoSound2StreamLevels {
    voFLOAT fZero, fHeadRoom, fTargetGain, fTargetPoint;
};
stVoSound2StreamLevels _voSound2StreamGetLevels();
// False when the bus is silent (muted, at or below the zero level, master off
// or a bus number outside the table).
bool _voSound2StreamBusDb(voSINT32 bus, voFLOAT* db);
bool _voSound2StreamFxBusDb(voSINT32 fxBus, voFLOAT* db);
