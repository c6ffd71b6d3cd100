/*
 * Registers two handlers: one creates the buffer pool unless an instance exists, the other deletes
 * it, which on null does nothing.
 */
#include "race_draw/CarFBOManagerHooks.h"

#include "race_draw/CarFBOManager.h"
#include "system/GameHooks.h"

namespace nsCarFBOManagerHooks {

void Install() {
    nsGameHooks::pCreateCarFBOManager = [] {
        if (!clCarFBOManager::getInstance()) new clCarFBOManager;
    };
    nsGameHooks::pDestroyCarFBOManager = [] { delete clCarFBOManager::getInstance(); };
}

}  // namespace nsCarFBOManagerHooks
