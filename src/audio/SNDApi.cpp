// The SND functions of the screens, the coin unit, the test mode and the
// frame loop (the race engine's own calls are in SNDApiEngine.cpp).
#include "audio/SNDAccess.h"
#include "audio/SNDApi.h"

namespace nsAudio {

void SNDSetBgmVolume(int l) {
    if (clAudio* a = SNDAudio()) a->setBgmVolume(l);
}
void SNDSetSeVolume(int l) {
    if (clAudio* a = SNDAudio()) a->setSeVolume(l);
}
void SNDSetEngineVolume(int l) {
    if (clAudio* a = SNDAudio()) a->setEngineVolume(l);
}
void SNDSetVoiceVolume(int l) {
    if (clAudio* a = SNDAudio()) a->setVoiceVolume(l);
}
void SNDSetMasterVolume(int i, bool apply) {
    if (clAudio* a = SNDAudio()) a->setMasterVolume(i, apply);
}
void SNDSetAttractVolume(int i, bool apply) {
    if (clAudio* a = SNDAudio()) a->setAttractVolume(i, apply);
}
void SNDSwitchVolumeType(emVolumeType t) {
    if (clAudio* a = SNDAudio()) a->switchVolumeType(t);
}
void SNDLoadVolumeCSVData() {
    if (clAudio* a = SNDAudio()) a->loadVolumeCSVData();
}
bool SNDIsPlayCoinZeroVolume() {
    clAudio* a = SNDAudio();
    return a && a->isPlayCoinZeroVolume();
}
void SNDStopAll() {
    if (clAudio* a = SNDAudio()) a->stopAll();
}

void SNDListenerSetVel(float x, float y, float z) {
    if (clAudioControl* c = SNDControl()) c->setListenerVelocity(x, y, z);
}
void SNDListenerResetParam() {
    if (clAudioControl* c = SNDControl()) c->resetListener();
}

void SNDEngineSetPos(int slot, float x, float y, float z) {
    if (!SNDControl()) return;
    clAudioManage::setEnginePosition(slot, x, y, z);
    if (slot == 0)
        for (int i = 0; i < LOOP_NUM; ++i) clAudioManage::setLoopPosition(i, x, y, z);
}

void SNDLoopPlay(emCarSoundType t) {
    if (clAudioControl* c = SNDControl()) c->LoopSndStart(int(t));
}
void SNDLoopStop(emCarSoundType t) {
    if (clAudioControl* c = SNDControl()) c->LoopSndStop(int(t));
}
bool SNDLoopIsPlaying(emCarSoundType t) {
    clAudioControl* c = SNDControl();
    return c && c->LoopSndStatus(int(t));
}
void SNDLoopSetFrequency(emCarSoundType t, int hz) {
    if (SNDControl()) clAudioManage::setLoopFrequency(int(t), hz);
}
void SNDLoopSetVolPer(emCarSoundType t, float v) {
    if (SNDControl()) clAudioManage::setLoopVolPer(int(t), v);
}
void SNDLoopSetPos(emCarSoundType t, float x, float y, float z) {
    if (SNDControl()) clAudioManage::setLoopPosition(int(t), x, y, z);
}

int SNDOneshotPlay(emOneshotType id) {
    clAudioControl* c = SNDControl();
    return c ? int(c->OneshotSndReq(int(id))) : 0;
}
void SNDOneshotSetPos(emOneshotType id, float x, float y, float z) {
    if (SNDControl()) clAudioManage::setOneshotPosition(int(id), x, y, z);
}

void SNDOtherInitialize() {
    if (clAudioControl* c = SNDControl())
        for (int i = 0; i < OTHER_SLOT_NUM; ++i) c->OtherSndLoad(i, i);
}
void SNDOtherRelease() {
    if (clAudioControl* c = SNDControl())
        for (int i = 0; i < OTHER_SLOT_NUM; ++i) c->OtherSndEnd(i);
}
void SNDOtherPlay(emOtherType s) {
    if (clAudioControl* c = SNDControl()) c->OtherSndStart(int(s));
}
void SNDOtherStop(emOtherType s) {
    if (clAudioControl* c = SNDControl()) c->OtherSndStop(int(s));
}
bool SNDOtherIsPlaying(emOtherType s) {
    clAudioControl* c = SNDControl();
    return c && c->OtherSndStatus(int(s));
}
void SNDOtherSetVolPer(emOtherType s, float v) {
    if (SNDControl()) clAudioManage::setOtherVolPer(int(s), v);
}
void SNDOtherSetFrequency(emOtherType s, int hz) {
    if (SNDControl()) clAudioManage::setOtherFrequency(int(s), hz);
}
void SNDOtherSetPos(emOtherType s, float x, float y, float z) {
    if (SNDControl()) clAudioManage::setOtherPosition(int(s), x, y, z);
}

void SNDEnvReverbSwitch(bool on) {
    if (clAudioControl* c = SNDControl()) {
        c->EngineReverbOn(0, on);
        c->LoopReverbOn(on);
    }
}

void SNDStreamPlay(emBgmType bgm, emSndCtrlType ctrl) {
    if (clAudioStreamManage* m = SNDStream()) m->play(int(bgm), ctrl);
}
void SNDStreamPlay(emBgmType bgm, int time, emSndCtrlType ctrl) {
    if (clAudioStreamManage* m = SNDStream()) m->play(int(bgm), time, ctrl);
}
void SNDStreamReady(int tone, emSndReadyType type) {
    if (clAudioStreamManage* m = SNDStream()) m->ready(tone, type);
}
void SNDStreamGo(int time) {
    if (clAudioStreamManage* m = SNDStream()) m->go(time);
}
void SNDStreamFadeOut(int time) {
    if (clAudioStreamManage* m = SNDStream()) m->fadeOut(time);
}
void SNDStreamFade(int time, float volume) {
    if (clAudioStreamManage* m = SNDStream()) m->fadeIn(time, volume);
}
void SNDStreamPause() {
    if (clAudioStreamManage* m = SNDStream()) m->pause();
}
void SNDStreamResume() {
    if (clAudioStreamManage* m = SNDStream()) m->resume();
}
void SNDStreamStop() {
    if (clAudioStreamManage* m = SNDStream()) m->stop();
}
bool SNDStreamIsPlaying() {
    clAudioStreamManage* m = SNDStream();
    return m && m->isPlaying(0);
}
bool SNDStreamIsReady() {
    clAudioStreamManage* m = SNDStream();
    return m && m->isReady();
}
bool SNDStreamIsReadyWait() {
    clAudioStreamManage* m = SNDStream();
    return m && m->isReadyWait();
}
bool SNDStreamIsIdle() {
    clAudioStreamManage* m = SNDStream();
    return m && m->isIdle();
}

}  // namespace nsAudio
