/*
 * Finds the marked lines once in the constructor, then limits each key search to them.
 */
#include "race_draw/CarCsvSection.h"

#include "common/CSVObject.h"

clCarCsvSection::clCarCsvSection(const clCSVObject& table, const char* start, const char* end)
    : m_table(table) {
    // The table's getColumnNo returns a line and getRowNo a position within a line, the reverse of
    // what the names suggest.
    const int first = table.getColumnNo(start, 0, 0, 0, 0);
    if (first < 0) return;
    const int last = table.getColumnNo(end, 0, static_cast<unsigned>(first), 0, 0);
    if (last >= 0) {
        m_first = first;
        m_count = last - first + 1;
    } else if (first == 0) {
        m_first = 0;
        m_count = static_cast<int>(table.getSheet().size());
    }
}

int clCarCsvSection::row(const std::string& key) const {
    // Without a section every key yields -1, which the cell readers accept.
    if (m_first < 0) return -1;
    return m_table.getColumnNo(key, 0, static_cast<unsigned>(m_first), 0, static_cast<unsigned>(m_count));
}

int clCarCsvSection::column(const std::string& key) const {
    if (m_first < 0) return -1;
    return m_table.getRowNo(key, 0, static_cast<unsigned>(m_first), 0, static_cast<unsigned>(m_count));
}

const std::string& clCarCsvSection::cell(int row, int column) const {
    return m_table.getCellOrEmpty(column, row);
}

int clCarCsvSection::cellInt(int row, int column) const {
    // Negative values are ruled out before the casts, which would turn them into huge unsigned
    // numbers.
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= m_table.getSheet().size() ||
        static_cast<std::size_t>(column) >= m_table.getRow(static_cast<unsigned>(row)).size())
        return 0;
    return m_table.getCellInt(static_cast<unsigned>(column), static_cast<unsigned>(row));
}
