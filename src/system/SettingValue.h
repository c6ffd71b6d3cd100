// Reads one key of a settings table (the cell under the "Value" heading, as
// for every key of the configuration and the platform settings), for the
// device settings of the cabinet I/O.
#pragma once

#include <string>

class clCSVObject;

// The cell under the "Value" heading on the key's line; null when the
// heading, the key or the cell is missing or empty.
const std::string* SettingValueCell(const clCSVObject& table, const char* key);
// False, leaving *value alone, when the file, the key or the cell is missing.
bool ReadSettingValue(const char* configPath, const char* key, std::string* value);
