#include "race_draw/AttractState.h"

namespace nsRaceDrawAttract {

bool (*pProductDemo)() = nullptr;

}  // namespace nsRaceDrawAttract
