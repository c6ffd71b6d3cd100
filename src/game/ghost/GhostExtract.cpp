// The priority extraction: a fixed order of sources, each filling what it can
// until the wanted number is reached, with a life counter that rests a record
// for a few races after it was used.
#include <cstring>
#include <vector>

#include "common/Random.h"
#include "game/ghost/Ghost.h"
#include "game/ghost/GhostChoice.h"
#include "game/ghost/GhostIdNet.h"
#include "network/Net.h"

using namespace nsGhostChoice;

namespace {

// Once SetLifeExtract has stored it, a record is passed over three times (3, 2, 1, each look
// taking one off) and can be picked at the fourth. The forced built-in picks carry it as well.
constexpr char kLifeDatabase = 3;                    // course-mate and database picks
// Becomes -1 when stored in the slot's int8_t, whether or not char is signed, and SetLifeExtract
// skips lives of 0 or less.
constexpr char kLifeNone = static_cast<char>(0xFF);  // nearest and debug picks
constexpr int kDatabaseList = 16;
constexpr int kDefaultList = 10;

// The record's own file and the manager's entry are written together, so that a changed life
// reaches both.
void SavePin(clGhostManager& db, const stGhostPinPlayerData& r) {
    r.Save(std::string());
    db.Save(r);
}

// course must be 1..4, since the manager counts courses from 0; the callers turn away course 0
// first.
void SaveNonPin(clGhostManager& db, const stGhostNonPinPlayerData& r, int course) {
    r.Save(nsGhostData::CourseName(course));
    db.Save(r, course - 1);
}

// A random walk over a list of m from a start drawn by `start`, past the tried entries.
template <class Rec, class Start, class Try>
bool Walk(std::vector<Rec>& list, Start start, Try tryOne) {
    const int m = static_cast<int>(list.size());
    if (m == 0) return false;
    std::vector<char> tried(static_cast<size_t>(m), 0);
    // A single entry needs no draw, so start is called only with m of at least 2.
    int e = m >= 2 ? start(m) : 0;
    for (int attempt = 0; attempt < m; ++attempt) {
        // Moves on with wrap-around: with m = 4 and start 2 the order is 2, 3, 0, 1. The step
        // limit ends the search even if everything were tried.
        for (int step = 0; step < m && tried[static_cast<size_t>(e)]; ++step) e = (e + 1) % m;
        tried[static_cast<size_t>(e)] = 1;
        // Each entry is offered at most once, so a callback that lowers a life does so once per
        // walk. The first acceptance ends it.
        if (tryOne(list[static_cast<size_t>(e)])) return true;
    }
    return false;
}

int GlobalStart(int m) { return Rand::Get(0, m - 1); }

}  // namespace

// Each row adds up to 8 minus the number of humans: 7, 6, 5, 4. With three humans the shares are
// 2, 2 and 1.
int clGhost::GetBattleShare(int humans, int place) {
    static const int kShare[4][4] = {{7, 0, 0, 0}, {3, 3, 0, 0}, {2, 2, 1, 0}, {1, 1, 1, 1}};
    if (humans < 1 || humans > 4 || place < 0 || place >= humans) return 0;
    return kShare[humans - 1][place];
}

// Fails without touching a slot when none is free or the car is outside 1..8; the check must come
// before the car indexes m_custom.
bool clGhost::SetExtract(stGhostPinPlayerData& r, char life, enGhostDB db) {
    const int k = FirstFree();
    const int car = int8_t(r.m_history.m_car);
    if (k < 0 || !CarOk(car)) return false;
    const int course = Course();
    stGhostExtract& e = m_extract[k];
    FillSlot(e, r.GetId(), Skill(r, course), car, r.m_custom[car - 1], db, GHOST_TYPE_NONE);
    e.m_life = static_cast<int8_t>(life);
    stGhostExtract::SetPath(e.m_trail, nsGhostData::GetTrailFileName(r.GetId(), course));
    // Course 0 will do here, as the photo name of a PPL id ignores the course.
    stGhostExtract::SetPath(e.m_photo, nsGhostData::GetPhotoFileName(r.GetId(), 0));
    for (int i = 0; i < 12; ++i) e.m_pin[i] = int8_t(r.m_pin[i]);
    return true;
}

