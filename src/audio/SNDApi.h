// The game's sound functions, one forward each to nsAudio::clAudio. Before the
// layer exists, after it is gone and after a failed start-up every call does
// nothing and answers 0 or false, so programs and tests may link the layer
// without starting sound. Main thread or the running sequence fiber only.
#pragma once

class clVector3f;

namespace nsAudio {

// Fixed underlying types: a caller's out-of-range value is refused, never undefined.
enum emRoadType : int { ROAD_CONCRETE = 0, ROAD_LEAVES = 1, ROAD_IRON = 2, ROAD_SNOW = 3, ROAD_TYPE_NUM = 4 };
enum emNitroType : int { NITRO_1 = 0, NITRO_2 = 1, NITRO_WORKING = 2, NITRO_4 = 3, NITRO_FIRE = 4, NITRO_TYPE_NUM = 5 };
// One-shot ids 0..266 (the tone numbers of SE_ONESHOT.vbk).
enum emOneshotType : int {
    ONESHOT_CREDIT_QUIET = 0,
    ONESHOT_CREDIT = 1,
    ONESHOT_SELECT = 2,
    ONESHOT_DECISION = 3,
    ONESHOT_CANCEL_PIN = 12,
    ONESHOT_SERVICE = 29,
    ONESHOT_SERVICE_QUIET = 30,
    ONESHOT_SOUND_TEST = 31,
    ONESHOT_SOUND_TEST_L = 32,
    ONESHOT_SOUND_TEST_R = 33,
    ONESHOT_LAST = 266,
    ONESHOT_NUM = 267
};
enum emCarSoundType : int {
    CAR_SOUND_AIR = 0,
    CAR_SOUND_TURBIN,
    CAR_SOUND_ROTER,
    CAR_SOUND_BRAKE,
    CAR_SOUND_SLIP,
    CAR_SOUND_WHEEL_SPIN,
    CAR_SOUND_RUB_CAR,
    CAR_SOUND_SPARK,
    CAR_SOUND_WALL,
    CAR_SOUND_NITRO1,
    CAR_SOUND_NITRO2,
    CAR_SOUND_NITRO3,
    CAR_SOUND_NITRO4,
    CAR_SOUND_NITRO5,
    CAR_SOUND_ROAD_CONCRETE,
    CAR_SOUND_ROAD_LEAF,
    CAR_SOUND_ROAD_IRON,
    CAR_SOUND_ROAD_SNOW,
    CAR_SOUND_NUM
};
enum emOtherType : int { OTHER_0 = 0, OTHER_1, OTHER_2, OTHER_3, OTHER_4, OTHER_5, OTHER_6, OTHER_7, OTHER_NUM };
enum emVolumeType : int { VOLUME_TYPE_MASTER = 0, VOLUME_TYPE_ATTRACT = 1 };
// Music ids are the piece (tone) numbers of the music bank.
enum emBgmType : int { BGM_FIRST = 0, BGM_LAST = 15 };
// 1: a request for the piece already current does nothing.
enum emSndCtrlType : int { SND_CTRL_NONE = 0, SND_CTRL_KEEP = 1 };
// 1: a prepared piece starts by itself once ready; otherwise it waits for the go.
enum emSndReadyType : int { SND_READY_WAIT = 0, SND_READY_AUTO = 1 };

// ---- volumes and output level ----
void SNDSetBgmVolume(int level);
void SNDSetSeVolume(int level);
void SNDSetEngineVolume(int level);
void SNDSetVoiceVolume(int level);
void SNDSetMasterVolume(int index, bool apply);
void SNDSetAttractVolume(int index, bool apply);
void SNDSwitchVolumeType(emVolumeType type);
void SNDLoadVolumeCSVData();
bool SNDIsPlayCoinZeroVolume();
void SNDStopAll();

// ---- listener ----
void SNDListenerSetPos(float x, float y, float z);
void SNDListenerSetVel(float x, float y, float z);
void SNDListenerSetOri(float fx, float fy, float fz, float ux, float uy, float uz);
void SNDListenerResetParam();
void SNDListenerSetPos(const clVector3f& p);
void SNDListenerSetVel(const clVector3f& v);
void SNDListenerSetOri(const clVector3f& front, const clVector3f& up);

// ---- engine slots 0..7 ----
void SNDEngineInitialize(int slot, int car, int arg);
void SNDEnginePlay(int slot);
void SNDEngineStop(int slot);
void SNDEngineRelease(int slot);
void SNDEngineSetRpm(int slot, int rpm);
void SNDEngineSetVolPer(int slot, float vol);
void SNDEngineAccelOn(int slot);
void SNDEngineAccelOff(int slot);
void SNDEngineShiftUp(int slot);
void SNDEngineShiftDown(int slot);
void SNDEngineSetPos(int slot, float x, float y, float z);
void SNDEngineSetPos(int slot, const clVector3f& p);
// The slot's velocity in world units per frame: its layers' Doppler shift.
void SNDEngineSetVel(int slot, float x, float y, float z);
void SNDEngineSetVel(int slot, const clVector3f& v);
// Always true: the layer keeps no accelerator state to report.
bool SNDEngineGetAccelState(int slot);
bool SNDGetAccelState(int slot);
// The reverb switch of engine slot 0 and then of the loops.
void SNDEnvReverbSwitch(bool on);

// ---- car loops ----
void SNDLoopInitialize(int a, int b, int c);
void SNDLoopRelease();
void SNDLoopPlay(emCarSoundType type);
void SNDLoopStop(emCarSoundType type);
bool SNDLoopIsPlaying(emCarSoundType type);
void SNDLoopSetFrequency(emCarSoundType type, int hz);
void SNDLoopSetVolPer(emCarSoundType type, float vol);
void SNDLoopSetPos(emCarSoundType type, float x, float y, float z);
void SNDLoopSetPos(emCarSoundType type, const clVector3f& p);
void SNDLoopSetVel(emCarSoundType type, float x, float y, float z);
void SNDLoopSetVel(emCarSoundType type, const clVector3f& v);
// The car's own loops 0..8 only; the nitro and road loops keep theirs.
void SNDLoopSetVolPer(float vol);
void SNDLoopSetDefaultVolPer();
#define SND_LOOP_DECL(Name)       \
    void SNDPlay##Name();         \
    void SNDStop##Name();         \
    void SNDVolume##Name(float v); \
    void SNDFrequency##Name(int f);
SND_LOOP_DECL(Air)
SND_LOOP_DECL(Turbin)
SND_LOOP_DECL(Roter)
SND_LOOP_DECL(Brake)
SND_LOOP_DECL(Slip)
SND_LOOP_DECL(WheelSpin)
SND_LOOP_DECL(RubCar)
SND_LOOP_DECL(Spark)
SND_LOOP_DECL(Wall)
SND_LOOP_DECL(Nitro1)
SND_LOOP_DECL(Nitro2)
SND_LOOP_DECL(Nitro3)
SND_LOOP_DECL(Nitro4)
SND_LOOP_DECL(Nitro5)
SND_LOOP_DECL(RoadConcrete)
SND_LOOP_DECL(RoadLeaf)
SND_LOOP_DECL(RoadIron)
SND_LOOP_DECL(RoadSnow)
#undef SND_LOOP_DECL
void SNDPlayRoad(emRoadType type);
void SNDStopRoad(emRoadType type);
void SNDVolumeRoad(emRoadType type, float vol);
void SNDFrequencyRoad(emRoadType type, int freq);
void SNDPlayNitro(emNitroType type);
void SNDStopNitro(emNitroType type);
void SNDVolumeNitro(emNitroType type, float vol);
void SNDFrequencyNitro(emNitroType type, int freq);

// ---- one-shots 0..266; plays return the request id (0 when nothing started) ----
int SNDOneshotPlay(emOneshotType id);
int SNDOneshotPlay(emOneshotType id, float vol, int freq);
void SNDOneshotStop(emOneshotType id);
bool SNDOneshotIsPlaying(emOneshotType id);
void SNDOneshotSetPos(emOneshotType id, float x, float y, float z);
// Kept for queries only; a one-shot plays at the volume and rate its play call gives.
void SNDOneshotSetFrequency(emOneshotType id, int hz);
void SNDOneshotSetVolPer(emOneshotType id, float vol);

// ---- other slots 0..7 ----
void SNDOtherInitialize();
void SNDOtherRelease();
void SNDOtherPlay(emOtherType slot);
void SNDOtherStop(emOtherType slot);
bool SNDOtherIsPlaying(emOtherType slot);
void SNDOtherSetVolPer(emOtherType slot, float vol);
void SNDOtherSetFrequency(emOtherType slot, int hz);
void SNDOtherSetPos(emOtherType slot, float x, float y, float z);
void SNDOtherSetPos(emOtherType slot, const clVector3f& p);

// ---- music stream ----
void SNDStreamPlay(emBgmType bgm, emSndCtrlType ctrl);
void SNDStreamPlay(emBgmType bgm, int time, emSndCtrlType ctrl);
void SNDStreamReady(int tone, emSndReadyType type);
void SNDStreamGo(int time);
void SNDStreamFadeOut(int time);
void SNDStreamFade(int time, float volume);
void SNDStreamPause();
void SNDStreamResume();
void SNDStreamStop();
bool SNDStreamIsPlaying();
bool SNDStreamIsReady();
bool SNDStreamIsReadyWait();
bool SNDStreamIsIdle();

}  // namespace nsAudio
