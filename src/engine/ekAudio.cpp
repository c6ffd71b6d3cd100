/*
 * Gives the sound calls empty weak definitions, so a program can link without a sound layer and
 * these calls do nothing; where an ordinary definition of the same function is linked too, the
 * linker takes that one.
 */
#include "engine/ekAudio.h"

#define EK_WEAK __attribute__((weak))

namespace nsAudio {

// A replacement takes over when its namespace, name and parameter types agree with the stub; a
// different parameter list makes an overload, and calls written for this one still end here.
EK_WEAK void SNDEngineInitialize(int, int, int) {}
EK_WEAK void SNDLoopInitialize(int, int, int) {}
EK_WEAK void SNDEngineRelease(int) {}
EK_WEAK void SNDLoopRelease() {}
EK_WEAK void SNDEnginePlay(int) {}
EK_WEAK void SNDEngineStop(int) {}
EK_WEAK void SNDEngineSetRpm(int, int) {}
EK_WEAK void SNDEngineSetVolPer(int, float) {}
EK_WEAK void SNDEngineAccelOn(int) {}
EK_WEAK void SNDEngineAccelOff(int) {}
EK_WEAK void SNDEngineShiftUp(int) {}
EK_WEAK void SNDEngineShiftDown(int) {}
EK_WEAK void SNDPlayTurbin() {}
EK_WEAK void SNDStopTurbin() {}
EK_WEAK void SNDVolumeTurbin(float) {}
EK_WEAK void SNDFrequencyTurbin(int) {}
EK_WEAK void SNDPlayBrake() {}
EK_WEAK void SNDStopBrake() {}
EK_WEAK void SNDVolumeBrake(float) {}
EK_WEAK void SNDFrequencyBrake(int) {}
EK_WEAK void SNDPlayAir() {}
EK_WEAK void SNDStopAir() {}
EK_WEAK void SNDVolumeAir(float) {}
EK_WEAK void SNDFrequencyAir(int) {}
EK_WEAK void SNDPlayWheelSpin() {}
EK_WEAK void SNDStopWheelSpin() {}
EK_WEAK void SNDVolumeWheelSpin(float) {}
EK_WEAK void SNDFrequencyWheelSpin(int) {}
EK_WEAK void SNDPlayWall() {}
EK_WEAK void SNDStopWall() {}
EK_WEAK void SNDVolumeWall(float) {}
EK_WEAK void SNDFrequencyWall(int) {}
EK_WEAK void SNDPlayRoad(emRoadType) {}
EK_WEAK void SNDStopRoad(emRoadType) {}
EK_WEAK void SNDVolumeRoad(emRoadType, float) {}
EK_WEAK void SNDFrequencyRoad(emRoadType, int) {}
EK_WEAK void SNDPlayNitro(emNitroType) {}
EK_WEAK void SNDStopNitro(emNitroType) {}
EK_WEAK void SNDVolumeNitro(emNitroType, float) {}
EK_WEAK void SNDFrequencyNitro(emNitroType, int) {}
// Nothing starts, and -1 comes back whatever the arguments.
EK_WEAK int SNDOneshotPlay(emOneshotType, float, int) { return -1; }
// Goes with the -1 above: a caller that waits for a one-shot to end finds it over at once.
EK_WEAK bool SNDOneshotIsPlaying(emOneshotType) { return false; }
EK_WEAK void SNDOneshotStop(emOneshotType) {}
EK_WEAK void SNDListenerSetOri(float, float, float, float, float, float) {}
EK_WEAK void SNDListenerSetPos(float, float, float) {}

}  // namespace nsAudio
