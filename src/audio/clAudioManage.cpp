/*
 * Stores what the game asks of each engine, loop, one-shot and other sound, and defines the tables
 * and work arrays that go with them. The setters only write checked values into static arrays; no
 * voice is started or changed here. A bad index is refused with 0 and leaves the slots alone, and
 * getters also answer 0 for one. The arrays begin as zeros, volumes included, so initialize has to
 * run before the defaults count, and running it again discards every request made so far. The
 * listener, unlike the slots, belongs to each object.
 */
#include "audio/clAudioManage.h"

#include <cstddef>

namespace nsAudio {

stAudioSlot clAudioManage::ms_Engine[ENGINE_SLOT_NUM];
stAudioSlot clAudioManage::ms_Loop[LOOP_NUM];
stAudioSlot clAudioManage::ms_Oneshot[ONESHOT_TABLE_NUM];
stAudioSlot clAudioManage::ms_Other[OTHER_SLOT_NUM];
stAudioWork clAudioDataManage::ms_workLoop[LOOP_NUM];
stAudioWork clAudioDataManage::ms_workOther[OTHER_SLOT_NUM];
stAudioOneshotWork clAudioDataManage::ms_workOneshot[ONESHOT_TABLE_NUM];
engine_player clAudioDataManage::ms_workPlayer[ENGINE_SLOT_NUM];

// A row's position is its loop index, shared with ms_Loop and ms_workLoop, so inserting a row
// shifts every later loop. Too few rows would still compile and leave null wave names at the end.
const stSeTable loop_se_table[LOOP_NUM] = {
    {0x100001, 22050, "air11.wav", 1.0f, 0},
    {0x100001, 22050, "turbin11.wav", 1.0f, 0},
    {0x100001, 22050, "roter.wav", 1.0f, 0},
    {0x100001, 22050, "brake.wav", 1.0f, 0},
    {0x100001, 22050, "drift.wav", 1.0f, 0},
    {0x100001, 22050, "wheel_spin.wav", 1.0f, 0},
    {0x100001, 22050, "garigari.wav", 1.0f, 0},
    {0x100001, 22050, "spark.wav", 1.0f, 0},
    {0x100001, 22050, "rab_wall.wav", 1.0f, 0},
    {0x100001, 22050, "nitro_working01.wav", 1.0f, 0},
    {0x100001, 22050, "nitro_working02.wav", 1.0f, 0},
    {0x100001, 22050, "nitro_working03.wav", 1.0f, 0},
    {0x100001, 22050, "race_se_nitro_run.wav", 1.0f, 0},
    {0x100001, 22050, "race_se_nitro_fire.wav", 1.0f, 0},
    {0x100001, 22050, "race_se_road_concrete.wav", 1.0f, 0},
    {0x100001, 22050, "race_se_road_dead_leaf.wav", 1.0f, 0},
    {0x100001, 22050, "race_se_road_iron_plate.wav", 1.0f, 0},
    {0x100001, 22050, "race_se_road_snow.wav", 1.0f, 0},
};
// One row serves all the other slots; GetOtherWaveDescPtr returns it whatever the slot.
const stSeTable other_se_table[1] = {{0x100001, 22050, "other1.wav", 1.0f, 0}};

// The wave names document the bank's tones and are not read: rows differ only
// in the sound-test format word (31-33) and the fire hydrant's 3D flag (94-96).
namespace {
constexpr std::array<stSeTable, ONESHOT_TABLE_NUM> MakeOneshotTable() {
    // The braces matter: before C++20 a constexpr function may not declare a variable without
    // initialising it.
    std::array<stSeTable, ONESHOT_TABLE_NUM> t{};
    // Id 31 gets 0x100002 and no 3D flag, id 94 gets 0x100001 with the flag, and id 34 gets the
    // common format without it.
    for (int i = 0; i < ONESHOT_TABLE_NUM; ++i)
        t[std::size_t(i)] = {i >= 31 && i <= 33 ? 0x100002 : 0x100001, 22050, "", 1.0f, i >= 94 && i <= 96 ? 1 : 0};
    return t;
}
}  // namespace
const std::array<stSeTable, ONESHOT_TABLE_NUM> oneshot_se_table = MakeOneshotTable();

void clAudioManage::initialize() {
    // Values follow the field order of stAudioSlot: volume, value, position, velocity. Engines
    // start at 9000, the highest value limitRpm lets through, and loops at 0.
    for (auto& s : ms_Engine) s = {1.0f, 9000, {0, 0, 0}, {0, 0, 0}};
    for (auto& s : ms_Loop) s = {1.0f, 0, {0, 0, 0}, {0, 0, 0}};
    for (auto& s : ms_Oneshot) s = {1.0f, 22050, {0, 0, 0}, {0, 0, 0}};
    for (auto& s : ms_Other) s = {1.0f, 22050, {0, 0, 0}, {0, 0, 0}};
}

namespace {
// The upper bound is excluded: for the 18 loops, 17 passes while 18 and -1 do not.
bool In(int i, int n) { return i >= 0 && i < n; }
// The index is checked before the first write, so a refused call never leaves a position half
// changed. SetVel works the same way.
int SetPos(stAudioSlot* a, int n, int i, float x, float y, float z) {
    if (!In(i, n)) return 0;
    a[i].fPos[0] = x;
    a[i].fPos[1] = y;
    a[i].fPos[2] = z;
    return 1;
}
int SetVel(stAudioSlot* a, int n, int i, float x, float y, float z) {
    if (!In(i, n)) return 0;
    a[i].fVel[0] = x;
    a[i].fVel[1] = y;
    a[i].fVel[2] = z;
    return 1;
}
}  // namespace

int clAudioManage::setEngineVolPer(int slot, float x) {
    // Written as a negated range test so that NaN is refused too; x < 0 || x > 1 would let it
    // through.
    if (!In(slot, ENGINE_SLOT_NUM) || !(x >= 0 && x <= 1)) return 0;
    ms_Engine[slot].fVolPer = x;
    return 1;
}
// Sets every engine slot at once. A value outside 0..1 changes nothing, and the result is 1 in
// both cases, so it does not tell whether the value was taken.
int clAudioManage::setEngineVolPer(float x) {
    if (!(x >= 0 && x <= 1)) return 1;
    for (auto& s : ms_Engine) s.fVolPer = x;
    return 1;
}
int clAudioManage::setEngineRpm(int slot, int rpm) {
    if (!In(slot, ENGINE_SLOT_NUM)) return 0;
    // An rpm out of range is clamped, not refused: 12000 is stored as 9000 and -5 as 0, and the
    // call still returns 1.
    ms_Engine[slot].nValue = limitRpm(rpm);
    return 1;
}
int clAudioManage::setEnginePosition(int slot, float x, float y, float z) {
    return SetPos(ms_Engine, ENGINE_SLOT_NUM, slot, x, y, z);
}
int clAudioManage::setEngineVelocity(int slot, float x, float y, float z) {
    return SetVel(ms_Engine, ENGINE_SLOT_NUM, slot, x, y, z);
}
// The 0 for a bad slot looks the same as a slot whose volume is 0.
float clAudioManage::getEngineVolPer(int slot) { return In(slot, ENGINE_SLOT_NUM) ? ms_Engine[slot].fVolPer : 0; }
int clAudioManage::getEngineRpm(int slot) { return In(slot, ENGINE_SLOT_NUM) ? ms_Engine[slot].nValue : 0; }

// Only the lower bound is checked, so a loop takes 1.5 where an engine slot refuses it. The
// negated test turns NaN away here as well.
int clAudioManage::setLoopVolPer(int i, float x) {
    if (!In(i, LOOP_NUM) || !(x >= 0)) return 0;
    ms_Loop[i].fVolPer = x;
    return 1;
}
// The value is an offset, so negative numbers are stored as they come.
int clAudioManage::setLoopFrequency(int i, int hz) {
    if (!In(i, LOOP_NUM)) return 0;
    ms_Loop[i].nValue = hz;
    return 1;
}
int clAudioManage::setLoopPosition(int i, float x, float y, float z) { return SetPos(ms_Loop, LOOP_NUM, i, x, y, z); }
int clAudioManage::setLoopVelocity(int i, float x, float y, float z) { return SetVel(ms_Loop, LOOP_NUM, i, x, y, z); }
float clAudioManage::getLoopVolPer(int i) { return In(i, LOOP_NUM) ? ms_Loop[i].fVolPer : 0; }
int clAudioManage::getLoopFrequency(int i) { return In(i, LOOP_NUM) ? ms_Loop[i].nValue : 0; }

int clAudioManage::setOtherVolPer(int s, float x) {
    if (!In(s, OTHER_SLOT_NUM) || !(x >= 0)) return 0;
    ms_Other[s].fVolPer = x;
    return 1;
}
int clAudioManage::setOtherFrequency(int s, int hz) {
    if (!In(s, OTHER_SLOT_NUM)) return 0;
    ms_Other[s].nValue = hz;
    return 1;
}
int clAudioManage::setOtherPosition(int s, float x, float y, float z) {
    return SetPos(ms_Other, OTHER_SLOT_NUM, s, x, y, z);
}
int clAudioManage::setOtherVelocity(int s, float x, float y, float z) {
    return SetVel(ms_Other, OTHER_SLOT_NUM, s, x, y, z);
}

// There is one slot per sound id, not per voice, so a second request for the same id overwrites
// the first one's volume, position and velocity.
int clAudioManage::setOneshotVolPer(int id, float x) {
    if (!In(id, ONESHOT_TABLE_NUM) || !(x >= 0)) return 0;
    ms_Oneshot[id].fVolPer = x;
    return 1;
}
int clAudioManage::setOneshotFrequency(int id, int hz) {
    if (!In(id, ONESHOT_TABLE_NUM)) return 0;
    ms_Oneshot[id].nValue = hz;
    return 1;
}
int clAudioManage::setOneshotPosition(int id, float x, float y, float z) {
    return SetPos(ms_Oneshot, ONESHOT_TABLE_NUM, id, x, y, z);
}
int clAudioManage::setOneshotVelocity(int id, float x, float y, float z) {
    return SetVel(ms_Oneshot, ONESHOT_TABLE_NUM, id, x, y, z);
}
float clAudioManage::getOneshotVolPer(int id) { return In(id, ONESHOT_TABLE_NUM) ? ms_Oneshot[id].fVolPer : 0; }
int clAudioManage::getOneshotFrequency(int id) { return In(id, ONESHOT_TABLE_NUM) ? ms_Oneshot[id].nValue : 0; }

void clAudioManage::setListenerPosition(float x, float y, float z) {
    m_fListenerPos[0] = x;
    m_fListenerPos[1] = y;
    m_fListenerPos[2] = z;
}
void clAudioManage::setListenerVelocity(float x, float y, float z) {
    m_fListenerVel[0] = x;
    m_fListenerVel[1] = y;
    m_fListenerVel[2] = z;
}
void clAudioManage::setListenerOrientation(float fx, float fy, float fz, float ux, float uy, float uz) {
    m_fListenerFront[0] = fx;
    m_fListenerFront[1] = fy;
    m_fListenerFront[2] = fz;
    m_fListenerUp[0] = ux;
    m_fListenerUp[1] = uy;
    m_fListenerUp[2] = uz;
}
// The constructor relies on this to give the listener arrays their first values. Front is -z and
// up is +y, unit vectors at right angles to each other.
void clAudioManage::resetListener() {
    setListenerPosition(0, 0, 0);
    setListenerVelocity(0, 0, 0);
    setListenerOrientation(0, 0, -1, 0, 1, 0);
}

}  // namespace nsAudio
