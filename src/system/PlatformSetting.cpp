#include "system/PlatformSetting.h"

#include <memory>

#include "common/CSVObject.h"
#include "common/CommandRunner.h"

namespace nsPlatformSetting {

const char* const PLATFORM_FILE = "data/csv/platform.csv";

namespace {
std::unique_ptr<stPlatformSetting> g_setting;

// The cell under the "Value" heading of a key's line, or null.
const std::string* Value(const clCSVObject& table, const char* key) {
    int x = -1;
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
    if (line.size() <= static_cast<size_t>(x) || line[static_cast<size_t>(x)].empty()) return nullptr;
    return &line[static_cast<size_t>(x)];
}
}  // namespace

stPlatformSetting Load(const char* path) {
    stPlatformSetting s;
    clCSVObject table(path);
    if (!table.isOpen()) return s;
    if (const std::string* v = Value(table, "ROOT_COMMAND_RECORD")) s.record_root_commands = *v == "TRUE";
    if (const std::string* v = Value(table, "SERIAL_NUMBER")) s.serial_number = *v;
    if (const std::string* v = Value(table, "USB_DEVICE")) s.usb_device = *v;
    if (const std::string* v = Value(table, "TEXT_TRACE_FILE")) s.text_trace_file = *v;
    if (const std::string* v = Value(table, "FRAME_LOG_FILE")) s.frame_log_file = *v;
    return s;
}

const stPlatformSetting& Get() {
    if (!g_setting) g_setting.reset(new stPlatformSetting(Load(PLATFORM_FILE)));
    return *g_setting;
}

void Set(const stPlatformSetting& setting) { g_setting.reset(new stPlatformSetting(setting)); }

void Apply() {
    Set(Load(PLATFORM_FILE));
    clCommandRunner::getInstance().setRecord(Get().record_root_commands);
}

}  // namespace nsPlatformSetting
