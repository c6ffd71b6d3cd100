/*
 * Defines the two reader pointers, null until a reader is installed.
 */
#include "race_draw/AttractState.h"

namespace nsRaceDrawAttract {

bool (*pProductDemo)() = nullptr;
bool (*pProductDrift)() = nullptr;

}  // namespace nsRaceDrawAttract
