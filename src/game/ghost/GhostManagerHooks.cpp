/*
 * Points five system hooks at lambdas around the clGhostManager singleton, looked up afresh on
 * each call. Creation is skipped while an instance exists, dumping without one returns false, and
 * boot loading reads the data before removing unused entries.
 */
#include "game/ghost/GhostManagerHooks.h"

#include "game/ghost/GhostManager.h"
#include "system/GameHooks.h"

namespace nsGhostManagerHooks {

void Install() {
    nsGameHooks::pCreateGhostManager = [] {
        if (!clGhostManager::getInstance()) new clGhostManager;
    };
    nsGameHooks::pDestroyGhostManager = [] { delete clGhostManager::getInstance(); };
    nsGameHooks::pHasGhostManager = [] { return clGhostManager::getInstance() != nullptr; };
    nsGameHooks::pDumpGhostManager = [](const char* path) {
        const clGhostManager* m = clGhostManager::getInstance();
        return m && m->dump(path);
    };
    nsGameHooks::pBootLoadGhostManager = [] {
        if (clGhostManager* m = clGhostManager::getInstance()) {
            m->load();
            m->removeUnuseData();
        }
    };
}

}  // namespace nsGhostManagerHooks