// This record has one custom set rather than one per car, and its photo name includes the course.
bool clGhost::SetExtract(stGhostNonPinPlayerData& r, char life, enGhostDB db) {
    const int k = FirstFree();
    const int car = int8_t(r.m_history.m_car);
    if (k < 0 || !CarOk(car)) return false;
    const int course = Course();
    stGhostExtract& e = m_extract[k];
    FillSlot(e, r.GetId(), Skill(r, course), car, r.m_custom, db, GHOST_TYPE_NONE);
    e.m_life = static_cast<int8_t>(life);
    stGhostExtract::SetPath(e.m_trail, nsGhostData::GetTrailFileName(r.GetId(), course));
    stGhostExtract::SetPath(e.m_photo, nsGhostData::GetPhotoFileName(r.GetId(), course));
    return true;
}

// No car check is needed, since the built-in tables hold only cars 1..8.
bool clGhost::SetExtract(stGhostDefaultPlayerData& r, char life) {
    const int k = FirstFree();
    if (k < 0) return false;
    const int course = Course();
    const int skill = int8_t(r.m_trail.m_skill);
    stGhostExtract& e = m_extract[k];
    FillSlot(e, r.m_header.m_id, skill, int8_t(r.m_history.m_car), r.m_custom, GHOST_DB_DEFAULT,
             GHOST_TYPE_NONE);
    e.m_life = static_cast<int8_t>(life);
    // The run is found by number, course and level, not by id: several rows of a level can share
    // one run file.
    stGhostExtract::SetPath(e.m_trail, nsGhostData::GetTrailFileName(r.m_trail_no, course, skill));
    SetNextDefaultFace(e, k);
    return true;
}

bool clGhost::CheckTrailFile(stGhostPinPlayerData& r) { return CheckUsable(r, Course()); }
bool clGhost::CheckTrailFile(stGhostNonPinPlayerData& r) { return CheckUsable(r, Course()); }
bool clGhost::CheckTrailFile(stGhostDefaultPlayerData& r) { return CheckUsable(r, Course()); }

// Flags are cleared before the early return, so without a game or manager no player stays marked.
// m_id keeps its old value, so m_used has to be read first.
void clGhost::ExtractSetPlayerPin() {
    for (int i = 0; i < PLAYER_NUM; ++i) m_player[i].m_used = false;
    const clGame* game = clGame::getInstance();
    const clGhostManager* db = clGhostManager::getInstance();
    if (!game || !db) return;
    for (int i = 0; i < PLAYER_NUM; ++i) {
        // Bit i stands for player i: bits 0101 look up players 0 and 2.
        if (!((game->m_battlePcbBits >> i) & 1)) continue;
        if (db->searchByPin(clGame::GetStGamePlayerPinCode(&game->m_player[i]), m_tmp[1])) {
            m_player[i].m_used = true;
            m_player[i].m_id = m_tmp[1].GetId();
        }
    }
}

void clGhost::ExtractSingle() {
    Init();
    for (int i = 0; i < PLAYER_NUM; ++i) {
        m_player[i].m_used = false;
        m_player[i].m_id = clGhostId();
    }
    clGame* game = clGame::getInstance();
    const int own = Own();
    if (game && game->CheckPinPlayerData() && own >= 0 && own < PLAYER_NUM) {
        m_player[own].m_used = true;
        m_player[own].m_id = game->GetPinPlayerData().GetId();
    }
    // Every source is offered the full number; what really limits it is FirstFree running out. The
    // order is the priority, so a later source gets only the slots and levels left over.
    ExtractSinglePlayerDB_01(EXTRACT_NUM);
    ExtractCommonNearest();
    ExtractSingleNearest();
    ExtractCommonPlayerDB_02(EXTRACT_NUM);
    ExtractCommonNoPinDB(EXTRACT_NUM);
    ExtractCommonDefaultDB(EXTRACT_NUM);
    ExtractCommonCoercionDefaultDB(EXTRACT_NUM);
}

