/*
 * Defines the two hooks, null until a function is installed.
 */
#include "attract_console/AttractState.h"

namespace nsAttractConsole {

int* (*pBgVariant)() = nullptr;
int (*pMovieIndex)() = nullptr;

}  // namespace nsAttractConsole
