/*
 * Keeps the operator's settings and counters in memory and moves them to and from small binary
 * files. Construction registers the object as the clock store, loads the files, passes volumes,
 * costs and network ids on to the sound, coin and net code, then restores the clock and takes the
 * first bookkeeping backup. A load and its save must list the same fields in the same order,
 * because the code tells values apart by position alone. Several loads also repair values that are
 * out of range.
 */
#include "testmode/TestMode.h"

#include <cmath>
#include <iostream>

#include "common/FileSaveSystem.h"
#include "common/Locale.h"
#include "network/Net.h"
#include "testmode/TestModeFile.h"
#include "testmode/TestModePeers.h"

using nsTestModeFile::clReader;
using nsTestModeFile::clWriter;

namespace {

const char GAME_OPTIONS_FILE[] = "testmode/testmode_game_options.bin";
const char IF_INIT_FILE[] = "testmode/testmode_if_initialize.bin";
const char SOUND_FILE[] = "testmode/sound_param.bin";
const char SOUND_TEST_FILE[] = "testmode/testmode_sound_test.bin";
const char COIN_PARAM_FILE[] = "testmode/coin_param.bin";
const char CAMSET_FILE[] = "testmode/camset.bin";
const char CAM_ERROR_FILE[] = "testmode/camera_error.bin";
const char OTHER_FILE[] = "testmode/other_param.bin";
const char DUMMY_GHOST_FILE[] = "testmode/dummy_ghost_id.bin";
const char GHOST_ID_FILE[] = "ghost_id.bin";  // second copy, outside testmode/
const char CLOCK_FILE[] = "testmode/clock_difference.bin";

// A stored volume outside 0..15 falls back per bus; the factory values of
// SetDefaultParam differ from these for BGM and VOICE.
const int32_t VOLUME_FALLBACK[clTestMode::VOLUME_NUM] = {10, 7, 10, 9, 9, 10};
const int32_t VOLUME_FACTORY[clTestMode::VOLUME_NUM] = {10, 7, 9, 9, 10, 10};

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The system clock in whole seconds, as a date of the game's year window.
clDateTime SystemNow() {
    // Reads the system clock, not a default-built clDateTime, which follows the game clock and so
    // already carries the operator's offsets.
    int y, mo, d, h, mi, s;
    clDateTime::setDate(clLocale::getSystemSeconds(), &y, &mo, &d, &h, &mi, &s);
    return clDateTime(y, mo, d, h, mi, s, 0, 0);
}

void SetParts(int32_t out[7], const clDateTime& t) {
    out[0] = t.getYear();
    out[1] = t.getMonth();
    out[2] = t.getDay();
    out[3] = static_cast<int32_t>(t.getHour());
    out[4] = static_cast<int32_t>(t.getMinute());
    out[5] = static_cast<int32_t>(t.getSecond());
    out[6] = 0;
}

// Tests each field by itself; the seventh, stored as 0, is not looked at. A block of zeros already
// fails on the year.
bool IsValidSetTime(const int32_t t[7]) {
    return InRange(t[0], 2011, 2099) && InRange(t[1], 1, 12) && InRange(t[2], 1, 31) &&
           InRange(t[3], 0, 23) && InRange(t[4], 0, 59) && InRange(t[5], 0, 59);
}

// Moves t by whole seconds; days first, since one int of seconds holds only 68 years.
void AddSeconds(clDateTime* t, long long seconds) {
    // Division truncates toward zero, so the days and the rest share a sign and a span back in
    // time works too: -90000 gives -1 day and -3600 seconds.
    const long long days = seconds / 86400;
    t->addDay(static_cast<int>(days), false, 0);
    t->addSecond(static_cast<int>(seconds - days * 86400), 0);
}

}  // namespace

