/*
 * Fills four game hooks with functions that look up the menu object manager on each call, so
 * update and draw do nothing while none exists.
 */
#include "seq/util/menu/common/MenuObjectHooks.h"

#include "seq/util/menu/common/MenuObjectManager.h"
#include "system/GameHooks.h"

namespace nsMenuObjectHooks {

void Install() {
    nsGameHooks::pCreateMenuObjects = [] {
        // The check keeps a repeated call from making a second manager.
        if (!clMenuObjectManager::getInstance()) new clMenuObjectManager;
    };
    // Deleting a null pointer is harmless, so this may run without a manager.
    nsGameHooks::pDestroyMenuObjects = [] { delete clMenuObjectManager::getInstance(); };
    nsGameHooks::pMenuObjectsUpdate = [] {
        if (clMenuObjectManager* m = clMenuObjectManager::getInstance()) m->Update();
    };
    nsGameHooks::pMenuObjectsDraw = [] {
        if (clMenuObjectManager* m = clMenuObjectManager::getInstance()) m->Draw();
    };
}

}  // namespace nsMenuObjectHooks