// With n of -1 the share is worked out here: place counts the participants with a lower number.
// For bits 1011 and m_pcbId 3 that is three humans, place 2, share 1.
void clGhost::ExtractExec(int n) {
    if (n == -1) {
        const clGame* game = clGame::getInstance();
        int humans = 0, place = 0;
        for (int i = 0; game && i < 4; ++i)
            if ((game->m_battlePcbBits >> i) & 1) {
                ++humans;
                if (i < game->m_pcbId) ++place;
            }
        n = GetBattleShare(humans, place);
    }
    // Each source returns how many slots it filled, which is taken off before the next is asked.
    if (n >= 1) n -= ExtractCommonNearest();
    if (n >= 1) n -= ExtractCommonPlayerDB_02(n);
    if (n >= 1) n -= ExtractCommonNoPinDB(n);
    if (n >= 1) n -= ExtractCommonDefaultDB(n);
    if (n > 0) ExtractCommonCoercionDefaultDB(n);
}

int clGhost::ExtractSinglePlayerDB_01(int n) {
    clGhostManager* db = clGhostManager::getInstance();
    const clGame* game = clGame::getInstance();
    const int course = Course();
    const int own = Own();
    if (!db || !game || course == 0 || own < 0 || own >= clGame::kPlayerNum || FirstFree() < 0) return 0;
    // The own record and the candidates need separate scratch entries, because mates points into
    // self while rec is overwritten on every look.
    stGhostPinPlayerData& self = m_tmp[2];
    if (!db->searchByPin(clGame::GetStGamePlayerPinCode(&game->m_player[own]), self)) return 0;
    stGhostCourseMate* mates = self.m_course_mate[course - 1];
    constexpr int N = stGhostPinPlayerData::COURSE_MATE_NUM;
    bool a[N], b[N];
    // a closes a mate for the newest-first pass, b for the random pass. Mates with a count of 0
    // are closed in both.
    for (int j = 0; j < N; ++j) a[j] = b[j] = mates[j].m_count == 0u;
    stGhostPinPlayerData& rec = m_tmp[3];
    int count = 0;

    // Newest first; a resting mate loses one life and stays open to the random pass.
    for (int j = 0; j < N && count < n && FirstFree() >= 0; ++j) {
        if (a[j]) continue;
        int best = j;
        for (int p = 0; p < N; ++p)
            if (!a[p] && mates[best].m_date.key() < mates[p].m_date.key() && db->has(mates[p].m_id)) best = p;
        // Closed in both passes before the checks, so a mate that fails them is not tried again;
        // only the resting case below reopens b.
        a[best] = b[best] = true;
        if (!db->searchById(mates[best].m_id, rec) || !CheckUsable(rec, course) || SearchExtract(rec.GetId()))
            continue;
        if (mates[best].m_life_time > 0) {
            mates[best].m_life_time = uint8_t(mates[best].m_life_time - 1);
            b[best] = false;
            continue;
        }
        if (!SetExtract(rec, kLifeDatabase, GHOST_DB_PIN)) break;
        // A rest of one selection, kept per course mate and separate from the life the slot
        // carries for the record itself.
        mates[best].m_life_time = 1;
        ++count;
    }

    // Random pass, without looking at the lives.
    for (int t = 0; t < N && count < n && FirstFree() >= 0; ++t) {
        int r = Rand::Get(0, N - 1);
        int steps = 0;
        // Goes round from the drawn index to the next open mate; after N steps all are closed and
        // the pass ends.
        while (b[r] && steps < N) {
            r = (r + 1) % N;
            ++steps;
        }
        if (b[r]) break;
        b[r] = true;
        if (!db->searchById(mates[r].m_id, rec) || !CheckUsable(rec, course) || SearchExtract(rec.GetId()))
            continue;
        if (!SetExtract(rec, kLifeDatabase, GHOST_DB_PIN)) break;
        mates[r].m_life_time = 1;
        ++count;
    }
    // Stores the changed mate lives, which sit inside self. This is needed even when count is 0,
    // since lives may have been lowered.
    SavePin(*db, self);
    return count;
}

int clGhost::ExtractCommonNearest() {
    const int course = Course();
    clGhostManager* db = clGhostManager::getInstance();
    // CourseRaced is also true for course 0, so the course - 1 and enumeration uses further on see
    // only 1..4.
    if (!db || FirstFree() < 0 || CourseRaced(course)) return 0;
    stGhostLastPlayData last;
    if (!db->searchByCourse(enGameCourseId(course), last)) return 0;
    // The flag tells which kind of record the id belongs to; a non-PIN one is looked up per
    // course.
    if (last.m_is_player) {
        stGhostPinPlayerData& r = m_tmp[0];
        if (db->searchById(last.m_id, r) && CheckUsable(r, course) && !SearchExtract(r.GetId()) &&
            SetExtract(r, kLifeNone, GHOST_DB_NEAREST_PIN))
            return 1;
    } else {
        stGhostNonPinPlayerData r;
        if (db->searchById(last.m_id, enGameCourseId(course), r) && CheckUsable(r, course) &&
            !SearchExtract(r.GetId()) && SetExtract(r, kLifeNone, GHOST_DB_NEAREST_NON_PIN))
            return 1;
    }
    return 0;
}

