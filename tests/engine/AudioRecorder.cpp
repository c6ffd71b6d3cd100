/*
 * Stands in for the sound functions of nsAudio and makes no sound: calls are turned into text
 * lines that a test can compare with what it expects. Most functions do nothing but format their
 * name and arguments through Rec, which appends to a shared log while recording is switched on.
 * Whether a one-shot is playing is answered from a set that the test fills.
 */
#include "engine/AudioRecorder.h"

#include <cstdarg>
#include <cstdio>

#include "engine/ekAudio.h"

namespace nsAudioRecorder {
std::vector<std::string> Log;
std::set<int> Playing;
bool bOn = false;
}  // namespace nsAudioRecorder

namespace {
// Declared apart from its definition to carry the attribute, which lets the compiler check
// arguments against the format.
void Rec(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void Rec(const char* fmt, ...) {
    if (!nsAudioRecorder::bOn) return;
    // Longer lines are cut to 127 characters, still terminated.
    char buf[128];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    nsAudioRecorder::Log.emplace_back(buf);
}
}  // namespace

namespace nsAudio {

void SNDEngineInitialize(int s, int c, int a) { Rec("EngineInitialize %d %d %d", s, c, a); }
void SNDLoopInitialize(int a, int b, int c) { Rec("LoopInitialize %d %d %d", a, b, c); }
void SNDEngineRelease(int s) { Rec("EngineRelease %d", s); }
void SNDLoopRelease() { Rec("LoopRelease"); }
void SNDEnginePlay(int s) { Rec("EnginePlay %d", s); }
void SNDEngineStop(int s) { Rec("EngineStop %d", s); }
void SNDEngineSetRpm(int s, int r) { Rec("EngineSetRpm %d %d", s, r); }
// %g drops trailing zeros: 1.0f is logged as 1, 0.5f as 0.5.
void SNDEngineSetVolPer(int s, float v) { Rec("EngineSetVolPer %d %g", s, v); }
void SNDEngineAccelOn(int s) { Rec("EngineAccelOn %d", s); }
void SNDEngineAccelOff(int s) { Rec("EngineAccelOff %d", s); }
void SNDEngineShiftUp(int s) { Rec("EngineShiftUp %d", s); }
void SNDEngineShiftDown(int s) { Rec("EngineShiftDown %d", s); }
// EK_LOOP(Brake) defines SNDPlayBrake, which logs PlayBrake, and its three companions.
#define EK_LOOP(Name)                                               \
    void SNDPlay##Name() { Rec("Play" #Name); }                     \
    void SNDStop##Name() { Rec("Stop" #Name); }                     \
    void SNDVolume##Name(float v) { Rec("Volume" #Name " %g", v); } \
    void SNDFrequency##Name(int f) { Rec("Frequency" #Name " %d", f); }
EK_LOOP(Turbin)
EK_LOOP(Brake)
EK_LOOP(Air)
EK_LOOP(WheelSpin)
EK_LOOP(Wall)
#undef EK_LOOP
void SNDPlayRoad(emRoadType t) { Rec("PlayRoad %d", t); }
void SNDStopRoad(emRoadType t) { Rec("StopRoad %d", t); }
void SNDVolumeRoad(emRoadType t, float v) { Rec("VolumeRoad %d %g", t, v); }
void SNDFrequencyRoad(emRoadType t, int f) { Rec("FrequencyRoad %d %d", t, f); }
void SNDPlayNitro(emNitroType t) { Rec("PlayNitro %d", t); }
void SNDStopNitro(emNitroType t) { Rec("StopNitro %d", t); }
void SNDVolumeNitro(emNitroType t, float v) { Rec("VolumeNitro %d %g", t, v); }
void SNDFrequencyNitro(emNitroType t, int f) { Rec("FrequencyNitro %d %d", t, f); }
// Returns the id as the handle and leaves Playing untouched.
int SNDOneshotPlay(emOneshotType id, float v, int f) {
    Rec("OneshotPlay %d %g %d", static_cast<int>(id), v, f);
    return static_cast<int>(id);
}
// Not logged, and answers even while recording is off.
bool SNDOneshotIsPlaying(emOneshotType id) {
    return nsAudioRecorder::Playing.count(static_cast<int>(id)) != 0;
}
void SNDOneshotStop(emOneshotType id) { Rec("OneshotStop %d", static_cast<int>(id)); }
void SNDListenerSetOri(float a, float b, float c, float d, float e, float f) {
    Rec("ListenerSetOri %g %g %g %g %g %g", a, b, c, d, e, f);
}
void SNDListenerSetPos(float x, float y, float z) { Rec("ListenerSetPos %g %g %g", x, y, z); }

}  // namespace nsAudio
