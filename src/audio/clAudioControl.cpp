/*
 * Runs the loop, one-shot and "other" slots as voices of the sound library. For loops and "other"
 * slots, a Load call copies the table row's base rate and volume into the slot's work entry, Start
 * keys on a silent voice and stores its request id there, and update() then pushes volume, pitch
 * and position to the voices still playing. One-shots need no Load call, since a request reads its
 * table row directly. A request id of 0 means that the slot has no voice.
 */
#include "audio/clAudioControl.h"

#include <cmath>

#include "sound/VoSound2.h"
#include "sound/VoSound2_3D.h"

namespace nsAudio {

int clAudioControl::TotalPlayMax = 0;

namespace {
const char* const kOneshotBankPath = "data/sound/jp/sample/3d/SE_ONESHOT.vbk";
const char* const kLoopBankPath = "data/sound/jp/sample/LOOP.vbk";
const char* const kLoopRevBankPath = "data/sound/jp/sample/LOOP_REV.vbk";
const char* const kOtherBankPath = "data/sound/jp/sample/OTHER.vbk";
// The bank ids the tone count reads, with their tone counts.
constexpr struct {
    voSINT32 bank, tones;
} kCountedBanks[] = {{1, ONESHOT_TABLE_NUM}, {15, LOOP_NUM}, {2, 35}};
const voVECTOR3 kZero = {0, 0, 0};
voVECTOR3 V(const float* p) { return {p[0], p[1], p[2]}; }
// The test for 0 comes first, so the library is not asked about a slot that has no voice.
bool Playing(voUINT32 id) { return id != 0 && voSound2VoiceIsPlaying(id); }
}  // namespace

// Loads the shared banks, but not the engine pair, which waits for EngSndLoad. The work entries
// are cleared so that no slot seems to own a voice. A tone number of -1 makes EngSndStart skip
// that layer, and the null rows of a fresh engine_player make EngSndCtrl return early.
clAudioControl::clAudioControl() {
    OneshotSndLoad();
    LoopSndLoadForGDI();
    OtherSndLoadForGDI();
    for (auto& w : clAudioDataManage::ms_workLoop) w = {0, 0, 0};
    for (auto& w : clAudioDataManage::ms_workOther) w = {0, 0, 0};
    for (auto& w : clAudioDataManage::ms_workOneshot) w = {0};
    for (auto& p : clAudioDataManage::ms_workPlayer) {
        p = engine_player{};
        for (auto& t : p.toneNo) t = -1;
    }
}

// Keys the engine voices off before any bank goes. The engine bank pair is not freed in this body:
// the destructors of the two clAudioBank members do that afterwards.
clAudioControl::~clAudioControl() {
    for (int s = 0; s < ENGINE_SLOT_NUM; ++s) EngSndStop(s);
    OneshotSndEnd();
    LoopSndEndForGDI();
    OtherSndEndForGDI();
}

void clAudioControl::LoopSndLoadForGDI() {
    m_loopBank.LoadBank(kLoopBankPath);
    m_loopRevBank.LoadBank(kLoopRevBankPath);
}
void clAudioControl::LoopSndEndForGDI() {
    m_loopBank.FreeBank();
    m_loopRevBank.FreeBank();
}
void clAudioControl::OtherSndLoadForGDI() { m_otherBank.LoadBank(kOtherBankPath); }
void clAudioControl::OtherSndEndForGDI() { m_otherBank.FreeBank(); }
void clAudioControl::OneshotSndLoad() { m_oneshotBank.LoadBank(kOneshotBankPath); }
void clAudioControl::OneshotSndEnd() { m_oneshotBank.FreeBank(); }

void clAudioControl::Update3DParam(voUINT32 id, const float* pos) {
    const float rest[3] = {0, 0, 0};
    Update3DParam(id, pos, rest);
}
void clAudioControl::Update3DParam(voUINT32 id, const float* pos, const float* vel) {
    const voVECTOR3 p = V(pos), v = V(vel);
    voSound2_3DUpdate(id, &m_sListener, &p, &v, 0);
}

// Asks the library about each tone number in turn, so two voices of the same tone count once.
// Though const, it raises the static TotalPlayMax when the count passes it.
int clAudioControl::getTotalPlayNum() const {
    int n = 0;
    for (const auto& b : kCountedBanks)
        for (voSINT32 t = 0; t < b.tones; ++t)
            if (voSound2ToneIsPlaying(b.bank, t)) ++n;
    if (n > TotalPlayMax) TotalPlayMax = n;
    return n;
}

// The sum is limited to 0..180000 before the ratio is taken, and the result is cut towards zero.
// With a base of 22050, an offset of 22050 gives twice the rate and 1200 cents, and an offset of
// -11025 gives -1200. The test for 0 or less keeps log2 and the division away from values they
// cannot take.
voSINT32 clAudioControl::PitchCents(int baseRate, int offset) {
    const int rate = LimitFrequency(baseRate + offset);
    if (rate <= 0 || baseRate <= 0) return -9600;
    return voSINT32(1200.0f * std::log2(float(rate) / float(baseRate)));
}

// ---- loops ----
void clAudioControl::LoopSndLoad(int slot, int row) {
    stAudioWork* w = clAudioDataManage::GetLoopDescPtr(slot);
    const stSeTable* t = clAudioDataManage::GetLoopWaveDescPtr(row);
    if (!w || !t) return;
    // Push scales by these two values, so load a slot before starting it: from a cleared entry the
    // voice would stay at volume 0 and the lowest pitch.
    w->nBaseRate = t->nBaseRate;
    w->fVolume = t->fVolume;
    for (int k = 0; k < 3; ++k) ms_Loop[slot].fPos[k] = ms_Loop[slot].fVel[k] = 0;
}
void clAudioControl::LoopSndStart(int index) {
    stAudioWork* w = clAudioDataManage::GetLoopDescPtr(index);
    if (!w) return;
    // A restarted loop lets its tracked voice go first, so none plays untracked.
    if (Playing(w->nReqID)) voSound2KeyOff(w->nReqID);
    const clAudioBank& b = m_bReverb ? m_loopRevBank : m_loopBank;
    voUINT32 id = 0;
    // The slot index is also the tone number within the bank. The voice starts at volume 0 and is
    // first heard after a Push, from update() or LoopSndCtrl.
    voSound2_3DKeySetOnHandle(b.GetHandle(), index, 0.0f, 0, &m_sListener, &kZero, &kZero, 0, &id);
    w->nReqID = id;
}
void clAudioControl::LoopSndEnd(int index) {
    stAudioWork* w = clAudioDataManage::GetLoopDescPtr(index);
    if (w && Playing(w->nReqID)) voSound2KeyOff(w->nReqID);
}
bool clAudioControl::LoopSndStatus(int index) const {
    const stAudioWork* w = clAudioDataManage::GetLoopDescPtr(index);
    return w && Playing(w->nReqID);
}
void clAudioControl::LoopSndCtrl(int index, int offset) {
    stAudioWork* w = clAudioDataManage::GetLoopDescPtr(index);
    if (!w || !Playing(w->nReqID)) return;
    // Works on a copy, so the offset lasts only until the next update(), which pushes the nValue
    // held in ms_Loop again.
    stAudioSlot s = ms_Loop[index];
    s.nValue = offset;
    Push(*w, s);
}
// A voice cannot change banks while it sounds, so the playing loops are noted, keyed off and
// started again. The flag has to change between the two passes, because LoopSndStart picks its
// bank by it.
void clAudioControl::LoopReverbOn(bool on) {
    bool was[LOOP_NUM];
    for (int i = 0; i < LOOP_NUM; ++i) {
        was[i] = LoopSndStatus(i);
        if (was[i]) voSound2KeyOff(clAudioDataManage::ms_workLoop[i].nReqID);
    }
    m_bReverb = on;
    for (int i = 0; i < LOOP_NUM; ++i)
        if (was[i]) LoopSndStart(i);
}

void clAudioControl::Push(stAudioWork& w, const stAudioSlot& s) {
    // The slot's share multiplies the table volume: 0.5 of 0.8 sends 0.4.
    voSound2SetVolume(w.nReqID, s.fVolPer * w.fVolume);
    voSound2SetPitch(w.nReqID, PitchCents(w.nBaseRate, s.nValue));
    Update3DParam(w.nReqID, s.fPos, s.fVel);
}

// ---- one-shots ----
voUINT32 clAudioControl::OneshotSndReq(int id) {
    stAudioOneshotWork* w = clAudioDataManage::GetOneshotDescPtr(id);
    // This test must stay ahead of the table lookup, which uses id as an index without a check of
    // its own.
    if (!w) return 0;
    voUINT32 req = 0;
    if (oneshot_se_table[size_t(id)].n3D) {
        const voVECTOR3 p = V(ms_Oneshot[id].fPos), v = V(ms_Oneshot[id].fVel);
        if (voSound2_3DKeyOnHandle(m_oneshotBank.GetHandle(), id, &m_sListener, &p, &v, 0, &req) != VOD_SOUND2_OK)
            req = 0;
    } else if (voSound2KeyOnHandle(m_oneshotBank.GetHandle(), id, &req) != VOD_SOUND2_OK) {
        // A refused request is stored and returned as 0, the same answer a bad id gets.
        req = 0;
    }
    // Only the latest request is kept, so OneshotSndStop, OneshotSndStatus and OneshotSndCtrl act
    // on that voice.
    w->nReqID = req;
    return req;
}
voUINT32 clAudioControl::OneshotSndReq(int id, float volume, int hz) {
    stAudioOneshotWork* w = clAudioDataManage::GetOneshotDescPtr(id);
    if (!w) return 0;
    // hz is an offset from the table's base rate, not an absolute rate; 0 keeps the recorded
    // pitch.
    const voSINT32 cents = PitchCents(oneshot_se_table[size_t(id)].nBaseRate, hz);
    voUINT32 req = 0;
    voSINT32 r;
    if (oneshot_se_table[size_t(id)].n3D) {
        const voVECTOR3 p = V(ms_Oneshot[id].fPos), v = V(ms_Oneshot[id].fVel);
        r = voSound2_3DKeySetOnHandle(m_oneshotBank.GetHandle(), id, volume, cents, &m_sListener, &p, &v, 0, &req);
    } else {
        r = voSound2KeySetOnHandle(m_oneshotBank.GetHandle(), id, volume, 0, cents, &req);
    }
    w->nReqID = r == VOD_SOUND2_OK ? req : 0;
    return w->nReqID;
}
voSINT32 clAudioControl::OneshotSndStop(int id) {
    stAudioOneshotWork* w = clAudioDataManage::GetOneshotDescPtr(id);
    if (!w || !Playing(w->nReqID)) return 0;
    const voSINT32 r = voSound2KeyOff(w->nReqID);
    w->nReqID = 0;
    return r;
}
bool clAudioControl::OneshotSndStatus(int id) const {
    const stAudioOneshotWork* w = clAudioDataManage::GetOneshotDescPtr(id);
    return w && Playing(w->nReqID);
}
void clAudioControl::OneshotSndCtrl(int id) {
    const stAudioOneshotWork* w = clAudioDataManage::GetOneshotDescPtr(id);
    if (!w || !oneshot_se_table[size_t(id)].n3D || !Playing(w->nReqID)) return;
    Update3DParam(w->nReqID, ms_Oneshot[id].fPos, ms_Oneshot[id].fVel);
}

// ---- other slots ----
void clAudioControl::OtherSndLoad(int slot, int row) {
    stAudioWork* w = clAudioDataManage::GetOtherDescPtr(slot);
    // The row is checked here because the pointer fetched for it is used without a null test.
    if (!w || row < 0 || row >= OTHER_SLOT_NUM) return;
    const stSeTable* t = clAudioDataManage::GetOtherWaveDescPtr(row);
    w->nBaseRate = t->nBaseRate;
    w->fVolume = t->fVolume;
    for (int k = 0; k < 3; ++k) ms_Other[slot].fPos[k] = ms_Other[slot].fVel[k] = 0;
}
void clAudioControl::OtherSndStart(int slot) {
    stAudioWork* w = clAudioDataManage::GetOtherDescPtr(slot);
    if (!w) return;
    if (Playing(w->nReqID)) voSound2KeyOff(w->nReqID);
    const voVECTOR3 p = V(ms_Other[slot].fPos), v = V(ms_Other[slot].fVel);
    voUINT32 id = 0;
    // Unlike the loops, each slot plays tone 0 of its bank, starting silent at the position held
    // in its record.
    voSound2_3DKeySetOnHandle(m_otherBank.GetHandle(), 0, 0.0f, 0, &m_sListener, &p, &v, 0, &id);
    w->nReqID = id;
}
void clAudioControl::OtherSndEnd(int slot) {
    stAudioWork* w = clAudioDataManage::GetOtherDescPtr(slot);
    if (w && Playing(w->nReqID)) voSound2KeyOff(w->nReqID);
}
bool clAudioControl::OtherSndStatus(int slot) const {
    const stAudioWork* w = clAudioDataManage::GetOtherDescPtr(slot);
    return w && Playing(w->nReqID);
}
void clAudioControl::OtherSndCtrl(int slot, int offset) {
    stAudioWork* w = clAudioDataManage::GetOtherDescPtr(slot);
    if (!w || !Playing(w->nReqID)) return;
    stAudioSlot s = ms_Other[slot];
    s.nValue = offset;
    Push(*w, s);
}

// ---- per frame ----
void clAudioControl::ListenerCtrl() {
    m_sListener.vPos = V(m_fListenerPos);
    m_sListener.vVec = V(m_fListenerVel);
    m_sListener.vHead = V(m_fListenerFront);
    m_sListener.vUp = V(m_fListenerUp);
}
void clAudioControl::update() {
    // The listener comes first, since every position update below is worked out against
    // m_sListener.
    ListenerCtrl();
    // For an engine slot nValue is the engine speed in rpm, while for loops and "other" slots it
    // is a pitch offset.
    for (int s = 0; s < ENGINE_SLOT_NUM; ++s) EngSndCtrl(s, ms_Engine[s].nValue);
    for (int i = 0; i < LOOP_NUM; ++i) {
        stAudioWork& w = clAudioDataManage::ms_workLoop[i];
        if (Playing(w.nReqID)) Push(w, ms_Loop[i]);
    }
    for (int i = 0; i < OTHER_SLOT_NUM; ++i) {
        stAudioWork& w = clAudioDataManage::ms_workOther[i];
        if (Playing(w.nReqID)) Push(w, ms_Other[i]);
    }
    for (int i = 0; i < ONESHOT_TABLE_NUM; ++i) OneshotSndCtrl(i);
}

}  // namespace nsAudio