int clGhost::ExtractSingleNearest() {
    const int course = Course();
    clGhostManager* db = clGhostManager::getInstance();
    const clNet* net = clNet::getInstance();
    if (!db || !net || FirstFree() < 0 || CourseRaced(course)) return 0;
    const int own = Own();
    int count = 0;
    for (int i = 0; i < 4 && FirstFree() >= 0; ++i) {
        // Skips the own index, units not found and units with nothing announced for this course.
        if (i == own || !net->isFound(i) || !net->getNearPinUse(i, course - 1)) continue;
        const clGhostId id = FromNetGhostId(net->getNearPinId(i, course - 1));
        const clDateTime date = net->getNearPinDate(i, course - 1);
        if (net->getNearPinPpd(i, course - 1)) {
            stGhostPinPlayerData& r = m_tmp[0];
            // The date must match as well as the id: a stored record with another date is not the
            // run that was announced.
            if (!db->searchById(id, r) || !SameDate(r.m_history.m_date, date) || !CheckUsable(r, course) ||
                SearchExtract(r.GetId()) || !SetExtract(r, kLifeNone, GHOST_DB_NEAREST_PIN))
                continue;
        } else {
            stGhostNonPinPlayerData r;
            if (!db->searchById(id, enGameCourseId(course), r) || !SameDate(r.m_history.m_date, date) ||
                !CheckUsable(r, course) || SearchExtract(r.GetId()) ||
                !SetExtract(r, kLifeNone, GHOST_DB_NEAREST_NON_PIN))
                continue;
        }
        ++count;
    }
    return count;
}

int clGhost::ExtractCommonPlayerDB_02(int n) {
    clGhostManager* db = clGhostManager::getInstance();
    const int course = Course();
    if (!db || course == 0) return 0;
    int count = 0;
    for (int level : kLevelOrder) {
        if (count >= n || FirstFree() < 0) break;
        // A level already present among the slots is skipped, so this source adds at most one
        // opponent per level.
        if (SearchSkill(level)) continue;
        std::vector<stGhostPinPlayerData> list =
            db->getPinPlayerDataList(enGameCourseId(course), level, kDatabaseList, true);
        for (stGhostPinPlayerData& r : list) {
            // Tested before the life, so a record already chosen or without an active photo does
            // not lose one.
            if (SearchExtract(r.GetId()) || !PhotoActive(r)) continue;
            // A resting record pays one life and is saved at once, even if a later one in the list
            // is taken.
            if (r.m_life_time > 0) {
                r.m_life_time = uint8_t(r.m_life_time - 1);
                SavePin(*db, r);
                continue;
            }
            if (!CheckUsable(r, course)) continue;
            if (SetExtract(r, kLifeDatabase, GHOST_DB_PIN)) ++count;
            break;
        }
    }
    return count;
}

int clGhost::ExtractCommonNoPinDB(int n) {
    clGhostManager* db = clGhostManager::getInstance();
    const int course = Course();
    if (!db || course == 0) return 0;
    int count = 0;
    for (int level : kLevelOrder) {
        if (count >= n || FirstFree() < 0) break;
        if (SearchSkill(level)) continue;
        std::vector<stGhostNonPinPlayerData> list =
            db->getNonPinPlayerDataList(enGameCourseId(course), level, kDatabaseList, true);
        // Returning false sends the walk to the next record, so every resting record met before
        // the accepted one loses a life.
        if (Walk(list, GlobalStart, [&](stGhostNonPinPlayerData& r) {
                if (SearchExtract(r.GetId()) || !PhotoActive(r)) return false;
                if (r.m_life_time > 0) {
                    r.m_life_time = uint8_t(r.m_life_time - 1);
                    SaveNonPin(*db, r, course);
                    return false;
                }
                return CheckUsable(r, course) && SetExtract(r, kLifeDatabase, GHOST_DB_NON_PIN);
            }))
            ++count;
    }
    return count;
}

