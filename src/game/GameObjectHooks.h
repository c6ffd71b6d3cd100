// Installs the game object's creation and deletion behind the system
// library's game hooks, for the application object.
#pragma once

namespace nsGameObjectHooks {
void Install();
}
