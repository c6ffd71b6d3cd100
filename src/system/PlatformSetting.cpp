/*
 * Reads the platform settings from a key table into one shared copy, which is loaded on first use
 * or replaced as a whole.
 */
#include "system/PlatformSetting.h"

#include <memory>

#include "common/CSVObject.h"
#include "common/CommandRunner.h"
#include "system/SettingValue.h"

namespace nsPlatformSetting {

const char* const PLATFORM_FILE = "data/csv/platform.csv";

namespace {
std::unique_ptr<stPlatformSetting> g_setting;
}  // namespace

stPlatformSetting Load(const char* path) {
    stPlatformSetting s;
    clCSVObject table(path);
    if (!table.isOpen()) return s;
    // A null cell keeps the default. Only the exact text TRUE switches recording on; any other
    // text switches it off.
    if (const std::string* v = SettingValueCell(table, "ROOT_COMMAND_RECORD"))
        s.record_root_commands = *v == "TRUE";
    if (const std::string* v = SettingValueCell(table, "SERIAL_NUMBER")) s.serial_number = *v;
    if (const std::string* v = SettingValueCell(table, "USB_DEVICE")) s.usb_device = *v;
    if (const std::string* v = SettingValueCell(table, "TEXT_TRACE_FILE")) s.text_trace_file = *v;
    if (const std::string* v = SettingValueCell(table, "FRAME_LOG_FILE")) s.frame_log_file = *v;
    return s;
}

const stPlatformSetting& Get() {
    if (!g_setting) g_setting.reset(new stPlatformSetting(Load(PLATFORM_FILE)));
    return *g_setting;
}

// The old object is destroyed, so a reference kept from an earlier Get() must not be used
// afterwards.
void Set(const stPlatformSetting& setting) { g_setting.reset(new stPlatformSetting(setting)); }

void Apply() {
    // Must come first, since Get() below would otherwise return the old copy.
    Set(Load(PLATFORM_FILE));
    clCommandRunner::getInstance().setRecord(Get().record_root_commands);
}

}  // namespace nsPlatformSetting
