// The library's buses: a mixing hierarchy computed in decibels. 64 ordinary
// buses (0-63) and 4 effect buses (64-67); every voice's level is the sum
// of the levels on the chain from its bus to the end.
#pragma once

#include "sound/VoSound2Types.h"

class CvoSound2Config;

struct VOS_SOUND_BUS_RETURN {
    voFLOAT fVolume, fPan;
    voSINT32 nPitch, nNumEffect;
    voSINT32 nEffectId[32], nEffectBus[32];
};

voSINT32 voSound2BusSet(voSINT32 nBus, voFLOAT fVolDecibel, voFLOAT fPan, voSINT32 nPitch);
voSINT32 voSound2BusSetVol(voSINT32 nBus, voFLOAT fVolDecibel);
voSINT32 voSound2BusSetPan(voSINT32 nBus, voFLOAT fPan);
voSINT32 voSound2BusSetPitch(voSINT32 nBus, voSINT32 nPitch);
voFLOAT voSound2BusGetVol(voSINT32 nBus);
voFLOAT voSound2BusGetPan(voSINT32 nBus);
voSINT32 voSound2BusGetPitch(voSINT32 nBus);
voSINT32 voSound2BusFade(voSINT32 nBus, voFLOAT fVolDecibel, voSINT32 nTime);
voSINT32 voSound2FxBusFade(voSINT32 nFxBus, voFLOAT fVolDecibel, voSINT32 nTime);
voSINT32 voSound2BusSetFxVol(voSINT32 nFxBus, voFLOAT fVolDecibel);
voFLOAT voSound2BusGetFxVol(voSINT32 nFxBus);
voFLOAT voSound2BusGetResultVol(voSINT32 nBus);
voFLOAT voSound2BusGetResultPan(voSINT32 nBus);
voSINT32 voSound2BusGetResultPitch(voSINT32 nBus);
voFLOAT voSound2FxBusGetResultVol(voSINT32 nFxBus);
voSINT32 voSound2BusReset(voSINT32 nBus);
voSINT32 voSound2BusMuteOn(voSINT32 nBus, voSINT32 nTime);
voSINT32 voSound2BusMuteOff(voSINT32 nBus, voSINT32 nTime);
voSINT32 voSound2FxBusMuteOn(voSINT32 nFxBus, voSINT32 nTime);
voSINT32 voSound2FxBusMuteOff(voSINT32 nFxBus, voSINT32 nTime);
voBOOL voSound2BusIsMute(voSINT32 nBus);
voBOOL voSound2FxBusIsMute(voSINT32 nFxBus);
voSINT32 voSound2BusSetFxBusNum(voSINT32 n);
voSINT32 voSound2BusGetFxBusNum();
voSINT32 voSound2FxBusSetFxType(voSINT32 nFxBus, voSINT32 nFxType);
voSINT32 voSound2BusSetFx(voSINT32 nFxBus, voSINT16 nFx);

voSINT32 _voSoundBusInit(const CvoSound2Config& config);
voSINT32 _voSoundBusQuit();
voSINT32 _voSoundBusMain(voSINT32 dTime);
// Walks the chain from busId; a chain longer than 68 buses (a cycle) gives
// VOD_SOUND2_ERROR_BUS_INVALID_ID.
voSINT32 _voSoundBusExec(voSINT32 busId, VOS_SOUND_BUS_RETURN* ret);
voSINT32 _voSoundBusGetNextBusNo(voSINT32 nBusId);
voBOOL _voSoundBusIsOutFxChange(voSINT32 nFxBusId);
voSINT32 _voSoundBusGetEffectPreset(voSINT32 effectId);
voFLOAT _voSound2BusGetVolForComp(voSINT32 nBus);
voSINT32 _voSound2BusSetCompDecibel(voSINT32 nBusId, voFLOAT fDecibel);
voFLOAT _voSound2BusGetCompDecibel(voSINT32 nBusId);
