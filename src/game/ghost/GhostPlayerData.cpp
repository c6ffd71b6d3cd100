/*
 * Packs, stores and updates the records of ghost players: one kind for players with a PIN, one for
 * guests, and one for the last play. Records are written to disk as raw bytes, and a PIN or guest
 * file is accepted only after its first 16 bytes pass a check. For merge judging, id, date and PIN
 * digits are squeezed into a bit string that can also rebuild a record. PIN records also keep a
 * general mate list and a list per course, where an empty slot holds a default id. Dummy ids in
 * both are swapped for real ones through the ghost manager, and dummies are the first to give way
 * when a list is full.
 */
#include "game/ghost/GhostPlayerData.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "common/FileSaveSystem.h"
#include "game/ghost/GhostData.h"
#include "game/ghost/GhostManager.h"

// --- dates ---

clDateTime stGhostDate::get() const {
    clDateTime t = clDateTime::noDate();
    clDateTime::fromStored(m_bytes, &t);
    return t;
}

void stGhostDate::set(const clDateTime& t) { t.toStored(m_bytes); }

// An undated value maps to the smallest 64-bit number, so it sorts before every real date and
// counts as the oldest wherever keys are compared.
int64_t stGhostDate::key() const {
    const clDateTime t = get();
    return t.isNoDate() ? INT64_MIN : t.getTimeCount();
}

void stGhostDress::set(int color, int aero, int fin, int wing, int bonnet, int vinyl, int wheel) {
    // Each value is cut to its field width, not clamped, so a color of 16 becomes 0. The seven
    // fields fill bits 0 to 26; with every argument 1 the packed value is 0x422491.
    const uint32_t v = (uint32_t(color) & 0xF) | (uint32_t(aero) & 0x7) << 4 | (uint32_t(fin) & 0x7) << 7 |
                       (uint32_t(wing) & 0x7) << 10 | (uint32_t(bonnet) & 0xF) << 13 |
                       (uint32_t(vinyl) & 0x1F) << 17 | (uint32_t(wheel) & 0x1F) << 22;
    // The top five bits lie outside the packed fields and keep their old value.
    m_word = (m_word & 0xF8000000u) | v;
}

stGhostMate::stGhostMate() { m_date.set(clDateTime()); }

