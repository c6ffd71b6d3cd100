// The skill-balanced opponent choice: pools of the human players' course mates
// and the courses' last players, then the three databases, picked so that
// the levels 1..8 are covered around the humans and then over the whole range.
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/ghost/Ghost.h"
#include "game/ghost/GhostChoice.h"
#include "game/ghost/GhostIdNet.h"
#include "network/Net.h"

using namespace nsGhostChoice;

namespace {

constexpr float kOwnWeight = 1.1f;          // per human or opponent at the level
constexpr float kNeighbourWeight = 0.499f;  // per one at a neighbour level
constexpr float kCovered = 0.9f;            // one at the level, or one on each side
// The most records taken from a database for one attempt at a level.
constexpr int kDatabaseList = 7;

// A nearest entry has room for both kinds of record; m_pin tells which of the two is valid.
const clGhostId& IdOf(const stGhostNearest& n) {
    return n.m_pin ? n.m_pinData.GetId() : n.m_nonPinData.GetId();
}

}  // namespace

// A record can be raced against only if its photo is active, its photo file opens while the camera
// is in use, and its trail for this course opens. A PIN player has one photo for all courses,
// hence course 0.
bool clGhost::CheckUsable(const stGhostPinPlayerData& r, int course) {
    if (!PhotoActive(r)) return false;
    if (CameraInUse() && !SaveFileOpens(nsGhostData::GetPhotoFileName(r.GetId(), 0))) return false;
    return SaveFileOpens(nsGhostData::GetTrailFileName(r.GetId(), course));
}

// As for PIN players, except that a guest's photo belongs to the course.
bool clGhost::CheckUsable(const stGhostNonPinPlayerData& r, int course) {
    if (!PhotoActive(r)) return false;
    if (CameraInUse() && !SaveFileOpens(nsGhostData::GetPhotoFileName(r.GetId(), course))) return false;
    return SaveFileOpens(nsGhostData::GetTrailFileName(r.GetId(), course));
}

