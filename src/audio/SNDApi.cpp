// The SND functions of the screens, the coin unit, the test mode and the
// frame loop (the race engine's own calls are in SNDApiEngine.cpp).
#include "audio/SNDAccess.h"
#include "audio/SNDApi.h"
#include "audio/SNDCallLog.h"
#include "common/Vector.h"

namespace nsAudio {

// The call is recorded before the layer is looked up, so the log also holds calls made while audio
// is down. The functions below that record a call keep this order.
void SNDSetBgmVolume(int l) {
    nsSNDCallLog::Record("SNDSetBgmVolume", l);
    if (clAudio* a = SNDAudio()) a->setBgmVolume(l);
}
void SNDSetSeVolume(int l) {
    nsSNDCallLog::Record("SNDSetSeVolume", l);
    if (clAudio* a = SNDAudio()) a->setSeVolume(l);
}
void SNDSetEngineVolume(int l) {
    nsSNDCallLog::Record("SNDSetEngineVolume", l);
    if (clAudio* a = SNDAudio()) a->setEngineVolume(l);
}
void SNDSetVoiceVolume(int l) {
    nsSNDCallLog::Record("SNDSetVoiceVolume", l);
    if (clAudio* a = SNDAudio()) a->setVoiceVolume(l);
}
void SNDSetMasterVolume(int i, bool apply) {
    nsSNDCallLog::Record("SNDSetMasterVolume", i, apply);
    if (clAudio* a = SNDAudio()) a->setMasterVolume(i, apply);
}
void SNDSetAttractVolume(int i, bool apply) {
    nsSNDCallLog::Record("SNDSetAttractVolume", i, apply);
    if (clAudio* a = SNDAudio()) a->setAttractVolume(i, apply);
}
void SNDSwitchVolumeType(emVolumeType t) {
    nsSNDCallLog::Record("SNDSwitchVolumeType", t);
    if (clAudio* a = SNDAudio()) a->switchVolumeType(t);
}
void SNDLoadVolumeCSVData() {
    nsSNDCallLog::Record("SNDLoadVolumeCSVData");
    if (clAudio* a = SNDAudio()) a->loadVolumeCSVData();
}
// The null test comes first in the result, so with audio down the answer is false. A caller cannot
// tell that case from a real false; the other bool queries here behave the same way.
bool SNDIsPlayCoinZeroVolume() {
    nsSNDCallLog::Record("SNDIsPlayCoinZeroVolume");
    clAudio* a = SNDAudio();
    return a && a->isPlayCoinZeroVolume();
}
void SNDStopAll() {
    nsSNDCallLog::Record("SNDStopAll");
    if (clAudio* a = SNDAudio()) a->stopAll();
}

void SNDListenerSetVel(float x, float y, float z) {
    nsSNDCallLog::Record("SNDListenerSetVel", x, y, z);
    if (clAudioControl* c = SNDControl()) c->setListenerVelocity(x, y, z);
}
void SNDListenerResetParam() {
    nsSNDCallLog::Record("SNDListenerResetParam");
    if (clAudioControl* c = SNDControl()) c->resetListener();
}

void SNDListenerSetPos(const clVector3f& p) { SNDListenerSetPos(p.x, p.y, p.z); }
// Only unpacks the vector. The float version does the recording and the check, so one call leaves
// one log entry; a record here would double it.
void SNDListenerSetVel(const clVector3f& v) { SNDListenerSetVel(v.x, v.y, v.z); }
void SNDListenerSetOri(const clVector3f& f, const clVector3f& u) {
    SNDListenerSetOri(f.x, f.y, f.z, u.x, u.y, u.z);
}

void SNDEngineSetPos(int slot, float x, float y, float z) {
    nsSNDCallLog::Record("SNDEngineSetPos", slot, x, y, z);
    // The setters of clAudioManage are static and need no object; SNDControl serves purely as the
    // test that the layer is up.
    if (!SNDControl()) return;
    clAudioManage::setEnginePosition(slot, x, y, z);
    // The car loops follow engine slot 0: placing slot 0 at (10, 0, 5) puts every loop there too,
    // while slot 1 moves only itself. A position given through SNDLoopSetPos therefore lasts until
    // the next call for slot 0.
    if (slot == 0)
        for (int i = 0; i < LOOP_NUM; ++i) clAudioManage::setLoopPosition(i, x, y, z);
}
void SNDEngineSetPos(int slot, const clVector3f& p) { SNDEngineSetPos(slot, p.x, p.y, p.z); }
// Unlike the position, the velocity of slot 0 is not passed on to the loops; they need
// SNDLoopSetVel.
void SNDEngineSetVel(int slot, float x, float y, float z) {
    nsSNDCallLog::Record("SNDEngineSetVel", slot, x, y, z);
    if (SNDControl()) clAudioManage::setEngineVelocity(slot, x, y, z);
}
void SNDEngineSetVel(int slot, const clVector3f& v) { SNDEngineSetVel(slot, v.x, v.y, v.z); }
bool SNDEngineGetAccelState(int slot) {
    nsSNDCallLog::Record("SNDEngineGetAccelState", slot);
    clAudio* a = SNDAudio();
    return a && a->getAccelState(slot);
}
// Asks the same question as SNDEngineGetAccelState; the two differ only in the name they leave in
// the log.
bool SNDGetAccelState(int slot) {
    nsSNDCallLog::Record("SNDGetAccelState", slot);
    clAudio* a = SNDAudio();
    return a && a->getAccelState(slot);
}

// The enum value is used directly as the loop index, here and in the other loop functions, so the
// order of emCarSoundType must match the loops.
void SNDLoopPlay(emCarSoundType t) {
    nsSNDCallLog::Record("SNDLoopPlay", t);
    if (clAudioControl* c = SNDControl()) c->LoopSndStart(int(t));
}
void SNDLoopStop(emCarSoundType t) {
    nsSNDCallLog::Record("SNDLoopStop", t);
    if (clAudioControl* c = SNDControl()) c->LoopSndStop(int(t));
}
bool SNDLoopIsPlaying(emCarSoundType t) {
    nsSNDCallLog::Record("SNDLoopIsPlaying", t);
    clAudioControl* c = SNDControl();
    return c && c->LoopSndStatus(int(t));
}
void SNDLoopSetFrequency(emCarSoundType t, int hz) {
    nsSNDCallLog::Record("SNDLoopSetFrequency", t, hz);
    if (SNDControl()) clAudioManage::setLoopFrequency(int(t), hz);
}
void SNDLoopSetVolPer(emCarSoundType t, float v) {
    nsSNDCallLog::Record("SNDLoopSetVolPer", t, v);
    if (SNDControl()) clAudioManage::setLoopVolPer(int(t), v);
}
void SNDLoopSetPos(emCarSoundType t, float x, float y, float z) {
    nsSNDCallLog::Record("SNDLoopSetPos", t, x, y, z);
    if (SNDControl()) clAudioManage::setLoopPosition(int(t), x, y, z);
}
void SNDLoopSetPos(emCarSoundType t, const clVector3f& p) { SNDLoopSetPos(t, p.x, p.y, p.z); }
void SNDLoopSetVel(emCarSoundType t, float x, float y, float z) {
    nsSNDCallLog::Record("SNDLoopSetVel", t, x, y, z);
    if (SNDControl()) clAudioManage::setLoopVelocity(int(t), x, y, z);
}
void SNDLoopSetVel(emCarSoundType t, const clVector3f& v) { SNDLoopSetVel(t, v.x, v.y, v.z); }
// Sets every loop numbered below CAR_SOUND_NITRO1. That one and those after it keep their volume
// and can be reached only through the overload that names a loop.
void SNDLoopSetVolPer(float v) {
    nsSNDCallLog::Record("SNDLoopSetVolPer", v);
    if (SNDControl())
        for (int i = 0; i < CAR_SOUND_NITRO1; ++i) clAudioManage::setLoopVolPer(i, v);
}
// Puts the same range back to 1.0, which also discards volumes set for single loops in that range.
void SNDLoopSetDefaultVolPer() {
    nsSNDCallLog::Record("SNDLoopSetDefaultVolPer");
    if (SNDControl())
        for (int i = 0; i < CAR_SOUND_NITRO1; ++i) clAudioManage::setLoopVolPer(i, 1.0f);
}

// Returns the request's result as an int, or 0 when audio is down. While recording, the log is
// told of the start as well, before the request and whether or not the layer is up.
int SNDOneshotPlay(emOneshotType id) {
    nsSNDCallLog::Record("SNDOneshotPlay", id);
    if (nsSNDCallLog::IsRecording()) nsSNDCallLog::StartOneshot(int(id));
    clAudioControl* c = SNDControl();
    return c ? int(c->OneshotSndReq(int(id))) : 0;
}
// This setter and the two after it address the sound by its id, not by the value SNDOneshotPlay
// returned.
void SNDOneshotSetPos(emOneshotType id, float x, float y, float z) {
    nsSNDCallLog::Record("SNDOneshotSetPos", id, x, y, z);
    if (SNDControl()) clAudioManage::setOneshotPosition(int(id), x, y, z);
}
void SNDOneshotSetFrequency(emOneshotType id, int hz) {
    nsSNDCallLog::Record("SNDOneshotSetFrequency", id, hz);
    if (SNDControl()) clAudioManage::setOneshotFrequency(int(id), hz);
}
void SNDOneshotSetVolPer(emOneshotType id, float v) {
    nsSNDCallLog::Record("SNDOneshotSetVolPer", id, v);
    if (SNDControl()) clAudioManage::setOneshotVolPer(int(id), v);
}

// Loads sound i into slot i, so an emOtherType value doubles as its slot number. The other
// SNDOther functions rely on this: sound 2 is played, stopped and queried as slot 2. Changing the
// pairing here would make them address the wrong sound.
void SNDOtherInitialize() {
    nsSNDCallLog::Record("SNDOtherInitialize");
    if (clAudioControl* c = SNDControl())
        for (int i = 0; i < OTHER_SLOT_NUM; ++i) c->OtherSndLoad(i, i);
}
// Walks the same range as SNDOtherInitialize, so every slot requested there is ended here.
void SNDOtherRelease() {
    nsSNDCallLog::Record("SNDOtherRelease");
    if (clAudioControl* c = SNDControl())
        for (int i = 0; i < OTHER_SLOT_NUM; ++i) c->OtherSndEnd(i);
}
void SNDOtherPlay(emOtherType s) {
    nsSNDCallLog::Record("SNDOtherPlay", s);
    if (clAudioControl* c = SNDControl()) c->OtherSndStart(int(s));
}
void SNDOtherStop(emOtherType s) {
    nsSNDCallLog::Record("SNDOtherStop", s);
    if (clAudioControl* c = SNDControl()) c->OtherSndStop(int(s));
}
bool SNDOtherIsPlaying(emOtherType s) {
    nsSNDCallLog::Record("SNDOtherIsPlaying", s);
    clAudioControl* c = SNDControl();
    return c && c->OtherSndStatus(int(s));
}
void SNDOtherSetVolPer(emOtherType s, float v) {
    nsSNDCallLog::Record("SNDOtherSetVolPer", s, v);
    if (SNDControl()) clAudioManage::setOtherVolPer(int(s), v);
}
void SNDOtherSetFrequency(emOtherType s, int hz) {
    nsSNDCallLog::Record("SNDOtherSetFrequency", s, hz);
    if (SNDControl()) clAudioManage::setOtherFrequency(int(s), hz);
}
void SNDOtherSetPos(emOtherType s, float x, float y, float z) {
    nsSNDCallLog::Record("SNDOtherSetPos", s, x, y, z);
    if (SNDControl()) clAudioManage::setOtherPosition(int(s), x, y, z);
}
void SNDOtherSetPos(emOtherType s, const clVector3f& p) { SNDOtherSetPos(s, p.x, p.y, p.z); }

// Switches the reverb of engine slot 0 and of the loops together; other engine slots are not
// touched.
void SNDEnvReverbSwitch(bool on) {
    nsSNDCallLog::Record("SNDEnvReverbSwitch", on);
    if (clAudioControl* c = SNDControl()) {
        c->EngineReverbOn(0, on);
        c->LoopReverbOn(on);
    }
}

void SNDStreamPlay(emBgmType bgm, emSndCtrlType ctrl) {
    nsSNDCallLog::Record("SNDStreamPlay", bgm, ctrl);
    if (clAudioStreamManage* m = SNDStream()) m->play(int(bgm), ctrl);
}
// Logs under the same name as the version without a time; only the number of arguments tells the
// two apart in the log.
void SNDStreamPlay(emBgmType bgm, int time, emSndCtrlType ctrl) {
    nsSNDCallLog::Record("SNDStreamPlay", bgm, time, ctrl);
    if (clAudioStreamManage* m = SNDStream()) m->play(int(bgm), time, ctrl);
}
// First half of a start in two steps. The tone is given only here, since SNDStreamGo passes
// nothing but a time, so this call has to come first; SNDStreamIsReady can be polled in between.
void SNDStreamReady(int tone, emSndReadyType type) {
    nsSNDCallLog::Record("SNDStreamReady", tone, type);
    if (clAudioStreamManage* m = SNDStream()) m->ready(tone, type);
}
void SNDStreamGo(int time) {
    nsSNDCallLog::Record("SNDStreamGo", time);
    if (clAudioStreamManage* m = SNDStream()) m->go(time);
}
void SNDStreamFadeOut(int time) {
    nsSNDCallLog::Record("SNDStreamFadeOut", time);
    if (clAudioStreamManage* m = SNDStream()) m->fadeOut(time);
}
// Forwards to fadeIn with the given volume, whatever the current level is; SNDStreamFadeOut is the
// separate path that takes no volume.
void SNDStreamFade(int time, float volume) {
    nsSNDCallLog::Record("SNDStreamFade", time, volume);
    if (clAudioStreamManage* m = SNDStream()) m->fadeIn(time, volume);
}
void SNDStreamPause() {
    nsSNDCallLog::Record("SNDStreamPause");
    if (clAudioStreamManage* m = SNDStream()) m->pause();
}
void SNDStreamResume() {
    nsSNDCallLog::Record("SNDStreamResume");
    if (clAudioStreamManage* m = SNDStream()) m->resume();
}
void SNDStreamStop() {
    nsSNDCallLog::Record("SNDStreamStop");
    if (clAudioStreamManage* m = SNDStream()) m->stop();
}
bool SNDStreamIsPlaying() {
    nsSNDCallLog::Record("SNDStreamIsPlaying");
    clAudioStreamManage* m = SNDStream();
    // Asks about index 0 only.
    return m && m->isPlaying(0);
}
bool SNDStreamIsReady() {
    nsSNDCallLog::Record("SNDStreamIsReady");
    clAudioStreamManage* m = SNDStream();
    return m && m->isReady();
}
bool SNDStreamIsReadyWait() {
    nsSNDCallLog::Record("SNDStreamIsReadyWait");
    clAudioStreamManage* m = SNDStream();
    return m && m->isReadyWait();
}
// With audio down this is false, and so is SNDStreamIsPlaying, so a false from one does not imply
// a true from the other. Code that waits for idle needs another way out for that case.
bool SNDStreamIsIdle() {
    nsSNDCallLog::Record("SNDStreamIsIdle");
    clAudioStreamManage* m = SNDStream();
    return m && m->isIdle();
}

}  // namespace nsAudio
