/*
 * Finds and reads values in CSV settings tables by marker and key text, and writes edited tables
 * back to disk. Lookups rest on FindLine: Section makes a range of two of its results, FindCell
 * gives a title's column, and ReadInt and ReadFloat combine both through Cell. Cells that are
 * missing gather in a clReport, whose Print shares one set of file names across the process. For
 * writing, SetCell edits a sheet, TableText turns it into text and ReplaceFile stores it.
 */
#include "race_draw/EffectTable.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>

namespace nsEffectTable {

stRange Whole(const clCSVObject& csv) { return stRange{0, static_cast<int>(csv.getSheet().size())}; }

int FindLine(const clCSVObject& csv, const std::string& text, stRange r, int from) {
    if (r.empty()) return -1;
    const clCSVObject::tdSheet& sheet = csv.getSheet();
    const int end = std::min(r.end, static_cast<int>(sheet.size()));
    // With the default from of -1 the search starts at r.first, which is not negative here. Only a
    // whole cell matches, not a part of one.
    for (int y = std::max(r.first, from); y < end; ++y)
        for (const std::string& cell : sheet[y])
            if (cell == text) return y;
    return -1;
}

int FindCell(const clCSVObject& csv, const std::string& text, stRange r) {
    const int y = FindLine(csv, text, r);
    if (y < 0) return -1;
    const clCSVObject::tdLine& line = csv.getSheet()[y];
    for (size_t x = 0; x < line.size(); ++x)
        if (line[x] == text) return static_cast<int>(x);
    return -1;
}

stRange Section(const clCSVObject& csv, const char* start, const char* end, stRange within) {
    const int a = FindLine(csv, start, within);
    const int b = FindLine(csv, end, within);
    if (a < 0 || b < 0 || b <= a) return stRange{};
    return stRange{a, b};
}

bool clReport::Print() const {
    if (!HasSkipped()) return false;
    static std::mutex lock;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> guard(lock);
    // insert fails for a name already in the set, so a second report on the same file stays silent
    // even if its keys differ.
    if (!reported.insert(m_file).second) return false;
    if (m_unreadable) {
        std::fprintf(stderr, "%s: cannot be read; its defaults are used\n", m_file.c_str());
        return true;
    }
    std::string keys;
    for (const std::string& k : m_keys) keys += (keys.empty() ? "" : ", ") + k;
    std::fprintf(stderr, "%s: no value cell for %s; the default is kept\n", m_file.c_str(), keys.c_str());
    return true;
}

namespace {
const std::string* Cell(const clCSVObject& csv, stRange r, int column, const char* key, clReport* report) {
    const int y = FindLine(csv, key, r);
    if (y < 0) return nullptr;
    const clCSVObject::tdLine& line = csv.getSheet()[y];
    if (column < 0 || column >= static_cast<int>(line.size())) {
        // A missing key is normal and stays unreported; a key whose line lacks the column is
        // noted.
        if (report) report->Skip(key);
        return nullptr;
    }
    return &line[column];
}
}  // namespace

bool ReadInt(const clCSVObject& csv, stRange r, int column, const char* key, int* value, clReport* report) {
    const std::string* c = Cell(csv, r, column, key, report);
    if (!c) return false;
    // Cell made this same search and succeeded, so y cannot be -1 here.
    const int y = FindLine(csv, key, r);
    *value = csv.getCellInt(static_cast<unsigned>(column), static_cast<unsigned>(y));
    return true;
}

bool ReadFloat(const clCSVObject& csv, stRange r, int column, const char* key, float* value,
               clReport* report) {
    const std::string* c = Cell(csv, r, column, key, report);
    if (!c) return false;
    *value = strToFloat(c->data(), static_cast<int>(c->size()));
    return true;
}

std::string TableText(const clCSVObject::tdSheet& sheet) {
    std::string text;
    for (const clCSVObject::tdLine& line : sheet) {
        for (const std::string& cell : line) {
            text += CSVQuoteCell(cell);
            // The last cell gets its comma too: cells a and b become "a,b,".
            text.push_back(',');
        }
        text.push_back('\n');
    }
    return text;
}

bool ReplaceFile(const std::string& path, const std::string& text) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The call stands left of && so that it runs even after a failed write; likewise fclose below
    // always closes the file.
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    std::remove(temp.c_str());
    return false;
}

void SetCell(clCSVObject::tdSheet& sheet, int line, int cell, const std::string& text) {
    if (line < 0 || cell < 0 || line >= static_cast<int>(sheet.size())) return;
    clCSVObject::tdLine& l = sheet[line];
    // Setting cell 4 of a two-cell line grows it to five, with cells 2 and 3 empty.
    if (static_cast<int>(l.size()) <= cell) l.resize(static_cast<size_t>(cell) + 1);
    l[cell] = text;
}

}  // namespace nsEffectTable
