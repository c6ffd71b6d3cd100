/*
 * Loads a course's point chain and follows race entries along it. The constructor parses the
 * cached bytes, or the file when the cache is empty, and then marks point ranges from the course's
 * CSV. An entry is activated with EntryPoint, fed by SetPos, and moved by Update, which finds its
 * nearest point, counts laps and picks the leader. The searches share nearest(), which walks the
 * chain as a ring. SaveLines writes the layout that parse reads.
 */
#include "game/LineManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "common/CSVObject.h"
#include "common/CSVObjectManager.h"

namespace {

std::vector<uint8_t> l_cache[4];  // index = course id - 1; empty when the file did not open

// The order must match kCsvFiles and l_cache, since one course index picks from all three.
const char* const kLineFiles[4] = {"data/line/line_chicago.bin", "data/line/line_london.bin",
                                   "data/line/line_sanfrancisco.bin", "data/line/line_new_rork.bin"};
const char* const kCsvFiles[4] = {"data/csv/map/line/line_chicago.csv", "data/csv/map/line/line_london.csv",
                                  "data/csv/map/line/line_sanfrancisco.csv",
                                  "data/csv/map/line/line_newyork.csv"};

// Starting distance for nearest(): a point this far away or farther is not chosen, which leaves
// the caller's fallback.
constexpr float kFar = 1e13f;

// An empty result has two meanings, so opened tells a file that could not be opened from one
// without bytes.
std::vector<uint8_t> ReadWhole(const char* path, bool& opened) {
    std::ifstream in(path, std::ios::binary);
    opened = static_cast<bool>(in);
    if (!in) return {};
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// x mod n in 0..n-1.
int Wrap(long x, int n) {
    // The % operator keeps the sign of x: -2 % 100 is -2, and adding 100 gives index 98.
    long r = x % n;
    return static_cast<int>(r < 0 ? r + n : r);
}

float Dist2(const clVector3f& a, const clVector3f& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

const char* clLineManager::LineFileName(int course) {
    return course >= 1 && course <= 4 ? kLineFiles[course - 1] : nullptr;
}
const char* clLineManager::AttributeFileName(int course) {
    return course >= 1 && course <= 4 ? kCsvFiles[course - 1] : nullptr;
}

void clLineManager::Initialize() {
    for (int c = 0; c < 4; ++c) {
        bool opened = false;
        // The opened result is not needed here: a failed read leaves an empty vector, which makes
        // the constructor try the file itself.
        l_cache[c] = ReadWhole(kLineFiles[c], opened);
    }
}

clLineManager::clLineManager(enGameCourseId course) {
    for (stPoint& e : m_entry) e = {0, 0, 0, 1, -1, 0, clVector3f()};
    int c = static_cast<int>(course);
    // Ids above 4 use course 4, while 0 and below leave a line without points.
    c = c < 0 ? 0 : (c > 4 ? 4 : c);
    if (c == 0) return;
    if (!l_cache[c - 1].empty()) {
        parse(l_cache[c - 1]);
    } else {
        bool opened = false;
        const std::vector<uint8_t> bytes = ReadWhole(kLineFiles[c - 1], opened);
        if (opened) parse(bytes);
    }
    if (m_pointCount == 0) return;
    const clCSVObject* csv = nullptr;
    // Owns the CSV when there is no manager. It must live to the end of the constructor because
    // csv only borrows it.
    std::unique_ptr<clCSVObject> own;
    if (const clCSVObjectManager* cache = clCSVObjectManager::getInstance()) {
        csv = cache->LoadObject(kCsvFiles[c - 1]);
    } else {
        own = std::make_unique<clCSVObject>(kCsvFiles[c - 1]);
        csv = own.get();
    }
    if (csv && csv->isOpen()) {
        LoadCSVAttribute(m_points, m_pointCount, csv, "tonnel", emAttributeTunnel);
        LoadCSVAttribute(m_points, m_pointCount, csv, "bright-building", emAttributeBrightBuilding);
    }
}

clLineManager::~clLineManager() { delete[] m_points; }

// The layout is a 4-byte count, a flag byte and 12 bytes per point, so two points need 5 + 24 = 29
// bytes. Bytes beyond that are ignored. The members are written after both size checks, so a false
// return leaves them as they were.
bool clLineManager::parse(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 5) return false;
    uint32_t n;
    std::memcpy(&n, bytes.data(), 4);
    // Counted in 64 bits: a count beyond the bytes allocates nothing.
    if (5 + 12 * static_cast<uint64_t>(n) > bytes.size()) return false;
    m_flag = bytes[4] != 0 ? 1 : 0;
    m_points = new stLinePoint[n];
    for (uint32_t i = 0; i < n; ++i) {
        float v[3];
        std::memcpy(v, bytes.data() + 5 + 12 * static_cast<size_t>(i), sizeof v);
        m_points[i] = {0, clVector3f(v[0], v[1], v[2])};
    }
    m_pointCount = n;
    return true;
}

// Returns false only when the start marker is missing; an absent end marker or heading still gives
// true with no point changed. The results s and e serve as row indexes below, cs and ce as cell
// columns.
bool clLineManager::LoadCSVAttribute(stLinePoint* points, unsigned n, const clCSVObject* csv,
                                     const char* name, uint8_t attribute) {
    char key[128];
    std::snprintf(key, sizeof key, "<<%s>>", name);
    const int s = csv->getColumnNo(key, 0, 0, 0, 0);
    if (s < 0) return false;
    std::snprintf(key, sizeof key, "<<end-%s>>", name);
    const int e = csv->getColumnNo(key, 0, 0, 0, 0);
    if (e < 0) return true;  // no end marker: no range
    const int cs = csv->getRowNo("Start", 0, static_cast<unsigned>(s), 0, static_cast<unsigned>(e));
    const int ce = csv->getRowNo("End", 0, static_cast<unsigned>(s), 0, static_cast<unsigned>(e));
    if (cs < 0 || ce < 0) return true;  // columns not found: an empty section
    const size_t lines = csv->getSheet().size();
    // Ranges start two rows below the marker: with s = 10 and e = 14, rows 12 and 13 are read.
    for (int k = s + 2; k < e && static_cast<size_t>(k) < lines; ++k) {
        const clCSVObject::tdLine& line = csv->getRow(static_cast<unsigned>(k));
        if (line.size() <= static_cast<size_t>(cs) || line.size() <= static_cast<size_t>(ce)) continue;
        const int first = csv->getCellInt(static_cast<unsigned>(cs), static_cast<unsigned>(k));
        const int last = csv->getCellInt(static_cast<unsigned>(ce), static_cast<unsigned>(k));
        // A range that does not fit is dropped whole, not clipped: with 100 points, 90..99 is
        // applied and 90..100 is skipped. The sign of last is tested before the unsigned
        // comparison.
        if (last < 0 || static_cast<unsigned>(last) >= n || first < 0 || first > last) continue;
        for (int i = first; i <= last; ++i) points[i].attribute |= attribute;
    }
    return true;
}

// Fails for an entry that is already active, so a running lap count is not reset. Index 0 is a
// placeholder until the first Update, and skipLapCheck keeps it from being used as a previous
// position.
bool clLineManager::EntryPoint(int entry, bool searchAll) {
    if (entry < 0 || entry >= ENTRY_MAX || m_entry[entry].active) return false;
    stPoint& e = m_entry[entry];
    e.active = 1;
    e.searchAll = searchAll ? 1 : 0;
    e.passedHalf = 0;
    e.skipLapCheck = 1;
    e.pointIndex = 0;
    e.lap = 1;
    return true;
}

void clLineManager::SetPos(int entry, const clVector3f& pos) {
    if (entry < 0 || entry >= ENTRY_MAX || !m_entry[entry].active) return;
    m_entry[entry].pos = pos;
}

// Visits count points from `from`, wrapping at the end: with n = 100, from = 97 and count = 6 it
// takes 97, 98, 99, 0, 1, 2. When count is positive, `from` must lie in 0..n-1.
int clLineManager::nearest(const clVector3f& pos, int from, int count, int fallback) const {
    const int n = static_cast<int>(m_pointCount);
    int best = fallback;
    float bestD = kFar;
    for (int k = 0, i = from; k < count; ++k, i = (i + 1 == n) ? 0 : i + 1) {
        const float d = std::sqrt(Dist2(pos, m_points[i].pos));
        if (d < bestD) {  // equal distances keep the first visited
            bestD = d;
            best = i;
        }
    }
    return best;
}

void clLineManager::Update() {
    const int n = static_cast<int>(m_pointCount);
    const int h = n / 2;
    for (stPoint& e : m_entry) {
        if (!e.active) continue;
        // The previous index is kept because the half-way and lap tests compare it with the new
        // one.
        const int p = e.pointIndex;
        int q;
        if (n == 0) {
            q = 0;
        } else if (e.searchAll) {
            q = nearest(e.pos, 0, n, 0);
        } else {
            const int c = (p >= 0 && p < n) ? p : 0;
            // The window runs from three points behind to two ahead: at c = 1 with n = 100 it
            // starts at 98 and ends at 3. An entry can thus advance two points per Update at most;
            // one that moves faster falls behind its true place.
            q = nearest(e.pos, Wrap(static_cast<long>(c) - 3, n), 6, p);
        }
        e.pointIndex = q;
        if (e.skipLapCheck) {
            e.skipLapCheck = 0;
            continue;
        }
        // Forwards over the half-way point only: backwards over the start
        // line (0 to n - 1) must not count as passing it.
        if (p < h && q >= h && q - p < h) e.passedHalf = 1;
        // A lap counts when the index goes from the last five points to the first five, for
        // example from 998 to 1 with n = 1000. Clearing passedHalf stops movement back and forth
        // over the start line from counting again.
        if (e.passedHalf && p >= n - 5 && q < 5) {
            ++e.lap;
            e.passedHalf = 0;
        }
    }
    int top = -1;
    long best = -1;
    for (int i = 0; i < ENTRY_MAX; ++i) {
        const stPoint& e = m_entry[i];
        if (!e.active) continue;
        // The lap outweighs the index while a line has fewer than 100000 points: lap 2 at point 10
        // gives 200010, ahead of lap 1 at point 950 with 100950.
        const long progress = static_cast<long>(e.lap) * 100000L + e.pointIndex;
        // Later entries need strictly more progress, so a tie stays with the lower entry number.
        if (top < 0 ? (i != 0 || progress >= 0) : progress > best) {
            top = i;
            best = progress;
        }
    }
    // Stays -1 when no entry is active, and GetTopPointData then returns the empty entry.
    m_topEntry = top;
}

// Puts entries back on their nearest point when the window search has lost them. Laps and
// passedHalf are left alone, and the next Update takes the new index as its previous one.
void clLineManager::ResearchAll() {
    for (stPoint& e : m_entry)
        if (e.active) e.pointIndex = SearchPointAll(e.pos);
}

// The forward count includes the start point itself: start 10, back 3 and forward 3 visit points 7
// to 12.
int clLineManager::SearchPoint(const clVector3f& pos, int start, int back, int forward) const {
    const int n = static_cast<int>(m_pointCount);
    if (n == 0) return 0;
    if (static_cast<long>(back) + forward <= 0) return start;
    // An invalid start is searched from point 0, but the original value remains the fallback.
    const int s0 = (start >= 0 && start < n) ? start : 0;
    const int s = Wrap(static_cast<long>(s0) - back, n);
    // Past n points the walk only revisits: the first nearest stays the answer.
    const long count = std::min(static_cast<long>(back) + forward, static_cast<long>(n));
    return nearest(pos, s, static_cast<int>(count), start);
}

int clLineManager::SearchPointAll(const clVector3f& pos) const {
    if (m_pointCount == 0) return 0;
    return nearest(pos, 0, static_cast<int>(m_pointCount), 0);
}

const clVector3f& clLineManager::GetPos(int i) const {
    // Static, so the returned reference stays valid after the call.
    static const clVector3f s_zero;
    if (i < 0 || static_cast<uint32_t>(i) >= m_pointCount) return s_zero;
    return m_points[i].pos;
}

uint8_t clLineManager::GetAttribute(int i) const {
    if (i < 0 || static_cast<uint32_t>(i) >= m_pointCount) return 0;
    return m_points[i].attribute;
}

// One shared object stands in for an invalid entry, so callers get a non-null pointer and can test
// active.
const clLineManager::stPoint* clLineManager::empty() const {
    static stPoint s_empty;
    s_empty.active = 0;
    s_empty.passedHalf = 0;
    s_empty.pointIndex = 0;
    s_empty.lap = 0;
    s_empty.pos = clVector3f();
    return &s_empty;
}

const clLineManager::stPoint* clLineManager::GetPointData(int entry) const {
    if (entry < 0 || entry >= ENTRY_MAX) return empty();
    return &m_entry[entry];
}

const clLineManager::stPoint* clLineManager::GetTopPointData() const {
    if (m_topEntry < 0 || m_topEntry >= ENTRY_MAX) return empty();
    return &m_entry[m_topEntry];
}

// Ids above 4 write the file of course 4. The start-up cache is not updated, so a line built from
// cached bytes keeps the old points until Initialize runs again.
void clLineManager::SaveLines(enGameCourseId course, const stVector3* points, unsigned n, bool flag) {
    int c = static_cast<int>(course);
    if (c > 4) c = 4;
    if (c < 1) return;  // no file for it
    std::ofstream out(kLineFiles[c - 1], std::ios::binary | std::ios::trunc);
    if (!out) return;
    const uint32_t count = n;
    const uint8_t f = flag ? 1 : 0;
    out.write(reinterpret_cast<const char*>(&count), 4);
    out.write(reinterpret_cast<const char*>(&f), 1);
    for (unsigned i = 0; i < n; ++i) out.write(reinterpret_cast<const char*>(&points[i]), 12);
}
