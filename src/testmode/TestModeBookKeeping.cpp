// The bookkeeping, coin and power-on counters of the store.
#include <algorithm>

#include "game/CarPartIds.h"
#include "testmode/TestMode.h"
#include "testmode/TestModeFile.h"
#include "testmode/TestModePeers.h"

using nsTestModeFile::clReader;
using nsTestModeFile::clWriter;

namespace {

const char BK1_FILE[] = "testmode/bookkeeping1.bin";
const char BK2_FILE[] = "testmode/bookkeeping2.bin";
const char BK3_FILE[] = "testmode/bookkeeping3.bin";
const char BK4_FILE[] = "testmode/bookkeeping4.bin";
const char BK5_FILE[] = "testmode/bookkeeping5.bin";
const char BK6_FILE[] = "testmode/bookkeeping6.bin";
const char COIN_FILE[] = "testmode/coin.bin";
const char POWER_TIME_FILE[] = "testmode/power_time.bin";

// N is deduced from both arrays, so copying between groups of different length does not compile.
template <size_t N>
void Copy(int32_t (&to)[N], const int32_t (&from)[N]) {
    std::copy(from, from + N, to);
}

template <size_t N>
void Clear(int32_t (&v)[N]) {
    std::fill(v, v + N, 0);
}

// Writes the bare values without a count, so the load must ask for the same number; LoadParamBKAll
// expects 4 bytes per value.
template <size_t N>
bool SaveInts(const char* name, const int32_t (&v)[N]) {
    clWriter w;
    for (int32_t x : v) w.i32(x);
    return w.save(name);
}

// Group 3 position of a car id's play count; -1 for ids without a counter.
int CarPosition(int car) {
    // The counts sit at the even positions 0..14 in another order than the ids: id 1 counts at 10,
    // id 7 at 0. Entry 0 is a filler that lets the id index the table directly.
    static const int POSITION[9] = {-1, 10, 6, 12, 2, 14, 4, 0, 8};
    return (car >= 1 && car <= 8) ? POSITION[car] : -1;
}

}  // namespace

// --- power-on clock ---

void clTestMode::SetPowerOnTimes() {
    const clDateTime now;
    if (m_powerOnMark > now) {
        // The game clock was set back: go on from the value reached.
        m_powerOnMark = now;
        m_powerOnBase = m_powerOnSeconds;
    }
    // The total is rebuilt as base plus time since the mark, not added up, so frequent calls never
    // count a second twice. A base of 1000 and 90.7 seconds since the mark give 1090.
    const double elapsed = now - m_powerOnMark;
    m_powerOnSeconds = m_powerOnBase + static_cast<uint64_t>(elapsed > 0 ? elapsed : 0);
}

bool clTestMode::SavePowerTime() {
    // Moved before the write, so the mark advances even when the save fails.
    m_powerTimeMark = clDateTime();
    SetPowerOnTimes();
    clWriter w;
    w.u64(m_powerOnSeconds);
    return w.save(POWER_TIME_FILE);
}

void clTestMode::ResettingPowerOnTimes() {
    // The total as last computed becomes the base of a new interval. From 5000, SetPowerOnTimes
    // gives 5010 ten seconds later; until it runs, m_powerOnSeconds reads 0.
    m_powerOnBase = m_powerOnSeconds;
    m_powerOnSeconds = 0;
    m_powerOnMark = clDateTime();
    m_powerTimeMark = m_powerOnMark;
}

bool clTestMode::InitPowerOnTimes() {
    m_powerOnSeconds = 0;
    clWriter w;
    w.u64(m_powerOnSeconds);
    return w.save(POWER_TIME_FILE);
}

void clTestMode::LoadPowerTime() {
    clReader r;
    if (r.load(POWER_TIME_FILE, 8)) m_powerOnSeconds = r.u64();
    // The base has to follow the loaded total, because SetPowerOnTimes rebuilds the total from it
    // and would otherwise drop the stored time.
    m_powerOnBase = m_powerOnSeconds;
}

// --- backup and undo ---

void clTestMode::SetSubBookKeeping() {
    // One level of undo: each call replaces the previous backup. The power-on time, the three
    // selection values and m_bookKeeping7 are not part of it.
    m_backup.totalPlaySeconds = m_totalPlaySeconds;
    Copy(m_backup.bookKeeping1, m_bookKeeping1);
    Copy(m_backup.bookKeeping2, m_bookKeeping2);
    Copy(m_backup.bookKeeping3, m_bookKeeping3);
    Copy(m_backup.bookKeeping4, m_bookKeeping4);
    Copy(m_backup.bookKeeping5, m_bookKeeping5);
    Copy(m_backup.bookKeeping6, m_bookKeeping6);
    Copy(m_backup.carCount, m_carCount);
}

