// Reads one key of the configuration table (the cell under the "Value"
// heading, as for every key), for the device settings of the cabinet I/O.
#pragma once

#include <string>

// False, leaving *value alone, when the file, the key or the cell is missing.
bool ReadSettingValue(const char* configPath, const char* key, std::string* value);
