#include "graphics/GraphicsSettings.h"

namespace nsGraphicsSettings {
namespace {
stGraphicsSettings s_settings;
}
const stGraphicsSettings& Get() { return s_settings; }
void Set(const stGraphicsSettings& s) { s_settings = s; }
}  // namespace nsGraphicsSettings