namespace {

clGhostManager* Manager() { return clGhostManager::getInstance(); }

// The real id of a DMY id: the first PIN record playing under it.
bool RealId(const clGhostId& id, clGhostId* real) {
    // Other id types are refused before the lookup, and a missing manager also gives false, so
    // callers then go on with the id they already had.
    if (id.m_type != clGhostId::DMY) return false;
    clGhostManager* m = Manager();
    return m && m->searchByDummyId(id, *real);
}

// Reads a PIN or guest record file: the header must hold version 1 and the
// expected type; then the whole record is read from the start.
bool LoadRecord(const std::string& path, void* record, unsigned size, int type) {
    // If the file can't be opened, the record stays untouched. A successful load overwrites the
    // whole object with raw bytes, so the member layout is the file format and changing it breaks
    // existing files.
    clFileSaveSystem f(path, std::ios::in | std::ios::binary, true);
    if (!f.isOpen()) return false;
    unsigned char head[16];
    std::memset(head, 0, sizeof head);
    f.read(head, 1, 16);
    // The first 16 bytes hold the file's bytes even when refused.
    std::memcpy(record, head, 16);
    int32_t t;
    std::memcpy(&t, head + 4, 4);
    if (head[0] != 1 || t != type) {
        f.close();
        return false;
    }
    // The check has already consumed 16 bytes, so the position goes back to 0 to make file offsets
    // match record offsets.
    f.seek(0, 0);
    f.read(record, 1, size);
    f.close();
    return true;
}

bool WriteRecord(const std::string& path, const void* record, unsigned size) {
    clFileSaveSystem f(path, std::ios::out | std::ios::binary, true);
    if (!f.isOpen()) return false;
    f.write(record, size, 1);
    f.close();
    return true;
}

void InitCustom(stGhostCustom& c) {
    c.m_count = 0;
    c.m_progress = 0;
    c.m_dress.set(1, 1, 1, 1, 1, 1, 1);
}

void InitTrail(stGhostTrail& t) {
    t.m_skill = 0;
    t.m_valid = 0;
    t.m_time = 0.0f;
}

void InitHistoryPlay(stGhostHistory& h) {
    h.m_car = 1;
    h.m_count = 0;
    h.m_check = 0;
}

void InitPhoto(stGhostPhoto& p) {
    p.m_active = 0;
    p.m_make = 0;
    p.m_camera_frame = 0;
}

// --- judge data ---

void PutIdDate(stMergeJudgeData& out, clGhostId& id, stGhostDate& date) {
    uint8_t* b = out.m_bits;
    // The id is clamped first, so that the packed fields and the record agree
    // even for a number from a damaged file.
    const int32_t type = std::min<int32_t>(std::max<int32_t>(id.m_type, 0), 6);
    id = clGhostId(clGhostId::emGhostType(type), int(id.m_number), int(id.m_pcbid));
    nsMergeJudge::Put(b, 0, 3, uint32_t(type));
    nsMergeJudge::Put(b, 3, 20, id.m_number);
    nsMergeJudge::Put(b, 23, 31, id.m_pcbid);
    const clDateTime t = date.get();
    auto clampi = [](int64_t v, int lo, int hi) { return int(v < lo ? lo : (v > hi ? hi : v)); };
    // Only the last two digits of the year are kept, with 11 as the lowest: 2024 is stored as 24,
    // while 2005 gives 5, is raised to 11 and comes back as 2011.
    const int year = clampi(t.getYear() % 100, 11, 99), month = clampi(t.getMonth(), 1, 12),
              day = clampi(t.getDay(), 1, 31), hour = clampi(t.getHour(), 0, 23),
              minute = clampi(t.getMinute(), 0, 59), second = clampi(t.getSecond(), 0, 59);
    nsMergeJudge::Put(b, 54, 7, uint32_t(year));
    nsMergeJudge::Put(b, 61, 4, uint32_t(month));
    nsMergeJudge::Put(b, 65, 5, uint32_t(day));
    nsMergeJudge::Put(b, 70, 5, uint32_t(hour));
    nsMergeJudge::Put(b, 75, 6, uint32_t(minute));
    nsMergeJudge::Put(b, 81, 6, uint32_t(second));
    // The date is rebuilt from the packed values, so the record holds the same date that unpacking
    // these bits would give.
    date.set(clDateTime(2000 + year, month, day, hour, minute, second, 0, 0));
}

// Zeroes the bits above `end` in the last byte written.
void ClearTail(stMergeJudgeData& out, int end) {
    // For an end of 135, byte 16 is masked with 0x7F, which keeps bits 128 to 134. When the end is
    // a multiple of 8 there is no partly used byte to clean.
    if (end % 8) out.m_bits[end / 8] &= uint8_t((1u << (end % 8)) - 1);
}

// Mirrors the layout of PutIdDate, so offsets and widths must change in both together. Values are
// clamped again because a field can hold more than its legal range: four month bits reach 15, and
// 20 number bits reach 1048575.
void GetIdDate(const stMergeJudgeData& in, clGhostId& id, stGhostDate& date) {
    const uint8_t* b = in.m_bits;
    const uint32_t type = std::min<uint32_t>(nsMergeJudge::Get(b, 0, 3), 6);
    const uint32_t number = std::min<uint32_t>(nsMergeJudge::Get(b, 3, 20), 999999);
    const uint32_t pcb = nsMergeJudge::Get(b, 23, 31);
    id = clGhostId(clGhostId::emGhostType(type), int(number), int(pcb));
    auto clampu = [](uint32_t v, uint32_t lo, uint32_t hi) { return int(v < lo ? lo : (v > hi ? hi : v)); };
    date.set(clDateTime(
        2000 + clampu(nsMergeJudge::Get(b, 54, 7), 11, 99), clampu(nsMergeJudge::Get(b, 61, 4), 1, 12),
        clampu(nsMergeJudge::Get(b, 65, 5), 1, 31), clampu(nsMergeJudge::Get(b, 70, 5), 0, 23),
        clampu(nsMergeJudge::Get(b, 75, 6), 0, 59), clampu(nsMergeJudge::Get(b, 81, 6), 0, 59), 0, 0));
}

}  // namespace

