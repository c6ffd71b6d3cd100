/*
 * Gives the race HUD its inputs in a form it can use without further checks: table settings, race
 * distances, position, course, grade and frame time. Table reads all go through ParamCell, which
 * finds one cell, and the readers then parse it and write the result only on success. The race
 * getters ask the game's singletons on every call and return a fixed fallback when one is absent
 * or its value is out of range. Apart from the table object kept for lookups without a manager, no
 * state is held here.
 */
#include "race_console/ConsoleCommon.h"

#include <cmath>
#include <string>

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"
#include "common/FrameRate.h"
#include "common/ImageResourceManager.h"
#include "game/Game.h"
#include "game/ghost/GhostManager.h"
#include "system/GameHooks.h"
#include "testmode/TestMode.h"

namespace nsRaceConsole {

namespace {

const char kParamFile[] = "data/csv/adjust_2d/menu_param.csv";
// Small enough for an int, so a value held to it can be truncated without overflow.
constexpr float kLimit = 10000000.0f;

// The cell of (item, key), null when any of it is missing.
const std::string* ParamCell(const char* file, const char* item, const char* key, int after) {
    clCSVObjectManager* manager = clCSVObjectManager::getInstance();
    // Static so that the returned cell outlives the call. The next lookup without a manager
    // replaces the table, so a cell must be parsed before another is looked up.
    static std::unique_ptr<clCSVObject> s_own;
    const clCSVObject* csv = nullptr;
    if (manager) {
        csv = manager->LoadObject(file);
    } else {
        // Without the cache (tools, tests) the file is read on every lookup.
        s_own.reset(new clCSVObject(file));
        csv = s_own.get();
    }
    if (!csv || !csv->isOpen()) return nullptr;
    const int first = csv->getColumnNo("<<menu_param>>", 0, 0, 0, 0);
    if (first < 0) return nullptr;
    // The end marker's index is the line count of the search, as the lookups
    // take it; without an end marker the search runs to the last line.
    const int end = csv->getColumnNo("<<end_menu_param>>", 0, 0, 0, 0);
    const unsigned count = end > 0 ? unsigned(end) : 0u;
    // In spite of the names, getColumnNo yields the index of a line and getRowNo the position of a
    // cell within it, as their use below shows.
    const int line = csv->getColumnNo(item, 0, unsigned(first), 0, count);
    const int pos = csv->getRowNo(key, 0, unsigned(first), 0, count);
    if (line < 0 || pos < 0) return nullptr;
    const clCSVObject::tdLine& row = csv->getRow(unsigned(line));
    // Counts cells to the right of the key's own: a key at position 3 with after = 2 reads cell 5.
    // A short line or an empty cell counts as missing.
    const size_t at = size_t(pos) + size_t(after);
    if (at >= row.size() || row[at].empty()) return nullptr;
    return &row[at];
}

// Lets the readers report a cell of plain text as missing instead of returning 0 for it.
bool HasDigit(const std::string& s) {
    for (char c : s)
        if (c >= '0' && c <= '9') return true;
    return false;
}

}  // namespace

std::unique_ptr<clSpriteAnime> NewAnime(int file, ANM mode, int start, int count) {
    std::unique_ptr<clSpriteAnime> a(new clSpriteAnime(clSpriteManager::getDefault()));
    a->setAnime(file, mode, start, count, 1);
    return a;
}

void ApplyUV(clSpriteAnime& anime, const stReplace* table, int n) {
    for (int i = 0; i < n; ++i) anime.setImageReplaceUV(table[i].image, table[i].uv);
}

void LoadImage(int id) {
    if (clImageResourceManager* m = clImageResourceManager::getInstance()) m->load(id, false);
}

void FreeImage(int id) {
    if (clImageResourceManager* m = clImageResourceManager::getInstance()) m->free(id, true);
}

bool ReadParamInt(const char* item, const char* key, int* out, int after) {
    return ReadFileInt(kParamFile, item, key, out, after);
}

bool ReadParamFloat(const char* item, const char* key, float* out, int after) {
    return ReadFileFloat(kParamFile, item, key, out, after);
}

bool ReadFileInt(const char* file, const char* item, const char* key, int* out, int after) {
    const std::string* cell = ParamCell(file, item, key, after);
    if (!cell || !HasDigit(*cell)) return false;
    // The table reader's rule: an optional leading byte, then digits.
    size_t i = 0;
    bool negative = false;
    // One leading byte that is no digit is skipped whatever it is, and only a minus negates: "-12"
    // gives -12 and "+7" gives 7. Parsing ends at the next non-digit, so "12.9" gives 12.
    if (!(((*cell)[0] >= '0' && (*cell)[0] <= '9'))) negative = (*cell)[0] == '-', i = 1;
    long long v = 0;
    // Digits beyond the bound are read but no longer added, which keeps v below 10^12 however long
    // the cell is.
    for (; i < cell->size() && (*cell)[i] >= '0' && (*cell)[i] <= '9'; ++i)
        if (v < 100000000000LL) v = v * 10 + ((*cell)[i] - '0');
    if (negative) v = -v;
    // Held to the int range; the callers clamp to their own ranges.
    if (v > 2147483647LL) v = 2147483647LL;
    // One above the lowest int, so that the result can be negated without overflow.
    if (v < -2147483647LL) v = -2147483647LL;
    *out = int(v);
    return true;
}

bool ReadFileFloat(const char* file, const char* item, const char* key, float* out, int after) {
    const std::string* cell = ParamCell(file, item, key, after);
    if (!cell || !HasDigit(*cell)) return false;
    const float v = strToFloat(cell->data(), int(cell->size()));
    // Tested before the store, so that a failed read leaves the caller's default in place.
    if (!std::isfinite(v)) return false;
    *out = v;
    return true;
}

bool UseKilometres() {
    const clTestMode* t = clTestMode::getInstance();
    return t && t->m_units != 0;
}

float Finite(float v) {
    // Needs its own test: a NaN fails both comparisons below and would pass through unchanged.
    // Infinities are caught by them and become plus or minus 1e7.
    if (std::isnan(v)) return kLimit;
    return v > kLimit ? kLimit : (v < -kLimit ? -kLimit : v);
}

int Trunc(float v) { return int(Finite(v)); }

float MetresLeft() {
    const clGame* g = clGame::getInstance();
    // Without a game the goal counts as far away, not as reached.
    return g ? Finite(g->m_info2DPlay.fMyDistance) : kLimit;
}

int RacePosition() {
    const clGame* g = clGame::getInstance();
    if (!g) return 0;
    const ek::S2DInfoPlay& p = g->m_info2DPlay;
    const float mine = p.fMyDistance;
    // Written as a negation so that a NaN is turned away as well.
    if (!(mine < 3.0e38f)) return 0;  // no time keeper
    int ahead = 0;
    for (int i = 0; i < ek::kVehicleSlotNum; ++i) {
        if (i == p.nMyPcbId || !p.bPresent[i]) continue;
        const float d = p.fDistance[i];
        // With 500 m left against rivals at 300, 500 and 800, only the first counts and the result
        // is 1.
        if (d < 3.0e38f && d < mine) ++ahead;
    }
    return ahead;
}

// The result indexes the player array in OwnSkillGrade, so it must be a valid entry even without a
// game.
int OwnEntry() {
    const clGame* g = clGame::getInstance();
    return g && g->m_pcbId >= 0 && g->m_pcbId < clGame::kPlayerNum ? g->m_pcbId : 0;
}

int CourseId() {
    const clGame* g = clGame::getInstance();
    const int c = g ? int(g->m_course) : 1;
    return c >= 1 && c <= 4 ? c : 1;
}

int OwnSkillGrade() {
    clGame* g = clGame::getInstance();
    const clGhostManager* db = clGhostManager::getInstance();
    if (!g || !db) return 0;
    const int course = int(g->m_course);
    // Tests the raw course instead of calling CourseId, whose fallback would return the grade of
    // course 1 for an invalid one.
    if (course < 1 || course > stGhostPinPlayerData::COURSE_NUM) return 0;
    std::unique_ptr<stGhostPinPlayerData> record(new stGhostPinPlayerData);
    record->Init();
    if (!db->searchByPin(clGame::GetStGamePlayerPinCode(&g->m_player[OwnEntry()]), *record)) return 0;
    // Courses count from 1 and the record's array from 0.
    const int grade = record->m_trail[course - 1].m_skill;
    return grade >= 1 && grade <= 8 ? grade : 0;
}

float FramePer() {
    const clFrameRate* r = clFrameRate::getInstance();
    const float f = r ? r->getFramePer() : 1.0f;
    // A zero, negative or non-finite factor would stall or corrupt whatever is advanced by it, so
    // it becomes 1, one sixtieth of a second in FrameSec.
    return std::isfinite(f) && f > 0 ? f : 1.0f;
}

float FrameSec() { return FramePer() / 60.0f; }

bool AttractRivalPhotoSwap() {
    // The hook is optional; when it is not set, nothing is swapped.
    return nsGameHooks::pIsAttractRivalPhotoSwap && nsGameHooks::pIsAttractRivalPhotoSwap();
}

int FrontMarkerPhoto(int entry, int photo, bool attract, int ownEntry) {
    if (!AttractRivalPhotoSwap()) return photo;
    // Entries 4 and 5 are tested before the own entry, so a player on entry 4 gets 2328 and not
    // 2330. They also ignore the attract argument, which matters only for the own entry.
    if (entry == 4) return 2328;
    if (entry == 5) return 2329;
    if (attract && entry == ownEntry) return 2330;
    return photo;
}

}  // namespace nsRaceConsole
