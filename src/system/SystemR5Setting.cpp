/*
 * Keeps one copy of the link's settings for the whole process, loaded on first use or replaced by
 * Set().
 */
#include "system/SystemR5Setting.h"

#include <memory>

#include "common/CSVObject.h"
#include "common/Config.h"
#include "system/SettingValue.h"

namespace nsSystemR5Setting {

namespace {
std::unique_ptr<stSystemR5Setting> g_setting;
}

stSystemR5Setting Load(const char* configPath) {
    stSystemR5Setting s;
    clCSVObject table(configPath);
    if (!table.isOpen()) return s;
    if (const std::string* v = SettingValueCell(table, "JVS_DEVICE_PATH")) s.device_path = *v;
    return s;
}

const stSystemR5Setting& Get() {
    // No lock guards the creation, so the first call must end before another thread asks;
    // SetupStage sees to that.
    if (!g_setting) g_setting.reset(new stSystemR5Setting(Load(CONFIG_FILE)));
    return *g_setting;
}

void Set(const stSystemR5Setting& setting) { g_setting.reset(new stSystemR5Setting(setting)); }

}  // namespace nsSystemR5Setting