clTestMode::clTestMode() {
    // The game clock reads the (zero) offsets from here on.
    clLocale::setClockStore(this);

    loadGameOptionsParam();
    loadIFInitParam();
    LoadSoundParam();
    LoadCoinParam();
    LoadCamErrorFlag();

    // No backup exists yet, so a bookkeeping file that fails to load here gets its counters from
    // the zeros m_backup starts with.
    LoadParamBK1();
    LoadParamBKAll(0, BK2_NUM, "testmode/bookkeeping2.bin", m_bookKeeping2, 2);
    LoadParamBK3();
    LoadParamBKAll(0, BK4_NUM, "testmode/bookkeeping4.bin", m_bookKeeping4, 4);
    LoadParamBKAll(0, BK5_NUM, "testmode/bookkeeping5.bin", m_bookKeeping5, 5);
    LoadParamBKAll(0, BK6_NUM, "testmode/bookkeeping6.bin", m_bookKeeping6, 6);
    LoadParamBKAll(0, BK7_NUM, "testmode/bookkeeping7.bin", m_bookKeeping7, 7);
    LoadPowerTime();

    LoadOtherModeParam();

    // Passed on only after the loads, when the range checks have run: a stored SE volume of 20
    // arrives here as 9.
    clTestModePeers& peers = clTestModePeers::get();
    peers.SNDSetBgmVolume(m_volume[VOLUME_BGM]);
    peers.SNDSetSeVolume(m_volume[VOLUME_SE]);
    peers.SNDSetEngineVolume(m_volume[VOLUME_ENGINE]);
    peers.SNDSetVoiceVolume(m_volume[VOLUME_VOICE]);
    peers.SNDSetMasterVolume(m_volume[VOLUME_GAME], true);
    peers.SNDSetAttractVolume(m_volume[VOLUME_ATTRACT], true);
    peers.setCost(0, m_gameCost);
    peers.setCost(1, m_continueCost);
    peers.setFreePlay(m_freePlay != 0);
    clNet* net = clNet::getInstance();
    if (net) {
        // The stored id counts from 1, the one passed on from 0, so 1..4 become 0..3.
        net->setPcbId(m_pcbId - 1);
        net->setTotalMachine(m_totalMachine);
    }
    std::cout << "[TEST_MODE] NET GROUP " << m_netGroup << std::endl;
    if (net) {
        net->setGroup(m_netGroup);
        net->setInterfaceAddress();
    }

    // Must come after LoadParamBK1, which fills the same two coin entries of bookkeeping 1; in the
    // other order the totals from the coin file would be lost.
    LoadCoin();
    LoadCamSetParam();
    LoadDummyGhostId();
    RestoreClock();

    // The power-on interval starts at start-up on the restored game clock, or
    // a clock set ahead would count its whole lead as power-on time.
    m_powerOnMark = clDateTime();
    m_powerTimeMark = m_powerOnMark;

    // Comes after all the loads, so the backup includes the coin totals that LoadCoin put in.
    SetSubBookKeeping();
    m_ioTestCursor = 5;
    m_othersCursor = 7;
}

clTestMode::~clTestMode() {
    // Another store may have registered since, so only this object's own registration is
    // withdrawn. Without this the clock would keep a pointer to a destroyed object.
    if (clLocale::getClockStore() == this) clLocale::setClockStore(nullptr);
}

// --- settings ---

void clTestMode::loadGameOptionsParam() {
    clReader r;
    // Four int32 values make 16 bytes. When the load fails, the first, second and fourth field
    // keep what they held, at start-up the initial values from the header.
    if (r.load(GAME_OPTIONS_FILE, 16)) {
        m_pcbId = r.i32();
        m_totalMachine = r.i32();
        m_pinOption = r.i32();
        m_netGroup = r.i32();
        if (!InRange(m_pcbId, 1, 4)) m_pcbId = 1;
        if (!InRange(m_totalMachine, 1, 4)) m_totalMachine = 1;
        // 32 itself fails this test but comes out as 32 all the same, so the field ends up in
        // 32..63; 0 and 70 also become 32.
        if (!InRange(m_netGroup, 33, 63)) m_netGroup = 32;
    }
    // Applies with or without a file: the stored option is read only to reach the net group behind
    // it.
    m_pinOption = 1;
}

bool clTestMode::saveGameOptionsParam(bool) {
    clWriter w;
    w.i32(m_pcbId);
    w.i32(m_totalMachine);
    w.i32(m_pinOption);
    w.i32(m_netGroup);
    return w.save(GAME_OPTIONS_FILE);
}

void clTestMode::loadIFInitParam() {
    clReader r;
    if (!r.load(IF_INIT_FILE, 4 * CALIBRATION_NUM)) return;
    for (float& c : m_calibration) {
        // Each reading is judged alone, so one bad value becomes 0 while the other eight are kept.
        const float v = r.f32();
        // Later turned into 16-bit sensor values: anything else is damage.
        c = (std::isfinite(v) && v >= 0.0f && v <= 65535.0f) ? v : 0.0f;
    }
}

bool clTestMode::saveIFInitParam(bool) {
    clWriter w;
    for (float c : m_calibration) w.f32(c);
    return w.save(IF_INIT_FILE);
}

