/*
 * Calls the installed source afresh on each Get, so no value is cached here.
 */
#include "graphics/GraphicsSettings.h"

namespace {
nsGraphicsSettings::tdSource s_source = nullptr;
}  // namespace

namespace nsGraphicsSettings {
void SetSource(tdSource source) { s_source = source; }
stGraphicsSettings Get() { return s_source ? s_source() : stGraphicsSettings{}; }
}  // namespace nsGraphicsSettings
