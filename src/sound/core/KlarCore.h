// The sound core's interface: free functions over one process-wide system
// (192 voices, 8 buses, 10 effect buses) mixed on a real-time thread into
// 5.33 ms blocks. Voice, bus and effect-bus numbers are not checked; callers
// pass valid ones.
#pragma once

#include <cstdint>

#include "sound/core/KlarCoreTypes.h"

bool klarCoreInitEx(void* opaque);
bool klarCoreInit();
bool klarCoreQuit();

void klarCoreSetHeapAllocFunc(KLAR_HEAP_ALLOC hook);
void klarCoreSetHeapFreeFunc(KLAR_HEAP_FREE hook);
KLAR_HEAP_ALLOC klarCoreGetHeapAllocFunc();
KLAR_HEAP_FREE klarCoreGetHeapFreeFunc();
// The alignment comes before the size and both are uint32_t, so a swapped call still compiles:
// (16, 1024) asks for 1024 bytes on a 16-byte boundary.
void* klarCoreHeapAllocAlign(uint32_t align, uint32_t size);
void klarCoreHeapFree(void* p);

// The submit functions take the codec as a uint32_t, the type returned here, and not as a pointer
// to the description.
uint32_t klarCoreRegisterCodec(const KLAR_CODEC_INFO* info);
uint32_t klarCoreRegisterFx(const KLAR_FX_INFO* info);

int32_t klarCoreAcquireVoice();
int32_t klarCoreReleaseVoice(int32_t voice);
// Header and body are separate read-only blocks, each with its own size in bytes.
int32_t klarCoreVoiceSubmitBuffer(int32_t voice, uint32_t codec, const void* header, uint32_t headerSize,
                                  const void* body, uint32_t bodySize);
// Unlike the body of klarCoreVoiceSubmitBuffer, the ring is passed as writable memory.
int32_t klarCoreVoiceSubmitStreamBuffer(int32_t voice, uint32_t codec, const void* header,
                                        uint32_t headerSize, void* ring, uint32_t ringSize);
uint32_t klarCoreVoiceAddStreamData(int32_t voice, const void* data, uint32_t size, uint32_t flag);
uint32_t klarCoreVoiceGetWritableStreamDataSize(int32_t voice);
void klarCoreVoicePlay(int32_t voice);
void klarCoreVoiceStop(int32_t voice);
void klarCoreVoicePause(int32_t voice, bool pause);
void klarCoreVoiceSetVolume(int32_t voice, float vol);
float klarCoreVoiceGetVolume(int32_t voice);
void klarCoreVoiceSetFxVolume(int32_t voice, float vol);
void klarCoreVoiceSetFxBus(int32_t voice, int32_t fxBus);
void klarCoreVoiceSetBus(int32_t voice, int32_t bus);
int32_t klarCoreVoiceGetBus(int32_t voice);
void klarCoreVoiceSetPitch(int32_t voice, float pitch);
float klarCoreVoiceGetPitch(int32_t voice);
// The array carries no length of its own, so count must not exceed the number of gains it holds.
void klarCoreVoiceSetSpeakerVolume(int32_t voice, const float* gains, int32_t count);
void klarCoreVoiceSetSpeakerVolumeChannel(int32_t voice, const float* gains, int32_t count, int32_t channel);
// The speaker comes before the channel. Both are int32_t, so the compiler does not notice if they
// are swapped.
void klarCoreVoiceSetSpeakerVolumeSingle(int32_t voice, float gain, int32_t speaker, int32_t channel);
void klarCoreVoiceSetRemoteSpeakerVolume(int32_t voice, const float* gains, int32_t count);
void klarCoreVoiceSetRemoteSpeakerVolumeSingle(int32_t voice, float gain, int32_t remote);
// The state is untyped, so nothing at compile time ties it to the effect number; the caller has to
// keep the two matched.
bool klarCoreVoiceSetFx(int32_t voice, int32_t slot, uint32_t fx, void* state);
void klarCoreVoiceClearFx(int32_t voice);
// The play, finish and loop setters share one function type, so a handler passed to the wrong one
// still compiles. Each takes its own arg.
void klarCoreVoiceSetCallback(int32_t voice, KLAR_VOICE_CALLBACK func, void* arg);
void klarCoreVoiceSetFinishCallback(int32_t voice, KLAR_VOICE_CALLBACK func, void* arg);
void klarCoreVoiceSetLoopCallback(int32_t voice, KLAR_VOICE_CALLBACK func, void* arg);
// Returns the function and its argument through two pointers, in the order the setter takes them,
// so a caller can keep the pair and set it again later.
void klarCoreVoiceGetCallback(int32_t voice, KLAR_VOICE_CALLBACK* func, void** arg);
void klarCoreVoiceGetFinishCallback(int32_t voice, KLAR_VOICE_CALLBACK* func, void** arg);
void klarCoreVoiceGetLoopCallback(int32_t voice, KLAR_VOICE_CALLBACK* func, void** arg);
bool klarCoreVoiceIsPlaying(int32_t voice);
bool klarCoreVoiceIsPaused(int32_t voice);
bool klarCoreVoiceIsFinished(int32_t voice);
// With only 192 voices a number alone does not identify one particular use of a voice, so this
// query also takes an ID of the type klarCoreVoiceGetUniqueID returns.
bool klarCoreVoiceIsReleased(int32_t voice, uint32_t uniqueId);
uint32_t klarCoreVoiceGetUniqueID(int32_t voice);
uint32_t klarCoreVoiceGetPlaySamples(int32_t voice);
uint32_t klarCoreVoiceGetPlayTime(int32_t voice);
void klarCoreVoiceSetBgm(int32_t voice, bool bgm);

