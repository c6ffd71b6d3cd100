/*
 * Finds one setting in a table as the cell where the column of the "Value" heading meets the key's
 * line, and copies it out for callers that have only a file path.
 */
#include "system/SettingValue.h"

#include "common/CSVObject.h"

const std::string* SettingValueCell(const clCSVObject& table, const char* key) {
    int x = -1;
    // The first heading from the top wins: a found x ends both loops.
    for (unsigned y = 0; y < table.getSheet().size() && x < 0; ++y) {
        const auto& line = table.getRow(y);
        for (unsigned i = 0; i < line.size(); ++i)
            if (line[i] == "Value") {
                x = static_cast<int>(i);
                break;
            }
    }
    const int y = table.getColumnNo(key, 0, 0, 0, 0);
    if (x < 0 || y < 0) return nullptr;
    const auto& line = table.getRow(static_cast<unsigned>(y));
    // A short line can end before the heading's column, so its length is tested before it is
    // indexed.
    if (line.size() <= static_cast<size_t>(x) || line[static_cast<size_t>(x)].empty()) return nullptr;
    return &line[static_cast<size_t>(x)];
}

bool ReadSettingValue(const char* configPath, const char* key, std::string* value) {
    clCSVObject table(configPath);
    if (!table.isOpen()) return false;
    const std::string* cell = SettingValueCell(table, key);
    if (!cell) return false;
    *value = *cell;
    return true;
}
