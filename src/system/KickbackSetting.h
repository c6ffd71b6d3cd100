// The steering drive's serial device, "/dev/ttyS1" on a cabinet. A development
// machine points it at the drive simulator's pseudo-terminal with the key
// KICKBACK_DEVICE_PATH of data/csv/config.csv, read when first asked for.
#pragma once

#include <string>

struct stKickbackSetting {
    std::string device_path = "/dev/ttyS1";
};

namespace nsKickbackSetting {

const stKickbackSetting& Get();
void Set(const stKickbackSetting& setting);
stKickbackSetting Load(const char* configPath);

}  // namespace nsKickbackSetting
