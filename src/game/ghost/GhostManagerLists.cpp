// The chooser's candidate lists and the removals that make room after a
// failed write.
#include <algorithm>
#include <limits>

#include "common/FileSaveSystem.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostManager.h"

namespace {

// The record limits as int, because the requested counts are int and may be negative.
constexpr int kPinCap = static_cast<int>(clGhostManager::PIN_PLAYER_MAX);
constexpr int kNonPinCap = static_cast<int>(clGhostManager::NON_PIN_PLAYER_MAX);

// Courses are numbered 1..4 and index their tables as course - 1, so this check has to come before
// any such access.
bool ValidCourse(int course) { return course >= 1 && course <= 4; }

// Clamps a requested count to 0..cap: with a cap of 100, -5 gives 0 and 250 gives 100.
int Cap(int n, int cap) { return n < 0 ? 0 : (n > cap ? cap : n); }

// Keeps the first limit entries. The size test comes before the erase because begin() + limit
// would lie past the end of a shorter list.
template <class T>
void Truncate(std::vector<T>& list, int limit) {
    if (limit < 0) limit = 0;
    if (list.size() > static_cast<size_t>(limit)) list.erase(list.begin() + limit, list.end());
}

// The chooser's draw in 0..n - 1; the first entry without a chooser.
int Draw(int n) {
    clGhost* ghost = clGhost::getInstance();
    return ghost ? ghost->GetRandom(0, n - 1) : 0;
}

// n distinct entries in drawing order, or the whole pool when it is no larger.
template <class T>
std::vector<T> DrawFrom(std::vector<T> pool, int n) {
    if (n < 0) n = 0;
    // The pool comes back in its original order here, since no draw takes place.
    if (pool.size() <= static_cast<size_t>(n)) return pool;
    std::vector<T> out;
    out.reserve(static_cast<size_t>(n));
    // Each drawn entry leaves the pool, which is what keeps the result distinct. With 10 entries
    // and n = 7 the draws run over 10, 9, 8 and so on down to 4 entries, so Draw() is not called
    // with an empty pool.
    for (int k = 0; k < n; ++k) {
        const int i = Draw(static_cast<int>(pool.size()));
        out.push_back(pool[static_cast<size_t>(i)]);
        pool.erase(pool.begin() + i);
    }
    return out;
}

// Finds the smallest life first and then drops everything above it, so ties all survive in their
// order: lives 3, 1, 1, 2 leave the two records with 1.
template <class T, class LifeOf>
void KeepLeast(std::vector<T>& list, LifeOf life) {
    if (list.empty()) return;
    int least = std::numeric_limits<int>::max();
    for (const T& r : list) least = std::min(least, life(r));
    list.erase(std::remove_if(list.begin(), list.end(), [&](const T& r) { return life(r) != least; }),
               list.end());
}

// The levels skill - 1 .. skill + 1 that are real levels, lower first.
template <class T, class Base>
std::vector<T> NearPool(int skill, Base base) {
    std::vector<T> pool;
    for (int level = skill - 1; level <= skill + 1; ++level) {
        // At the ends of the scale the pool covers two levels only: skill 1 gives 1 and 2, skill 8
        // gives 7 and 8.
        if (level < 1 || level > 8) continue;
        std::vector<T> part = base(level);
        pool.insert(pool.end(), part.begin(), part.end());
    }
    return pool;
}

}  // namespace

// Returns copies, so a caller may change them without touching the database. Sorting comes before
// the cut, so max keeps the first records in stGhostSorter's order; unsorted, it keeps the first
// in table order. Skill must match exactly: -1 is no wildcard here, unlike in the guest list.
std::vector<stGhostPinPlayerData> clGhostManager::getPinPlayerDataList(enGameCourseId course, int skill,
                                                                       int max, bool sort) const {
    std::vector<stGhostPinPlayerData> list;
    if (!ValidCourse(course)) return list;
    list.reserve(PIN_PLAYER_MAX);
    for (const auto& e : pinTable())
        if (int8_t(e.second.m_trail[course - 1].m_skill) == skill) list.push_back(e.second);
    if (sort) std::sort(list.begin(), list.end(), stGhostSorter());
    Truncate(list, Cap(max, kPinCap));
    return list;
}

std::vector<stGhostNonPinPlayerData> clGhostManager::getNonPinPlayerDataList(enGameCourseId course, int skill,
                                                                             int max, bool sort) const {
    std::vector<stGhostNonPinPlayerData> list;
    if (!ValidCourse(course)) return list;
    list.reserve(NON_PIN_PLAYER_MAX);
    // Skill -1 accepts every level of the course.
    for (const auto& e : nonPinTable(course - 1))
        if (skill == -1 || int8_t(e.second.m_trail.m_skill) == skill) list.push_back(e.second);
    if (sort) std::sort(list.begin(), list.end(), stGhostSorter());
    Truncate(list, Cap(max, kNonPinCap));
    return list;
}

// Takes the whole level without a cut, keeps the records with the smallest life and only then
// applies the count. Cutting first could drop the very records with the least life.
std::vector<stGhostPinPlayerData> clGhostManager::getPinPlayerLeastPlayDataList(enGameCourseId course,
                                                                                int skill, int count) const {
    std::vector<stGhostPinPlayerData> list = getPinPlayerDataList(course, skill, kPinCap, false);
    // The life is read as an unsigned byte, so 0xFF counts as 255, the largest life, and not as
    // -1.
    KeepLeast(list, [](const stGhostPinPlayerData& r) { return int(uint8_t(r.m_life_time)); });
    Truncate(list, Cap(count, kPinCap));
    return list;
}

