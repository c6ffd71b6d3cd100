// The game's sound layer as the engine calls it. The engine carries do-nothing
// stand-ins (weak symbols) so that it links alone; the sound layer's own
// definitions replace them when it is linked in.
#pragma once

namespace nsAudio {

enum emRoadType { ROAD_CONCRETE = 0, ROAD_LEAVES = 1, ROAD_IRON = 2, ROAD_SNOW = 3 };
enum emNitroType { NITRO_WORKING = 2, NITRO_FIRE = 4 };
enum emOneshotType : int {};

void SNDEngineInitialize(int slot, int car, int arg);
void SNDLoopInitialize(int a, int b, int c);
void SNDEngineRelease(int slot);
void SNDLoopRelease();
void SNDEnginePlay(int slot);
void SNDEngineStop(int slot);
void SNDEngineSetRpm(int slot, int rpm);
void SNDEngineSetVolPer(int slot, float vol);
void SNDEngineAccelOn(int slot);
void SNDEngineAccelOff(int slot);
void SNDEngineShiftUp(int slot);
void SNDEngineShiftDown(int slot);

void SNDPlayTurbin();
void SNDStopTurbin();
void SNDVolumeTurbin(float vol);
void SNDFrequencyTurbin(int freq);
void SNDPlayBrake();
void SNDStopBrake();
void SNDVolumeBrake(float vol);
void SNDFrequencyBrake(int freq);
void SNDPlayAir();
void SNDStopAir();
void SNDVolumeAir(float vol);
void SNDFrequencyAir(int freq);
void SNDPlayWheelSpin();
void SNDStopWheelSpin();
void SNDVolumeWheelSpin(float vol);
void SNDFrequencyWheelSpin(int freq);
void SNDPlayWall();
void SNDStopWall();
void SNDVolumeWall(float vol);
void SNDFrequencyWall(int freq);

void SNDPlayRoad(emRoadType type);
void SNDStopRoad(emRoadType type);
void SNDVolumeRoad(emRoadType type, float vol);
void SNDFrequencyRoad(emRoadType type, int freq);
void SNDPlayNitro(emNitroType type);
void SNDStopNitro(emNitroType type);
void SNDVolumeNitro(emNitroType type, float vol);
void SNDFrequencyNitro(emNitroType type, int freq);

int SNDOneshotPlay(emOneshotType id, float vol, int freq);
bool SNDOneshotIsPlaying(emOneshotType id);
void SNDOneshotStop(emOneshotType id);

void SNDListenerSetOri(float fx, float fy, float fz, float ux, float uy, float uz);
void SNDListenerSetPos(float x, float y, float z);

}  // namespace nsAudio