void klarCoreBusSetVolume(int32_t bus, float vol);
float klarCoreBusGetVolume(int32_t bus);
void klarCoreSetMasterVolume(float vol);
float klarCoreGetMasterVolume();
// The first number is the bus being changed and the second its target; both have the same type, so
// the order matters.
void klarCoreBusSetBus(int32_t bus, int32_t target);
int32_t klarCoreBusGetBus(int32_t bus);
bool klarCoreBusSetFx(int32_t bus, int32_t slot, uint32_t fx, void* state);
void klarCoreBusClearFx(int32_t bus);
bool klarCoreFxBusSetFx(int32_t fxBus, int32_t slot, uint32_t fx, void* state);
void klarCoreFxBusClearFx(int32_t fxBus);
void klarCoreFxBusSetVolume(int32_t fxBus, float vol);
// Takes an effect bus and then an entry of the effect store below. These are separate number
// ranges, ten buses against two entries, though both are int32_t.
void klarCoreFxBusAssignFx(int32_t fxBus, int32_t entry);

// Effect store: two entries that create effect instances in place.
bool klarCoreFxCreate(int32_t entry, uint32_t fx, const void* setting);
void klarCoreFxDestroy(int32_t entry);
bool klarCoreFxChangeParam(int32_t entry, const void* setting);
bool klarCoreFxIsCreated(int32_t entry);

// The pointer is writable and comes without a length. Mixing runs on its own thread, so the timing
// of any access matters.
float* klarCoreGetMasterBuffer();
uint32_t klarCoreGetFrameCount();
uint32_t klarCoreGetProcessTime();
uint32_t klarCoreGetProcessTimeAverage();
uint32_t klarCoreGetProcessTimeMax();
uint32_t klarCoreGetDropFrameCount();
uint32_t klarCoreGetDroppedVoiceCnt();
uint32_t klarCoreGetAcquiredVoiceCnt();
int32_t klarCoreGetNumVoices();
int32_t klarCoreGetNumBuses();
void klarCoreSetFrameCallback(KLAR_FRAME_CALLBACK func, void* arg);
void klarCoreGetFrameCallback(KLAR_FRAME_CALLBACK* func, void** arg);
int32_t klarCoreGetNumSpeakers();
void klarCoreSetNumSpeakers(int32_t count);

// Hardware volumes of the output card, through the device's shared mixer state.
uint32_t pcmdrv_getHwMixerStatus(int32_t slot);
// Hardware volumes are unsigned integers, unlike the float volumes of voices and buses, so a value
// from one side needs converting before it is used on the other.
uint32_t pcmdrv_getHwMixerMaxVol(int32_t slot);
void pcmdrv_getHwMixerVol(int32_t slot, uint32_t* left, uint32_t* right);
void pcmdrv_setHwMixerVol(int32_t slot, uint32_t left, uint32_t right);