std::vector<stGhostNonPinPlayerData> clGhostManager::getNonPinPlayerLeastPlayDataList(enGameCourseId course,
                                                                                      int skill,
                                                                                      int count) const {
    std::vector<stGhostNonPinPlayerData> list = getNonPinPlayerDataList(course, skill, kNonPinCap, false);
    KeepLeast(list, [](const stGhostNonPinPlayerData& r) { return int(uint8_t(r.m_life_time)); });
    Truncate(list, Cap(count, kNonPinCap));
    return list;
}

std::vector<stGhostDefaultPlayerData> clGhostManager::getDefaultPlayerLeastPlayDataList(enGameCourseId course,
                                                                                        int skill,
                                                                                        int count) const {
    std::vector<stGhostDefaultPlayerData> list = getDefaultPlayerDataList(course, skill, count);
    // A default player's life is not read from the record but asked of the manager, by id and
    // course.
    KeepLeast(list, [this, course](const stGhostDefaultPlayerData& r) {
        return getDefaultLife(r.m_header.m_id, course);
    });
    return list;
}

// Fetches the full level unsorted, as the draw settles the order whenever there are more records
// than wanted.
std::vector<stGhostPinPlayerData> clGhostManager::getPinPlayerMatchSkillRandomDataList(enGameCourseId course,
                                                                                       int skill,
                                                                                       int count) const {
    return DrawFrom(getPinPlayerDataList(course, skill, kPinCap, false), Cap(count, kPinCap));
}

std::vector<stGhostNonPinPlayerData> clGhostManager::getNonPinPlayerMatchSkillRandomDataList(
    enGameCourseId course, int skill, int count) const {
    return DrawFrom(getNonPinPlayerDataList(course, skill, kNonPinCap, false), Cap(count, kNonPinCap));
}

std::vector<stGhostDefaultPlayerData> clGhostManager::getDefaultPlayerMatchSkillRandomDataList(
    enGameCourseId course, int skill, int count) const {
    return DrawFrom(getDefaultPlayerDataList(course, skill, 80), count);
}

// The three levels are joined into one pool before the draw, so a level with many players is drawn
// from more often than a sparse one. A record has one skill per course and can match only one of
// the levels, so it enters the pool once.
std::vector<stGhostPinPlayerData> clGhostManager::getPinPlayerNearSkillRandomDataList(enGameCourseId course,
                                                                                      int skill,
                                                                                      int count) const {
    return DrawFrom(
        NearPool<stGhostPinPlayerData>(
            skill, [&](int level) { return getPinPlayerDataList(course, level, kPinCap, false); }),
        count);
}

std::vector<stGhostNonPinPlayerData> clGhostManager::getNonPinPlayerNearSkillRandomDataList(
    enGameCourseId course, int skill, int count) const {
    return DrawFrom(
        NearPool<stGhostNonPinPlayerData>(
            skill, [&](int level) { return getNonPinPlayerDataList(course, level, kNonPinCap, false); }),
        count);
}

std::vector<stGhostDefaultPlayerData> clGhostManager::getDefaultPlayerNearSkillRandomDataList(
    enGameCourseId course, int skill, int count) const {
    return DrawFrom(NearPool<stGhostDefaultPlayerData>(
                        skill, [&](int level) { return getDefaultPlayerDataList(course, level, 80); }),
                    count);
}

bool clGhostManager::removeOldOnePinPlayerData() {
    const std::vector<stGhostPinPlayerData*> list = getPinPlayerDataList();
    if (list.empty()) return false;
    // The id is copied before the removal because the list holds pointers to the records, and this
    // record is the one about to go. The -1 in place of a course index selects the PIN players.
    const clGhostId id = list.front()->GetId();
    remove(id, -1);
    updatePinDataListDate();
    return true;
}

// Removes the first listed player other than keep, and returns false when there is no other. The
// loop ends straight after the removal, so the pointers in the list are not used again.
bool clGhostManager::removeOldOnePinPlayerData(const clGhostId& keep) {
    for (const stGhostPinPlayerData* record : getPinPlayerDataList()) {
        if (record->GetId() == keep) continue;
        const clGhostId id = record->GetId();
        remove(id, -1);
        updatePinDataListDate();
        return true;
    }
    return false;
}

// Removes the first listed guest of each course, up to four in one call. Empty courses are passed
// over, and the list date is updated once at the end, only if something was removed.
bool clGhostManager::removeOldOneNonPinPlayerData() {
    bool any = false;
    for (int course = 1; course <= 4; ++course) {
        const std::vector<stGhostNonPinPlayerData*> list = getNonPinPlayerDataList(enGameCourseId(course));
        if (list.empty()) continue;
        const clGhostId id = list.front()->GetId();
        remove(id, course - 1);
        any = true;
    }
    if (any) updateNonPinDataListDate();
    return any;
}

void clGhostManager::removeAllPhoto() { removeFiles("ghost/camera/", "bin$"); }

// Removes only the first entry containing the text. Returning at once matters, because erase()
// invalidates the iterator.
void clGhostManager::searchMatch(std::vector<std::string>& list, const std::string& text) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->find(text) != std::string::npos) {
            list.erase(it);
            return;
        }
}