// Stores the lowest bit first and may cross byte borders: a 20-bit field at bit 3 starts at bit 3
// of byte 0 and ends at bit 6 of byte 2. Zero bits are cleared explicitly, so old buffer contents
// don't leak into the field. Value bits above the width are ignored.
void nsMergeJudge::Put(uint8_t* bits, int first, int width, uint32_t value) {
    for (int i = 0; i < width; ++i) {
        const int n = first + i;
        const uint8_t mask = uint8_t(1u << (n % 8));
        if ((value >> i) & 1u)
            bits[n / 8] |= mask;
        else
            bits[n / 8] &= uint8_t(~mask);
    }
}

// Reads a field in the same bit order as Put. The result is 32 bits wide, so the width must not
// exceed 32.
uint32_t nsMergeJudge::Get(const uint8_t* bits, int first, int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) {
        const int n = first + i;
        if ((bits[n / 8] >> (n % 8)) & 1u) v |= 1u << i;
    }
    return v;
}

// --- PIN record ---

stGhostPinPlayerData::stGhostPinPlayerData() {
    m_history.m_date.set(clDateTime());
    // All course mates get one copied date, so they start out exactly equal to the history date.
    for (auto& course : m_course_mate)
        for (stGhostMate& m : course) m.m_date = m_history.m_date;
}

stGhostPinPlayerData::stGhostPinPlayerData(const stMergeJudgeData& judge) : stGhostPinPlayerData() {
    Init(judge);
}

// Resets play data but leaves the header id, the PIN digits, the history date and the course
// mates' dates as they are. The judge overload relies on this and fills in id, history date and
// PIN afterwards.
void stGhostPinPlayerData::Init() {
    m_header.m_version = 1;
    InitHistoryPlay(m_history);
    InitPhoto(m_photo);
    for (stGhostCustom& c : m_custom) InitCustom(c);
    for (stGhostTrail& t : m_trail) InitTrail(t);
    for (auto& course : m_course_mate)
        for (stGhostMate& m : course) {
            m.m_count = 0;
            m.m_id = clGhostId();
            m.m_life_time = 0;
        }
    for (clGhostId& m : m_mate) m = clGhostId();
    m_star = 0;
}

void stGhostPinPlayerData::Init(const stMergeJudgeData& judge) {
    Init();
    GetIdDate(judge, m_header.m_id, m_history.m_date);
    for (int i = 0; i < 12; ++i) {
        // Digits are stored one higher so that -1 fits in an unsigned field: code 0 becomes -1,
        // code 8 becomes 7, and codes 11 to 15 are cut to 10, which becomes 9.
        const int code = int(std::min<uint32_t>(nsMergeJudge::Get(judge.m_bits, 87 + 4 * i, 4), 10));
        m_pin[i] = int8_t(code - 1);
    }
}

bool stGhostPinPlayerData::IsSelfPin(const tdPinCode& pin) const {
    // Both sides are narrowed to signed 8 bits, so -1 and 255 count as the same digit.
    for (int i = 0; i < 12; ++i)
        if (int8_t(m_pin[i]) != int8_t(pin[i])) return false;
    return true;
}

bool stGhostPinPlayerData::Load(const std::string& path) {
    return LoadRecord(path, this, sizeof *this, clGhostId::PPL);
}