int clGhost::ExtractCommonDefaultDB(int n) {
    clGhostManager* db = clGhostManager::getInstance();
    const int course = Course();
    if (!db || course == 0) return 0;
    const enGameCourseId c = enGameCourseId(course);
    int count = 0;
    for (int level : kLevelOrder) {
        if (count >= n || FirstFree() < 0) break;
        if (SearchSkill(level)) continue;
        std::vector<stGhostDefaultPlayerData> list = db->getDefaultPlayerDataList(c, level, kDefaultList);
        if (Walk(list, GlobalStart, [&](stGhostDefaultPlayerData& r) {
                if (SearchExtract(r)) return false;
                // The built-in rows are constant, so their lives are kept by the manager, per id
                // and course.
                const int life = db->getDefaultLife(r.m_header.m_id, c);
                if (life >= 1) {
                    db->setDefaultLife(life - 1, r.m_header.m_id, c);
                    return false;
                }
                return CheckUsable(r, course) && SetExtract(r, kLifeDatabase);
            }))
            ++count;
    }
    return count;
}

int clGhost::ExtractCommonCoercionDefaultDB(int n) {
    const clGhostManager* db = clGhostManager::getInstance();
    const int course = Course();
    if (!db || course == 0) return 0;
    int count = 0;
    for (int level : kLevelOrder) {
        if (count >= n || FirstFree() < 0) break;
        if (SearchSkill(level)) continue;
        std::vector<stGhostDefaultPlayerData> list =
            db->getDefaultPlayerDataList(enGameCourseId(course), level, kDefaultList);
        // Whether or not its run file is there: these fill what nothing else could.
        if (Walk(
                list, [this](int m) { return Next() % m; },
                [&](stGhostDefaultPlayerData& r) {
                    // Lives are neither read nor lowered here, but the slot still gets one, so
                    // SetLifeExtract can rest the row later.
                    return !SearchExtract(r) && SetExtract(r, kLifeDatabase);
                }))
            ++count;
    }
    return count;
}

int clGhost::ExtractCommonDebugDefaultDB() {
    const clGhostManager* db = clGhostManager::getInstance();
    const int course = Course();
    m_facePoint = 0;
    if (!db || course == 0) return 0;
    int count = 0;
    for (int level : kLevelOrder) {
        if (FirstFree() < 0) break;
        std::vector<stGhostDefaultPlayerData> list =
            db->getDefaultPlayerDataList(enGameCourseId(course), level, kDefaultList);
        // Looks only at the first row of each level, with no random draw, so the choice is
        // repeatable.
        if (list.empty() || SearchExtract(list.front())) continue;
        if (SetExtract(list.front(), kLifeNone)) ++count;
    }
    return count;
}

// Writes the slots' lives back to their sources, so it belongs after an extraction and while the
// same course is still set: non-PIN and built-in records are found by id and course together.
int clGhost::SetLifeExtract() {
    clGhostManager* db = clGhostManager::getInstance();
    const int course = Course();
    if (!db) return 0;
    int updated = 0;
    for (const stGhostExtract& e : m_extract) {
        if (e.IsFree() || e.m_life <= 0) continue;
        const uint8_t life = static_cast<uint8_t>(e.m_life);
        if (e.m_db == GHOST_DB_PIN) {
            stGhostPinPlayerData& r = m_tmp[0];
            // The slot holds only the id, so the record is loaded afresh; one that is no longer
            // found is passed over and not counted.
            if (!db->searchById(e.m_id, r)) continue;
            r.m_life_time = life;
            SavePin(*db, r);
        } else if (e.m_db == GHOST_DB_NON_PIN) {
            stGhostNonPinPlayerData r;
            if (course == 0 || !db->searchById(e.m_id, enGameCourseId(course), r)) continue;
            r.m_life_time = life;
            SaveNonPin(*db, r, course);
        } else if (e.m_db == GHOST_DB_DEFAULT) {
            if (course == 0) continue;
            db->setDefaultLife(life, e.m_id, enGameCourseId(course));
        } else {
            continue;
        }
        ++updated;
    }
    return updated;
}
