// The reading rule of the effect settings tables: a section runs from the
// first line holding its start marker to the first line holding its end
// marker; a value stands in a key's line at the column of the section's title
// cell. Every search stays inside its own range, a value is read only from a
// cell that exists, and what had to be skipped is reported once per file.
#pragma once

#include <string>
#include <vector>

#include "common/CSVObject.h"

namespace nsEffectTable {

// Lines [first, end) of a table; empty when first < 0 or end <= first.
struct stRange {
    int first = -1;
    int end = -1;
    bool empty() const { return first < 0 || end <= first; }
};

stRange Whole(const clCSVObject& csv);
// The first line at or after from (and before r.end) holding a cell equal to text, -1 when none.
int FindLine(const clCSVObject& csv, const std::string& text, stRange r, int from = -1);
// The cell position of text in the first line of r holding it, -1 when none.
int FindCell(const clCSVObject& csv, const std::string& text, stRange r);
// The section between the markers, each searched in `within`; empty when either is missing.
stRange Section(const clCSVObject& csv, const char* start, const char* end, stRange within);

// Skipped values of one file, printed as one line on standard error the
// first time the file has any in this run.
class clReport {
public:
    explicit clReport(const char* file) : m_file(file) {}
    void Skip(const std::string& key) { m_keys.push_back(key); }
    void Unreadable() { m_unreadable = true; }
    bool HasSkipped() const { return m_unreadable || !m_keys.empty(); }
    const std::vector<std::string>& Keys() const { return m_keys; }
    // Prints the line unless this file was reported before; true when printed.
    bool Print() const;

private:
    std::string m_file;
    std::vector<std::string> m_keys;
    bool m_unreadable = false;
};

// Reads the cell of key's line at column. False, value untouched, when the
// key is not in r (nothing reported) or when column is -1 or the line is too
// short (reported as skipped).
bool ReadInt(const clCSVObject& csv, stRange r, int column, const char* key, int* value, clReport* report);
bool ReadFloat(const clCSVObject& csv, stRange r, int column, const char* key, float* value,
               clReport* report);

// A table's lines as written back: cells followed by commas, as the reader's
// dump does.
std::string TableText(const clCSVObject::tdSheet& sheet);
// Replaces the existing file `path` through a temporary file beside it, so a
// failed write leaves the old file whole; false when there is no such file or
// the write or the rename fails.
bool ReplaceFile(const std::string& path, const std::string& text);
// The cell of a line as a writer sets it, growing that line only.
void SetCell(clCSVObject::tdSheet& sheet, int line, int cell, const std::string& text);

}  // namespace nsEffectTable
