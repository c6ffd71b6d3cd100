// Installs the player database behind the system library's game hooks.
#pragma once

namespace nsGhostManagerHooks {
void Install();
}