bool stGhostPinPlayerData::Save(std::string stem) const {
    // An empty stem selects the name derived from the id; a given stem replaces only the file
    // name, not the folder or extension.
    if (stem.empty()) stem = m_header.m_id.getFileName();
    return WriteRecord("ghost/player/pinplayer/" + stem + ".gst", this, sizeof *this);
}

// Appends six names without clearing the list: one photo, the trails numbered 1 to 4 and one
// ghost. A null list is ignored.
void stGhostPinPlayerData::GetRemoveList(std::vector<std::string>* list) const {
    if (!list) return;
    list->push_back(nsGhostData::GetPhotoFileName(m_header.m_id, 0));
    for (int c = 1; c <= 4; ++c) list->push_back(nsGhostData::GetTrailFileName(m_header.m_id, c));
    list->push_back(nsGhostData::GetGhostFileName(m_header.m_id, 0));
}

void stGhostPinPlayerData::Remove() const {
    std::vector<std::string> names;
    GetRemoveList(&names);
    for (const std::string& n : names) clFileSaveSystem::remove(n);
}

void stGhostPinPlayerData::GetMergeJudgeData(stMergeJudgeData& out) {
    PutIdDate(out, m_header.m_id, m_history.m_date);
    for (int i = 0; i < 12; ++i) {
        // Takes 4 bits per digit from bit 87 to bit 134, the reverse of the judge Init. The digit
        // at index 2 with value 7 is written as 8 into bits 95 to 98.
        const int v = int(int8_t(m_pin[i])) + 1;
        nsMergeJudge::Put(out.m_bits, 87 + 4 * i, 4, uint32_t(v < 0 ? 0 : (v > 10 ? 10 : v)));
    }
    ClearTail(out, 135);
}

// --- mates ---

bool stGhostPinPlayerData::HasMate(const clGhostId& id) const {
    // A default id marks a free slot, so without this test a blank id would be reported as a mate
    // whenever the list has room.
    if (id == clGhostId()) return false;
    for (const clGhostId& m : m_mate)
        if (m == id) return true;
    return false;
}

int stGhostPinPlayerData::GetDummyMateIndex() const {
    for (int i = 0; i < MATE_NUM; ++i)
        if (m_mate[i].m_type == clGhostId::DMY) return i;
    return -1;
}

void stGhostPinPlayerData::GetOldDummyMateIndex(std::vector<int>* out, int n) const {
    if (!out || n <= 0) return;
    std::vector<int> slots;
    for (int i = 0; i < MATE_NUM; ++i)
        if (m_mate[i].m_type == clGhostId::DMY) slots.push_back(i);
    // The lowest dummy number counts as the oldest, and ties keep slot order. If slots 2, 5 and 7
    // hold dummies 40, 12 and 33 and n is 2, the result is 5 then 7.
    std::stable_sort(slots.begin(), slots.end(),
                     [this](int a, int b) { return m_mate[a].m_number < m_mate[b].m_number; });
    slots.resize(std::min<size_t>(slots.size(), size_t(n)));
    *out = slots;
}

int stGhostPinPlayerData::GetMateSum(bool exclude_dummy) const {
    int n = 0;
    // Free slots and ids of other types are not counted.
    for (const clGhostId& m : m_mate)
        if (m.m_type == clGhostId::PPL || (!exclude_dummy && m.m_type == clGhostId::DMY)) ++n;
    return n;
}