// Default players need no photo check. Their trail path comes from trail number, course and skill,
// and the file is opened only to see that it is there.
bool clGhost::CheckUsable(const stGhostDefaultPlayerData& r, int course) {
    const std::string path = nsGhostData::GetTrailFileName(r.m_trail_no, course, int8_t(r.m_trail.m_skill));
    if (path.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

int clGhost::FirstFree() const {
    for (int k = 0; k < EXTRACT_NUM; ++k)
        if (m_extract[k].IsFree()) return k;
    return -1;
}

// Sets what the three kinds of record have in common. Paths, PIN, star and frame differ by kind
// and are left to the SetOption() overloads. The caller passes the custom data of the car being
// driven.
void clGhost::FillSlot(stGhostExtract& e, const clGhostId& id, int skill, int car,
                       const stGhostCustom& custom, enGhostDB db, enGhostType type) {
    e.m_pcb = static_cast<uint8_t>(Own());
    e.m_skill = static_cast<int8_t>(skill);
    e.m_car = car;
    e.m_db = db;
    e.m_type = type;
    e.m_id = id;
    e.m_count = custom.m_count;
    e.m_dress = custom.m_dress;
    e.m_progress = custom.m_progress;
}

// A skill of 0 marks a pool entry as empty, in m_mates as well as in m_nearest. This has to run
// before the Load functions, which look for such entries and leave untouched slots as they are.
void clGhost::InitOptionAll() {
    for (int i = 0; i < PLAYER_NUM; ++i) {
        m_player[i].m_used = false;
        m_player[i].m_id = clGhostId();
        m_player[i].m_data.Init();
    }
    for (int i = 0; i < MATES_NUM; ++i) {
        m_mates[i].m_skill = 0;
        m_mates[i].m_vip = false;
        m_mates[i].m_data.Init();
    }
    for (int i = 0; i < NEAREST_NUM; ++i) {
        m_nearest[i].m_skill = 0;
        m_nearest[i].m_pin = false;
        m_nearest[i].m_pinData.Init();
        m_nearest[i].m_nonPinData.Init();
    }
    for (stGhostSkill& s : m_skill) s = stGhostSkill();
}

bool clGhost::InMates(const clGhostId& id) const { return SearchMate(id) >= 0; }
bool clGhost::InNearestPin(const clGhostId& id) const { return SearchNearest(id) >= 0; }

// Emptied entries keep their old record, so the skill is tested before the id; otherwise a used-up
// mate would still be found.
int clGhost::SearchMate(const clGhostId& id) const {
    for (int i = 0; i < MATES_NUM; ++i)
        if (m_mates[i].m_skill > 0 && m_mates[i].m_data.GetId() == id) return i;
    return -1;
}

// Finds PIN players only. A guest among the nearest is not found here and so not removed through
// DellOptionMateAndNearest() either.
int clGhost::SearchNearest(const clGhostId& id) const {
    for (int i = 0; i < NEAREST_NUM; ++i)
        if (m_nearest[i].m_skill > 0 && m_nearest[i].m_pin && m_nearest[i].m_pinData.GetId() == id) return i;
    return -1;
}

// Takes the player out of both pools by setting the skill to 0; true if either held the id.
bool clGhost::DellOptionMateAndNearest(const clGhostId& id) {
    const int mate = SearchMate(id);
    if (mate >= 0) m_mates[mate].m_skill = 0;
    const int near = SearchNearest(id);
    if (near >= 0) m_nearest[near].m_skill = 0;
    return near >= 0 || mate >= 0;
}

void clGhost::RemoveFromPools(const clGhostId& id) { DellOptionMateAndNearest(id); }

// Fills one slot per board with the last player of the current course: this board's from its own
// database, the others' from the network. The network supplies only an id and a date, so the
// record itself must also be in the local database. Returns the number of slots filled.
int clGhost::LoadOptionNearest() {
    const int course = Course();
    if (CourseRaced(course)) return 0;
    clGhostManager* db = clGhostManager::getInstance();
    if (!db) return 0;
    const clNet* net = clNet::getInstance();
    const int own = Own();
    int count = 0;
    for (int i = 0; i < NEAREST_NUM; ++i) {
        clGhostId id;
        bool pin = false;
        clDateTime date;
        const bool self = i == own;
        if (self) {
            stGhostLastPlayData last;
            if (!db->searchByCourse(enGameCourseId(course), last)) continue;
            id = last.m_id;
            pin = last.m_is_player != 0;
        } else {
            if (!net || !net->isFound(i) || !net->getNearPinUse(i, course - 1)) continue;
            id = FromNetGhostId(net->getNearPinId(i, course - 1));
            pin = net->getNearPinPpd(i, course - 1);
            date = net->getNearPinDate(i, course - 1);
        }
        // Two boards may report the same PIN player; the first one keeps the place.
        if (InNearestPin(id)) continue;
        stGhostNearest& n = m_nearest[i];
        int skill = 0;
        bool usable = false;
        if (pin) {
            // The record is read straight into the slot. Its skill is still 0 at this point, so a
            // slot rejected by one of the following tests stays empty although its record was
            // overwritten.
            if (!db->searchById(id, n.m_pinData)) continue;
            // For another board's player the local copy must carry the same play date as the one
            // reported; otherwise the two describe different plays. The board's own entry comes
            // from the local database and needs no such test.
            if (!self && !SameDate(n.m_pinData.m_history.m_date, date)) continue;
            usable = CheckUsable(n.m_pinData, course);
            skill = Skill(n.m_pinData, course);
        } else {
            if (!db->searchById(id, enGameCourseId(course), n.m_nonPinData)) continue;
            if (!self && !SameDate(n.m_nonPinData.m_history.m_date, date)) continue;
            usable = CheckUsable(n.m_nonPinData, course);
            skill = Skill(n.m_nonPinData, course);
        }
        if (!usable) continue;
        n.m_skill = static_cast<int8_t>(skill);
        n.m_pin = pin;
        ++count;
    }
    return count;
}

// Fetches the records of the players marked as used. One that cannot be found loses the mark, so
// the later steps can rely on m_data wherever m_used is set.
int clGhost::LoadOptionPlayer() {
    clGhostManager* db = clGhostManager::getInstance();
    int used = 0;
    for (int i = 0; i < PLAYER_NUM; ++i) {
        stGhostPlayer& p = m_player[i];
        if (!p.m_used) continue;
        if (!db || !db->searchById(p.m_id, p.m_data))
            p.m_used = false;
        else
            ++used;
    }
    return used;
}

// Gathers the mates of all human players from their lists for all four courses, while skill and
// usability are judged for the current course. The course is the outer loop, so each player's
// mates for one course are considered before the next course, and no single player fills the pool
// first. Ends early when the pool is full.
int clGhost::LoadOptionMate() {
    clGhostManager* db = clGhostManager::getInstance();
    if (!db) return 0;
    const int course = Course();
    int added = 0;
    for (int c = 0; c < 4; ++c)
        for (int j = 0; j < PLAYER_NUM; ++j) {
            if (!m_player[j].m_used) continue;
            for (int m = 0; m < stGhostPinPlayerData::COURSE_MATE_NUM; ++m) {
                const stGhostMate& mate = m_player[j].m_data.m_course_mate[c][m];
                if (mate.m_count == 0u) continue;
                const clGhostId id = mate.m_id;
                if (InMates(id)) continue;
                int slot = -1;
                for (int e = 0; e < MATES_NUM && slot < 0; ++e)
                    if (m_mates[e].m_skill == 0) slot = e;
                if (slot < 0) return added;
                stGhostMates& entry = m_mates[slot];
                // A failed test leaves the skill at 0, so the next mate reuses the same entry.
                if (!db->searchById(id, entry.m_data) || !CheckUsable(entry.m_data, course)) continue;
                entry.m_skill = static_cast<int8_t>(Skill(entry.m_data, course));
                entry.m_vip = false;
                const int near = SearchNearest(id);
                // A mate who is also one of the nearest players becomes a VIP and leaves the
                // nearest pool, so that he is offered once only. This is why the nearest pool is
                // loaded first.
                if (near >= 0) {
                    entry.m_vip = true;
                    m_nearest[near].m_skill = 0;
                }
                ++added;
            }
        }
    return added;
}

void clGhost::NoteSkill(int s) {
    if (s < 1 || s > 8) return;
    m_skill[s].m_count += 1;
    m_skill[s].m_weight += kOwnWeight;
    m_skill[s - 1].m_weight += kNeighbourWeight;
    m_skill[s + 1].m_weight += kNeighbourWeight;
}

bool clGhost::SetOptionSkill(int level) {
    if (level < 1 || level > 8) return false;
    NoteSkill(level);
    return true;
}

// m_norm marks a human's level that still wants an opponent. The wish is met once two racers stand
// at the level or next to it: a human at 4 and an opponent at 5 give level 4 a sum of 2. Opponents
// at 3 and 5 would do as well.
void clGhost::ClearNorm() {
    for (int k = 1; k <= 8; ++k)
        if (m_skill[k - 1].m_count + m_skill[k].m_count + m_skill[k + 1].m_count >= 2)
            m_skill[k].m_norm = false;
}

int clGhost::CheckOptionNorm() {
    int r = 0;
    for (int k = 1; k <= 8; ++k) {
        if (m_skill[k - 1].m_count + m_skill[k].m_count + m_skill[k + 1].m_count >= 2) {
            m_skill[k].m_norm = false;
            r = 1;
        } else if (m_skill[k].m_norm) {
            ++r;
        }
    }
    return r;
}

// Enters the human players into the level table and marks their levels as wanting an opponent.
// Humans at neighbouring levels already serve each other: with players at 4 and 5 both sums are 2
// and both marks are cleared at once.
int clGhost::SetOptionSkillAndNorm() {
    const int course = Course();
    for (int i = 0; i < PLAYER_NUM; ++i) {
        if (!m_player[i].m_used) continue;
        const int s = Skill(m_player[i].m_data, course);
        if (s < 1 || s > 8) continue;
        NoteSkill(s);
        m_skill[s].m_norm = true;
    }
    return CheckOptionNorm();
}

int clGhost::GetOptionNorm() const {
    int n = 0;
    for (int k = 1; k <= 8; ++k)
        if (m_skill[k].m_norm) ++n;
    return n;
}

// True when no level is below 0.9. One neighbour alone, 0.499, is too little, but one on each side
// gives 0.998. Racers at 1, 3, 5 and 7 leave level 8 at 0.499; one more at 8 completes the range.
bool clGhost::CheckOptionSkill() const {
    for (int k = 1; k <= 8; ++k)
        if (m_skill[k].m_weight < kCovered) return false;
    return true;
}

// Returns the level with the smallest weight, the higher one on a tie because the comparison is
// strict. With a single racer at 8, levels 6 to 1 all weigh 0 and the answer is 6; with no racers
// it is 8.
int clGhost::GetOptionLaxSkill() const {
    int best = 8;
    for (int k = 7; k >= 1; --k)
        if (m_skill[k].m_weight < m_skill[best].m_weight) best = k;
    return best;
}

// Puts a PIN player into the first free slot. Both reasons for refusal are tested before anything
// is written, so false leaves slots and level table as they were.
bool clGhost::SetOption(stGhostPinPlayerData& r, enGhostDB db, enGhostType type) {
    const int k = FirstFree();
    const int car = int8_t(r.m_history.m_car);
    if (k < 0 || !CarOk(car)) return false;
    const int course = Course();
    SetEntryFrame(k, r.m_photo.m_camera_frame);
    stGhostExtract& e = m_extract[k];
    // The car number starts at 1 and the custom array at 0, so CarOk() must have passed before
    // this index is formed.
    FillSlot(e, r.GetId(), Skill(r, course), car, r.m_custom[car - 1], db, type);
    stGhostExtract::SetPath(e.m_trail, nsGhostData::GetTrailFileName(r.GetId(), course));
    stGhostExtract::SetPath(e.m_photo, nsGhostData::GetPhotoFileName(r.GetId(), 0));
    for (int i = 0; i < 12; ++i) e.m_pin[i] = int8_t(r.m_pin[i]);
    e.m_star = r.m_star;
    e.m_frame = r.m_photo.m_camera_frame;
    // The new racer is counted before the wishes are checked, as he may be the one who meets them.
    // Removing him from the pools comes last: r may itself be a pool entry, and the removal clears
    // only its skill, not its record.
    NoteSkill(e.m_skill);
    ClearNorm();
    RemoveFromPools(r.GetId());
    return true;
}

// The guest form: the custom data is a single set instead of one per car, and the photo name takes
// the course.
bool clGhost::SetOption(stGhostNonPinPlayerData& r, enGhostDB db, enGhostType type) {
    const int k = FirstFree();
    const int car = int8_t(r.m_history.m_car);
    if (k < 0 || !CarOk(car)) return false;
    const int course = Course();
    SetEntryFrame(k, r.m_photo.m_camera_frame);
    stGhostExtract& e = m_extract[k];
    FillSlot(e, r.GetId(), Skill(r, course), car, r.m_custom, db, type);
    stGhostExtract::SetPath(e.m_trail, nsGhostData::GetTrailFileName(r.GetId(), course));
    stGhostExtract::SetPath(e.m_photo, nsGhostData::GetPhotoFileName(r.GetId(), course));
    // Fills every digit with -1, the value for no digit, so that no PIN of an earlier occupant
    // remains.
    std::memset(e.m_pin, -1, sizeof e.m_pin);
    e.m_star = r.m_star;
    e.m_frame = r.m_photo.m_camera_frame;
    NoteSkill(e.m_skill);
    ClearNorm();
    RemoveFromPools(r.GetId());
    return true;
}

// A default player has no photo of his own, so the slot gets its face from SetNextDefaultFace().
// The trail is addressed by number and skill instead of by id.
bool clGhost::SetOption(stGhostDefaultPlayerData& r) {
    const int k = FirstFree();
    if (k < 0) return false;
    const int course = Course();
    stGhostExtract& e = m_extract[k];
    const int skill = int8_t(r.m_trail.m_skill);
    FillSlot(e, r.m_header.m_id, skill, int8_t(r.m_history.m_car), r.m_custom, GHOST_DB_DEFAULT,
             GHOST_TYPE_DEFAULT);
    stGhostExtract::SetPath(e.m_trail, nsGhostData::GetTrailFileName(r.m_trail_no, course, skill));
    std::memset(e.m_pin, -1, sizeof e.m_pin);
    e.m_star = 0;
    SetNextDefaultFace(e, k);
    NoteSkill(skill);
    ClearNorm();
    RemoveFromPools(r.m_header.m_id);
    return true;
}

bool clGhost::SetOptionVip(int i) {
    // Someone already chosen is refused, so a player cannot take two slots.
    if (i < 0 || i >= MATES_NUM || SearchExtract(m_mates[i].m_data.GetId())) return false;
    return SetOption(m_mates[i].m_data, GHOST_DB_PIN, GHOST_TYPE_VIP);
}

bool clGhost::SetOptionMate(int i) {
    if (i < 0 || i >= MATES_NUM || SearchExtract(m_mates[i].m_data.GetId())) return false;
    return SetOption(m_mates[i].m_data, GHOST_DB_PIN, GHOST_TYPE_MATE);
}

// The kind of record decides the overload and also which database and type are noted in the slot.
bool clGhost::SetOptionNearest(int i) {
    if (i < 0 || i >= NEAREST_NUM) return false;
    stGhostNearest& n = m_nearest[i];
    if (SearchExtract(IdOf(n))) return false;
    return n.m_pin ? SetOption(n.m_pinData, GHOST_DB_NEAREST_PIN, GHOST_TYPE_NEAREST_PIN)
                   : SetOption(n.m_nonPinData, GHOST_DB_NEAREST_NON_PIN, GHOST_TYPE_NEAREST_NON_PIN);
}

// VIPs and mates share the array m_mates and are told apart by m_vip. An entry with skill 0 is
// empty and fits no window, not even a broad one around level 1, which would otherwise include 0.
bool clGhost::PoolMatch(emPool pool, int i, emWindow window, int s) const {
    int skill;
    if (pool == POOL_NEAREST) {
        skill = m_nearest[i].m_skill;
    } else {
        if (m_mates[i].m_vip != (pool == POOL_VIP)) return false;
        skill = m_mates[i].m_skill;
    }
    if (skill == 0) return false;
    switch (window) {
        case WINDOW_BROAD:
            // Around level 8 the window reaches up to 9, which is accepted for the nearest players
            // but not for VIPs and mates.
            return skill >= s - 1 && skill <= s + 1 && (pool == POOL_NEAREST || skill != 9);
        case WINDOW_PINPOINT:
            return skill == s;
        case WINDOW_ANY:
            return skill > 0;
    }
    return false;
}

// Counts the matching entries, draws one of them and enters it as an opponent. Each repeat empties
// one entry first, so the loop ends at the latest when no match is left. A single match is taken
// without using up a number from Next().
bool clGhost::PickPool(emPool pool, emWindow window, int s) {
    const int size = pool == POOL_NEAREST ? NEAREST_NUM : MATES_NUM;
    for (;;) {
        int count = 0;
        for (int i = 0; i < size; ++i)
            if (PoolMatch(pool, i, window, s)) ++count;
        if (count == 0) return false;
        const int r = count >= 2 ? Next() % count : 0;
        int i = 0;
        // The second condition is reached only for a match, so seen counts matches and not
        // indexes: with matches at 2, 5 and 9 and r = 1 the loop stops at 5. It needs no upper
        // bound because r is below the number of matches just counted.
        for (int seen = 0;; ++i)
            if (PoolMatch(pool, i, window, s) && seen++ == r) break;
        // A candidate already racing is consumed and the draw repeated.
        const clGhostId id = pool == POOL_NEAREST ? IdOf(m_nearest[i]) : m_mates[i].m_data.GetId();
        int8_t& skill = pool == POOL_NEAREST ? m_nearest[i].m_skill : m_mates[i].m_skill;
        if (SearchExtract(id)) {
            skill = 0;
            continue;
        }
        bool ok;
        if (pool == POOL_VIP)
            ok = SetOption(m_mates[i].m_data, GHOST_DB_PIN, GHOST_TYPE_VIP);
        else if (pool == POOL_MATE)
            ok = SetOption(m_mates[i].m_data, GHOST_DB_PIN, GHOST_TYPE_MATE);
        else if (m_nearest[i].m_pin)
            ok = SetOption(m_nearest[i].m_pinData, GHOST_DB_NEAREST_PIN, GHOST_TYPE_NEAREST_PIN);
        else
            ok = SetOption(m_nearest[i].m_nonPinData, GHOST_DB_NEAREST_NON_PIN, GHOST_TYPE_NEAREST_NON_PIN);
        if (!ok) return false;
        // SetOption() has already emptied the entry of a PIN player, but a nearest guest is not
        // found by that removal, so the entry is emptied here for every pool.
        skill = 0;
        return true;
    }
}

bool clGhost::GetOptionVipSkillBroadArea(char s) { return PickPool(POOL_VIP, WINDOW_BROAD, s); }
bool clGhost::GetOptionMateSkillBroadArea(char s) { return PickPool(POOL_MATE, WINDOW_BROAD, s); }
bool clGhost::GetOptionNearestSkillBroadArea(char s) { return PickPool(POOL_NEAREST, WINDOW_BROAD, s); }
bool clGhost::GetOptionVipSkillPinpoint(char s) { return PickPool(POOL_VIP, WINDOW_PINPOINT, s); }
bool clGhost::GetOptionMateSkillPinpoint(char s) { return PickPool(POOL_MATE, WINDOW_PINPOINT, s); }
bool clGhost::GetOptionNearestSkillPinpoint(char s) { return PickPool(POOL_NEAREST, WINDOW_PINPOINT, s); }
// The level is ignored for this window, so 0 is passed merely to fill the parameter.
bool clGhost::GetOptionVipSkillDesregard() { return PickPool(POOL_VIP, WINDOW_ANY, 0); }
bool clGhost::GetOptionMateSkillDesregard() { return PickPool(POOL_MATE, WINDOW_ANY, 0); }
bool clGhost::GetOptionNearestSkillDesregard() { return PickPool(POOL_NEAREST, WINDOW_ANY, 0); }

namespace {

// Up to n attempts over a list of n, each on an untried index drawn from the chooser.
template <class Rec, class Try>
bool WalkDrawn(clGhost& ghost, std::vector<Rec>& list, Try tryOne) {
    const int n = static_cast<int>(list.size());
    std::vector<char> tried(static_cast<size_t>(n), 0);
    for (int attempt = 0; attempt < n; ++attempt) {
        int e = n >= 2 ? ghost.Next() % n : 0;
        // If the drawn index was tried before, moves on to the next untried one, wrapping at the
        // end: with n = 4, a draw of 2 and entries 2 and 3 tried, it lands on 0. Fewer than n
        // entries are tried when an attempt starts, so one is always found and each record gets
        // its turn once.
        for (int step = 0; step < n && tried[static_cast<size_t>(e)]; ++step) e = (e + 1) % n;
        tried[static_cast<size_t>(e)] = 1;
        if (tryOne(list[static_cast<size_t>(e)])) return true;
    }
    return false;
}

}  // namespace

bool clGhost::GetOptionPinPlayerDB(char s) {
    const clGhostManager* db = clGhostManager::getInstance();
    if (!db) return false;
    const int course = Course();
    std::vector<stGhostPinPlayerData> list =
        db->getPinPlayerMatchSkillRandomDataList(enGameCourseId(course), s, kDatabaseList);
    return WalkDrawn(*this, list, [&](stGhostPinPlayerData& r) {
        const clGhostId& id = r.GetId();
        // Members of the two pools are passed over because they are offered through PickPool(),
        // where they are entered under their own type.
        if (InMates(id) || InNearestPin(id) || SearchExtract(id) || !CheckUsable(r, course)) return false;
        return SetOption(r, GHOST_DB_PIN, GHOST_TYPE_PIN_DB);
    });
}

bool clGhost::GetOptionNonPinDB(char s) {
    const clGhostManager* db = clGhostManager::getInstance();
    if (!db) return false;
    const int course = Course();
    std::vector<stGhostNonPinPlayerData> list =
        db->getNonPinPlayerMatchSkillRandomDataList(enGameCourseId(course), s, kDatabaseList);
    return WalkDrawn(*this, list, [&](stGhostNonPinPlayerData& r) {
        if (SearchExtract(r.GetId()) || !CheckUsable(r, course)) return false;
        return SetOption(r, GHOST_DB_NON_PIN, GHOST_TYPE_NON_PIN_DB);
    });
}

bool clGhost::GetOptionDefaultDB(char s) {
    const clGhostManager* db = clGhostManager::getInstance();
    if (!db) return false;
    const int course = Course();
    std::vector<stGhostDefaultPlayerData> list =
        db->getDefaultPlayerMatchSkillRandomDataList(enGameCourseId(course), s, kDatabaseList);
    return WalkDrawn(*this, list, [&](stGhostDefaultPlayerData& r) {
        // The search for a duplicate is made with the skill level here, not with the id as for the
        // other two kinds.
        if (SearchExtract(int8_t(r.m_trail.m_skill)) || !CheckUsable(r, course)) return false;
        return SetOption(r);
    });
}

void clGhost::OptionSingle() { Option(false); }
void clGhost::OptionBattle() { Option(true); }

// Builds the whole field in steps of falling preference: friends near the humans' levels, then
// whoever suits the least covered level, then default players by force. The pools and the level
// table carry the state between the steps, so their order matters. friends starts at 1 for this
// board's player and counts other humans, VIPs and mates, but not the nearest players.
void clGhost::Option(bool battle) {
    clGame* game = clGame::getInstance();
    Init();
    InitOptionAll();
    LoadOptionNearest();

    const int own = Own();
    int friends = 1;
    bool players = false;
    if (!battle) {
        // Without PIN data no human level is known: the mate pool and the wishes stay empty, and
        // the field is built from the remaining sources.
        if (game && game->CheckPinPlayerData() && own >= 0 && own < PLAYER_NUM) {
            m_player[own].m_used = true;
            m_player[own].m_id = game->GetPinPlayerData().GetId();
            players = true;
        }
    } else {
        players = true;
        clGhostManager* db = clGhostManager::getInstance();
        for (int i = 0; game && i < PLAYER_NUM; ++i) {
            // One bit per board: the value 5 means that boards 0 and 2 take part.
            if (!((game->m_battlePcbBits >> i) & 1)) continue;
            if (i != own) ++friends;
            // A human without a record still counts as a friend above, but is not marked as used
            // and so brings neither mates nor a level.
            if (db && db->searchByPin(clGame::GetStGamePlayerPinCode(&game->m_player[i]), m_tmp[1])) {
                m_player[i].m_used = true;
                m_player[i].m_id = m_tmp[1].GetId();
            }
        }
    }
    if (players) {
        // The order is fixed: the mates are read from the records loaded first, and the levels are
        // taken only from players whose record was found.
        LoadOptionPlayer();
        LoadOptionMate();
        SetOptionSkillAndNorm();
    }

    // VIPs near the humans' levels.
    for (int k = 1; k <= 8; ++k)
        if (m_skill[k].m_norm && GetOptionVipSkillBroadArea(static_cast<char>(k))) ++friends;

    // Mates and nearest players in turn for the levels still wanting one.
    if (GetOptionNorm() > 0) {
        // The turn passes to the other pool only when the pool whose turn it is delivers. If it
        // has nobody, the other one steps in and the turn stays.
        bool mateTurn = true;
        for (int k = 1; k <= 8; ++k) {
            // Read afresh for each level, since a pick for one level may also have met the wish of
            // the next.
            if (!m_skill[k].m_norm) continue;
            const char s = static_cast<char>(k);
            if (mateTurn) {
                if (GetOptionMateSkillBroadArea(s)) {
                    ++friends;
                    mateTurn = false;
                } else {
                    GetOptionNearestSkillBroadArea(s);
                }
            } else {
                if (GetOptionNearestSkillBroadArea(s))
                    mateTurn = true;
                else if (GetOptionMateSkillBroadArea(s))
                    ++friends;
            }
        }
    }

    // The rest at the least covered levels; the last one a friend of any
    // level while the field is covered and short of friends.
    const int rest = GetExtractFree();
    // The number of passes is fixed beforehand and each fills one slot at most. A pass that finds
    // nobody leaves its slot open for the forced fill at the end.
    for (int i = 0; i < rest; ++i) {
        if (i == rest - 1 && friends < 4 && CheckOptionSkill() &&
            (GetOptionVipSkillDesregard() || GetOptionMateSkillDesregard() ||
             GetOptionNearestSkillDesregard()))
            continue;
        // Worked out anew in each pass, because every pick changes the weights. A level for which
        // nobody was found keeps its weight and is tried again.
        const char s = static_cast<char>(GetOptionLaxSkill());
        if (GetOptionVipSkillPinpoint(s) || GetOptionMateSkillPinpoint(s)) {
            ++friends;
            continue;
        }
        // The sources are asked from left to right and the first success ends the chain, so
        // default players are used only when no recorded player of this level is to be had.
        if (GetOptionNearestSkillPinpoint(s) || GetOptionPinPlayerDB(s) || GetOptionNonPinDB(s)) continue;
        GetOptionDefaultDB(s);
    }

    // Slots still open at this point found no opponent at the wanted levels.
    if (GetExtractFree() > 0) ExtractCommonCoercionDefaultDB(EXTRACT_NUM);
}