void clTestMode::SetMainBookKeeping() {
    // Restores memory only; the files keep their contents until the matching saves run.
    m_totalPlaySeconds = m_backup.totalPlaySeconds;
    Copy(m_bookKeeping1, m_backup.bookKeeping1);
    Copy(m_bookKeeping2, m_backup.bookKeeping2);
    Copy(m_bookKeeping3, m_backup.bookKeeping3);
    Copy(m_bookKeeping4, m_backup.bookKeeping4);
    Copy(m_bookKeeping5, m_backup.bookKeeping5);
    Copy(m_bookKeeping6, m_backup.bookKeeping6);
    Copy(m_carCount, m_backup.carCount);
}

// --- bookkeeping files ---

bool clTestMode::SaveParamBK1() {
    clWriter w;
    w.u64(m_totalPlaySeconds);
    for (int32_t v : m_bookKeeping1) w.i32(v);
    return w.save(BK1_FILE);
}

bool clTestMode::SaveParamBK2() { return SaveInts(BK2_FILE, m_bookKeeping2); }

bool clTestMode::SaveParamBK3() {
    clWriter w;
    w.i32(m_carSelect);
    w.i32(m_carSelectSpare);
    w.i32(m_courseSelect);
    for (int32_t v : m_bookKeeping3) w.i32(v);
    return w.save(BK3_FILE);
}

bool clTestMode::SaveParamBK4() { return SaveInts(BK4_FILE, m_bookKeeping4); }
bool clTestMode::SaveParamBK5() { return SaveInts(BK5_FILE, m_bookKeeping5); }
bool clTestMode::SaveParamBK6() { return SaveInts(BK6_FILE, m_bookKeeping6); }

void clTestMode::LoadParamBK1() {
    clReader r;
    // The play time takes 8 bytes and the 11 counters 44, so the file holds 52.
    if (r.load(BK1_FILE, 8 + 4 * BK1_NUM)) {
        m_totalPlaySeconds = r.u64();
        for (int32_t& v : m_bookKeeping1) v = r.i32();
        return;
    }
    m_totalPlaySeconds = m_backup.totalPlaySeconds;
    Copy(m_bookKeeping1, m_backup.bookKeeping1);
}

void clTestMode::LoadParamBK3() {
    clReader r;
    if (r.load(BK3_FILE, 4 * (3 + BK3_NUM))) {
        m_carSelect = r.i32();
        m_carSelectSpare = r.i32();
        m_courseSelect = r.i32();
        for (int32_t& v : m_bookKeeping3) v = r.i32();
        return;
    }
    // The three leading values have no backup and stay as they are.
    Copy(m_bookKeeping3, m_backup.bookKeeping3);
}

void clTestMode::LoadParamBKAll(int start, int end, const char* name, int* values, int kind) {
    // Bad arguments leave the values untouched, with no fallback to the backup.
    if (!name || !values || start < 0 || end <= start) return;
    clReader r;
    // The file holds just the range asked for: its first value goes to values[start], not to
    // values[0].
    if (r.load(name, 4 * static_cast<size_t>(end - start))) {
        for (int i = start; i < end; ++i) values[i] = r.i32();
        return;
    }
    const int32_t* backup = nullptr;
    int size = 0;
    switch (kind) {
        case 2:
            backup = m_backup.bookKeeping2, size = BK2_NUM;
            break;
        case 4:
            backup = m_backup.bookKeeping4, size = BK4_NUM;
            break;
        case 5:
            backup = m_backup.bookKeeping5, size = BK5_NUM;
            break;
        case 6:
            backup = m_backup.bookKeeping6, size = BK6_NUM;
            break;
        // The bookkeeping-7 values are the base of the car-count group.
        case 7:
            backup = m_backup.carCount, size = CAR_COUNT_NUM;
            break;
        default:
            break;
    }
    // The backup is indexed by the same position as the values. A kind without a backup, or a
    // position past its end, gives 0.
    for (int i = start; i < end; ++i) values[i] = (backup && i < size) ? backup[i] : 0;
}

// --- coin file ---

bool clTestMode::SaveCoin() {
    clTestModePeers& coin = clTestModePeers::get();
    const int32_t credits = coin.getCoin(0);
    const int32_t service = coin.getServiceOnly(0);
    clWriter w;
    // The current credits and service count come from the coin code, the two totals from
    // bookkeeping 1. The totals go out service first, the order LoadCoin relies on.
    w.i32(credits);
    w.i32(m_bookKeeping1[BK1_TOTAL_SERVICE]);
    w.i32(m_bookKeeping1[BK1_TOTAL_COIN]);
    w.i32(service);
    return w.save(COIN_FILE);
}

