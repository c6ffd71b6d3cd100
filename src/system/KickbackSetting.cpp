/*
 * Holds one steering drive setting for the whole process, read from the config file on the first
 * Get unless Set has supplied one before.
 */
#include "system/KickbackSetting.h"

#include <memory>

#include "common/Config.h"
#include "system/SettingValue.h"

namespace nsKickbackSetting {

namespace {
std::unique_ptr<stKickbackSetting> g_setting;
}

stKickbackSetting Load(const char* configPath) {
    stKickbackSetting s;
    ReadSettingValue(configPath, "KICKBACK_DEVICE_PATH", &s.device_path);
    return s;
}

const stKickbackSetting& Get() {
    if (!g_setting) g_setting.reset(new stKickbackSetting(Load(CONFIG_FILE)));
    return *g_setting;
}

// Frees the previous object, so a reference from an earlier Get must not be used afterwards.
void Set(const stKickbackSetting& setting) { g_setting.reset(new stKickbackSetting(setting)); }

}  // namespace nsKickbackSetting
