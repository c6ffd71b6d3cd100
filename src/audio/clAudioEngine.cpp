/*
 * Turns an engine speed into the volume and pitch of eight looping voices per car, four for the
 * engine and four for the muffler. EngSndLoad picks the banks and speed bands of a type,
 * EngSndStart keys the layers on silently, and EngSndCtrl then runs engine_calc on each live layer
 * and sends the result to the library. The muffler layers are scaled further by a level that
 * muffler_calc moves towards a target, which the accelerator calls set and the gear shifts
 * disturb. Volumes and levels here run from 0 to 5000.
 */
#include "audio/clAudioEngine.h"

#include <algorithm>
#include <cmath>

#include "audio/clAudio.h"
#include "audio/clAudioControl.h"
#include "sound/VoSound2.h"
#include "sound/VoSound2_3D.h"

namespace nsAudio {

// Columns 0 and 1 choose the rows of engine_table_rows and muffler_table; the other eight are rows
// of wave_eng_table, engine layers first.
const int16_t engine_type_table[ENGINE_TYPE_NUM][10] = {
    {0, 0, 0, 1, 2, 3, 4, 5, 6, 7},         {1, 1, 8, 9, 10, 11, 12, 13, 14, 15},
    {2, 2, 16, 17, 18, 19, 20, 21, 22, 23}, {3, 3, 24, 25, 26, 27, 28, 29, 30, 31},
    {4, 4, 32, 33, 34, 35, 36, 37, 38, 39}, {5, 5, 40, 41, 42, 43, 44, 45, 46, 47},
};
// The bands of a type overlap so that layers cross-fade, and they are not sorted by speed: in type
// 0 the second layer covers the lowest speeds. Equal start and full means no fade-in, equal fade
// and end no fade-out.
const engine_table engine_table_rows[ENGINE_TYPE_NUM][4] = {
    {{4500, 6750, 5967, 9000, 9000}, {0, 0, 3778, 5341, 6315}, {0, 5758, 4613, 6141, 9000}, {5550, 6488, 5308, 9000, 9000}},
    {{0, 0, 3496, 9000, 9000}, {0, 2274, 4528, 2741, 3715}, {2016, 3158, 5363, 3541, 9000}, {2950, 3888, 6058, 9000, 9000}},
    {{2500, 5500, 4051, 9000, 9000}, {0, 0, 2564, 9000, 9000}, {0, 2437, 3666, 3563, 9000}, {1875, 4687, 4490, 9000, 9000}},
    {{2750, 5750, 5536, 9000, 9000}, {0, 0, 3335, 9000, 9000}, {0, 2687, 4155, 3813, 9000}, {2125, 4937, 4955, 9000, 9000}},
    {{2514, 5514, 3929, 9000, 9000}, {0, 0, 2442, 9000, 9000}, {0, 2451, 3544, 3577, 9000}, {1889, 4701, 4368, 9000, 9000}},
    {{2500, 5500, 7216, 9000, 9000}, {0, 0, 4893, 9000, 9000}, {0, 2437, 5734, 3563, 9000}, {1875, 4687, 6296, 9000, 9000}},
};
const engine_table muffler_table[ENGINE_TYPE_NUM][4] = {
    {{0, 0, 2725, 9000, 9000}, {0, 4622, 3755, 5131, 6166}, {4365, 5632, 4758, 6025, 9000}, {5382, 6307, 6123, 9000, 9000}},
    {{0, 0, 3475, 9000, 9000}, {0, 2272, 4505, 2781, 3816}, {2015, 3282, 5508, 3675, 9000}, {3032, 3957, 6873, 9000, 9000}},
    {{2500, 5500, 6914, 9000, 9000}, {0, 0, 4445, 9000, 9000}, {0, 2437, 5166, 3563, 9000}, {1875, 4687, 5915, 9000, 9000}},
    {{2750, 5750, 6921, 9000, 9000}, {0, 0, 4452, 9000, 9000}, {0, 2687, 5173, 3813, 9000}, {2125, 4937, 5922, 9000, 9000}},
    {{2500, 5500, 7974, 9000, 9000}, {0, 0, 5626, 9000, 9000}, {0, 2437, 6379, 3563, 9000}, {1875, 4687, 7027, 9000, 9000}},
    {{2500, 5500, 7245, 9000, 9000}, {0, 0, 4697, 9000, 9000}, {0, 2437, 5989, 3563, 9000}, {1875, 4687, 6062, 9000, 9000}},
};
// The second path of each pair is the bank used while reverb is on; EngSndStart uses the same tone
// numbers in both.
const char* const engine_bank_table[ENGINE_TYPE_NUM][2] = {
    {"data/sound/jp/sample/ENGINE_00.vbk", "data/sound/jp/sample/ENGINE_00_REV.vbk"},
    {"data/sound/jp/sample/ENGINE_01.vbk", "data/sound/jp/sample/ENGINE_01_REV.vbk"},
    {"data/sound/jp/sample/ENGINE_02.vbk", "data/sound/jp/sample/ENGINE_02_REV.vbk"},
    {"data/sound/jp/sample/ENGINE_03.vbk", "data/sound/jp/sample/ENGINE_03_REV.vbk"},
    {"data/sound/jp/sample/ENGINE_04.vbk", "data/sound/jp/sample/ENGINE_04_REV.vbk"},
    {"data/sound/jp/sample/ENGINE_05.vbk", "data/sound/jp/sample/ENGINE_05_REV.vbk"},
};
// Several cars may share a type: ids 2, 3 and 7 all use type 5.
const stEngineSound ENGINE_SOUND_LIST[9] = {{0, 0}, {1, 1}, {2, 5}, {3, 5}, {4, 4}, {5, 3}, {6, 2}, {7, 5}, {8, 4}};
const stEngineWave wave_eng_table[ENGINE_WAVE_NUM] = {
    {0x100001, 22050, "v10_e11.wav"}, {0x100001, 22050, "v10_e12.wav"}, {0x100001, 22050, "v10_e13.wav"},
    {0x100001, 22050, "v10_e14.wav"}, {0x100001, 22050, "v10_m11.wav"}, {0x100001, 22050, "v10_m12.wav"},
    {0x100001, 22050, "v10_m13.wav"}, {0x100001, 22050, "v10_m14.wav"}, {0x100001, 22050, "v8_e11.wav"},
    {0x100001, 22050, "v8_e12.wav"}, {0x100001, 22050, "v8_e13.wav"}, {0x100001, 22050, "v8_e14.wav"},
    {0x100001, 22050, "v8_m11.wav"}, {0x100001, 22050, "v8_m12.wav"}, {0x100001, 22050, "v8_m13.wav"},
    {0x100001, 22050, "v8_m14.wav"}, {0x100001, 22050, "v6_e11.wav"}, {0x100001, 22050, "v6_e12.wav"},
    {0x100001, 22050, "v6_e13.wav"}, {0x100001, 22050, "v6_e14.wav"}, {0x100001, 22050, "v6_m11.wav"},
    {0x100001, 22050, "v6_m12.wav"}, {0x100001, 22050, "v6_m13.wav"}, {0x100001, 22050, "v6_m14.wav"},
    {0x100001, 22050, "s6_e11.wav"}, {0x100001, 22050, "s6_e12.wav"}, {0x100001, 22050, "s6_e13.wav"},
    {0x100001, 22050, "s6_e14.wav"}, {0x100001, 22050, "s6_m11.wav"}, {0x100001, 22050, "s6_m12.wav"},
    {0x100001, 22050, "s6_m13.wav"}, {0x100001, 22050, "s6_m14.wav"}, {0x100001, 22050, "s4_e11.wav"},
    {0x100001, 22050, "s4_e12.wav"}, {0x100001, 22050, "s4_e13.wav"}, {0x100001, 22050, "s4_e14.wav"},
    {0x100001, 22050, "s4_m11.wav"}, {0x100001, 22050, "s4_m12.wav"}, {0x100001, 22050, "s4_m13.wav"},
    {0x100001, 22050, "s4_m14.wav"}, {0x100001, 22050, "rt_e11.wav"}, {0x100001, 22050, "rt_e12.wav"},
    {0x100001, 22050, "rt_e13.wav"}, {0x100001, 22050, "rt_e14.wav"}, {0x100001, 22050, "rt_m11.wav"},
    {0x100001, 22050, "rt_m12.wav"}, {0x100001, 22050, "rt_m13.wav"}, {0x100001, 22050, "rt_m14.wav"},
};

int getEngineType(int carId) {
    for (const auto& e : ENGINE_SOUND_LIST)
        if (e.carId == carId) return e.type;
    // EngSndLoad ignores a negative type, so this result can be passed on to it as it is.
    return -1;
}

// Bends the straight fade into a curve that rises early: a weight of 2500 gives 4124, while 0
// stays 0 and 5000 stays at about full. Two layers that are each halfway through a cross-fade are
// therefore well above half volume.
long volume_adjust(long w) {
    const float x = float(w) * 0.0002f;
    return long(5000.0 * std::pow(double(x), double(5.0f / 18.0f)));
}

// Works out the weight within the speed band and the distance from the pivot. With the band 4500,
// 6750, 5967, 9000, 9000 and 5625 rpm, the weight is 1125 * 5000 / 2250 = 2500, so the volume is
// 4124; 342 rpm below the pivot, a base rate of 22050 drops to about 20480. Outside the band the
// volume is 0 and the frequency is the base rate.
void engine_calc(const engine_table* row, long rpm, long baseRate, long& volume, long& frequency) {
    long w = 0, d = 0;
    if (rpm < row->start) {
    } else if (rpm < row->full) {
        // The divisor cannot be 0: when start equals full, no speed passes the first test and
        // still lies below full.
        w = (rpm - row->start) * 5000 / (row->full - row->start);
        d = rpm - row->pivot;
    } else if (rpm <= row->fade) {
        w = 5000;
        d = rpm - row->pivot;
    } else if (rpm <= row->end) {
        // Both differences are negative, so the weight is positive. With fade 5341 and end 6315,
        // 5828 rpm gives -487 * 5000 / -974 = 2500. Equal fade and end never reach this line.
        w = (rpm - row->end) * 5000 / (row->fade - row->end);
        d = rpm - row->pivot;
    }
    volume = volume_adjust(w);
    // The pitch doubles for about every 3205 rpm above the pivot and halves for as many below it.
    frequency = long(std::exp2(float(d) * 0.00031201247f) * float(baseRate));
}

// Moves the level one step per call and stops exactly on the target, never past it. A step of 0
// holds the level where it is.
void muffler_calc(engine_player* p) {
    if (p->mufflerLevel < p->mufflerTarget)
        p->mufflerLevel = std::min(p->mufflerTarget, p->mufflerLevel + p->mufflerStep);
    else if (p->mufflerLevel > p->mufflerTarget)
        p->mufflerLevel = std::max(p->mufflerTarget, p->mufflerLevel - p->mufflerStep);
}

// ---- the controller's engine members ----
namespace {
const voVECTOR3 kZero = {0, 0, 0};
bool SlotOk(int slot) { return slot >= 0 && slot < ENGINE_SLOT_NUM; }
void Off(engine_player& p) {
    for (auto& id : p.reqID) {
        if (id != 0) voSound2KeyOff(id);
        // Clearing the id keeps EngSndCtrl from sending to a voice already keyed off.
        id = 0;
    }
}
}  // namespace

void clAudioControl::EngSndLoad(int slot, int type) {
    if (!SlotOk(slot) || type < 0 || type >= ENGINE_TYPE_NUM) return;
    m_engineBank.LoadBank(engine_bank_table[type][0]);
    m_engineRevBank.LoadBank(engine_bank_table[type][1]);
    m_bReverb = false;
    engine_player& p = clAudioDataManage::ms_workPlayer[slot];
    const int16_t* t = clAudioDataManage::GetTypeDescPtr(type);
    p.engineRows = clAudioDataManage::GetEngineDescPtr(t[0]);
    p.mufflerRows = clAudioDataManage::GetMufflerDescPtr(t[1]);
    for (int k = 0; k < 8; ++k) {
        if (t[2 + k] != -1) {
            p.baseRate[k] = clAudioDataManage::GetWaveDescPtr(t[2 + k])->nBaseRate;
            // Each type has its own bank, so tones are numbered 0 to 7 within it, while the base
            // rate comes from the table of all types. Layer 3 of type 1 plays tone 3 but reads
            // wave row 11.
            p.toneNo[k] = k;
        }
    }
}

void clAudioControl::EngSndStart(int slot) {
    if (!SlotOk(slot)) return;
    engine_player& p = clAudioDataManage::ms_workPlayer[slot];
    const clAudioBank& b = m_bReverb ? m_engineRevBank : m_engineBank;
    for (int k = 0; k < 8; ++k) {
        if (p.reqID[k] != 0) voSound2KeyOff(p.reqID[k]);
        p.reqID[k] = 0;
        if (p.toneNo[k] == -1) continue;
        // Starting a slot puts its record back at the origin at rest, so set the position after
        // this call, not before.
        for (int i = 0; i < 3; ++i) ms_Engine[slot].fPos[i] = ms_Engine[slot].fVel[i] = 0;
        voUINT32 id = 0;
        if (voSound2_3DKeySetOnHandle(b.GetHandle(), p.toneNo[k], 0.0f, 0, &m_sListener, &kZero, &kZero, 0, &id) ==
            VOD_SOUND2_OK)
            p.reqID[k] = id;
    }
    // Idle state: the muffler layers play at a fifth of their volume until EngAccelOn raises the
    // target.
    p.mufflerLevel = p.mufflerTarget = 1000;
    p.mufflerStep = 0;
    p.accelerator = false;
}

void clAudioControl::EngSndCtrl(int slot, int rpm) {
    if (!SlotOk(slot)) return;
    engine_player& p = clAudioDataManage::ms_workPlayer[slot];
    // update() calls this for all the slots, and those without a loaded type leave here.
    if (!p.engineRows || !p.mufflerRows) return;
    const float volPer = ms_Engine[slot].fVolPer;
    auto send = [&](voUINT32 id, long volume, long freq, int base) {
        // Brings 0..5000 down to 0..1 and applies the slot's share. A volume of 4124 at full share
        // is about 0.825, or -1.7 dB. Zero has no logarithm, so silence uses the library's own
        // value.
        float lin = volPer * 0.0002f * float(volume);
        lin = lin < 0 ? 0 : lin > 1 ? 1 : lin;
        voSound2SetDecibel(id, lin > 0 ? 20.0f * std::log10(lin) : voSound2GetVolZeroDecibel());
        const voSINT32 cents =
            freq > 0 && base > 0 ? voSINT32(1200.0f * std::log2(float(freq) / float(base))) : -9600;
        voSound2SetPitch(id, cents);
    };
    for (int k = 0; k < 4; ++k) {
        if (p.reqID[k] == 0) continue;
        long v, f;
        engine_calc(&p.engineRows[k], rpm, p.baseRate[k], v, f);
        // The cache holds engine frequencies at 0..3, muffler frequencies at 4..7, engine volumes
        // at 8..11 and muffler volumes at 12..15, before the slot's share is applied. All slots
        // write to the same entries, so the getters show the last slot that had live layers.
        m_nEngineCache[k] = int(f);
        m_nEngineCache[8 + k] = int(v);
        send(p.reqID[k], v, f, p.baseRate[k]);
    }
    // Runs once per call, ahead of the muffler loop, so the steps below count calls of EngSndCtrl
    // and this call already uses the new level.
    muffler_calc(&p);
    for (int k = 0; k < 4; ++k) {
        if (p.reqID[4 + k] == 0) continue;
        long v, f;
        engine_calc(&p.mufflerRows[k], rpm, p.baseRate[4 + k], v, f);
        v = long(float(v) * 0.0002f * p.mufflerLevel);
        m_nEngineCache[4 + k] = int(f);
        m_nEngineCache[12 + k] = int(v);
        send(p.reqID[4 + k], v, f, p.baseRate[4 + k]);
    }
    for (voUINT32 id : p.reqID)
        if (id != 0) Update3DParam(id, ms_Engine[slot].fPos, ms_Engine[slot].fVel);
}

void clAudioControl::EngSndStop(int slot) {
    if (!SlotOk(slot)) return;
    Off(clAudioDataManage::ms_workPlayer[slot]);
    m_bReverb = false;
}
void clAudioControl::EngSndEnd(int slot) {
    // A slot out of range skips the voices but still frees the bank pair.
    if (SlotOk(slot)) {
        Off(clAudioDataManage::ms_workPlayer[slot]);
        m_bReverb = false;
    }
    m_engineBank.FreeBank();
    m_engineRevBank.FreeBank();
}

void clAudioControl::EngAccelOn(int slot) {
    if (!SlotOk(slot)) return;
    engine_player& p = clAudioDataManage::ms_workPlayer[slot];
    // A repeated call changes nothing, so holding the accelerator does not overwrite the step that
    // a gear shift has set.
    if (p.accelerator) return;
    p.mufflerTarget = 5000;
    // From the idle level of 1000, the muffler reaches 5000 in four calls.
    p.mufflerStep = 1000;
    p.accelerator = true;
}
void clAudioControl::EngAccelOff(int slot) {
    if (!SlotOk(slot)) return;
    engine_player& p = clAudioDataManage::ms_workPlayer[slot];
    if (!p.accelerator) return;
    p.mufflerTarget = 1000;
    p.mufflerStep = 1000;
    p.accelerator = false;
}
// Drops the muffler to silence, as the target is 1000 or 5000 and neither exceeds 5000 after the
// subtraction. It then climbs by 400 a call: 13 calls to reach 5000, or 3 to reach 1000.
void clAudioControl::EngShiftUp(int slot) {
    if (!SlotOk(slot)) return;
    engine_player& p = clAudioDataManage::ms_workPlayer[slot];
    p.mufflerStep = 400;
    p.mufflerLevel = std::max(0.0f, p.mufflerTarget - 5000);
}
// Jumps to the full level of 5000. With the accelerator off it sinks by 8 a call, taking 500 calls
// to return to 1000; with it on, the level is already at its target.
void clAudioControl::EngShiftDown(int slot) {
    if (!SlotOk(slot)) return;
    engine_player& p = clAudioDataManage::ms_workPlayer[slot];
    p.mufflerStep = 8;
    p.mufflerLevel = std::min(5000.0f, p.mufflerTarget + 5000);
}
void clAudioControl::EngineReverbOn(int slot, bool on) {
    if (!SlotOk(slot)) {
        m_bReverb = on;
        return;
    }
    engine_player& p = clAudioDataManage::ms_workPlayer[slot];
    // EngSndStart clears the accelerator state, so it is saved here and applied again once the
    // layers run from the other bank.
    const bool accel = p.accelerator;
    Off(p);
    m_bReverb = on;
    EngSndStart(slot);
    if (accel) EngAccelOn(slot);
}
int clAudioControl::getEngineFreq(int i) const { return i >= 0 && i < 4 ? m_nEngineCache[i] : 0; }
int clAudioControl::getMufflerFreq(int i) const { return i >= 0 && i < 4 ? m_nEngineCache[4 + i] : 0; }
int clAudioControl::getEngineVol(int i) const { return i >= 0 && i < 4 ? m_nEngineCache[8 + i] : 0; }
int clAudioControl::getMufflerVol(int i) const { return i >= 0 && i < 4 ? m_nEngineCache[12 + i] : 0; }

}  // namespace nsAudio
