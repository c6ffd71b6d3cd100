// The engine's lookups between the game's enumerations and their names, all
// answered by the game object.
#pragma once

#include "game/GameEnum.h"

namespace ek {

// The argument is read as a player entry of the game (-1: this cabinet's
// entry; outside 0..10: entry 0) and that entry's car or gearbox is named.
const char* GetECarTypeName(enGameCarId entry);
const char* GetETransmissionName(enGameTransmission entry);
enGameCarId GetECarType_FromName(const char* name);
enGameTransmission GetETransmission_FromName(const char* name);
const char* GetEGameModeName(enGameMode mode);
enGameMode GetEGameMode_FromName(const char* name);

}  // namespace ek
