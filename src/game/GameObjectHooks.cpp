/*
 * Points the two hooks at code that creates the game object only if none exists and deletes the
 * current one.
 */
#include "game/GameObjectHooks.h"

#include "game/Game.h"
#include "system/GameHooks.h"

namespace nsGameObjectHooks {

void Install() {
    nsGameHooks::pCreateGame = [] {
        if (!clGame::getInstance()) new clGame;
    };
    nsGameHooks::pDestroyGame = [] { delete clGame::getInstance(); };
}

}  // namespace nsGameObjectHooks