void clTestMode::LoadSoundParam() {
    clReader r;
    const bool opened = r.load(SOUND_FILE, 4 * VOLUME_NUM);
    for (int i = 0; i < VOLUME_NUM; ++i) {
        // Without a file every bus gets -1, which fails the range test and picks the fallback. A
        // failed load therefore overwrites the current volumes instead of leaving them.
        const int32_t v = opened ? r.i32() : -1;
        m_volume[i] = InRange(v, 0, 15) ? v : VOLUME_FALLBACK[i];
    }
}

bool clTestMode::SaveSoundParam() {
    clWriter w;
    for (int32_t v : m_volume) w.i32(v);
    return w.save(SOUND_FILE);
}

void clTestMode::loadSoundTestParam() {
    clReader r;
    if (!r.load(SOUND_TEST_FILE, 12)) return;
    for (int i = 0; i < 3; ++i) m_volume[i] = r.i32();
}

bool clTestMode::saveSoundTestParam(bool) {
    clWriter w;
    // These are the GAME, ATTRACT and BGM entries of the array that SaveSoundParam writes in full,
    // kept here in a file of their own.
    for (int i = 0; i < 3; ++i) w.i32(m_volume[i]);
    return w.save(SOUND_TEST_FILE);
}

void clTestMode::LoadCoinParam() {
    clReader r;
    if (!r.load(COIN_PARAM_FILE, 12)) return;
    m_gameCost = r.i32();
    m_continueCost = r.i32();
    m_freePlay = r.i32();
    if (!InRange(m_gameCost, 0, 19)) m_gameCost = 2;
    if (!InRange(m_continueCost, 0, 19)) m_continueCost = 2;
    // As the costs: a value outside 0..19 becomes 2, which is free play on.
    if (!InRange(m_freePlay, 0, 19)) m_freePlay = 2;
}

bool clTestMode::SaveCoinParam() {
    clWriter w;
    w.i32(m_gameCost);
    w.i32(m_continueCost);
    w.i32(m_freePlay);
    return w.save(COIN_PARAM_FILE);
}

void clTestMode::LoadCamSetParam() {
    clReader r;
    if (!r.load(CAMSET_FILE, 8)) return;
    for (int32_t& v : m_camSet) {
        v = r.i32();
        // Clamped to the nearer end, not reset: 14 becomes 10 and -30 becomes -10.
        if (v > 10) v = 10;
        if (v < -10) v = -10;
    }
}

bool clTestMode::SaveCamSetParam() {
    clWriter w;
    w.i32(m_camSet[0]);
    w.i32(m_camSet[1]);
    return w.save(CAMSET_FILE);
}

void clTestMode::LoadCamErrorFlag() {
    clReader r;
    if (!r.load(CAM_ERROR_FILE, 4)) return;
    m_manualCamera = r.u8();
    m_steeringPower = r.u8();
    m_cameraMode = r.u8();
    m_effect3D = r.u8();
}

bool clTestMode::SaveCamErrorFlag() {
    clWriter w;
    w.u8(m_manualCamera);
    w.u8(m_steeringPower);
    w.u8(m_cameraMode);
    w.u8(m_effect3D);
    return w.save(CAM_ERROR_FILE);
}

void clTestMode::LoadOtherModeParam() {
    clReader r;
    // One byte for the units and four int32 values: 1 + 16 = 17.
    if (!r.load(OTHER_FILE, 17)) return;
    m_units = r.u8();
    m_otherValue1 = r.i32();
    m_languageNumber = r.i32();
    m_otherValue2 = r.i32();
    m_otherValue3 = r.i32();
}

bool clTestMode::SaveOtherModeParam() {
    clWriter w;
    w.u8(m_units);
    w.i32(m_otherValue1);
    w.i32(m_languageNumber);
    w.i32(m_otherValue2);
    w.i32(m_otherValue3);
    return w.save(OTHER_FILE);
}

uint64_t clTestMode::LoadDummyGhostId() {
    uint32_t dummy = 0, serial = 0;
    clReader r;
    if (r.load(DUMMY_GHOST_FILE, 8)) {
        dummy = r.u32();
        serial = r.u32();
    }
    // Both numbers are zero when the first file failed to load or held only zeros; one non-zero
    // number is enough to keep it. If the spare fails as well, both stay zero.
    if (dummy == 0 && serial == 0 && r.load(GHOST_ID_FILE, 8)) {
        dummy = r.u32();
        serial = r.u32();
    }
    m_dummyGhostId = dummy;
    m_pinGhostSerial = serial;
    // The cast has to come before the shift, since shifting a 32-bit value by 32 is undefined.
    // Dummy 5 with serial 1 gives 4294967301.
    return static_cast<uint64_t>(dummy) | (static_cast<uint64_t>(serial) << 32);
}

