/*
 * Points the create and destroy hooks at small functions; creation is skipped while an instance
 * exists.
 */
#include "game/ghost/GhostHooks.h"

#include "game/ghost/Ghost.h"
#include "system/GameHooks.h"

namespace nsGhostHooks {

void Install() {
    nsGameHooks::pCreateGhost = [] {
        if (!clGhost::getInstance()) new clGhost;
    };
    nsGameHooks::pDestroyGhost = [] { delete clGhost::getInstance(); };
}

}  // namespace nsGhostHooks
