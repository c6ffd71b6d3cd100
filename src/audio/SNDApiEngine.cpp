// The SND functions the race engine calls (engine, car loops, the one-shot
// with volume and frequency, listener). Kept apart from the others so a
// program that gives its own recording definitions of exactly these (the
// engine's tests) never pulls this file in.
#include "audio/SNDAccess.h"
#include "audio/SNDApi.h"
#include "audio/SNDCallLog.h"

namespace nsAudio {

// ---- engine slots ----
void SNDEngineInitialize(int slot, int car, int arg) {
    // The call is recorded before the controller is looked up, so a test's log fills even when
    // sound never started. The functions below keep this order.
    nsSNDCallLog::Record("SNDEngineInitialize", slot, car, arg);
    (void)arg;
    // SNDControl() gives null while the layer is not running, and the call then ends here. The
    // slot is loaded by engine type, which getEngineType derives from the car number; arg reaches
    // only the log.
    if (clAudioControl* c = SNDControl()) c->EngSndLoad(slot, getEngineType(car));
}
void SNDEnginePlay(int slot) {
    nsSNDCallLog::Record("SNDEnginePlay", slot);
    if (clAudioControl* c = SNDControl()) c->EngSndStart(slot);
}
void SNDEngineStop(int slot) {
    nsSNDCallLog::Record("SNDEngineStop", slot);
    if (clAudioControl* c = SNDControl()) c->EngSndStop(slot);
}
void SNDEngineRelease(int slot) {
    nsSNDCallLog::Record("SNDEngineRelease", slot);
    if (clAudioControl* c = SNDControl()) c->EngSndEnd(slot);
}
void SNDEngineSetRpm(int slot, int rpm) {
    nsSNDCallLog::Record("SNDEngineSetRpm", slot, rpm);
    // setEngineRpm is static and needs no controller pointer. The test is there only to keep the
    // call from running before start-up or after a failed one.
    if (SNDControl()) clAudioManage::setEngineRpm(slot, rpm);
}
void SNDEngineSetVolPer(int slot, float v) {
    // The log writes floats with the stream's default six significant digits, so 0.85f on slot 0
    // is recorded as "SNDEngineSetVolPer(0,0.85)".
    nsSNDCallLog::Record("SNDEngineSetVolPer", slot, v);
    if (SNDControl()) clAudioManage::setEngineVolPer(slot, v);
}
void SNDEngineAccelOn(int slot) {
    nsSNDCallLog::Record("SNDEngineAccelOn", slot);
    if (clAudioControl* c = SNDControl()) c->EngAccelOn(slot);
}
void SNDEngineAccelOff(int slot) {
    nsSNDCallLog::Record("SNDEngineAccelOff", slot);
    if (clAudioControl* c = SNDControl()) c->EngAccelOff(slot);
}
void SNDEngineShiftUp(int slot) {
    nsSNDCallLog::Record("SNDEngineShiftUp", slot);
    if (clAudioControl* c = SNDControl()) c->EngShiftUp(slot);
}
void SNDEngineShiftDown(int slot) {
    nsSNDCallLog::Record("SNDEngineShiftDown", slot);
    if (clAudioControl* c = SNDControl()) c->EngShiftDown(slot);
}

// ---- car loops ----
void SNDLoopInitialize(int a, int b, int d) {
    // The three arguments go to the log and nowhere else; whatever they hold, the same loops are
    // loaded.
    nsSNDCallLog::Record("SNDLoopInitialize", a, b, d);
    // Slot i gets loop i, so a slot number and an emCarSoundType value are the same thing. The
    // fixed indices given to SND_LOOP_DEF below rely on this.
    if (clAudioControl* c = SNDControl())
        for (int i = 0; i < LOOP_NUM; ++i) c->LoopSndLoad(i, i);
}
void SNDLoopRelease() {
    nsSNDCallLog::Record("SNDLoopRelease");
    if (clAudioControl* c = SNDControl())
        for (int i = 0; i < LOOP_NUM; ++i) c->LoopSndEnd(i);
}
// Makes the four functions of one loop. #Name puts the name into the recorded text, so Air logs
// "SNDPlayAir()". Play and stop go through the controller, while volume and frequency go to
// clAudioManage's static setters, still only when a controller exists.
#define SND_LOOP_DEF(Name, Index)                                         \
    void SNDPlay##Name() {                                                \
        nsSNDCallLog::Record("SNDPlay" #Name);                            \
        if (clAudioControl* c = SNDControl()) c->LoopSndStart(Index);     \
    }                                                                     \
    void SNDStop##Name() {                                                \
        nsSNDCallLog::Record("SNDStop" #Name);                            \
        if (clAudioControl* c = SNDControl()) c->LoopSndStop(Index);      \
    }                                                                     \
    void SNDVolume##Name(float v) {                                       \
        nsSNDCallLog::Record("SNDVolume" #Name, v);                       \
        if (SNDControl()) clAudioManage::setLoopVolPer(Index, v);         \
    }                                                                     \
    void SNDFrequency##Name(int f) {                                      \
        nsSNDCallLog::Record("SNDFrequency" #Name, f);                    \
        if (SNDControl()) clAudioManage::setLoopFrequency(Index, f);      \
    }
// Each index must equal the loop's emCarSoundType value: Nitro1 is 9 as CAR_SOUND_NITRO1, RoadSnow
// is 17 as CAR_SOUND_ROAD_SNOW. A wrong number would compile and drive another loop.
SND_LOOP_DEF(Air, 0)
SND_LOOP_DEF(Turbin, 1)
SND_LOOP_DEF(Roter, 2)
SND_LOOP_DEF(Brake, 3)
SND_LOOP_DEF(Slip, 4)
SND_LOOP_DEF(WheelSpin, 5)
SND_LOOP_DEF(RubCar, 6)
SND_LOOP_DEF(Spark, 7)
SND_LOOP_DEF(Wall, 8)
SND_LOOP_DEF(Nitro1, 9)
SND_LOOP_DEF(Nitro2, 10)
SND_LOOP_DEF(Nitro3, 11)
SND_LOOP_DEF(Nitro4, 12)
SND_LOOP_DEF(Nitro5, 13)
SND_LOOP_DEF(RoadConcrete, 14)
SND_LOOP_DEF(RoadLeaf, 15)
SND_LOOP_DEF(RoadIron, 16)
SND_LOOP_DEF(RoadSnow, 17)
#undef SND_LOOP_DEF

namespace {
// The tables below fill this by position, with freq before vol. Swapping those two fails to
// compile because their argument types differ, but swapping play and stop would not be noticed.
struct stLoopFuncs {
    void (*play)();
    void (*stop)();
    void (*freq)(int);
    void (*vol)(float);
};
}  // namespace
// Indexed by emRoadType, so the rows must keep that order: ROAD_LEAVES is 1, which picks the
// RoadLeaf functions and so loop 15.
const stLoopFuncs g_road_func_list[ROAD_TYPE_NUM] = {
    {SNDPlayRoadConcrete, SNDStopRoadConcrete, SNDFrequencyRoadConcrete, SNDVolumeRoadConcrete},
    {SNDPlayRoadLeaf, SNDStopRoadLeaf, SNDFrequencyRoadLeaf, SNDVolumeRoadLeaf},
    {SNDPlayRoadIron, SNDStopRoadIron, SNDFrequencyRoadIron, SNDVolumeRoadIron},
    {SNDPlayRoadSnow, SNDStopRoadSnow, SNDFrequencyRoadSnow, SNDVolumeRoadSnow},
};
// Indexed by emNitroType, whose names differ from the loops': NITRO_WORKING is 2 and picks Nitro3
// (loop 11), NITRO_FIRE is 4 and picks Nitro5 (loop 13).
const stLoopFuncs g_nitro_func_list[NITRO_TYPE_NUM] = {
    {SNDPlayNitro1, SNDStopNitro1, SNDFrequencyNitro1, SNDVolumeNitro1},
    {SNDPlayNitro2, SNDStopNitro2, SNDFrequencyNitro2, SNDVolumeNitro2},
    {SNDPlayNitro3, SNDStopNitro3, SNDFrequencyNitro3, SNDVolumeNitro3},
    {SNDPlayNitro4, SNDStopNitro4, SNDFrequencyNitro4, SNDVolumeNitro4},
    {SNDPlayNitro5, SNDStopNitro5, SNDFrequencyNitro5, SNDVolumeNitro5},
};
namespace {
// Types outside their tables do nothing.
const stLoopFuncs* Road(emRoadType t) {
    // The comparison is made on signed ints, so a negative type is refused as well as one past the
    // end; callers test for the null.
    return int(t) >= 0 && int(t) < ROAD_TYPE_NUM ? &g_road_func_list[int(t)] : nullptr;
}
const stLoopFuncs* Nitro(emNitroType t) {
    return int(t) >= 0 && int(t) < NITRO_TYPE_NUM ? &g_nitro_func_list[int(t)] : nullptr;
}
}  // namespace
void SNDPlayRoad(emRoadType t) {
    // A valid type leaves two entries, since the function called through the table records too:
    // type 1 gives "SNDPlayRoad(1)" and then "SNDPlayRoadLeaf()". A type outside the table leaves
    // only the first.
    nsSNDCallLog::Record("SNDPlayRoad", t);
    if (auto* f = Road(t)) f->play();
}
void SNDStopRoad(emRoadType t) {
    nsSNDCallLog::Record("SNDStopRoad", t);
    if (auto* f = Road(t)) f->stop();
}
void SNDVolumeRoad(emRoadType t, float v) {
    nsSNDCallLog::Record("SNDVolumeRoad", t, v);
    if (auto* f = Road(t)) f->vol(v);
}
void SNDFrequencyRoad(emRoadType t, int hz) {
    nsSNDCallLog::Record("SNDFrequencyRoad", t, hz);
    if (auto* f = Road(t)) f->freq(hz);
}
void SNDPlayNitro(emNitroType t) {
    nsSNDCallLog::Record("SNDPlayNitro", t);
    if (auto* f = Nitro(t)) f->play();
}
void SNDStopNitro(emNitroType t) {
    nsSNDCallLog::Record("SNDStopNitro", t);
    if (auto* f = Nitro(t)) f->stop();
}
void SNDVolumeNitro(emNitroType t, float v) {
    nsSNDCallLog::Record("SNDVolumeNitro", t, v);
    if (auto* f = Nitro(t)) f->vol(v);
}
void SNDFrequencyNitro(emNitroType t, int hz) {
    nsSNDCallLog::Record("SNDFrequencyNitro", t, hz);
    if (auto* f = Nitro(t)) f->freq(hz);
}

// ---- one-shots used by the engine ----
int SNDOneshotPlay(emOneshotType id, float vol, int freq) {
    nsSNDCallLog::Record("SNDOneshotPlay", id, vol, freq);
    // Refills the answers SNDOneshotIsPlaying will give for this id. The request still goes on to
    // the library below, so recording does not silence a running layer.
    if (nsSNDCallLog::IsRecording()) nsSNDCallLog::StartOneshot(int(id));
    clAudioControl* c = SNDControl();
    // Recording does not change the result: without a controller a test gets 0 here even though
    // the one-shot then reads as playing.
    return c ? int(c->OneshotSndReq(int(id), vol, freq)) : 0;
}
bool SNDOneshotIsPlaying(emOneshotType id) {
    nsSNDCallLog::Record("SNDOneshotIsPlaying", id);
    // The early return keeps the library out of the answer. Each question uses up one of the set
    // answers, so asking twice in a frame counts twice.
    if (nsSNDCallLog::IsRecording()) return nsSNDCallLog::AnswerOneshotIsPlaying(int(id));
    clAudioControl* c = SNDControl();
    return c && c->OneshotSndStatus(int(id));
}
void SNDOneshotStop(emOneshotType id) {
    nsSNDCallLog::Record("SNDOneshotStop", id);
    if (clAudioControl* c = SNDControl()) c->OneshotSndStop(int(id));
}

// ---- listener ----
void SNDListenerSetOri(float fx, float fy, float fz, float ux, float uy, float uz) {
    nsSNDCallLog::Record("SNDListenerSetOri", fx, fy, fz, ux, uy, uz);
    if (clAudioControl* c = SNDControl()) c->setListenerOrientation(fx, fy, fz, ux, uy, uz);
}
void SNDListenerSetPos(float x, float y, float z) {
    nsSNDCallLog::Record("SNDListenerSetPos", x, y, z);
    if (clAudioControl* c = SNDControl()) c->setListenerPosition(x, y, z);
}

}  // namespace nsAudio