bool clTestMode::SaveDummyGhostId() {
    clWriter w;
    w.u32(m_dummyGhostId);
    w.u32(m_pinGhostSerial);
    const bool ok = w.save(DUMMY_GHOST_FILE);
    // The spare copy, after the first: the numbering lives in the first file,
    // so the spare's result is not the save's. Through the same writer, so a
    // save handed on hands on both, in this order.
    w.save(GHOST_ID_FILE);
    return ok;
}

// Changes memory only: nothing is saved or passed to the sound and coin code here. The machine id,
// machine total, net group and language keep their values.
void clTestMode::SetDefaultParam() {
    m_pinOption = 1;
    for (float& c : m_calibration) c = 0.0f;
    m_gameCost = 2;
    m_continueCost = 2;
    m_freePlay = 0;
    m_camSet[0] = m_camSet[1] = 0;
    for (int i = 0; i < VOLUME_NUM; ++i) m_volume[i] = VOLUME_FACTORY[i];
    m_units = 1;
    m_manualCamera = m_steeringPower = m_cameraMode = m_effect3D = 1;
}

// The index follows the order of the game options file: machine id, machine total, pin option, net
// group. Other indices give 0.
int clTestMode::getGameOptionsDefaultNum(int i) const {
    static const int DEFAULTS[4] = {1, 1, 1, 32};
    return InRange(i, 0, 3) ? DEFAULTS[i] : 0;
}

int clTestMode::getSoundTestDefaultNum(int i) const { return InRange(i, 0, 2) ? 7 : 0; }

// --- the operator's clock ---

int clTestMode::LoadClockDifference() {
    clReader r;
    // Seven offsets and seven set-time values take 56 bytes, which leaves 16 for the stored date.
    const bool opened = r.load(CLOCK_FILE, 72);
    if (opened) {
        // Read only to move the reader on to the set time; the loop at the end zeroes them again.
        for (int32_t& v : m_clockDifference) v = r.i32();
        for (int32_t& v : m_clockSetTime) v = r.i32();
        clDateTime t;
        // A count that is no calendar date is damage: no time of setting.
        if (clDateTime::fromStored(r.take(clDateTime::STORED_SIZE), &t))
            m_clockSetSystemTime = t;
        else
            m_clockSetSystemTime = clDateTime::noDate();
    }
    // The game clock reads these through getClockOffset. RestoreClock works out the whole target
    // time anew, so offsets from the last run must not remain in them.
    for (int32_t& v : m_clockDifference) v = 0;
    return opened ? 1 : 0;
}

int clTestMode::SaveClockDifference() {
    clWriter w;
    for (int32_t v : m_clockDifference) w.i32(v);
    for (int32_t v : m_clockSetTime) w.i32(v);
    unsigned char stored[clDateTime::STORED_SIZE];
    m_clockSetSystemTime.toStored(stored);
    for (int i = 8; i < clDateTime::STORED_SIZE; ++i) stored[i] = 0;  // reserved
    w.bytes(stored, sizeof stored);
    w.save(CLOCK_FILE);
    return 0;
}

void clTestMode::RestoreClock() {
    const clDateTime now = SystemNow();
    // With no usable file, the present system time serves as both the set time and the moment of
    // setting, so the next start measures its span from here. The offsets are zero, so the clock
    // needs no setting.
    if (!LoadClockDifference()) {
        m_clockSetSystemTime = now;
        SetParts(m_clockSetTime, now);
        SaveClockDifference();
        return;
    }
    if (!IsValidSetTime(m_clockSetTime)) SetParts(m_clockSetTime, now);
    // The operator's clock runs on from the set time by the system time that
    // has passed since, as one span: field-by-field differences go wrong
    // across a month end.
    clDateTime target(m_clockSetTime[0], m_clockSetTime[1], m_clockSetTime[2], m_clockSetTime[3],
                      m_clockSetTime[4], m_clockSetTime[5], 0, 0);
    // Set to 31 January 23:00 when the system read 31 January 10:00, and started when it reads 1
    // February 12:00: 93600 seconds have passed, 1 day and 7200 seconds, so the target is 2
    // February 01:00. Without a date of setting, the clock resumes at the set time itself.
    if (!m_clockSetSystemTime.isNoDate()) AddSeconds(&target, std::llround(now - m_clockSetSystemTime));
    if (clLocale* locale = clLocale::getInstance()) locale->setDateTime(target, 0);
    SaveClockDifference();
}