void stGhostPinPlayerData::AddMate(std::vector<clGhostId>& ids) {
    if (ids.empty()) return;
    std::vector<int> replaceable;
    // The candidates are fixed before anything is inserted, so a dummy this call puts into a free
    // slot can't be pushed out again by a later id of the same call.
    GetOldDummyMateIndex(&replaceable, int(ids.size()));
    size_t cursor = 0;
    for (clGhostId id : ids) {
        if (id == clGhostId() || id == m_header.m_id || HasMate(id)) continue;
        clGhostId real;
        // A dummy with a known real id is stored under the real one. The second HasMate test is
        // needed because the real id may already be listed although the dummy isn't.
        if (RealId(id, &real)) {
            if (HasMate(real)) continue;
            id = real;
        }
        int slot = -1;
        for (int i = 0; i < MATE_NUM && slot < 0; ++i)
            if (m_mate[i] == clGhostId()) slot = i;
        if (slot < 0) {
            // With no free slot and no replaceable dummy left, the call ends and the remaining ids
            // are dropped. Real mates are not displaced.
            if (cursor >= replaceable.size()) return;
            slot = replaceable[cursor++];
            if (slot < 0) return;
        }
        m_mate[slot] = id;
    }
}

void stGhostPinPlayerData::UpdateMateSum() {
    for (clGhostId& m : m_mate) {
        clGhostId real;
        if (!RealId(m, &real)) continue;
        // The list is changed while it is walked, so if two dummies resolve to the same player,
        // the first becomes the real id and the second is blanked.
        m = HasMate(real) ? clGhostId() : real;
    }
}

// Unlike HasMate, a default id is a valid search key here; GetCourseMateBlankIndex uses that to
// find a free slot. An invalid course gives -1.
int stGhostPinPlayerData::GetCourseMateIndex(const clGhostId& id, int course) const {
    if (course < 0 || course >= COURSE_NUM) return -1;
    for (int i = 0; i < COURSE_MATE_NUM; ++i)
        if (m_course_mate[course][i].m_id == id) return i;
    return -1;
}

bool stGhostPinPlayerData::HasCourseMate(const clGhostId& id, int course) const {
    return GetCourseMateIndex(id, course) >= 0;
}

int stGhostPinPlayerData::GetCourseMateBlankIndex(int course) const {
    return GetCourseMateIndex(clGhostId(), course);
}

void stGhostPinPlayerData::GetCourseMateOldestIndexDummy(std::vector<int>* out, int n, int course) const {
    if (!out || n <= 0 || course < 0 || course >= COURSE_NUM) return;
    std::vector<int> slots;
    for (int i = 0; i < COURSE_MATE_NUM; ++i)
        if (m_course_mate[course][i].m_id.m_type == clGhostId::DMY) slots.push_back(i);
    const auto& mates = m_course_mate[course];
    // Dummies are ordered by the date kept in the course slot, not by their number as in the
    // general mate list, with undated ones first.
    std::stable_sort(slots.begin(), slots.end(),
                     [&mates](int a, int b) { return mates[a].m_date.key() < mates[b].m_date.key(); });
    slots.resize(std::min<size_t>(slots.size(), size_t(n)));
    *out = slots;
}

// Compares the history dates of the mates' own records in the PIN table, not the dates in the
// course slots. It does not check the course, so callers must have done so.
int stGhostPinPlayerData::OldestSearch(int course, int start, bool take_unknown_dummy) const {
    int64_t limit = clDateTime(2099, 12, 31, 23, 59, 59, 0, 0).getTimeCount();
    int result = 0;
    clGhostManager* m = Manager();
    for (int i = start; i < COURSE_MATE_NUM; ++i) {
        const clGhostId& id = m_course_mate[course][i].m_id;
        const auto it = m ? m->pinTable().find(id) : tdGhostPinTable::const_iterator();
        // Without a manager no id counts as known, and the first test keeps the placeholder
        // iterator from being compared.
        if (m && it != m->pinTable().end()) {
            const int64_t k = it->second.m_history.m_date.key();
            if (k < limit) {
                limit = k;
                result = i;
            }
        } else if (id.m_type != clGhostId::DMY || take_unknown_dummy) {
            // A non-dummy id without a record wins at once, even if a later slot has a very old
            // date. Unknown dummies are passed over unless the caller asks for them.
            return i;
        }
    }
    // Slot 0 is also the answer when nothing qualified, so with a start above 0 a result below the
    // start means no match.
    return result;
}

