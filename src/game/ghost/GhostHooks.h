// Installs the ghost chooser behind the system library's game hooks, so that
// the application object creates and deletes it.
#pragma once

namespace nsGhostHooks {
void Install();
}
