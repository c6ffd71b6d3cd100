#include "system/SystemR5Setting.h"

#include <memory>

#include "common/CSVObject.h"
#include "common/Config.h"

namespace nsSystemR5Setting {

namespace {
std::unique_ptr<stSystemR5Setting> g_setting;
}

stSystemR5Setting Load(const char* configPath) {
    stSystemR5Setting s;
    clCSVObject table(configPath);
    if (!table.isOpen()) return s;
    // The value sits at the position of the "Value" heading, as for every key.
    int x = -1;
    for (unsigned y = 0; y < table.getSheet().size() && x < 0; ++y) {
        const auto& line = table.getRow(y);
        for (unsigned i = 0; i < line.size(); ++i)
            if (line[i] == "Value") {
                x = static_cast<int>(i);
                break;
            }
    }
    const int y = table.getColumnNo("JVS_DEVICE_PATH", 0, 0, 0, 0);
    if (x < 0 || y < 0) return s;
    const auto& line = table.getRow(static_cast<unsigned>(y));
    if (line.size() > static_cast<size_t>(x) && !line[static_cast<size_t>(x)].empty())
        s.device_path = line[static_cast<size_t>(x)];
    return s;
}

const stSystemR5Setting& Get() {
    if (!g_setting) g_setting.reset(new stSystemR5Setting(Load(CONFIG_FILE)));
    return *g_setting;
}

void Set(const stSystemR5Setting& setting) { g_setting.reset(new stSystemR5Setting(setting)); }

}  // namespace nsSystemR5Setting