int stGhostPinPlayerData::GetCourseMateOldestIndex(int course, int start, bool take_unknown_dummy) const {
    if (course < 0 || course >= COURSE_NUM) return -1;
    const int blank = GetCourseMateBlankIndex(course);
    // A free slot wins over any occupied one, even if it lies before the start.
    if (blank >= 0) return blank;
    return OldestSearch(course, start < 0 ? 0 : start, take_unknown_dummy);
}

// A listed mate has its count raised and its date renewed. Others take a free slot first, then the
// oldest dummy, then the slot of the mate with the oldest record. Dummy ids with a known real id
// are replaced in the caller's vector too.
void stGhostPinPlayerData::AddCourseMate(std::vector<clGhostId>& ids, int course) {
    if (course < 0 || course >= COURSE_NUM) return;
    std::vector<int> dummies;
    GetCourseMateOldestIndexDummy(&dummies, int(ids.size()), course);
    size_t cursor = 0;
    std::vector<int> used;
    int start = 0;
    for (size_t k = 0; k < ids.size(); ++k) {
        clGhostId real;
        if (RealId(ids[k], &real)) {
            if (HasCourseMate(real, course)) continue;
            ids[k] = real;
        }
        const int have = GetCourseMateIndex(ids[k], course);
        if (have >= 0) {
            stGhostMate& m = m_course_mate[course][have];
            m.m_count = uint32_t(uint32_t(m.m_count) + 1u);
            m.m_date.set(clDateTime());
            continue;
        }
        int e = GetCourseMateBlankIndex(course);
        if (e < 0 && cursor < dummies.size()) e = dummies[cursor++];
        if (e < 0) {
            // A result below the start means the search found nothing from
            // there on: that counts as running out, so every call ends.
            for (;;) {
                e = OldestSearch(course, start, false);
                const bool ranOut = e < start;
                // Each search resumes behind the last pick. If start is 3 and nothing qualifies
                // from there on, the result is slot 0, start becomes 1 and slot 0 is taken even if
                // this call already filled it.
                start = e + 1;
                if (ranOut || start >= COURSE_MATE_NUM ||
                    std::find(used.begin(), used.end(), e) == used.end())
                    break;
            }
        }
        stGhostMate& m = m_course_mate[course][e];
        m.m_id = ids[k];
        m.m_count = 1;
        m.m_date.set(clDateTime());
        used.push_back(e);
    }
}

void stGhostPinPlayerData::AddCourseMate(const std::vector<tdPinCode>& pins, int course) {
    std::vector<clGhostId> ids;
    if (clGhostManager* m = Manager())
        for (const tdPinCode& pin : pins) {
            stGhostPinPlayerData rec;
            // PINs without a matching record are skipped. Without a manager the id list stays
            // empty and the course list is left unchanged.
            if (m->searchByPin(pin, rec)) ids.push_back(rec.GetId());
        }
    AddCourseMate(ids, course);
}

void stGhostPinPlayerData::UpdateCourseMate() {
    for (int c = 0; c < COURSE_NUM; ++c)
        for (stGhostMate& m : m_course_mate[c]) {
            clGhostId real;
            if (!RealId(m.m_id, &real)) continue;
            // A dummy that turns out to be the record's owner or an already listed mate is
            // blanked. Only the id is reset; count and date remain until AddCourseMate reuses the
            // slot.
            m.m_id = (real == m_header.m_id || HasCourseMate(real, c)) ? clGhostId() : real;
        }
}

// --- guest record ---

stGhostNonPinPlayerData::stGhostNonPinPlayerData() { m_history.m_date.set(clDateTime()); }

stGhostNonPinPlayerData::stGhostNonPinPlayerData(const stMergeJudgeData& judge) : stGhostNonPinPlayerData() {
    Init(judge);
}

void stGhostNonPinPlayerData::Init() {
    m_header.m_version = 1;
    InitHistoryPlay(m_history);
    InitPhoto(m_photo);
    InitCustom(m_custom);
    InitTrail(m_trail);
    m_star = 0;
}

