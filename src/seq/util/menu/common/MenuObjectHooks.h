// Installs the application object's hooks that create, update, draw and
// delete the menu object manager (the application library sits below this one).
#pragma once

namespace nsMenuObjectHooks {
void Install();
}
