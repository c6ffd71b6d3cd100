// The cabinet platform's own settings, from data/csv/platform.csv: whether
// root shell commands are only recorded (a development machine must not set
// its clock or drop its caches), the cabinet serial number and the device of
// the USB stick the records are exported to. A missing file
// or key keeps the cabinet's defaults.
#pragma once

#include <string>

struct stPlatformSetting {
    bool record_root_commands = false;
    std::string serial_number = "000000 000000";  // development cabinets carry no plate
    std::string usb_device = "/dev/sdb1";          // the operator's stick for the record export
    std::string text_trace_file;                   // where the frame loop appends the test-mode texts
    std::string frame_log_file;                    // where each buffer swap is time-stamped (a developer's)
};

namespace nsPlatformSetting {

extern const char* const PLATFORM_FILE;  // "data/csv/platform.csv"

stPlatformSetting Load(const char* path);
// Read from PLATFORM_FILE the first time it is asked for.
const stPlatformSetting& Get();
void Set(const stPlatformSetting& setting);
// Reads the file again and applies the command-recording setting.
void Apply();

}  // namespace nsPlatformSetting
