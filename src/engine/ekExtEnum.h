// The engine's lookups between the game's enumerations and their names: the
// names from the game's tables, the player entries and the current mode from
// the game object.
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

// What the engine reads of the game object, which belongs to a library built
// on this one: the object installs these while it exists (null: no game
// object). An entry is read as above; the names take the game's current mode
// or course for a value outside theirs.
extern enGameCarId (*pGameEntryCar)(int entry);
extern enGameTransmission (*pGameEntryTransmission)(int entry);
extern const char* (*pGameModeName)(enGameMode mode);
extern const char* (*pGameCourseName)(enGameCourseId course);

}  // namespace ek