void clTestMode::LoadCoin() {
    clReader r;
    if (r.load(COIN_FILE, 16)) {
        // Skips the saved credits to reach the totals behind them. The service count at the end is
        // not read back.
        r.i32();
        m_coinTotalService = r.i32();
        m_coinTotalCoin = r.i32();
    }
    // A negative total becomes 0 before it reaches bookkeeping 1.
    m_coinTotalService = std::max(m_coinTotalService, 0);
    m_coinTotalCoin = std::max(m_coinTotalCoin, 0);
    // The coin file is saved on every counted coin: it overrides bookkeeping 1.
    m_bookKeeping1[BK1_TOTAL_SERVICE] = m_coinTotalService;
    m_bookKeeping1[BK1_TOTAL_COIN] = m_coinTotalCoin;
}

// --- clearing ---

void clTestMode::InitBookKeeping() {
    // Writes no file and leaves m_backup alone, so SetMainBookKeeping can still bring back the
    // groups it covers until the next SetSubBookKeeping.
    m_powerOnSeconds = 0;
    m_powerOnBase = 0;
    m_totalPlaySeconds = 0;
    m_carSelect = m_carSelectSpare = m_courseSelect = 0;
    Clear(m_bookKeeping1);
    Clear(m_bookKeeping2);
    Clear(m_bookKeeping3);
    Clear(m_bookKeeping4);
    Clear(m_bookKeeping5);
    Clear(m_bookKeeping6);
    Clear(m_carCount);
    clTestModePeers::get().clearTotal(0);
    m_coinTotalCoin = m_coinTotalService = 0;
    m_languageNumber = m_otherValue2 = m_otherValue3 = 10;
}

// --- counting per play ---

void clTestMode::AddCount(int32_t& counter, int64_t by) {
    // Summed in 64 bits so that the result can be compared with the int32 limits before it is
    // narrowed: 2147483647 plus 1 stays 2147483647.
    const int64_t v = static_cast<int64_t>(counter) + by;
    counter = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(v, INT32_MIN), INT32_MAX));
}

void clTestMode::SetBookKeeping5SetParam(const stCarParts& parts) {
    if (parts.m_aero == 2) AddCount(m_bookKeeping5[0]);
    if (parts.m_fin == 2) AddCount(m_bookKeeping5[1]);
    if (parts.m_wing == 2) AddCount(m_bookKeeping5[2]);
    if (parts.m_wing == 3) AddCount(m_bookKeeping5[3]);
    // Bonnets 2..5 count at positions 4..7, behind the four aero, fin and wing counters. The parts
    // are tested independently, so one call can raise several counters.
    if (parts.m_bonnet >= 2 && parts.m_bonnet <= 5) AddCount(m_bookKeeping5[4 + parts.m_bonnet - 2]);
}

void clTestMode::SetBookKeeping6Wheel(int wheel) {
    // Position of wheel ids 2..13 (the page lists them by make, not by id).
    static const int POSITION[14] = {-1, -1, 0, 1, 4, 5, 6, 7, 2, 3, 8, 9, 10, 11};
    // The range test keeps the -1 fillers and ids past the table from being used as an index.
    // Wheel 4 counts at position 4, wheel 8 at position 2.
    if (wheel >= 2 && wheel <= 13) AddCount(m_bookKeeping6[POSITION[wheel]]);
}

void clTestMode::SetBookKeeping6Sticker(int vinyl) {
    // Vinyls follow the 12 wheel positions: id 2 counts at 12, id 17 at 27.
    if (vinyl >= 2 && vinyl <= 17) AddCount(m_bookKeeping6[12 + vinyl - 2]);
}

void clTestMode::CarIdAndPinJude() {
    // The hook may be unset; then nothing is counted, not even the PIN play.
    if (!nsTestModeGameHooks::pOwnEntryCar) return;
    if (clTestModePeers::get().isPinPlay()) AddCount(m_bookKeeping4[BK4_PIN_PLAY_COUNT]);
    SetBookKeeping3SetParam(nsTestModeGameHooks::pOwnEntryCar(), 0);
}

void clTestMode::SetBookKeeping3SetParam(const enGameCarId& car, int) {
    // Counted before the id is looked up, so a car without a position of its own still raises this
    // total.
    AddCount(m_carSelect);
    const int pos = CarPosition(car);
    if (pos >= 0) AddCount(m_bookKeeping3[pos]);
}

void clTestMode::SetBookKeeping7SetParam(enGameCarId car) {
    // Uses the plain id order at even positions, not that of CarPosition: id 1 counts at 0, id 8
    // at 14.
    if (car >= 1 && car <= 8) AddCount(m_carCount[2 * (car - 1)]);
}
