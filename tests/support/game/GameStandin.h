// Test stand-in of the game object until the game-state code exists: the real
// name tables and entry accessors (game library) with a construction and
// ClearAll that set only what the tests of other areas read. Tests create one
// clGame on the stack; its constructor registers the singleton.
#pragma once

#include "game/Game.h"

namespace nsGameStandin {

// The operator's cabinet number (1-based) that ClearAll reads; 1 by default.
extern int g_operatorCabinet;

}  // namespace nsGameStandin