void stGhostNonPinPlayerData::Init(const stMergeJudgeData& judge) {
    Init();
    GetIdDate(judge, m_header.m_id, m_history.m_date);
}

bool stGhostNonPinPlayerData::Load(const std::string& path) {
    return LoadRecord(path, this, sizeof *this, clGhostId::NPL);
}

// The course name is part of the file name, so one guest id can have a separate record for each
// course.
bool stGhostNonPinPlayerData::Save(std::string course_name) const {
    return WriteRecord(
        "ghost/player/nonpinplayer/" + m_header.m_id.getFileName() + "_" + course_name + ".gst", this,
        sizeof *this);
}

void stGhostNonPinPlayerData::GetRemoveList(std::vector<std::string>* list, int course) const {
    if (!list) return;
    list->push_back(nsGhostData::GetPhotoFileName(m_header.m_id, course));
    list->push_back(nsGhostData::GetTrailFileName(m_header.m_id, course));
    list->push_back(nsGhostData::GetGhostFileName(m_header.m_id, course));
}

void stGhostNonPinPlayerData::Remove(int course) const {
    std::vector<std::string> names;
    GetRemoveList(&names, course);
    for (const std::string& n : names) clFileSaveSystem::remove(n);
}

void stGhostNonPinPlayerData::GetMergeJudgeData(stMergeJudgeData& out) {
    PutIdDate(out, m_header.m_id, m_history.m_date);
    // Guests have no PIN digits, so their data ends at bit 86; bytes from 11 on are not written
    // and keep what the caller put there.
    ClearTail(out, 87);
}

// --- last play ---

stGhostLastPlayData::stGhostLastPlayData() { m_date.set(clDateTime()); }

void stGhostLastPlayData::Init() {
    m_id = clGhostId();
    m_is_player = 0;
    m_pcb = 0;
    m_date.set(clDateTime());
}

bool stGhostLastPlayData::Load(const std::string& path) {
    clFileSaveSystem f(path, std::ios::in | std::ios::binary, true);
    if (!f.isOpen()) return false;
    f.read(this, 1, sizeof *this);
    f.close();
    return true;
}

bool stGhostLastPlayData::Save(std::string path) const {
    // A given path is used whole, unlike the stem in the PIN record's Save; only an empty one is
    // built from the id.
    if (path.empty()) path = "ghost/player/last/" + m_id.getFileName() + ".gst";
    return WriteRecord(path, this, sizeof *this);
}

// --- ordering ---

bool stGhostSorter::operator()(const stGhostPinPlayerData& a, const stGhostPinPlayerData& b) const {
    // Orders the oldest record first, with undated records at the front.
    return a.m_history.m_date.key() < b.m_history.m_date.key();
}
bool stGhostSorter::operator()(const stGhostPinPlayerData* a, const stGhostPinPlayerData* b) const {
    return (*this)(*a, *b);
}
bool stGhostSorter::operator()(const stGhostNonPinPlayerData& a, const stGhostNonPinPlayerData& b) const {
    return a.m_history.m_date.key() < b.m_history.m_date.key();
}
bool stGhostSorter::operator()(const stGhostNonPinPlayerData* a, const stGhostNonPinPlayerData* b) const {
    return (*this)(*a, *b);
}
bool stGhostSorter::operator()(const stGhostMate& a, const stGhostMate& b) const {
    // Mates run the other way from records: highest count first, then the newest date, then the
    // highest id number. With equal counts an undated mate therefore comes last.
    if (uint32_t(a.m_count) != uint32_t(b.m_count)) return uint32_t(a.m_count) > uint32_t(b.m_count);
    const int64_t da = a.m_date.key(), db = b.m_date.key();
    if (da != db) return da > db;
    return int32_t(a.m_id.m_number) > int32_t(b.m_id.m_number);
}
bool stGhostSorter::operator()(const stGhostMate* a, const stGhostMate* b) const { return (*this)(*a, *b); }
