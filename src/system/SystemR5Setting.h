// The JVS link's settings: the I/O board's serial device, "/dev/ttyS2" on a
// cabinet. A development machine points it elsewhere (the board simulator's
// pseudo-terminal) with the key JVS_DEVICE_PATH of data/csv/config.csv, read
// the first time the setting is asked for.
#pragma once

#include <string>

struct stSystemR5Setting {
    std::string device_path = "/dev/ttyS2";
};

namespace nsSystemR5Setting {

const stSystemR5Setting& Get();
void Set(const stSystemR5Setting& setting);
// Reads the key from a configuration table; a missing file or key keeps the default.
stSystemR5Setting Load(const char* configPath);

}  // namespace nsSystemR5Setting
