// One marked section of a car table: the lines from the first line holding
// the start marker to the line holding the end marker. Every lookup stays
// inside those lines, so a key missing from its section is never taken from a
// later one, and every cell read is bounds-checked (short lines read empty).
#pragma once

#include <string>

class clCSVObject;

class clCarCsvSection {
public:
    // A section without its end marker is empty, unless its start marker is
    // on the file's first line: then it runs to the end of the file.
    clCarCsvSection(const clCSVObject& table, const char* start, const char* end);

    bool found() const { return m_first >= 0; }
    // The line of the first cell equal to key, anywhere in the section; -1 when none.
    int row(const std::string& key) const;
    // The cell position of key within the first section line holding it; -1 when none.
    int column(const std::string& key) const;
    // The cell at that line and position; empty when either is -1 or outside the table.
    const std::string& cell(int row, int column) const;
    // The cell by the tables' integer rule; 0 outside the table.
    int cellInt(int row, int column) const;
    // Empty and "0" cells count as not set.
    static bool isSet(const std::string& cell) { return !cell.empty() && cell != "0"; }

private:
    const clCSVObject& m_table;
    int m_first = -1;
    int m_count = 0;  // lines, from m_first
};
