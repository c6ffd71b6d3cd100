/*
 * Holds the player records in maps keyed by id and ties the deletion of their files to the removal
 * of the record. Loading lists the save files, cuts each path to its save-relative name and stores
 * one record for each file that loads; pruning comes after. Queries hand out either copies or
 * pointers into the maps, and such a pointer is good only until its record is erased. Saves, adds
 * and pruning move a list date, which a search spread over several calls compares to learn that it
 * must start again.
 */
#include "game/ghost/GhostManager.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/FileSaveSystem.h"
#include "game/ghost/GhostData.h"

struct clGhostManager::stPimpl {
    tdGhostPinTable pin;
    // Indexed by course less one. The four tables share nonPinDate, so a change in one course also
    // restarts split searches in the others.
    tdGhostNonPinTable nonPin[4];
    std::map<int, stGhostLastPlayData> last;
    // Indexed by course less one, then by the number in the default player's id (0..79).
    int8_t defaultLife[4][80] = {};
    clDateTime pinDate;
    clDateTime nonPinDate;
    // Scratch record of addPinPlayerData(path); its contents last only until the next load.
    stGhostPinPlayerData loadBuffer;
};

namespace {

// Courses run 1..4 and table indexes 0..3, so the two checks are not interchangeable: 0 is a valid
// index but no course, and 4 is the reverse.
bool ValidCourse(int course) { return course >= 1 && course <= 4; }
bool ValidIndex(int index) { return index >= 0 && index <= 3; }

// Reads exactly 12 values, with no terminator, and clamps each to -1..9: -5 becomes -1 and 12
// becomes 9.
tdPinCode PinFromText(const int8_t* text) {
    tdPinCode pin;
    for (int i = 0; i < 12; ++i) pin[i] = text[i] < 0 ? int8_t(-1) : (text[i] > 9 ? int8_t(9) : text[i]);
    return pin;
}

bool SamePin(const tdPinCode& a, const tdPinCode& b) {
    for (int i = 0; i < 12; ++i)
        if (int8_t(a[i]) != int8_t(b[i])) return false;
    return true;
}

// Sorted by last play with the keys taken once: oldest (and "no date") first.
template <class T>
void SortByDate(std::vector<T*>& list) {
    std::vector<std::pair<int64_t, T*>> keyed;
    keyed.reserve(list.size());
    for (T* p : list) keyed.emplace_back(p->m_history.m_date.key(), p);
    // Only the key is compared, and std::sort is not stable, so records with equal dates come out
    // in no guaranteed order.
    std::sort(
        keyed.begin(), keyed.end(),
        [](const std::pair<int64_t, T*>& a, const std::pair<int64_t, T*>& b) { return a.first < b.first; });
    for (size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
}

// Save-relative name of a listed path: from the first occurrence of dir on.
std::string Cut(const std::string& path, const std::string& dir) {
    const size_t at = path.find(dir);
    // With dir "ghost/player/last/", "x/ghost/player/last/a.gst" becomes
    // "ghost/player/last/a.gst"; a path without dir is returned whole.
    return at == std::string::npos ? path : path.substr(at);
}

}  // namespace

clGhostManager::clGhostManager() : m_pimpl(new stPimpl) {}

clGhostManager::~clGhostManager() { delete m_pimpl; }

const tdGhostPinTable& clGhostManager::pinTable() const { return m_pimpl->pin; }
const tdGhostNonPinTable& clGhostManager::nonPinTable(int index) const {
    // Shared by all calls with a bad index, so the returned reference stays valid after the call.
    static const tdGhostNonPinTable empty;
    return ValidIndex(index) ? m_pimpl->nonPin[index] : empty;
}
const std::map<int, stGhostLastPlayData>& clGhostManager::lastTable() const { return m_pimpl->last; }

// --- load ---

std::vector<std::string> clGhostManager::getPathList(const std::string& dir, const std::string& pattern) {
    std::vector<std::string> list = clFileSaveSystem::getFileLists(dir, pattern);
    // A fixed order decides which file wins when two carry the same id: a later PIN file replaces
    // the earlier one, while the first guest file is kept.
    std::sort(list.begin(), list.end());
    return list;
}

// Adding by path does not prune, so the tables may pass their limits while loading. Pruning last
// lets it choose the oldest from the full set; it deletes the files of dropped records too.
void clGhostManager::load() {
    loadPlayerData();
    loadNonPlayerData();
    loadLastData();
    removeOldPinPlayerData();
    removeOldNonPinPlayerData();
}

void clGhostManager::loadPlayerData() {
    const std::string dir = "ghost/player/pinplayer/";
    for (const std::string& path : getPathList(dir, "gst$")) addPinPlayerData(Cut(path, dir).c_str());
}

void clGhostManager::loadNonPlayerData() {
    const std::string dir = "ghost/player/nonpinplayer/";
    for (int i = 0; i < 4; ++i) {
        // The end of the file name alone decides which course table a guest record goes into.
        const std::string pattern = std::string(nsGhostData::CourseName(i + 1)) + ".gst$";
        for (const std::string& path : getPathList(dir, pattern))
            addNonPinPlayerData(i, Cut(path, dir).c_str());
    }
}

void clGhostManager::loadLastData() {
    const std::string dir = "ghost/player/last/";
    for (int i = 0; i < 4; ++i) {
        // Gives each course an entry even when no file matches or loads. If several files match,
        // the last one in sorted order that loads is kept.
        m_pimpl->last.insert_or_assign(i, stGhostLastPlayData());
        const std::string pattern = std::string("LST-0-000000_") + nsGhostData::CourseName(i + 1) + ".gst";
        for (const std::string& path : getPathList(dir, pattern)) {
            // A fresh record for each file: a short file never carries the
            // previous file's bytes.
            stGhostLastPlayData rec;
            rec.Init();
            if (rec.Load(Cut(path, dir))) m_pimpl->last.insert_or_assign(i, rec);
        }
    }
}

// --- queries ---

bool clGhostManager::has(const clGhostId& id) const { return m_pimpl->pin.count(id) != 0; }

bool clGhostManager::has(const clGhostId& id, enGameCourseId course) const {
    return ValidCourse(course) && m_pimpl->nonPin[course - 1].count(id) != 0;
}

// The table is keyed by id, so looking for a PIN walks through the records one by one.
bool clGhostManager::has(const tdPinCode& pin) const {
    for (const auto& e : m_pimpl->pin)
        if (SamePin(e.second.m_pin, pin)) return true;
    return false;
}

bool clGhostManager::has(const int8_t* pin) const { return has(PinFromText(pin)); }

size_t clGhostManager::getPinPlayerSize() const { return m_pimpl->pin.size(); }

size_t clGhostManager::getNonPinPlayerSize(int index) const {
    return ValidIndex(index) ? m_pimpl->nonPin[index].size() : 0;
}

// The pointers lead into the table itself: writing through them changes the stored record, and the
// caller must not delete them. Adding other records leaves them valid, as std::map does not move
// its nodes.
std::vector<stGhostPinPlayerData*> clGhostManager::getPinPlayerDataNoSortList() {
    std::vector<stGhostPinPlayerData*> list;
    list.reserve(m_pimpl->pin.size());
    for (auto& e : m_pimpl->pin) list.push_back(&e.second);
    return list;
}

std::vector<stGhostNonPinPlayerData*> clGhostManager::getNonPinPlayerDataNoSortList(enGameCourseId course) {
    std::vector<stGhostNonPinPlayerData*> list;
    if (!ValidCourse(course)) return list;
    list.reserve(m_pimpl->nonPin[course - 1].size());
    for (auto& e : m_pimpl->nonPin[course - 1]) list.push_back(&e.second);
    return list;
}

std::vector<stGhostPinPlayerData*> clGhostManager::getPinPlayerDataList() {
    std::vector<stGhostPinPlayerData*> list = getPinPlayerDataNoSortList();
    SortByDate(list);
    return list;
}

std::vector<stGhostNonPinPlayerData*> clGhostManager::getNonPinPlayerDataList(enGameCourseId course) {
    std::vector<stGhostNonPinPlayerData*> list = getNonPinPlayerDataNoSortList(course);
    SortByDate(list);
    return list;
}

bool clGhostManager::searchByPin(const tdPinCode& pin, stGhostPinPlayerData& out) const {
    // Walks in ascending id order, so if two records share a PIN the lower id is returned. Without
    // a match, out keeps its old contents.
    for (const auto& e : m_pimpl->pin)
        if (SamePin(e.second.m_pin, pin)) {
            out = e.second;
            return true;
        }
    return false;
}

bool clGhostManager::searchByPin(const int8_t* pin, stGhostPinPlayerData& out) const {
    return searchByPin(PinFromText(pin), out);
}

bool clGhostManager::searchById(const clGhostId& id, stGhostPinPlayerData& out) const {
    const auto it = m_pimpl->pin.find(id);
    if (it == m_pimpl->pin.end()) return false;
    out = it->second;
    return true;
}

bool clGhostManager::searchById(const clGhostId& id, enGameCourseId course,
                                stGhostNonPinPlayerData& out) const {
    if (!ValidCourse(course)) return false;
    const auto it = m_pimpl->nonPin[course - 1].find(id);
    if (it == m_pimpl->nonPin[course - 1].end()) return false;
    out = it->second;
    return true;
}

namespace {

// One slice of a linear search, passing at most count records per call. With 250 records, count
// 100 and an id that is not there, the calls cover records 0..99, 100..199 and 200..249, and the
// third sets m_end. m_end without m_find means not found; once m_end is set, further calls do
// nothing.
template <class Table, class Pos, class Record>
void SplitStep(stGhostSplitSearchTmp& tmp, Pos& pos, const Table& table, const clDateTime& listDate,
               const clGhostId& id, Record& out, int count) {
    if (tmp.m_end) return;
    // A new list date means the table may have changed, and pos may point to an erased record, so
    // the search goes back to the beginning.
    if (!tmp.m_reset && tmp.m_list_date != listDate) tmp.m_reset = 1;
    if (tmp.m_reset) {
        tmp.m_list_date = listDate;
        pos = table.begin();
        tmp.m_reset = 0;
        // Must come before the loop, which reads pos->first and would otherwise dereference end().
        if (table.empty()) {
            tmp.m_end = 1;
            return;
        }
    }
    if (count < 1) return;
    int passed = 0;
    while (pos->first != id) {
        ++pos;
        // Tested before the count, so a call never returns with pos at end() and the search still
        // open. With 100 records and count 100 the search therefore ends in one call.
        if (pos == table.end()) {
            tmp.m_end = 1;
            return;
        }
        if (++passed >= count) return;
    }
    tmp.m_end = 1;
    tmp.m_find = 1;
    out = pos->second;
}

}  // namespace

void clGhostManager::splitSearchById(stGhostSplitSearchTmp& tmp, const clGhostId& id,
                                     stGhostPinPlayerData& out, int count) const {
    SplitStep(tmp, tmp.m_pin_pos, m_pimpl->pin, m_pimpl->pinDate, id, out, count);
}

void clGhostManager::splitSearchById(stGhostSplitSearchTmp& tmp, const clGhostId& id, enGameCourseId course,
                                     stGhostNonPinPlayerData& out, int count) const {
    if (!ValidCourse(course)) return;
    // The saved position belongs to this course's table, so one tmp must keep the same course
    // until its search ends.
    SplitStep(tmp, tmp.m_non_pin_pos, m_pimpl->nonPin[course - 1], m_pimpl->nonPinDate, id, out, count);
}

bool clGhostManager::searchByCourse(enGameCourseId course, stGhostLastPlayData& out) {
    if (!ValidCourse(course)) return false;
    auto it = m_pimpl->last.find(course - 1);
    // A missing entry is filled with a default record, so the code below can read its date either
    // way.
    if (it == m_pimpl->last.end()) it = m_pimpl->last.emplace(course - 1, stGhostLastPlayData()).first;
    const clDateTime saved = it->second.m_date.get();
    if (saved.isNoDate()) return false;  // never younger than 6 hours
    clDateTime limit = saved;
    limit.addHour(6, false, 1);
    // The limit itself is already too late: a play saved at 10:00 is returned up to just before
    // 16:00.
    if (!(clDateTime() < limit)) return false;
    out = it->second;
    return true;
}

// Maps a record's m_dummy id back to the id it is stored under; out is written only on a match.
bool clGhostManager::searchByDummyId(const clGhostId& dummy, clGhostId& out) const {
    for (const auto& e : m_pimpl->pin)
        if (e.second.m_dummy == dummy) {
            out = e.first;
            return true;
        }
    return false;
}

// The stamp is the current time. Code that changes the table must call this, or split searches
// keep using their old position.
void clGhostManager::updatePinDataListDate() { m_pimpl->pinDate = clDateTime(); }
void clGhostManager::updateNonPinDataListDate() { m_pimpl->nonPinDate = clDateTime(); }
clDateTime clGhostManager::getPinDataListDate() const { return m_pimpl->pinDate; }
clDateTime clGhostManager::getNonPinDataListDate() const { return m_pimpl->nonPinDate; }

// --- saving and adding ---

void clGhostManager::Save(const stGhostPinPlayerData& data) {
    // Replaces a record with the same id and does not prune, so the table can stay above
    // PIN_PLAYER_MAX until the next pruning.
    m_pimpl->pin.insert_or_assign(data.m_header.m_id, data);
    updatePinDataListDate();
}

void clGhostManager::Save(const stGhostNonPinPlayerData& data, int index) {
    if (!ValidIndex(index)) return;
    m_pimpl->nonPin[index].insert_or_assign(data.m_header.m_id, data);
    updateNonPinDataListDate();
}

void clGhostManager::Save(const stGhostLastPlayData& data, int index) {
    if (!ValidIndex(index)) return;
    m_pimpl->last.insert_or_assign(index, data);
}

bool clGhostManager::addPinPlayerData(const stGhostPinPlayerData& data) {
    // Copied first because data may refer to a record in the table, which the pruning below could
    // erase.
    const clGhostId id = data.m_header.m_id;
    m_pimpl->pin.insert_or_assign(id, data);
    removeOldPinPlayerData();
    updatePinDataListDate();
    // The new record can itself be the oldest of 1001 and be pruned at once, which gives false.
    return has(id);
}

bool clGhostManager::addPinPlayerData(const char* path) {
    if (!path) return false;
    stGhostPinPlayerData& buf = m_pimpl->loadBuffer;
    // A fresh buffer for each file: a short file never carries another
    // file's id, PIN, dummy id, dates or lives.
    buf = stGhostPinPlayerData();
    buf.Init();
    if (!buf.Load(path)) return false;
    // Reached only after a successful load, so a bad file leaves the table and its date alone. The
    // key comes from the file's contents, not from its name.
    m_pimpl->pin.insert_or_assign(buf.m_header.m_id, buf);
    updatePinDataListDate();
    return true;
}

bool clGhostManager::addNonPinPlayerData(int index, const stGhostNonPinPlayerData& data) {
    if (!ValidIndex(index)) return false;
    const clGhostId id = data.m_header.m_id;
    // Unlike the PIN table, a guest record already stored under this id is kept and the new one
    // refused.
    if (m_pimpl->nonPin[index].count(id)) return false;
    m_pimpl->nonPin[index].emplace(id, data);
    removeOldNonPinPlayerData();
    updateNonPinDataListDate();
    // Pruning covers age as well as number, so a record last played more than 5 days ago is
    // normally gone again here and the result is false.
    return m_pimpl->nonPin[index].count(id) != 0;
}

bool clGhostManager::addNonPinPlayerData(int index, const char* path) {
    if (!ValidIndex(index) || !path) return false;
    stGhostNonPinPlayerData buf;
    buf.Init();
    if (!buf.Load(path)) return false;
    if (m_pimpl->nonPin[index].count(buf.m_header.m_id)) return false;
    m_pimpl->nonPin[index].emplace(buf.m_header.m_id, buf);
    updateNonPinDataListDate();
    return true;
}

std::vector<tdPinCode> clGhostManager::getPinCodeList() const {
    std::vector<tdPinCode> list;
    list.reserve(PIN_PLAYER_MAX);
    for (const auto& e : m_pimpl->pin) list.push_back(e.second.m_pin);
    return list;
}

// --- pruning and removal ---

void clGhostManager::removeOldPinPlayerData() {
    if (m_pimpl->pin.size() <= PIN_PLAYER_MAX) return;
    std::vector<stGhostPinPlayerData*> list = getPinPlayerDataList();
    // With 1003 records n is 3, and the list is sorted oldest first, so entries 0..2 go.
    const size_t n = list.size() - PIN_PLAYER_MAX;
    for (size_t i = 0; i < n; ++i) {
        // The id is copied because remove destroys the record that holds it. The other pointers in
        // the list stay valid, since erasing from a std::map affects only the erased node.
        const clGhostId id = list[i]->m_header.m_id;
        remove(id, -1);
    }
    updatePinDataListDate();
}

clDateTime clGhostManager::getNonPinAgeLimit(const clDateTime& now) {
    // Keeps the limit from falling before 2010: on 2010-01-04 it is 2010-01-01, not 2009-12-30. At
    // the boundary, 2010-01-06 00:00, both ways give the same limit.
    if (now <= clDateTime(2010, 1, 6, 0, 0, 0, 0, 1)) return clDateTime(2010, 1, 1, 0, 0, 0, 0, 1);
    clDateTime limit = now;
    limit.addDay(-5, false, 1);
    return limit;
}

void clGhostManager::removeOldNonPinPlayerData() {
    // Taken once, so all four courses are judged against the same moment.
    const int64_t limitKey = getNonPinAgeLimit(clDateTime()).getTimeCount();
    for (int i = 0; i < 4; ++i) {
        std::vector<stGhostNonPinPlayerData*> list = getNonPinPlayerDataList(enGameCourseId(i + 1));
        size_t from = 0;
        // Number first, then age. With 203 records, entries 0..2 are dropped and from becomes 3,
        // so the age check below starts there and never reads a pointer to an erased record.
        if (list.size() > NON_PIN_PLAYER_MAX) {
            const size_t n = list.size() - NON_PIN_PLAYER_MAX;
            for (; from < n; ++from) {
                const clGhostId id = list[from]->m_header.m_id;
                remove(id, i);
            }
        }
        for (size_t j = from; j < list.size(); ++j)
            if (list[j]->m_history.m_date.key() <= limitKey) {
                const clGhostId id = list[j]->m_header.m_id;
                remove(id, i);
            }
    }
    updateNonPinDataListDate();
}

void clGhostManager::remove(const clGhostId& id, int index) {
    std::vector<std::string> names;
    // The names must be collected while the record still exists, because the record itself
    // supplies them; the files are deleted after it has left the table.
    remove(&names, id, index);
    for (const std::string& n : names) clFileSaveSystem::remove(n);
}

void clGhostManager::remove(std::vector<std::string>* list, const clGhostId& id, int index) {
    // The id type picks the table: index is ignored for PPL and needed for NPL, and other types
    // remove nothing. GetRemoveList takes the course as 1..4, hence index + 1.
    if (id.m_type == clGhostId::PPL) {
        const auto it = m_pimpl->pin.find(id);
        if (it == m_pimpl->pin.end()) return;
        it->second.GetRemoveList(list);
        m_pimpl->pin.erase(it);
    } else if (id.m_type == clGhostId::NPL && ValidIndex(index)) {
        const auto it = m_pimpl->nonPin[index].find(id);
        if (it == m_pimpl->nonPin[index].end()) return;
        it->second.GetRemoveList(list, index + 1);
        m_pimpl->nonPin[index].erase(it);
    }
}

void clGhostManager::remove(std::vector<std::string>* list) {
    if (!list) return;
    for (const std::string& entry : *list) {
        // Drops everything through the first slash, so "a/b/c.bin" is removed as "b/c.bin". Names
        // from GetRemoveList do not belong here: remove(id, index) passes those on whole, and here
        // they would lose their first part.
        const size_t slash = entry.find('/');
        clFileSaveSystem::remove(slash == std::string::npos ? entry : entry.substr(slash + 1));
    }
    list->clear();
}

void clGhostManager::removeFiles(const std::string& dir, const std::string& pattern) {
    for (const std::string& path : clFileSaveSystem::getFileLists(dir, pattern))
        clFileSaveSystem::remove(Cut(path, dir));
}

namespace {

void EraseFirstContaining(std::vector<std::string>& files, const std::string& name) {
    // An empty name is found in every string, so without this test it would strike the first file
    // off the list.
    if (name.empty()) return;
    for (auto it = files.begin(); it != files.end(); ++it)
        if (it->find(name) != std::string::npos) {
            files.erase(it);
            return;
        }
}

}  // namespace

void clGhostManager::checkUnuse(const std::vector<stGhostPinPlayerData*>& records,
                                std::vector<std::string>& files, eCompare kind) {
    // Strikes the files that records still use from the list, so what remains is unused. Any other
    // kind leaves the list as it was.
    if (kind != COMPARE_TRAIL && kind != COMPARE_PHOTO) return;
    for (const stGhostPinPlayerData* r : records) {
        if (kind == COMPARE_TRAIL)
            for (int c = 1; c <= 4; ++c)
                EraseFirstContaining(files, nsGhostData::GetTrailFileName(r->m_header.m_id, c));
        else
            EraseFirstContaining(files, nsGhostData::GetPhotoFileName(r->m_header.m_id, 0));
    }
}

void clGhostManager::checkUnuse(const std::vector<stGhostNonPinPlayerData*>& records,
                                std::vector<std::string>& files, eCompare kind) {
    if (kind != COMPARE_TRAIL && kind != COMPARE_PHOTO) return;
    for (const stGhostNonPinPlayerData* r : records)
        for (int c = 1; c <= 4; ++c)
            EraseFirstContaining(files, kind == COMPARE_TRAIL
                                            ? nsGhostData::GetTrailFileName(r->m_header.m_id, c)
                                            : nsGhostData::GetPhotoFileName(r->m_header.m_id, c));
}

// Deletes trails and photos that no record claims. Both kinds of record must be checked against a
// list before it is passed to remove, or files still in use would be deleted: with 10 trails and 7
// claimed, 3 go.
void clGhostManager::removeUnuseData() {
    const std::vector<stGhostPinPlayerData*> pins = getPinPlayerDataNoSortList();
    std::vector<stGhostNonPinPlayerData*> nonPins[4];
    for (int i = 0; i < 4; ++i) nonPins[i] = getNonPinPlayerDataNoSortList(enGameCourseId(i + 1));
    std::vector<std::string> trails = clFileSaveSystem::getFileLists("ghost/trail/", "bin$");
    std::vector<std::string> photos = clFileSaveSystem::getFileLists("ghost/camera/", "bin$");
    checkUnuse(pins, trails, COMPARE_TRAIL);
    for (const auto& l : nonPins) checkUnuse(l, trails, COMPARE_TRAIL);
    checkUnuse(pins, photos, COMPARE_PHOTO);
    for (const auto& l : nonPins) checkUnuse(l, photos, COMPARE_PHOTO);
    remove(&trails);
    remove(&photos);
}

void clGhostManager::clear() {
    // Each record removes its own files while it still exists; only then is the table emptied.
    for (const auto& e : m_pimpl->pin) e.second.Remove();
    m_pimpl->pin.clear();
    for (int i = 0; i < 4; ++i) {
        for (const auto& e : m_pimpl->nonPin[i]) e.second.Remove(i + 1);
        m_pimpl->nonPin[i].clear();
    }
    static const char* const kPatterns[8][2] = {
        {"ghost/camera/", "bin$"},           {"ghost/trail/", "bin$"},
        {"ghost/player/pinplayer/", "gst$"}, {"ghost/player/nonpinplayer/", "gst$"},
        {"ghost/player/pinplayer/", "tmp$"}, {"ghost/player/nonpinplayer/", "tmp$"},
        {"ghost/player/last/", "gst$"},      {"ghost/player/last/", "tmp$"}};
    // Sweeps up what no record in memory accounted for, such as leftover tmp files and the
    // last-play files.
    for (const auto& p : kPatterns) removeFiles(p[0], p[1]);
    updatePinDataListDate();
    updateNonPinDataListDate();
}

// --- default players ---

std::vector<stGhostDefaultPlayerData> clGhostManager::getDefaultPlayerDataList(enGameCourseId course,
                                                                               int skill, int count) const {
    std::vector<stGhostDefaultPlayerData> list;
    if (!ValidCourse(course)) return list;
    // count only sizes the reservation; every matching row is returned, even when there are more.
    list.reserve(count > 0 ? size_t(count) : 0);
    const stGhostDefaultTableRow* table = g_default_data_list[course - 1];
    // The level is compared as an unsigned byte, so a negative skill matches no row.
    for (int r = 0; r < 80; ++r)
        if (int(uint8_t(table[r].level)) == skill) list.emplace_back(course, r);
    return list;
}

void clGhostManager::setDefaultLife(int life, const clGhostId& id, enGameCourseId course) {
    // m_number is unsigned, so the upper bound alone keeps the index within 0..79.
    if (!ValidCourse(course) || id.m_type != clGhostId::DEF || id.m_number >= 80) return;
    // Only the low byte is kept: 300 is stored as 44.
    m_pimpl->defaultLife[course - 1][id.m_number] = int8_t(uint8_t(uint32_t(life) & 0xFF));
}

int clGhostManager::getDefaultLife(const clGhostId& id, enGameCourseId course) const {
    // Same conditions as in setDefaultLife; a life that was never set reads as 0, not -1.
    if (!ValidCourse(course) || id.m_type != clGhostId::DEF || id.m_number >= 80) return -1;
    return m_pimpl->defaultLife[course - 1][id.m_number];
}
